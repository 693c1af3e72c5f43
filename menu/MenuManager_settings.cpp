// The menu's copy of the settings operations and displays. The displays set the toggles
// without notifying them: the quality toggles call GraphicFunc, and the menu's GraphicFunc
// marks the quality as the player's choice, which a display must never do.
#include "menu/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Quality.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

namespace {

// Shows the stored on/off state of "music" or "Sound" and sets its source's volume; other
// stored values leave everything as it is.
void manageSwitch(std::string_view key, Ref<SceneObject>& onMark, Ref<SceneObject>& offMark,
                  Ref<AudioSource>& source) {
    if (!ProgressStore::HasKey(key)) ProgressStore::WriteInt(key, 1);
    int value = ProgressStore::ReadInt(key);
    if (value != 0 && value != 1) return;
    onMark->setActive(value == 1);
    offMark->setActive(value == 0);
    source->volume = static_cast<float>(value);
}

}  // namespace

void MenuManager::MusicManage() {
    guarded("MusicManage", [&] { manageSwitch(keys::music, musicOn, musicOff, music); });
}

void MenuManager::SoundManage() {
    guarded("SoundManage", [&] { manageSwitch(keys::Sound, soundOn, soundOff, sound); });
}

void MenuManager::MusicOn() {
    guarded("MusicOn", [&] {
        click();
        ProgressStore::WriteInt(keys::music, 1);
        MusicManage();
    });
}

void MenuManager::MusicOff() {
    guarded("MusicOff", [&] {
        click();
        ProgressStore::WriteInt(keys::music, 0);
        MusicManage();
    });
}

void MenuManager::SoundOn() {
    guarded("SoundOn", [&] {
        click();
        ProgressStore::WriteInt(keys::Sound, 1);
        SoundManage();
    });
}

void MenuManager::SoundOff() {
    guarded("SoundOff", [&] {
        click();
        ProgressStore::WriteInt(keys::Sound, 0);
        SoundManage();
    });
}

void MenuManager::ArrowControl() {
    guarded("ArrowControl", [&] {
        click();
        ProgressStore::WriteInt(keys::Controls, 0);
    });
}

void MenuManager::TiltControl() {
    guarded("TiltControl", [&] {
        click();
        ProgressStore::WriteInt(keys::Controls, 1);
    });
}

void MenuManager::ControlOnStart() {
    guarded("ControlOnStart", [&] {
        int scheme = ProgressStore::ReadInt(keys::Controls);
        if (scheme != 0 && scheme != 1) return;
        arrowToggle->setIsOn(scheme == 0, false);
        tiltToggle->setIsOn(scheme == 1, false);
    });
}

void MenuManager::Quality() {
    guarded("Quality", [&] {
        int stored = ProgressStore::ReadInt(keys::Quality);
        if (stored != 0 && stored != 2 && stored != 4) return;
        low->setIsOn(stored == 0, false);
        medium->setIsOn(stored == 2, false);
        high->setIsOn(stored == 4, false);
    });
}

// The player's choice in the menu ends the guessing from the device's memory for good.
void MenuManager::GraphicFunc(int val) {
    guarded("GraphicFunc", [&] {
        QualitySettings::of(engine()).request(val, QualitySource::Player);
        ProgressStore::WriteInt(keys::Quality, val);
        ProgressStore::WriteInt(keys::Memory, 1);
    });
}

}  // namespace zk
