// The menu's settings panel: the operations forward to the panel the level drives too. The
// player's quality choice in the menu ends the guessing from the device's memory for good.
#include "menu/MenuManager.h"
#include "progress/SettingsPanel.h"

namespace zk {

void MenuManager::MusicManage() {
    SettingsPanel(*this).MusicManage();
}

void MenuManager::SoundManage() {
    SettingsPanel(*this).SoundManage();
}

void MenuManager::MusicOn() {
    SettingsPanel(*this).MusicOn();
}

void MenuManager::MusicOff() {
    SettingsPanel(*this).MusicOff();
}

void MenuManager::SoundOn() {
    SettingsPanel(*this).SoundOn();
}

void MenuManager::SoundOff() {
    SettingsPanel(*this).SoundOff();
}

void MenuManager::ArrowControl() {
    SettingsPanel(*this).ArrowControl();
}

void MenuManager::TiltControl() {
    SettingsPanel(*this).TiltControl();
}

void MenuManager::ControlOnStart() {
    SettingsPanel(*this).ControlOnStart();
}

void MenuManager::Quality() {
    SettingsPanel(*this).Quality();
}

void MenuManager::GraphicFunc(int val) {
    SettingsPanel(*this).GraphicFunc(val, true);
}

}  // namespace zk
