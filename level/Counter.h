#pragma once
// The countdown's voice: the countdown panel's timed calls play "three", "two", "one" and the
// start call, then StartGame hands over to the manager.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class AudioSource;
class GameManager;

class Counter : public Component {
  public:
    Ref<GameManager> manager;
    Ref<AudioSource> source;
    List<std::string> clips;  // clip ids: three, two, one, the start call

    void Play3();
    void Play2();
    void Play1();
    void PlayLetsPlay();
    void StartGame();

    static void reflect(TypeBuilder<Counter>& t);

  private:
    void play(int index);
};

}  // namespace zk
