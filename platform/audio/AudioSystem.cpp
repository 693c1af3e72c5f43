/*
 * Owns the backend and the clips, and carries the sources' state to the device once per frame.
 * Clips are loaded by id on first request and stay at one address until the system goes, because
 * sources and backend refer to them by pointer. Sources and listeners register themselves as bare
 * pointers and must remove themselves before they die.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace zk {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDir)
    : backend_(std::move(backend)), soundsDir_(std::move(soundsDir)) {
    if (!backend_) backend_ = createSilentAudioBackend();
}

AudioSystem::~AudioSystem() {
    // `clips_` is destroyed before `backend_`, being declared after it, so the backend has to let
    // go of the clips here while they still exist.
    for (auto& [name, clip] : clips_)
        backend_->releaseClip(*clip);
}

AudioSystem& AudioSystem::install(Engine& engine, AudioOptions options) {
    // The first installation wins; the options of a later call are ignored.
    if (AudioSystem* existing = engine.service<AudioSystem>()) return *existing;
    std::unique_ptr<AudioBackend> backend;
    if (!options.silent) {
        backend = createOpenAlAudioBackend();
        if (!backend) Log::info("audio: no sound device, playing silently");
    }
    if (!backend) backend = createSilentAudioBackend();
    std::filesystem::path dir =
        options.soundsDir.empty() ? engine.assetsDir() / "sounds" : options.soundsDir;
    auto system = std::make_shared<AudioSystem>(std::move(backend), dir);
    engine.setService<AudioSystem>(system);
    engine.addSystem(system);
    return *system;
}

AudioSystem& AudioSystem::of(Engine& engine) {
    if (AudioSystem* existing = engine.service<AudioSystem>()) return *existing;
    return install(engine, AudioOptions{.silent = true});
}

const AudioClip* AudioSystem::clip(std::string_view id) {
    if (id.empty()) return nullptr;
    if (auto it = clips_.find(id); it != clips_.end()) return it->second.get();
    // Ids that failed once are remembered, so a missing sound costs one disk access and one
    // warning, not one per play. A file added later is not noticed.
    if (missing_.count(id)) return nullptr;
    std::filesystem::path file = soundsDir_ / (std::string(id) + ".wav");
    try {
        auto loaded = std::make_unique<AudioClip>(readWav(file));
        // readWav() names the clip after the file alone; for an id such as "ui/click" that would
        // be just "click".
        loaded->name = std::string(id);
        return clips_.emplace(std::string(id), std::move(loaded)).first->second.get();
    } catch (const std::exception& e) {
        Log::warning(std::string("audio: no clip '") + std::string(id) + "' (" + e.what() + ")");
        missing_[std::string(id)] = true;
        return nullptr;
    }
}

const AudioClip* AudioSystem::addClip(AudioClip clip) {
    std::string name = clip.name;
    if (auto it = clips_.find(name); it != clips_.end()) {
        // The clip is overwritten in place so that pointers handed out earlier stay valid. The
        // backend has to forget it first, or it could go on playing the old samples kept for that
        // address.
        backend_->releaseClip(*it->second);
        *it->second = std::move(clip);
        return it->second.get();
    }
    missing_.erase(name);
    return clips_.emplace(name, std::make_unique<AudioClip>(std::move(clip))).first->second.get();
}

void AudioSystem::setMasterVolume(float volume) {
    // Only stored here; the sources pick it up through gain() at the next sync().
    masterVolume_ = clampf(volume, 0.0f, 1.0f);
}

void AudioSystem::animate(double dt) {
    // The first active listener in order of enabling wins. With none, the device's listener stays
    // where it was last put.
    for (AudioListener* l : listeners_) {
        if (l->activeAndEnabled()) {
            backend_->setListener(l->object().position(), l->object().rotation());
            break;
        }
    }
    // sync() never creates a voice or registers a source, so the list does not change under this
    // loop. It runs before update() so that the backend moves on with this frame's settings.
    for (AudioSource* s : sources_)
        s->sync();
    backend_->update(dt);
}

void AudioSystem::addListener(AudioListener* listener) {
    // A second registration is ignored, which keeps one removal enough.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void AudioSystem::removeListener(AudioListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace zk

namespace zk {

void AudioSystem::addSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void AudioSystem::removeSource(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace zk
