#pragma once
// The controller of one play of a mini level in the scene "Mini": shows the level chosen in the
// menu, tracks how far the car has come, counts the run's coins, and ends the run when the car's
// sensor (DeadTrigger) reports the finish or a ground contact that lasts a second. Every way
// out loads a scene, so nothing of a run outlives it but the progress store.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class AudioSource;
class Image;
class SceneLoad;
class Slider;
class Text;

class GameManagerMini : public Component {
  public:
    // --- Scene data, in the order the level's documents list them ---
    Ref<SceneObject> cars;
    List<Ref<SceneObject>> levels;  // level n is entry n - 1; all hidden in the scene
    List<int> levelDistance;        // the progress bar's maximum per level, world x
    Ref<SceneObject> mainPanel;
    Ref<SceneObject> pausePanel;
    Ref<SceneObject> completePanel;
    Ref<SceneObject> failedPanel;
    Ref<SceneObject> loadingPanel;
    Ref<Text> DistanceTXT;
    Ref<Text> CoinTXT;
    Ref<Slider> DitanceSlider;
    Ref<SceneObject> player;  // runtime: the car's node
    bool Started = false;
    bool Finished = false;
    int Coins = 0;
    Ref<Image> fillbar;
    float DistanceTemp = 0;
    Ref<Text> coincompleteText;
    Ref<Text> totalText;
    Ref<AudioSource> sound;
    std::string buttonClickSound;
    std::string levelCompleteSound;
    std::string coinCollectionSound;
    std::string levelFailedSound;
    Ref<AudioSource> music;
    bool isDead = false;  // the car's sensor is on the ground (written by DeadTrigger)

    static constexpr float kPausedTimeScale = 0.001f;

    // --- Set-up and the run (GameManagerMini.cpp) ---
    void onStarted() override;
    void onUpdate() override;
    void AddCoin(int value);
    // The level number the run plays: the stored "SelectedLevel", or 1 (with a warning) when
    // that is no level of the scene.
    int selectedLevel() const;

    // --- Outcome (GameManagerMini_outcome.cpp) ---
    void StartDead();  // starts the failure check
    void Completed();

    // --- Panels and navigation (GameManagerMini_panels.cpp) ---
    void GamePause();
    void GameResume();
    void GameRestart();
    void GameHome();
    void GameNext();
    void LoadingScene(const std::string& SceneName);
    void showAds();

    static void reflect(TypeBuilder<GameManagerMini>& t);

    // Timed routines, public for DeadTrigger and tests.
    Routine Dead();
    Routine TakeCoins();

  private:
    int levelCount() const;  // the levels the scene holds
    // The read-out and the bar at x along the level.
    void showDistance(float x);
    void click();
    // Hides the medium-rectangle banner, where the ad manager has one.
    void hideRectangle();
    void leaveTo(const std::string& scene);
};

}  // namespace zk
