// The OpenAL Soft backend. Implements: one buffer per clip (uploaded on first use), one
// source per voice for its main clip and a few extra sources per voice for clips played once,
// listener placement. Not yet: 3D placement of voices (every source is heard as if at the
// listener, which is what the game's sounds want), streaming of long clips.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace zk {
namespace {

// Limits how many one-shot clips of a voice can sound together; a ninth is dropped by playOnce().
constexpr std::size_t kMaxOncePerVoice = 8;

// Keeps two tables: voices by id, each owning its OpenAL sources, and buffers by clip address,
// shared by all voices. A buffer may be attached to several sources at once, so it has to be
// detached from them before it can be deleted.
class OpenAlAudioBackend final : public AudioBackend {
  public:
    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context)
        : device_(device), context_(context) {}
    // The order matters: OpenAL refuses to delete a buffer that a source still uses, the context
    // must not be current when it is destroyed, and the device closes after its context is gone.
    ~OpenAlAudioBackend() override {
        for (auto& [id, v] : voices_)
            deleteVoice(v);
        for (auto& [clip, buffer] : buffers_)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    int createVoice() override {
        Voice v;
        v.main = newSource();
        voices_[next_] = v;
        // Ids start at 1 and are not reused, which leaves 0 free for AudioSource to mean no voice.
        return next_++;
    }
    void destroyVoice(int voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        deleteVoice(it->second);
        voices_.erase(it);
    }

    void play(int voice, const AudioClip& clip, bool loop, float gain, float pitch) override {
        Voice* v = find(voice);
        if (!v) return;
        ALuint buffer = bufferOf(clip);
        // OpenAL does not allow the buffer of a playing source to be changed, so the source is
        // stopped first. This also makes a repeated play start from the beginning.
        alSourceStop(v->main);
        alSourcei(v->main, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(v->main, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(v->main, AL_GAIN, gain);
        alSourcef(v->main, AL_PITCH, safePitch(pitch));
        alSourcePlay(v->main);
        v->gain = gain;
        v->pitch = pitch;
    }
    void playOnce(int voice, const AudioClip& clip, float gain, float pitch) override {
        Voice* v = find(voice);
        if (!v) return;
        ALuint source = 0;
        // Reuses a source whose clip has ended before making a new one, so the list grows only to
        // the largest number that sounded together.
        for (ALuint s : v->once) {
            if (state(s) != AL_PLAYING) {
                source = s;
                break;
            }
        }
        if (source == 0) {
            if (v->once.size() >= kMaxOncePerVoice) return;
            source = newSource();
            v->once.push_back(source);
        }
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferOf(clip)));
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, safePitch(pitch));
        // Looping is never switched on for these sources and is off by default, so the clip ends
        // by itself and its source becomes free again.
        alSourcePlay(source);
    }
    void stop(int voice) override {
        Voice* v = find(voice);
        if (!v) return;
        alSourceStop(v->main);
        // The stopped sources stay in the list for playOnce() to use again.
        for (ALuint s : v->once)
            alSourceStop(s);
    }
    void setGain(int voice, float gain) override {
        Voice* v = find(voice);
        if (!v) return;
        alSourcef(v->main, AL_GAIN, gain);
        for (ALuint s : v->once)
            alSourcef(s, AL_GAIN, gain);
    }
    void setPitch(int voice, float pitch) override {
        if (Voice* v = find(voice)) alSourcef(v->main, AL_PITCH, safePitch(pitch));
    }
    void setLoop(int voice, bool loop) override {
        if (Voice* v = find(voice)) alSourcei(v->main, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    void setPosition(int, Vec3) override {}

    bool isPlaying(int voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && state(it->second.main) == AL_PLAYING;
    }
    float time(int voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return 0;
        ALfloat seconds = 0;
        // The offset is a place in the buffer, so it starts again from 0 each time a looping clip
        // wraps.
        alGetSourcef(it->second.main, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    int onceCount(int voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return 0;
        return static_cast<int>(std::count_if(it->second.once.begin(), it->second.once.end(),
                                              [](ALuint s) { return state(s) == AL_PLAYING; }));
    }

    void setListener(Vec3 position, Quat rotation) override {
        Vec3 f = rotation * Vec3::forward();
        Vec3 u = rotation * Vec3::up();
        // OpenAL takes the facing direction first and the up direction second, in one array of
        // six.
        ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListener3f(AL_POSITION, position.x, position.y, position.z);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    // The device runs on its own clock, so the game time is not used. alGetError() returns the
    // recorded error and clears it; checking once per frame catches failures of any call since the
    // last check, and only the first is logged to keep the log short.
    void update(double) override {
        ALenum error = alGetError();
        if (error != AL_NO_ERROR && !reported_) {
            reported_ = true;
            Log::warning("audio: OpenAL reported error " + std::to_string(error));
        }
    }
    void releaseClip(const AudioClip& clip) override {
        auto it = buffers_.find(&clip);
        if (it == buffers_.end()) return;
        // Every source holding the buffer must drop it, whether playing or not, or
        // alDeleteBuffers() would fail.
        for (auto& [id, v] : voices_) {
            detach(v.main, it->second);
            for (ALuint s : v.once)
                detach(s, it->second);
        }
        alDeleteBuffers(1, &it->second);
        // The entry has to go too: the same address may soon hold other samples, as when addClip()
        // overwrites a clip, and bufferOf() would return the old buffer for it.
        buffers_.erase(it);
    }

  private:
    struct Voice {
        ALuint main = 0;
        std::vector<ALuint> once;
        float gain = 1, pitch = 1;
    };

    static ALint state(ALuint source) {
        // Stays at stopped if the query fails, so a bad source counts as not playing.
        ALint s = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &s);
        return s;
    }
    // OpenAL rejects a negative pitch, though the component's field allows one; -1 becomes 0.01,
    // which is almost at a standstill.
    static float safePitch(float pitch) { return std::max(pitch, 0.01f); }
    static ALuint newSource() {
        ALuint s = 0;
        alGenSources(1, &s);
        // A position of zero relative to the listener keeps the source at the ears wherever
        // setListener() moves them.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        return s;
    }
    // Leaves sources with another buffer untouched. The stop has to come first, since a playing
    // source cannot give up its buffer.
    static void detach(ALuint source, ALuint buffer) {
        ALint current = 0;
        alGetSourcei(source, AL_BUFFER, &current);
        if (static_cast<ALuint>(current) == buffer) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
    }
    static void deleteVoice(Voice& v) {
        alSourceStop(v.main);
        alDeleteSources(1, &v.main);
        for (ALuint s : v.once) {
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
    }
    // The pointer stays valid while other voices come and go, because map entries do not move; it
    // ends with destroyVoice().
    Voice* find(int voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }
    // Uploads a clip the first time it is played. alBufferData() copies the samples, so later
    // changes to the clip are not heard until releaseClip() drops this buffer.
    ALuint bufferOf(const AudioClip& clip) {
        auto it = buffers_.find(&clip);
        if (it != buffers_.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes: 22050 samples of 16 bits make 44100.
        alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2),
                     clip.sampleRate);
        buffers_[&clip] = buffer;
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::map<int, Voice> voices_;
    // The keys are addresses of clips owned elsewhere, which is why releaseClip() must run before
    // a clip is freed.
    std::map<const AudioClip*, ALuint> buffers_;
    int next_ = 1;
    bool reported_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> createOpenAlAudioBackend() {
    // A null name asks for the system's default device.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The al... calls name no context and act on the current one, so it has to be current before
    // the first voice is made. On failure what was opened is closed again, and the null result
    // lets AudioSystem::install() fall back to silence.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here on the backend owns both handles and closes them in its destructor.
    return std::make_unique<OpenAlAudioBackend>(device, context);
}

}  // namespace zk
