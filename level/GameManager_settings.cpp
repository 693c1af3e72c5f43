// The level's copy of the settings operations and displays.
//
// The displays set the toggles without notifying them: a toggle's bound operation (the
// quality toggles call GraphicFunc) would otherwise run on every display and change the
// engine's quality level, which only the player's choice may do.
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Quality.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

namespace {

void showPair(SceneObject& on, SceneObject& off, bool isOn) {
    on.setActive(isOn);
    off.setActive(!isOn);
}

// Shows the stored on/off state of "music" or "Sound" and sets its source's volume; other
// stored values leave everything as it is.
void manageSwitch(std::string_view key, Ref<SceneObject>& onMark, Ref<SceneObject>& offMark,
                  Ref<AudioSource>& source) {
    if (!ProgressStore::HasKey(key)) ProgressStore::WriteInt(key, 1);
    int value = ProgressStore::ReadInt(key);
    if (value != 0 && value != 1) return;
    showPair(*onMark, *offMark, value == 1);
    source->volume = static_cast<float>(value);
}

// The button moves onto the marker. Where both are widgets of one panel it takes the marker's
// anchoring too, so it stays on the marker when the screen changes size (a window made
// fullscreen, a phone's split screen).
void place(SceneObject& button, SceneObject& marker) {
    button.setActive(true);
    auto* b = button.getComponent<RectTransform>();
    auto* m = marker.getComponent<RectTransform>();
    if (b && m && button.parent() == marker.parent())
        b->matchPlace(*m);
    else
        button.setPosition(marker.position());
}

}  // namespace

void GameManager::MusicManage() {
    guarded("MusicManage", [&] { manageSwitch(keys::music, musicOn, musicOff, music); });
}

void GameManager::SoundManage() {
    guarded("SoundManage", [&] { manageSwitch(keys::Sound, soundOn, soundOff, sound); });
}

void GameManager::MusicOn() {
    guarded("MusicOn", [&] {
        click();
        ProgressStore::WriteInt(keys::music, 1);
        MusicManage();
    });
}

void GameManager::MusicOff() {
    guarded("MusicOff", [&] {
        click();
        ProgressStore::WriteInt(keys::music, 0);
        MusicManage();
    });
}

void GameManager::SoundOn() {
    guarded("SoundOn", [&] {
        click();
        ProgressStore::WriteInt(keys::Sound, 1);
        SoundManage();
    });
}

void GameManager::SoundOff() {
    guarded("SoundOff", [&] {
        click();
        ProgressStore::WriteInt(keys::Sound, 0);
        SoundManage();
    });
}

// Steering follows "Controls" every frame; the buttons move at the next control display.
void GameManager::ArrowControl() {
    guarded("ArrowControl", [&] {
        click();
        ProgressStore::WriteInt(keys::Controls, 0);
    });
}

void GameManager::TiltControl() {
    guarded("TiltControl", [&] {
        click();
        ProgressStore::WriteInt(keys::Controls, 1);
    });
}

void GameManager::ControlOnStart() {
    guarded("ControlOnStart", [&] {
        int scheme = ProgressStore::ReadInt(keys::Controls);
        if (scheme == 0) {
            arrowToggle->setIsOn(true, false);
            tiltToggle->setIsOn(false, false);
            place(*race, *raceTransform);
            place(*brake, *brakeTransform);
            place(*right, *rightTransform);
            place(*left, *leftTransform);
        } else if (scheme == 1) {
            arrowToggle->setIsOn(false, false);
            tiltToggle->setIsOn(true, false);
            place(*race, *raceTransformTilt);
            place(*brake, *brakeTransformTilt);
            right->setActive(false);
            left->setActive(false);
        }
    });
}

void GameManager::Quality() {
    guarded("Quality", [&] {
        int stored = ProgressStore::ReadInt(keys::Quality);
        if (stored == 0) {
            low->setIsOn(true, false);
            medium->setIsOn(false, false);
            high->setIsOn(false, false);
        }
        if (stored == 2) {
            low->setIsOn(false, false);
            medium->setIsOn(true, false);
            high->setIsOn(false, false);
        }
        if (stored == 4) {
            low->setIsOn(false, false);
            medium->setIsOn(false, false);
            high->setIsOn(true, false);
        }
    });
}

// The level's choice lasts until the next menu start re-detects it ("Memory" stays as it is).
void GameManager::GraphicFunc(int val) {
    guarded("GraphicFunc", [&] {
        QualitySettings::setCurrent(val);
        ProgressStore::WriteInt(keys::Quality, val);
    });
}

}  // namespace zk
