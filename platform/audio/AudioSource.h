#pragma once
// Components of the audio service. An AudioSource plays its clip (an asset id: "click" is
// assets/sounds/click.wav) and clips played once over it; the scene's AudioListener is where
// the player's ears are.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class AudioSystem;
struct AudioClip;

class AudioSource : public Component {
  public:
    std::string clip;
    bool playOnAwake = false;  // play when enabled (a scene's music)
    bool loop = false;
    bool mute = false;  // keeps playing, unheard
    float volume = 1;   // 0 to 1
    float pitch = 1;    // playback speed; 1 is as recorded

    void Play();
    void Stop();
    // Plays the clip of `clipId` once over whatever this source plays; volume and mute apply.
    void PlayOneShot(const std::string& clipId);
    void playOneShot(const AudioClip* clip, float volumeScale = 1);

    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    // Clips played once that still sound.
    int onceSounding() const;

    // What the source was asked to do since it was made, for tests and the script runner.
    int playCount() const { return playCount_; }
    int playOnceCount() const { return playOnceCount_; }
    const std::string& lastClipPlayed() const { return lastClip_; }

    // Sends changed volume, mute, pitch and loop to the device; the audio system calls it
    // every frame.
    void sync();

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    static void reflect(TypeBuilder<AudioSource>& t);

  private:
    float gain() const;
    int voice();

    AudioSystem* system_ = nullptr;
    int voice_ = 0;
    int playCount_ = 0;
    int playOnceCount_ = 0;
    std::string lastClip_;
    float sentGain_ = -1, sentPitch_ = -1;
    bool sentLoop_ = false;
};

// The player's ears: the first enabled listener places the device's listener every frame.
class AudioListener : public Component {
  public:
    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<AudioListener>&) {}
};

// Registers AudioSource and AudioListener; safe to call any number of times.
void registerAudioTypes();

}  // namespace zk
