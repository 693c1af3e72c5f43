// The silent backend: no device, no mixing. It keeps each voice's state as a device would
// (position in the clip, whether it still plays, clips played once still sounding) and moves
// it on with the game clock, so headless runs and tests see what a player would hear.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace zk {
namespace {

// Voices live in a map keyed by the handle createVoice returns. The play calls and setters change
// a voice's state, update alone moves it forward, and the const queries only read it. A handle
// with no entry is not an error: commands do nothing, and queries answer false or zero.
class SilentAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }

    // Handles start at 1 and count upward, so destroying a voice does not free its number for the
    // next one.
    int createVoice() override {
        voices_[next_] = Voice{};
        return next_++;
    }
    void destroyVoice(int voice) override { voices_.erase(voice); }

    // Restarts the voice at zero even if it is already playing, and leaves its one-shot sounds
    // alone. Only the clip's address is kept, so releaseClip must be called before the clip goes
    // away.
    void play(int voice, const AudioClip& clip, bool loop, float, float pitch) override {
        Voice* v = find(voice);
        if (!v) return;
        v->clip = &clip;
        v->loop = loop;
        v->pitch = pitch;
        v->time = 0;
        v->playing = clip.length() > 0;
    }
    void playOnce(int voice, const AudioClip& clip, float, float pitch) override {
        Voice* v = find(voice);
        if (!v || clip.length() <= 0) return;
        // Entry i of both vectors describes the same sound, so they must grow and shrink together.
        // The pitch is fixed here; a later setPitch affects only the main clip.
        v->onceRemaining.push_back(clip.length());
        v->oncePitch.push_back(pitch);
    }
    void stop(int voice) override {
        Voice* v = find(voice);
        if (!v) return;
        v->playing = false;
        v->time = 0;
        v->onceRemaining.clear();
        v->oncePitch.clear();
    }
    void setGain(int, float) override {}
    void setPitch(int voice, float pitch) override {
        if (Voice* v = find(voice)) v->pitch = pitch;
    }
    void setLoop(int voice, bool loop) override {
        if (Voice* v = find(voice)) v->loop = loop;
    }
    void setPosition(int, Vec3) override {}

    bool isPlaying(int voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && it->second.playing;
    }
    float time(int voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.0f : it->second.time;
    }
    int onceCount(int voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0 : static_cast<int>(it->second.onceRemaining.size());
    }

    void setListener(Vec3, Quat) override {}

    void update(double gameDelta) override {
        auto dt = static_cast<float>(gameDelta);
        for (auto& [id, v] : voices_) {
            if (v.playing && v.clip) {
                float length = v.clip->length();
                // A negative pitch counts as zero, which holds the position while the voice still
                // reports playing.
                v.time += dt * std::max(v.pitch, 0.0f);
                if (v.time >= length) {
                    if (v.loop && length > 0) {
                        // The overshoot is kept so that loops do not drift: with a 2 s clip at
                        // 1.75 s, a 0.5 s step gives 2.25, which wraps to 0.25.
                        v.time = std::fmod(v.time, length);
                    } else {
                        v.playing = false;
                        v.time = 0;
                    }
                }
            }
            for (std::size_t i = 0; i < v.onceRemaining.size(); ++i) {
                v.onceRemaining[i] -= dt * std::max(v.oncePitch[i], 0.0f);
            }
            // Going backwards, an erase shifts only entries already visited.
            for (std::size_t i = v.onceRemaining.size(); i-- > 0;) {
                if (v.onceRemaining[i] <= 0) {
                    v.onceRemaining.erase(v.onceRemaining.begin() + static_cast<long>(i));
                    v.oncePitch.erase(v.oncePitch.begin() + static_cast<long>(i));
                }
            }
        }
    }

    // One-shot sounds hold a remaining length and no clip pointer, so they run on to their end.
    void releaseClip(const AudioClip& clip) override {
        for (auto& [id, v] : voices_) {
            if (v.clip == &clip) {
                v.clip = nullptr;
                v.playing = false;
            }
        }
    }

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        bool loop = false;
        bool playing = false;
        float pitch = 1;
        float time = 0;
        std::vector<float> onceRemaining;
        std::vector<float> oncePitch;
    };
    Voice* find(int voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::map<int, Voice> voices_;
    int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> createSilentAudioBackend() {
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace zk
