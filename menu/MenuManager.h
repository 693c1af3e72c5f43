#pragma once
// The controller of the menu scene: the main panel, the garage, the mode choice, the level
// lists, the settings, the exit confirmation and the loading screen that hands over to a
// gameplay scene. It writes the chosen mode to the progress store so the gameplay scene knows
// what to set up.
//
// Panels are shown and hidden rather than tracked: the base panels (main, garage, mode choice,
// the three level lists, loading) are meant to be shown one at a time, the overlays (exit,
// settings, reward offer, the coins notice) over any of them. The scene starts with only the
// main panel shown.
//
// One per scene. `instance` is the menu created last; it is never cleared, so it may point at a
// menu whose scene is gone: reach it only while the menu scene runs.
//
// The operations live in one file per concern: MenuManager.cpp (registration, set-up, the back
// key, scene loads), MenuManager_navigation.cpp (the panel handlers), MenuManager_settings.cpp
// (the menu's copy of the settings) and MenuManager_garage.cpp (the garage's displays).
#include <cstdint>
#include <functional>
#include <string>

#include "level/BiCycle.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class AudioSource;
class Button;
class Image;
class Text;
class Toggle;

class MenuManager : public Component {
  public:
    static MenuManager* instance;

    // --- Panels ---
    Ref<SceneObject> menuPanel;
    Ref<SceneObject> garragePanel;
    Ref<SceneObject> levelPanel;
    Ref<SceneObject> levelPanelStunt;
    Ref<SceneObject> levelPanelMini;
    Ref<SceneObject> loadingPanel;
    Ref<SceneObject> settingPanel;
    Ref<SceneObject> exitPanel;
    Ref<SceneObject> modePanel;
    Ref<SceneObject> notEnoughCoins;
    Ref<SceneObject> rewardPanel;

    // --- Sounds and the settings widgets ---
    Ref<AudioSource> sound;  // effects; plays the click
    Ref<SceneObject> soundOn;
    Ref<SceneObject> soundOff;
    std::string buttonClickSound;  // clip id
    Ref<AudioSource> music;
    Ref<SceneObject> musicOn;
    Ref<SceneObject> musicOff;
    Ref<Toggle> arrowToggle;
    Ref<Toggle> tiltToggle;
    Ref<Toggle> low;
    Ref<Toggle> medium;
    Ref<Toggle> high;

    // --- Garage ---
    List<Ref<SceneObject>> bike;  // one model per bike index
    Ref<Button> NextBtn;
    Ref<Button> PreBtn;
    Ref<SceneObject> driveBtn;  // shown for an owned bike
    Ref<SceneObject> lockBike;
    Ref<SceneObject> upGrade;
    Ref<SceneObject> costBike;
    Ref<Text> playerCostText;
    List<std::int32_t> playerCost;  // parallel to bike
    Ref<SceneObject> rid;           // the garage's rider figure
    Ref<Text> cash;
    List<BiCycle> cycle;  // parallel to bike
    std::int32_t i = 0;   // bike shown in the garage
    std::int32_t j = 0;   // rider shown in the garage

    // --- Level lists ---
    List<Ref<Button>> levels;
    List<Ref<SceneObject>> levelLocks;
    List<Ref<Button>> levelsStunt;
    List<Ref<SceneObject>> levelLocksStunt;
    List<Ref<Button>> levelsMini;
    List<Ref<SceneObject>> levelLocksMini;

    // --- Loading and the free-ride lock ---
    Ref<Image> fillbar;
    Ref<SceneObject> lockFreeMode;  // picture on the free-ride button
    Ref<Text> lockFreeModetext;     // notice that free ride is locked

    // --- Rewards and sharing ---
    Ref<Text> rewardText;
    std::string subject = "Zembrik";
    std::int32_t count = 0;  // reward kind of the open offer
    Ref<SceneObject> levelsButton;
    Ref<SceneObject> levelsButton2;
    Ref<SceneObject> levelsButtonstunt;

    // --- Registration, set-up, the back key, scene loads (MenuManager.cpp) ---
    void onCreated() override;
    void onStarted() override;
    void onUpdate() override;
    void onDestroyed() override;
    // The loading routine for `SceneName`, filling this menu's `fillbar`; the caller starts it.
    Routine LoadingScene(std::string SceneName);

    // --- Navigation (MenuManager_navigation.cpp) ---
    void ToPlay();
    void FromPlay();
    void ToDrive();
    void FromDrive();
    void ToCareer();
    void ToStunt();
    void ToFree();
    void ToMiniLevel();
    void FromMiniLevele();
    void FromLevel();
    void FromLevelStunt();
    void ToSetting();
    void FromSetting();
    void ToExit();
    void FromExit();
    void Quit();
    void textOff();

    // --- Settings, the menu's copy (MenuManager_settings.cpp) ---
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void ArrowControl();
    void TiltControl();
    void GraphicFunc(int val);
    void ControlOnStart();
    void MusicManage();
    void SoundManage();
    void Quality();

    // --- Garage (MenuManager_garage.cpp) ---
    void CashAdjustment();
    void SelectedPlayer();

    static void reflect(TypeBuilder<MenuManager>& t);

  private:
    void click();
    // Runs an operation's steps; a failing step is logged with the menu as context and the
    // steps after it are skipped.
    void guarded(const char* operation, const std::function<void()>& steps);
    // Back from the garage, the stand shows the selected bike (MenuManager_garage.cpp).
    void garageExitStaging();
    void arrowRule(Button& previous, Button& next, int index, int count);
};

// Registers MenuManager; safe to call any number of times.
void registerMenuTypes();

}  // namespace zk
