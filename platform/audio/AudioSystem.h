#pragma once
// The audio service: the device backend (OpenAL, or silent when there is no device or the run
// is headless), the clips loaded by asset id, and the listener. It takes part in the frame
// after the routines (EngineSystem::animate), moving the backend's clock on by the frame's game
// seconds.
//
// Set-up in the app:   AudioSystem::install(engine, {.silent = headless});
// Tests and tools that never install one get a silent one on first use (AudioSystem::of).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace zk {

class AudioListener;
class AudioSource;

struct AudioOptions {
    bool silent = false;              // never open a device
    std::filesystem::path soundsDir;  // empty: the engine's assets folder + "sounds"
};

class AudioSystem : public EngineSystem {
  public:
    AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDir);
    ~AudioSystem() override;

    // Opens the device (unless silent; a device that fails to open gives the silent backend
    // and one log line) and adds the system and service to the engine.
    static AudioSystem& install(Engine& engine, AudioOptions options = {});
    // The engine's audio system, installing a silent one when there is none yet. Call outside
    // the engine's system hooks the first time (installing adds a system).
    static AudioSystem& of(Engine& engine);

    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }

    // The clip of an asset id ("click" is sounds/click.wav), loaded on first use. nullptr
    // (and one warning per id) when there is no such clip or it cannot be read.
    const AudioClip* clip(std::string_view id);
    // A clip made in memory (tests, generated sounds); replaces one of the same name.
    const AudioClip* addClip(AudioClip clip);

    // Scales every source (the settings' sound switch can set it to 0).
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    // Silences every source without touching the volume settings, for as long as something
    // covers the game (a full-screen ad); the sources sound again as they were set. Each cover
    // silences by its own bit, as it holds the clock (FixedStepClock::setHeld).
    void setSilenced(bool silenced, unsigned by = 1) {
        silenced_ = silenced ? silenced_ | by : silenced_ & ~by;
    }
    bool silenced() const { return silenced_ != 0; }

    void animate(double dt) override;
    void sceneUnloading() override {}

    // Used by AudioListener and AudioSource.
    void addListener(AudioListener* listener);
    void removeListener(AudioListener* listener);
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::filesystem::path soundsDir_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, bool, std::less<>> missing_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioSource*> sources_;
    float masterVolume_ = 1;
    unsigned silenced_ = 0;
};

}  // namespace zk
