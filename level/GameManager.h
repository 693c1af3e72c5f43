#pragma once
// The controller of a 3D gameplay scene (off-road and stunt): reads the mode and level from
// the progress store, puts the chosen bike at the level's start, shows the level, runs the
// start countdown, and holds every panel, sound and text of the level's interface. The track
// triggers, the completion, failure and revive rules and the panel buttons act through it.
//
// One per scene. `Instance` is the manager created last and is cleared when that manager is
// destroyed, so nothing reaches a manager whose scene is gone.
#include <functional>
#include <string>
#include <string_view>

#include "level/BiCycle.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace zk {

class AudioSource;
class bicycle_code;
class Image;
class ProgressBatch;
class Text;
class Timer;
class Toggle;

class GameManager : public Component {
  public:
    static GameManager* Instance;

    // Panels.
    Ref<SceneObject> pausePanel;
    Ref<SceneObject> completePanel;
    Ref<SceneObject> failedPanel;
    Ref<SceneObject> loadingPanel;
    Ref<SceneObject> settingPanel;
    Ref<SceneObject> gamePlayPanel;
    Ref<SceneObject> counterPanel;
    Ref<SceneObject> revivePanel;
    Ref<SceneObject> rewardPanel;

    bool revive = false;  // a revive is on offer or was refused
    bool failed = true;   // a crash may fail the level at once

    // One bike root per index of "Bikes", all hidden in the scene.
    List<Ref<SceneObject>> bike;
    // Level n uses entry n - 1 of these three lists.
    List<Ref<SceneObject>> levels;
    List<Ref<SceneObject>> levelsTransform;  // start placements (world position and rotation)
    List<Ref<SceneObject>> particles;        // finish effects
    Ref<SceneObject> freeTransform;

    Ref<Text> levelText;
    Ref<Image> fillbar;

    // Settings panel.
    Ref<AudioSource> sound;
    Ref<AudioSource> music;
    Ref<SceneObject> soundOn;
    Ref<SceneObject> soundOff;
    Ref<SceneObject> musicOn;
    Ref<SceneObject> musicOff;
    Ref<Toggle> arrowToggle;
    Ref<Toggle> tiltToggle;
    Ref<Toggle> low;
    Ref<Toggle> medium;
    Ref<Toggle> high;

    // Clip ids, as AudioSource names them ("click" is assets/sounds/click.wav).
    std::string buttonClickSound;
    std::string checkPointSound;
    std::string levelCompleteSound;
    std::string coinCollectionSound;
    std::string levelFailedSound;

    List<BiCycle> cycle;  // per bike index

    List<Ref<SceneObject>> joyText;  // the two bonus pop-ups, each with a Text
    Ref<SceneObject> star1;
    Ref<SceneObject> star2;
    Ref<SceneObject> star3;
    Ref<Text> levelBonus;
    Ref<Text> checkPoints;
    Ref<Text> total;
    Ref<SceneObject> doubleCoinsButton;
    // The completion panel's riding time of this run and the level's best, "m:ss.t".
    Ref<Text> rideTime;
    Ref<Text> bestTime;

    // On-screen controls and the markers whose world positions place them, per steering
    // scheme: all four buttons for arrows, only race and brake for tilt.
    Ref<SceneObject> race;
    Ref<SceneObject> brake;
    Ref<SceneObject> right;
    Ref<SceneObject> left;
    Ref<SceneObject> raceTransform;
    Ref<SceneObject> raceTransformTilt;
    Ref<SceneObject> brakeTransform;
    Ref<SceneObject> brakeTransformTilt;
    Ref<SceneObject> rightTransform;
    Ref<SceneObject> leftTransform;

    Ref<SceneObject> mainCamera;  // carries SmoothFallow
    Ref<SceneObject> freeModeProps;
    Ref<SceneObject> levelShowImage;
    Ref<Text> gearText;
    Ref<SceneObject> cutScene;  // the stunt intro

    // --- Level set-up and start ---
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;
    void GamePlay();  // end of the stunt intro
    void PlayGame();  // end of the countdown

    // --- Settings (GameManager_settings.cpp): the panel the menu drives too (SettingsPanel) ---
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

    // --- In-level panels (GameManager_panels.cpp) ---
    // Pause and settings lay over the ride with time nearly stopped (a ten-thousandth, so
    // physics and routines keep their state), the music muted and the timer stopped.
    void ToPause();
    void ToResume();
    void ToSetting();
    void FromSetting();
    void ToRestart();
    void ToRestartStunt();
    void ToNext();       // career
    void ToNextStunt();  // stunt
    void ToMenu();
    void ToReward();  // opens the double-coins offer
    void ToRewardClose();
    void ShowRewardedVideoCoins();  // a rewarded video of kind 1
    void ShowAds();                 // an interstitial
    // Swaps the follow camera and the current bike's front camera.
    void ChangeCamera();
    // The loading routine for `SceneName`, filling this level's `fillbar`; the caller starts it.
    Routine LoadingScene(std::string SceneName);

    // --- Completion and failure (GameManager_outcome.cpp) ---
    // The level is finished: unlock, stars, the payout and the completion panel.
    void GameCompleted();
    // Star rating of the career / stunt level being played; keeps the best rating.
    void Completed();
    void CompletedStunt();
    // The double-coins reward was earned: the level's payout is paid once more.
    void CoinsGiven();
    // The revive was refused (or its offer expired): the failure routine runs.
    void GameFailed();
    void GameFailed2();
    // The failure routine: the failure panel, its report and ads.
    Routine Failed();
    // The revive panel's watch button: a rewarded video of reward kind 0.
    void ShowRewardedVideoRevive();
    // The revive was earned: the ride goes on from the last checkpoint.
    void GameRevive();
    // Game seconds until the open revive offer runs out; negative when no expiry is pending
    // (no offer, or a respawn stopped it).
    double reviveTimeLeft();
    // Stars for a riding time `seconds` on level n: 3, 2 or 1.
    static int starsFor(int n, float seconds);
    // "m:ss.t" of a time in tenths of a second.
    static std::string tenthsText(int tenths);
    // The level's stopwatch, on this object.
    Timer& timer();

    static void reflect(TypeBuilder<GameManager>& t);

  private:
    // The stored choices the level plays, each one the scene has (GameManager.cpp).
    int storedMode();
    int levelNumber(std::string_view key);  // "Levels" or "LevelsStunt", from 1
    int bikeIndex();
    int handlebarIndex(int bike);
    SceneObject& currentBike();
    void connectGearLabel();
    void showHandlebar();
    void placeBike(SceneObject& placement);
    void click();
    void restartSteps();
    void nextSteps(std::string_view levelKey, const char* scene);
    void rate(ProgressBatch& changes, std::string_view starsKey, std::string_view bestKey, int n);
    bicycle_code* currentCycle();
    bool coinsDoubled_ = false;
    // Runs an operation's steps; a failing step is logged with the operation's name and the
    // steps after it are skipped.
    void guarded(const char* operation, const std::function<void()>& steps);
};

// Registers GameManager, Timer, Counter, CutScene and TimedCalls; safe to call any number of
// times.
void registerLevelTypes();

}  // namespace zk
