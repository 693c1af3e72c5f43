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
// (the settings panel the level drives too) and MenuManager_garage.cpp (the garage's displays).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "level/BiCycle.h"
#include "menu/LevelsStar.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/store/IntStore.h"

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
    List<std::int32_t> playerCost;                // parallel to bike
    List<std::shared_ptr<Texture>> tyretexture;   // tyre looks
    Ref<SceneObject> rid;                         // the garage's rider figure
    std::shared_ptr<Material> rider;              // the rider's material, in every scene
    List<std::shared_ptr<Texture>> riderTexture;  // one look per rider
    Ref<Button> NextBtnRider;
    Ref<Button> PreBtnRider;
    Ref<Button> SelectBtn;
    Ref<SceneObject> lockRider;
    Ref<SceneObject> costRider;
    Ref<Text> riderCostText;
    List<std::int32_t> riderCost;  // parallel to riderTexture
    Ref<Text> cash;
    List<BiCycle> cycle;  // parallel to bike
    std::int32_t i = 0;   // bike shown in the garage
    std::int32_t j = 0;   // rider shown in the garage
    // What the garage tells about the item shown; each may be left empty or unset in a scene
    // that has no such display.
    List<Ref<SceneObject>> bikeInfo;     // parallel to bike: its name and measured figures
    List<Ref<SceneObject>> riderInfo;    // parallel to riderTexture: its name
    Ref<Text> riderState;                // "SELECTED" or "OWNED"; hidden while locked
    List<Ref<SceneObject>> handleMarks;  // one per handlebar button: shown on the fitted one
    List<Ref<SceneObject>> tyreMarks;    // one per tyre button: shown on the look worn

    // --- Level lists ---
    List<Ref<Button>> levels;
    List<Ref<SceneObject>> levelLocks;
    List<LevelsStar> levelStar;
    List<Ref<Button>> levelsStunt;
    List<Ref<SceneObject>> levelLocksStunt;
    List<LevelsStarStunt> levelStarStunt;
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

    // --- Settings (MenuManager_settings.cpp): the panel the level drives too (SettingsPanel) ---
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

    // --- Level lists (MenuManager_levels.cpp) ---
    void SelectLevels(int i);
    void SelectLevelsStunt(int i);
    void SelectLevelsMini(int i);
    void UnlockLevels();
    void StarFun();
    void checkIAP();

    // --- Garage (MenuManager_garage.cpp) ---
    void CashAdjustment();
    void SelectedPlayer();
    void SelectedRider();
    void NextPlayer();
    void PrePlayer();
    void BuyBike();
    void SetHandle(int val);
    void SetTyre(int val);
    void NextRider();
    void PreRider();
    void BuyRider();
    void SelectRider();
    void BackRider();
    void RiderPos();
    void NotEnough();

    // --- Rewards, sharing and links (MenuManager_rewards.cpp) ---
    void ToReward(int val);
    void FromReward();
    void ShowRewardedVideo();
    void ShareText(std::string body);
    void ToMoreGames(std::string url);
    void ToCrossPromo(std::string url);
    void CoinsGiven();
    void IapUnlockLevelsCareer();
    void IapUnlockLevelsStunt();
    void IapUnlockLevelsMini();

    static void reflect(TypeBuilder<MenuManager>& t);

  private:
    void click();
    // Runs an operation's steps; a failing step is logged with the menu as context and the
    // steps after it are skipped.
    void guarded(const char* operation, const std::function<void()>& steps);
    // Back from the garage, the stand shows the selected bike (MenuManager_garage.cpp).
    void garageExitStaging();
    void arrowRule(Button& previous, Button& next, int index, int count);

    // Stored numbers that index the scene's lists, read safely (MenuManager_levels.cpp and
    // MenuManager_garage.cpp): an old or damaged store must not fail the menu's set-up.
    int storedCount(std::string_view key, std::size_t listSize) const;
    int storedIndex(std::string_view key, std::size_t listSize) const;
    void startLevel(std::string_view levelKey, int level, SceneObject& list, bool cancelDelayed,
                    const char* scene, std::string_view parameter);
    // Spends coins on an item: the coins and the purchase's values (the ownership, and for a
    // bike its selection) are written together or not at all.
    bool buy(std::int32_t price, IntStore::Batch purchase);
    void unlockNext(std::string_view key, int limit, SceneObject& offerButton);
    void showBikeOwnership();
    void showChosenRiderLook();
    // Back on the chosen rider: the look, `j`, the lock, price and state all agree again.
    void showChosenRider();
    void showFittingMarks();
    void stageBikeSlideIn();
    void standTurning(SceneObject& model, bool turning);
    void garageEntryStaging();

    // The ad manager's calls the menu makes; nothing when the app runs without ads.
    void adsBannerToRectangle();
    void adsBannerToStandard();
    void adsHideBanner();
    void adsShowBanner();
    void adsInterstitial();
    void adsRewarded(int kind);
    // A short notice on screen (a link that could not be opened).
    void notice(const std::string& text);

    // The exit confirmation is open by its button, which swapped the standard banner for the
    // rectangle (the back key opens it without touching the banners).
    bool exitSwappedBanners_ = false;
};

// Registers MenuManager; safe to call any number of times.
void registerMenuTypes();

}  // namespace zk
