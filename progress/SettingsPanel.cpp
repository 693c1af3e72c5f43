/*
 * Carries a tap on a settings widget to the progress store and the stored value back to the
 * widgets. The switches write first and then run their display, which reads the store again, so
 * marks and volume follow what is stored. The steering operations only write, and their toggles
 * wait for the next display call. The panel holds pointers into the manager's fields, so it must
 * not outlive the manager.
 */
#include "progress/SettingsPanel.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Quality.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

void SettingsPanel::guarded(const char* operation, const std::function<void()>& steps) const {
    owner_->engine().guard(owner_, operation, steps);
}

void SettingsPanel::click() const {
    // The first dereference gives the manager's Ref, the second the source it refers to.
    AudioSource& source = **sound_;
    source.clip = *clickClip_;
    source.PlayOneShot(*clickClip_);
}

void SettingsPanel::manageSwitch(std::string_view key, Ref<SceneObject>& onMark,
                                 Ref<SceneObject>& offMark, Ref<AudioSource>& source) const {
    // The default goes in before the read because an unwritten key reads 0, which would show the
    // switch as off on a first run.
    if (!ProgressStore::HasKey(key)) ProgressStore::WriteInt(key, 1);
    int value = ProgressStore::ReadInt(key);
    if (value != 0 && value != 1) return;
    onMark->setActive(value == 1);
    offMark->setActive(value == 0);
    source->volume = static_cast<float>(value);
}

void SettingsPanel::MusicManage() const {
    guarded("MusicManage", [&] { manageSwitch(keys::music, *musicOn_, *musicOff_, *music_); });
}

void SettingsPanel::SoundManage() const {
    guarded("SoundManage", [&] { manageSwitch(keys::Sound, *soundOn_, *soundOff_, *sound_); });
}

// The display runs under its own name: a fault there is logged as the display's.
void SettingsPanel::setSwitch(const char* operation, std::string_view key, int value,
                              void (SettingsPanel::*show)() const) const {
    guarded(operation, [&] {
        click();
        ProgressStore::WriteInt(key, value);
        (this->*show)();
    });
}

void SettingsPanel::MusicOn() const {
    setSwitch("MusicOn", keys::music, 1, &SettingsPanel::MusicManage);
}

void SettingsPanel::MusicOff() const {
    setSwitch("MusicOff", keys::music, 0, &SettingsPanel::MusicManage);
}

void SettingsPanel::SoundOn() const {
    setSwitch("SoundOn", keys::Sound, 1, &SettingsPanel::SoundManage);
}

void SettingsPanel::SoundOff() const {
    setSwitch("SoundOff", keys::Sound, 0, &SettingsPanel::SoundManage);
}

void SettingsPanel::setScheme(const char* operation, int scheme) const {
    guarded(operation, [&] {
        click();
        ProgressStore::WriteInt(keys::Controls, scheme);
    });
}

void SettingsPanel::ArrowControl() const {
    setScheme("ArrowControl", 0);
}

void SettingsPanel::TiltControl() const {
    setScheme("TiltControl", 1);
}

void SettingsPanel::ControlOnStart(const std::function<void(int scheme)>& layOut) const {
    guarded("ControlOnStart", [&] {
        int scheme = ProgressStore::ReadInt(keys::Controls);
        if (scheme != 0 && scheme != 1) return;
        (*arrow_)->setIsOn(scheme == 0, false);
        (*tilt_)->setIsOn(scheme == 1, false);
        // The default argument is an empty function, and calling one would throw.
        if (layOut) layOut(scheme);
    });
}

void SettingsPanel::Quality() const {
    guarded("Quality", [&] {
        int stored = ProgressStore::ReadInt(keys::Quality);
        if (stored != 0 && stored != 2 && stored != 4) return;
        (*low_)->setIsOn(stored == 0, false);
        (*medium_)->setIsOn(stored == 2, false);
        (*high_)->setIsOn(stored == 4, false);
    });
}

void SettingsPanel::GraphicFunc(int val, bool lasting) const {
    guarded("GraphicFunc", [&] {
        // The request comes first: should it fail, the guard skips both writes and the store keeps
        // the former choice.
        QualitySettings::of(owner_->engine()).request(val, QualitySource::Player);
        ProgressStore::WriteInt(keys::Quality, val);
        // Without this mark the next detectQuality overwrites the level just stored with the one
        // from the memory rule.
        if (lasting) ProgressStore::WriteInt(keys::Memory, 1);
    });
}

}  // namespace zk
