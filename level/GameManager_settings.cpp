// The level's settings panel: the operations forward to the panel the menu drives too; the level
// adds the layout of its on-screen controls for the steering scheme shown, and its quality
// choice lasts until the next menu start guesses again ("Memory" stays as it is).
#include "level/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "progress/SettingsPanel.h"

namespace zk {

namespace {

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
    SettingsPanel(*this).MusicManage();
}

void GameManager::SoundManage() {
    SettingsPanel(*this).SoundManage();
}

void GameManager::MusicOn() {
    SettingsPanel(*this).MusicOn();
}

void GameManager::MusicOff() {
    SettingsPanel(*this).MusicOff();
}

void GameManager::SoundOn() {
    SettingsPanel(*this).SoundOn();
}

void GameManager::SoundOff() {
    SettingsPanel(*this).SoundOff();
}

// Steering follows "Controls" every frame; the buttons move at the next control display.
void GameManager::ArrowControl() {
    SettingsPanel(*this).ArrowControl();
}

void GameManager::TiltControl() {
    SettingsPanel(*this).TiltControl();
}

// Arrows show all four buttons on their markers, tilt only race and brake on theirs.
void GameManager::ControlOnStart() {
    SettingsPanel(*this).ControlOnStart([&](int scheme) {
        if (scheme == 0) {
            place(*race, *raceTransform);
            place(*brake, *brakeTransform);
            place(*right, *rightTransform);
            place(*left, *leftTransform);
        } else {
            place(*race, *raceTransformTilt);
            place(*brake, *brakeTransformTilt);
            right->setActive(false);
            left->setActive(false);
        }
    });
}

void GameManager::Quality() {
    SettingsPanel(*this).Quality();
}

void GameManager::GraphicFunc(int val) {
    SettingsPanel(*this).GraphicFunc(val, false);
}

}  // namespace zk
