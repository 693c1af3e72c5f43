/*
 * Turns a component's fields and calls into commands for one backend voice. The voice is made on
 * first play and kept until the source is destroyed; id 0 means there is none yet. Play() hands
 * over the current settings and remembers them, and sync() later compares the fields with what was
 * last sent, so plain assignments to volume, pitch, mute or loop reach the device on the next
 * frame.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"

namespace zk {

void AudioSource::onCreated() {
    system_ = &AudioSystem::of(engine());
    system_->addSource(this);
}

void AudioSource::onEnabled() {
    if (playOnAwake) Play();
}

// The voice itself is kept, so a source enabled again plays on the same one.
void AudioSource::onDisabled() {
    if (voice_ != 0) system_->backend().stop(voice_);
}

void AudioSource::onDestroyed() {
    if (!system_) return;
    // Removal comes first: the system holds a bare pointer and would go on calling sync() through
    // it.
    system_->removeSource(this);
    if (voice_ != 0) system_->backend().destroyVoice(voice_);
    voice_ = 0;
}

// Also finds and joins the audio system when onCreated() has not run, so `system_` is set once
// this returns.
int AudioSource::voice() {
    if (!system_) {
        system_ = &AudioSystem::of(engine());
        system_->addSource(this);
    }
    if (voice_ == 0) voice_ = system_->backend().createVoice();
    return voice_;
}

// Mute or a silenced system gives 0; otherwise volume 0.5 under a master of 0.8 gives 0.4, and a
// volume of 1.5 counts as 1.
float AudioSource::gain() const {
    float master = !system_ ? 1.0f : system_->silenced() ? 0.0f : system_->masterVolume();
    return mute ? 0.0f : clampf(volume, 0.0f, 1.0f) * master;
}

void AudioSource::Play() {
    int v = voice();
    // Counted even when the clip turns out to be missing, while `lastClip_` changes only for a
    // clip that was found.
    ++playCount_;
    const AudioClip* c = system_->clip(clip);
    if (!c) return;
    lastClip_ = clip;
    // Recorded here so that the next sync() does not send the same values again.
    sentGain_ = gain();
    sentPitch_ = pitch;
    sentLoop_ = loop;
    system_->backend().play(v, *c, loop, sentGain_, pitch);
}

void AudioSource::Stop() {
    if (voice_ != 0) system_->backend().stop(voice_);
}

void AudioSource::PlayOneShot(const std::string& clipId) {
    // Called for its side effect: the next line needs `system_`.
    voice();
    playOneShot(system_->clip(clipId));
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    int v = voice();
    ++playOnceCount_;
    if (!c) return;
    lastClip_ = c->name;
    system_->backend().playOnce(v, *c, gain() * clampf(volumeScale, 0.0f, 1.0f), pitch);
}

bool AudioSource::isPlaying() const {
    // A voice other than 0 implies that `system_` is set, since voice() sets both.
    return voice_ != 0 && system_->backend().isPlaying(voice_);
}

float AudioSource::time() const {
    return voice_ != 0 ? system_->backend().time(voice_) : 0.0f;
}

int AudioSource::onceSounding() const {
    return voice_ != 0 ? system_->backend().onceCount(voice_) : 0;
}

void AudioSource::sync() {
    if (voice_ == 0) return;
    AudioBackend& b = system_->backend();
    if (float g = gain(); g != sentGain_) {
        b.setGain(voice_, g);
        sentGain_ = g;
    }
    if (pitch != sentPitch_) {
        b.setPitch(voice_, pitch);
        sentPitch_ = pitch;
    }
    if (loop != sentLoop_) {
        b.setLoop(voice_, loop);
        sentLoop_ = loop;
    }
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("loop", &AudioSource::loop);
    t.field("mute", &AudioSource::mute);
    t.field("volume", &AudioSource::volume).range(0, 1);
    t.field("pitch", &AudioSource::pitch).range(-3, 3);
    t.operation("Play", &AudioSource::Play);
    t.operation("Stop", &AudioSource::Stop);
    t.operation("PlayOneShot", &AudioSource::PlayOneShot);
}

void AudioListener::onEnabled() {
    AudioSystem::of(engine()).addListener(this);
}

void AudioListener::onDisabled() {
    // Looks the service up instead of calling AudioSystem::of(), which would install a new system
    // just to leave it.
    if (AudioSystem* s = engine().service<AudioSystem>()) s->removeListener(this);
}

void registerAudioTypes() {
    Registry::instance().add<AudioSource>("AudioSource");
    Registry::instance().add<AudioListener>("AudioListener");
}

}  // namespace zk
