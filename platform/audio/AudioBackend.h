#pragma once
// What an audio device does for the sources. A voice belongs to one AudioSource: its main clip
// (play, stop, loop, pitch, gain) plus any number of clips played once over it. Gains come in
// already multiplied by mute and volume. Two backends: OpenAL (a real device) and silent (no
// device, headless runs), which keeps the same observable state on the game clock.
#include <memory>

#include "platform/core/Math.h"

namespace zk {

struct AudioClip;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;

    // Starts `clip` from its beginning as the voice's main clip.
    virtual void play(int voice, const AudioClip& clip, bool loop, float gain, float pitch) = 0;
    // Plays `clip` once alongside whatever the voice plays; it ends on its own.
    virtual void playOnce(int voice, const AudioClip& clip, float gain, float pitch) = 0;
    // Stops the main clip and the clips played once.
    virtual void stop(int voice) = 0;
    virtual void setGain(int voice, float gain) = 0;
    virtual void setPitch(int voice, float pitch) = 0;
    virtual void setLoop(int voice, bool loop) = 0;
    virtual void setPosition(int voice, Vec3 position) = 0;

    // The main clip is playing (a looping one until stopped).
    virtual bool isPlaying(int voice) const = 0;
    // Seconds into the main clip.
    virtual float time(int voice) const = 0;
    // Clips played once that are still sounding.
    virtual int onceCount(int voice) const = 0;

    virtual void setListener(Vec3 position, Quat rotation) = 0;
    // Once per frame with the frame's game seconds.
    virtual void update(double gameDelta) = 0;
    // Forgets everything about a clip about to be freed.
    virtual void releaseClip(const AudioClip& clip) = 0;
};

std::unique_ptr<AudioBackend> createSilentAudioBackend();
// nullptr when there is no device to open.
std::unique_ptr<AudioBackend> createOpenAlAudioBackend();

}  // namespace zk
