/*
 * Describes a playable level as one JSON document and gives the level tests a fixture that runs it
 * on a fresh engine. The helpers build objects, components and timed calls, and levelScene() joins
 * them, with the manager's fields naming other objects by path. SetUp registers the document as
 * "level"; a test then writes its progress keys, calls load() and reads the result through path
 * lookups. Keys have to be written before load() for the level setup to see them. Progress,
 * analytics, quality and the log are reached through static calls and outlive an engine, so SetUp
 * resets them for every test.
 */
#pragma once
// A small level scene: a manager wired to two bikes (each with two handlebar variants and a
// front camera), three levels with their start markers, the panels, the settings widgets and
// the on-screen buttons. The countdown panel plays "3, 2, 1, go" at 1 to 4 s and starts the
// ride at 5 s; the stunt intro ends at 2 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bike/CameraTypes.h"
#include "bike/SmoothFallow.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics3d/Physics3dTypes.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTypes.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk::test {

// The pairs of extra are written after the name, so a "name" inside extra would replace the
// argument.
inline Json levelObject(const std::string& name, Json extra = Json::object()) {
    Json o = {{"name", name}};
    for (auto& [k, v] : extra.items())
        o[k] = v;
    return o;
}

// A component is found by its type string, which must match a type registered in SetUp.
inline Json component(const std::string& type, Json fields = Json::object()) {
    return {{"type", type}, {"fields", fields}};
}

// One entry for a TimedCalls component: at the given time, run the operation on the named
// component of the target object. The target is a full path from the scene root.
inline Json call(const std::string& target, const std::string& type, const std::string& op,
                 float time) {
    return {{"time", time}, {"call", {{"target", target}, {"component", type}, {"operation", op}}}};
}

inline Json levelScene() {
    // Sets "active" last, so the object is hidden even if extra says otherwise. Extra is taken by
    // value, which leaves the caller's Json unchanged.
    auto hidden = [](const std::string& name, Json extra = Json::object()) {
        extra["active"] = false;
        return levelObject(name, extra);
    };
    // Bikes are authored hidden and far from every start: Bike1 stands at (101, 50, 0), while the
    // markers lie between x = -5 and x = 30. A bike found at a start must therefore have been
    // moved there.
    auto bikeObject = [&](int i) {
        std::string n = std::to_string(i);
        return hidden("Bike" + n,
                      {{"position", {100 + i, 50, 0}},
                       {"components",
                        {component("RigidBody", {{"mass", 20}}),
                         component("BoxCollider", {{"size", {0.5, 1, 2}}})}},
                       {"children", {hidden("Handle0"), hidden("Handle1"), hidden("FrontCam")}}});
    };
    // Markers carry only a pose. The UI marks use the same helper and keep the zero rotation.
    auto marker = [](const std::string& name, Json pos, Json rot = Json::array({0, 0, 0})) {
        return levelObject(name, {{"position", pos}, {"rotation", rot}});
    };
    // A negative quality means a toggle without a callback, as for Arrow and Tilt. Zero has to
    // count as a real level, since Low passes 0 and calls GraphicFunc(0) when its value changes.
    auto toggle = [](const std::string& name, int quality) {
        Json f = {{"isOn", false}};
        if (quality >= 0) {
            f["onValueChanged"] = {{"target", "Manager"},
                                   {"component", "GameManager"},
                                   {"operation", "GraphicFunc"},
                                   {"arg", quality}};
        }
        return levelObject(name, {{"components", {component("Toggle", f)}}});
    };
    auto text = [](const std::string& name) {
        return levelObject(name, {{"components", {component("Text")}}});
    };

    // Apart from the clip name "click", the strings here are paths that must match the object tree
    // built below; renaming an object there means changing it here too. The entries of "cycle" run
    // parallel to "bike", so entry 1 holds the handlebars and front camera of Bike1.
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

    // The Counter's four clips have different names, so a test can tell the steps apart: Play3
    // sounds "checkpoint", Play2 "coin", Play1 "flip" and PlayLetsPlay "finish".
    Json counterCalls = {
        call("UI/Counter", "Counter", "Play3", 1), call("UI/Counter", "Counter", "Play2", 2),
        call("UI/Counter", "Counter", "Play1", 3), call("UI/Counter", "Counter", "PlayLetsPlay", 4),
        call("UI/Counter", "Counter", "StartGame", 5)};

    // Tests patch this array by position: objects[0] is Manager, its component 0 is GameManager
    // and component 1 is Timer. Put new objects after Manager and new components after those two,
    // or the patches land on the wrong fields.
    Json objects = {
        levelObject(
            "Manager",
            {{"components",
              {component("GameManager", manager),
               component("Timer", {{"timeRemaining", 1}, {"timeText", "UI/GamePlay/time"}})}}}),
        levelObject("Sound", {{"components", {component("AudioSource", {{"volume", 0.5}})}}}),
        levelObject("Music", {{"components", {component("AudioSource", {{"volume", 0.5}})}}}),
        levelObject("Bikes", {{"children", {bikeObject(0), bikeObject(1)}}}),
        levelObject("Levels", {{"children", {hidden("L1"), hidden("L2"), hidden("L3")}}}),
        levelObject(
            "Starts",
            {{"children",
              {marker("S1", {10, 1, 0}, {0, 30, 0}), marker("S2", {20, 2, 0}, {0, 60, 0}),
               marker("S3", {30, 3, 0}, {0, 90, 0}), marker("Free", {-5, 1, -5}, {0, 180, 0})}}}),
        levelObject("MainCamera",
                    {{"components",
                      {component("Camera"), component("SmoothFallow", {{"manager", "Manager"}})}}}),
        levelObject("FreeProps"),
        hidden("CutScene",
               {{"components",
                 {component("CutScene", {{"manager", "Manager"}}),
                  component("TimedCalls",
                            {{"calls", {call("CutScene", "CutScene", "CutSceneOff", 2)}}})}}}),
        levelObject(
            "UI",
            {{"children",
              {text("LevelText"), levelObject("LevelBadge"), hidden("Pause"), hidden("Complete"),
               hidden("Failed"),
               hidden("Loading",
                      {{"children", {levelObject("Bar", {{"components", {component("Image")}}})}}}),
               hidden("Revive"), hidden("Reward"),
               levelObject("GamePlay",
                           {{"children",
                             {levelObject("race"), levelObject("brake"), levelObject("right"),
                              levelObject("left"), text("time")}}}),
               hidden(
                   "Counter",
                   {{"components",
                     {component("AudioSource"),
                      component("Counter", {{"manager", "Manager"},
                                            {"source", "UI/Counter"},
                                            {"clips", {"checkpoint", "coin", "flip", "finish"}}}),
                      component("TimedCalls", {{"calls", counterCalls}})}}}),
               levelObject(
                   "Marks",
                   {{"children",
                     {marker("race", {900, -400, 0}), marker("raceTilt", {700, -300, 0}),
                      marker("brake", {-900, -400, 0}), marker("brakeTilt", {-700, -300, 0}),
                      marker("right", {-500, -400, 0}), marker("left", {-700, -400, 0})}}}),
               hidden("Setting",
                      {{"children",
                        {levelObject("MusicOn"), levelObject("MusicOff"), levelObject("SoundOn"),
                         levelObject("SoundOff"), toggle("Arrow", -1), toggle("Tilt", -1),
                         toggle("Low", 0), toggle("Medium", 2), toggle("High", 4)}}})}}}),
    };
    return {{"objects", objects}};
}

// Each test owns its copy of the scene Json. To change the level, a test edits that copy and
// registers it again under the same name before load().
class LevelTest : public ::testing::Test {
  protected:
    // The types are registered before any scene is loaded, because the scene names its components
    // by string.
    void SetUp() override {
        registerCoreTypes();
        registerRenderTypes();
        registerUiTypes();
        registerAudioTypes();
        registerPhysics3dTypes();
        registerCameraTypes();
        registerLevelTypes();
        // Some tests provoke failures on purpose, so their messages are kept off the output.
        // Clearing the recent lines makes Log::contains answer for this test alone.
        Log::setEcho(false);
        Log::clearRecent();
        // Gives the test a store without written keys and an empty event list. Tests that loop
        // over cases repeat these calls when one case must not see what the previous one left.
        ProgressStore::install(nullptr);
        Analytics::install(nullptr);
        // No toggle selects 5 (they use 0, 2 and 4), so a display that wrongly applied its level
        // would show up as a change.
        QualitySettings::setCurrent(5);
        // A new engine also restarts game time, which the countdown test measures from zero.
        engine = std::make_unique<Engine>();
        engine->registerScene("level", scene);
    }
    // The engine goes while echo is still off, so messages logged during its destruction stay
    // quiet too.
    void TearDown() override {
        engine.reset();
        Log::setEcho(true);
    }

    void set(std::string_view key, int value) { ProgressStore::WriteInt(key, value); }
    // The number alone does not show whether the key was ever written; tests that care also ask
    // HasKey.
    int get(std::string_view key) { return ProgressStore::ReadInt(key); }
    // Loads the scene and runs its first frame (every object started).
    void load() {
        engine->loadScene("level");
        // Fetched anew on every load, because the previous manager goes with its scene. A pointer
        // saved before a reload may be compared but not used.
        manager = GameManager::Instance;
        // A fatal assertion leaves only load(), not the calling test, and needs a function
        // returning void.
        ASSERT_NE(manager, nullptr);
        engine->frame(1.0 / 60.0);
    }
    // Finds hidden objects as well. A wrong path throws, which fails the test with the path in the
    // message instead of dereferencing null.
    SceneObject& at(const std::string& path) {
        SceneObject* o = engine->findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Reads the object's own flag and ignores its parents: UI/Setting/MusicOn can count as shown
    // while UI/Setting is hidden.
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    // The object must carry a T, since the lookup result is dereferenced directly.
    template <class T>
    T& comp(const std::string& path) {
        return *at(path).getComponent<T>();
    }
    // The cast holds only while the installed service is a RecordingAnalytics.
    const std::vector<AnalyticsEvent>& events() {
        return static_cast<RecordingAnalytics&>(Analytics::service()).events();
    }
    bool timerRunning() { return comp<Timer>("Manager").timerIsRunning; }

    Json scene = levelScene();
    std::unique_ptr<Engine> engine;
    // Not owned; null until load() has run.
    GameManager* manager = nullptr;
};

}  // namespace zk::test
