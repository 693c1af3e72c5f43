/*
 * Describes a level scene as JSON data and gives the level tests a fixture that registers it,
 * loads it and asks about the result. levelScene() names the objects in one part and points the
 * manager's fields at them by path in another, so both parts must agree on every spelling. A test
 * first stores the mode, level and bike it wants, then calls load(), which builds the scene,
 * refreshes the manager pointer and runs one frame. The query helpers then read the scene, the
 * analytics and the timer as they stand at that moment.
 */
#pragma once
// A small level scene: a manager wired to two bikes (each with two handlebar variants and a
// front camera), three levels with their start markers, the panels, the settings widgets and
// the on-screen buttons. The countdown panel plays "3, 2, 1, go" at 1 to 4 s and starts the
// ride at 5 s; the stunt intro ends at 2 s.
#include <gtest/gtest.h>

#include <string>

#include "bike/SmoothFallow.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/render/Quality.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "tests/support/SceneBuilders.h"
#include "tests/support/TestContext.h"

namespace zk::test {

// Several objects start in the opposite state from the one a test expects: bikes and levels are
// hidden, while FreeProps, MainCamera and UI/GamePlay are not. A check after load() then shows
// that the game code switched them.
inline Json levelScene() {
    using namespace doc;
    // Parks bike i at (100 + i, 50, 0), so Bike1 waits at (101, 50, 0), while the start markers
    // have x from -5 to 30. A bike that was never placed therefore cannot pass a position check by
    // luck.
    auto bikeObject = [&](int i) {
        std::string n = std::to_string(i);
        return hidden("Bike" + n,
                      {{"position", {100 + i, 50, 0}},
                       {"components",
                        {component("RigidBody", {{"mass", 20}}),
                         component("BoxCollider", {{"size", {0.5, 1, 2}}})}},
                       {"children", {hidden("Handle0"), hidden("Handle1"), hidden("FrontCam")}}});
    };
    // Without `rot` the marker is unturned. The four starts are turned by 30, 60, 90 and 180
    // degrees, so a bike at the right point with another start's heading is noticed.
    auto marker = [](const std::string& name, Json pos, Json rot = Json::array({0, 0, 0})) {
        return object(name, {{"position", pos}, {"rotation", rot}});
    };

    // Array order matters here. Bikes count from 0 and `cycle` follows the same order as `bike`,
    // so bike 1 takes its handlebars and front camera from the second entry. Levels count from 1:
    // stored level 2 is the second entry of both `levels` and `levelsTransform`, L2 and S2.
    Json manager = {
        {"pausePanel", "UI/Pause"},
        {"completePanel", "UI/Complete"},
        {"failedPanel", "UI/Failed"},
        {"loadingPanel", "UI/Loading"},
        {"fillbar", "UI/Loading/Bar"},
        {"settingPanel", "UI/Setting"},
        {"gamePlayPanel", "UI/GamePlay"},
        {"counterPanel", "UI/Counter"},
        {"revivePanel", "UI/Revive"},
        {"rewardPanel", "UI/Reward"},
        {"bike", {"Bikes/Bike0", "Bikes/Bike1"}},
        {"levels", {"Levels/L1", "Levels/L2", "Levels/L3"}},
        {"levelsTransform", {"Starts/S1", "Starts/S2", "Starts/S3"}},
        {"freeTransform", "Starts/Free"},
        {"levelText", "UI/LevelText"},
        {"sound", "Sound"},
        {"music", "Music"},
        {"soundOn", "UI/Setting/SoundOn"},
        {"soundOff", "UI/Setting/SoundOff"},
        {"musicOn", "UI/Setting/MusicOn"},
        {"musicOff", "UI/Setting/MusicOff"},
        {"arrowToggle", "UI/Setting/Arrow"},
        {"tiltToggle", "UI/Setting/Tilt"},
        {"low", "UI/Setting/Low"},
        {"medium", "UI/Setting/Medium"},
        {"high", "UI/Setting/High"},
        {"buttonClickSound", "click"},
        {"cycle",
         {{{"handle", {"Bikes/Bike0/Handle0", "Bikes/Bike0/Handle1"}},
           {"cameraFront", "Bikes/Bike0/FrontCam"}},
          {{"handle", {"Bikes/Bike1/Handle0", "Bikes/Bike1/Handle1"}},
           {"cameraFront", "Bikes/Bike1/FrontCam"}}}},
        {"race", "UI/GamePlay/race"},
        {"brake", "UI/GamePlay/brake"},
        {"right", "UI/GamePlay/right"},
        {"left", "UI/GamePlay/left"},
        {"raceTransform", "UI/Marks/race"},
        {"raceTransformTilt", "UI/Marks/raceTilt"},
        {"brakeTransform", "UI/Marks/brake"},
        {"brakeTransformTilt", "UI/Marks/brakeTilt"},
        {"rightTransform", "UI/Marks/right"},
        {"leftTransform", "UI/Marks/left"},
        {"mainCamera", "MainCamera"},
        {"freeModeProps", "FreeProps"},
        {"levelShowImage", "UI/LevelBadge"},
        {"cutScene", "CutScene"},
    };

    // The first four calls match the order of the Counter's `clips` below: Play3 is heard as
    // "checkpoint", PlayLetsPlay as "finish".
    Json counterCalls = {
        call("UI/Counter", "Counter", "Play3", 1), call("UI/Counter", "Counter", "Play2", 2),
        call("UI/Counter", "Counter", "Play1", 3), call("UI/Counter", "Counter", "PlayLetsPlay", 4),
        call("UI/Counter", "Counter", "StartGame", 5)};

    // Names such as "race" and "brake" occur under both UI/GamePlay and UI/Marks, so the manager's
    // fields need the full path to tell a button from its mark.
    Json objects = {
        object("Manager",
               {{"components",
                 {component("GameManager", manager),
                  component("Timer", {{"timeRemaining", 1}, {"timeText", "UI/GamePlay/time"}})}}}),
        object("Sound", {{"components", {component("AudioSource", {{"volume", 0.5}})}}}),
        object("Music", {{"components", {component("AudioSource", {{"volume", 0.5}})}}}),
        object("Bikes", {{"children", {bikeObject(0), bikeObject(1)}}}),
        object("Levels", {{"children", {hidden("L1"), hidden("L2"), hidden("L3")}}}),
        object(
            "Starts",
            {{"children",
              {marker("S1", {10, 1, 0}, {0, 30, 0}), marker("S2", {20, 2, 0}, {0, 60, 0}),
               marker("S3", {30, 3, 0}, {0, 90, 0}), marker("Free", {-5, 1, -5}, {0, 180, 0})}}}),
        object("MainCamera",
               {{"components",
                 {component("Camera"), component("SmoothFallow", {{"manager", "Manager"}})}}}),
        object("FreeProps"),
        hidden("CutScene",
               {{"components",
                 {component("CutScene", {{"manager", "Manager"}}),
                  component("TimedCalls",
                            {{"calls", {call("CutScene", "CutScene", "CutSceneOff", 2)}}})}}}),
        object(
            "UI",
            {{"children",
              {text("LevelText"), object("LevelBadge"), hidden("Pause"), hidden("Complete"),
               hidden("Failed"),
               hidden("Loading",
                      {{"children", {object("Bar", {{"components", {component("Image")}}})}}}),
               hidden("Revive"), hidden("Reward"),
               object("GamePlay", {{"children",
                                    {object("race"), object("brake"), object("right"),
                                     object("left"), text("time")}}}),
               hidden(
                   "Counter",
                   {{"components",
                     {component("AudioSource"),
                      component("Counter", {{"manager", "Manager"},
                                            {"source", "UI/Counter"},
                                            {"clips", {"checkpoint", "coin", "flip", "finish"}}}),
                      component("TimedCalls", {{"calls", counterCalls}})}}}),
               object("Marks",
                      {{"children",
                        {marker("race", {900, -400, 0}), marker("raceTilt", {700, -300, 0}),
                         marker("brake", {-900, -400, 0}), marker("brakeTilt", {-700, -300, 0}),
                         marker("right", {-500, -400, 0}), marker("left", {-700, -400, 0})}}}),
               settingsPanel("Manager", "GameManager")}}}),
    };
    return {{"objects", objects}};
}

class LevelTest : public ::testing::Test, public TestContext {
  protected:
    // Also called by hand after restart() inside a test, so it must work more than once per test.
    void SetUp() override {
        // None of the game's levels: the toggles' GraphicFunc would show in it.
        setQuality(5);
        // Only registers the scene. Nothing is loaded yet, which leaves a test time to store its
        // keys or register a changed scene under the same name.
        engine().registerScene("level", scene);
    }

    // Loads the scene and runs its first frame (every object started).
    void load() {
        engine().loadScene("level");
        // Fetched again on each load, because a reload brings a new manager and the old pointer no
        // longer belongs to the live scene.
        manager = GameManager::Instance;
        // ASSERT leaves only this function: with no manager the first frame is skipped, but the
        // calling test runs on.
        ASSERT_NE(manager, nullptr);
        frames(1);
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    // Tests compare the whole list, so an extra event fails them just as a missing one does.
    const std::vector<AnalyticsEvent>& events() { return analytics().events(); }
    bool timerRunning() { return component<Timer>("Manager").timerIsRunning; }

    // A member, so that a test can copy it, take parts out and register the result.
    Json scene = levelScene();
    // Null until load() has run. The scene owns the manager; this only points at it.
    GameManager* manager = nullptr;
};

}  // namespace zk::test
