/*
 * Gives the countdown's operations their sounds and its final hand-over to the manager. The Play
 * operations pick fixed places in clips, which therefore needs four entries in order: Play3 takes
 * index 0, Play1 index 2. Bindings find these operations by their registered names.
 */
#include "level/Counter.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"

namespace zk {

void Counter::play(int index) {
    const std::string& clip = clips[index];
    source->clip = clip;
    source->PlayOneShot(clip);
}

void Counter::Play3() {
    play(0);
}
void Counter::Play2() {
    play(1);
}
void Counter::Play1() {
    play(2);
}
void Counter::PlayLetsPlay() {
    play(3);
}

void Counter::StartGame() {
    manager->PlayGame();
}

void Counter::reflect(TypeBuilder<Counter>& t) {
    t.field("manager", &Counter::manager);
    t.field("source", &Counter::source);
    t.field("clips", &Counter::clips);
    t.operation("Play3", &Counter::Play3);
    t.operation("Play2", &Counter::Play2);
    t.operation("Play1", &Counter::Play1);
    t.operation("PlayLetsPlay", &Counter::PlayLetsPlay);
    t.operation("StartGame", &Counter::StartGame);
}

}  // namespace zk
