/*
 * Builds a whole menu scene as JSON in memory and gives tests a fixture that runs it on a new
 * engine. The scene builder names objects by path in the manager's fields and creates the same
 * paths in the object tree, so a renamed object must change in both places. Setting up a test
 * registers the component types, resets the shared services and registers the scene, but loads
 * nothing. A test therefore writes its stored progress first and then loads the menu, which sets
 * the manager pointer and runs one frame. After that it calls the manager directly and reads the
 * results back by path or store key.
 */
#pragma once
// A small menu scene: the manager wired to every panel, two garage bikes (each with two
// handlebar variants), the garage's arrows and labels, the settings widgets, the free-ride lock
// and the loading bar. A tiny off-road scene stands in for the level the menu loads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "menu/MenuManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTypes.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk::test {

// Extras are copied over the base key by key, so an extra "name" would replace the name given
// here.
inline Json menuObject(const std::string& name, Json extra = Json::object()) {
    Json o = {{"name", name}};
    for (auto& [k, v] : extra.items())
        o[k] = v;
    return o;
}

inline Json menuComponent(const std::string& type, Json fields = Json::object()) {
    return {{"type", type}, {"fields", fields}};
}

// The order of steps matters: the manager's fields are set first, the level lists and tyre names
// are added to them next, and only then is the manager copied into the object list. A field added
// after that copy would not reach the scene.
inline Json menuScene() {
    auto hidden = [](const std::string& name, Json extra = Json::object()) {
        extra["active"] = false;
        return menuObject(name, extra);
    };
    auto with = [](const std::string& name, Json components, bool active = true) {
        Json o = menuObject(name, {{"components", components}});
        if (!active) o["active"] = false;
        return o;
    };
    // Both bikes and all their handlebars start inactive, so one that a test finds shown was
    // switched on by running code.
    auto bikeObject = [&](int n) {
        return hidden("Bike" + std::to_string(n),
                      {{"children", {hidden("Handle0"), hidden("Handle1")}}});
    };
    // A negative quality leaves the toggle without a listener, as for Arrow and Tilt. Otherwise
    // the toggle calls GraphicFunc on the Menu object with that number, so Medium passes 2.
    auto toggle = [&](const std::string& name, int quality) {
        Json f = {{"isOn", false}};
        if (quality >= 0)
            f["onValueChanged"] = {{"target", "Menu"},
                                   {"component", "MenuManager"},
                                   {"operation", "GraphicFunc"},
                                   {"arg", quality}};
        return with(name, {menuComponent("Toggle", f)});
    };
    // The object stays active while its Text component is disabled, so a test has to look at the
    // component's enabled flag and not at shown(). It is written out by hand because menuComponent
    // sets only the type and fields.
    Json notice =
        menuObject("LockText", {{"components", {{{"type", "Text"}, {"enabled", false}}}}});
    // Entries in parallel lists belong together by index: playerCost[1] = 900 is the price of
    // Bikes/Bike1, and riderCost[2] = 1200 goes with the third rider texture. Some paths appear
    // under two fields, such as UI/Garage/Cost, which serves both as the object and as its text.
    Json manager = {
        {"menuPanel", "UI/Main"},
        {"garragePanel", "UI/Garage"},
        {"levelPanel", "UI/Career"},
        {"levelPanelStunt", "UI/Stunt"},
        {"levelPanelMini", "UI/Mini"},
        {"loadingPanel", "UI/Loading"},
        {"settingPanel", "UI/Setting"},
        {"exitPanel", "UI/Exit"},
        {"modePanel", "UI/Mode"},
        {"sound", "Sound"},
        {"music", "Music"},
        {"buttonClickSound", "click"},
        {"soundOn", "UI/Setting/SoundOn"},
        {"soundOff", "UI/Setting/SoundOff"},
        {"musicOn", "UI/Setting/MusicOn"},
        {"musicOff", "UI/Setting/MusicOff"},
        {"arrowToggle", "UI/Setting/Arrow"},
        {"tiltToggle", "UI/Setting/Tilt"},
        {"low", "UI/Setting/Low"},
        {"medium", "UI/Setting/Medium"},
        {"high", "UI/Setting/High"},
        {"bike", {"Bikes/Bike0", "Bikes/Bike1"}},
        {"cycle",
         {{{"handle", {"Bikes/Bike0/Handle0", "Bikes/Bike0/Handle1"}}},
          {{"handle", {"Bikes/Bike1/Handle0", "Bikes/Bike1/Handle1"}}}}},
        {"playerCost", {0, 900}},
        {"NextBtn", "UI/Garage/Next"},
        {"PreBtn", "UI/Garage/Pre"},
        {"driveBtn", "UI/Garage/Drive"},
        {"lockBike", "UI/Garage/Lock"},
        {"upGrade", "UI/Garage/Upgrade"},
        {"costBike", "UI/Garage/Cost"},
        {"playerCostText", "UI/Garage/Cost"},
        {"cash", "UI/Main/Cash"},
        {"fillbar", "UI/Loading/Bar"},
        {"lockFreeMode", "UI/Mode/Lock"},
        {"lockFreeModetext", "UI/Mode/LockText"},
        {"tyretexture", {"menu_test_look_0", "menu_test_look_1"}},
        {"rid", "Rid"},
        {"rider", "menu_test_rider"},
        {"riderTexture", {"menu_test_look_0", "menu_test_look_1", "menu_test_look_2"}},
        {"riderCost", {0, 700, 1200}},
        {"NextBtnRider", "UI/Garage/NextRider"},
        {"PreBtnRider", "UI/Garage/PreRider"},
        {"SelectBtn", "UI/Garage/Select"},
        {"lockRider", "UI/Garage/LockRider"},
        {"costRider", "UI/Garage/CostRider"},
        {"riderCostText", "UI/Garage/CostRider"},
        {"notEnoughCoins", "UI/NotEnough"},
        {"rewardPanel", "UI/Reward"},
        {"rewardText", "UI/Reward"},
        {"levelsButton", "UI/Mini/Offer"},
        {"levelsButton2", "UI/Career/Offer"},
        {"levelsButtonstunt", "UI/Stunt/Offer"},
    };
    // Level lists: per level a button that starts locked (not interactable) with its lock
    // overlay and, for career and stunt, three hidden stars.
    auto list = [&](const std::string& panel, int levels, const char* buttonsField,
                    const char* locksField, const char* starsField, const char* starsKey) {
        Json children = Json::array({menuObject("Offer")});
        // Object names count from 1 but the manager's lists count from 0, so UI/Career/L1 is
        // levels[0] and L20 is levels[19].
        for (int n = 1; n <= levels; ++n) {
            std::string name = "L" + std::to_string(n);
            std::string path = "UI/" + panel + "/" + name;
            Json level = with(name, {menuComponent("Button", {{"interactable", false}})});
            level["children"] = {menuObject("Lock")};
            // The manager has no such key before the first level. Indexing creates a null value,
            // and push_back turns that into an array.
            manager[buttonsField].push_back(path);
            manager[locksField].push_back(path + "/Lock");
            // The mini list passes null here and gets neither star objects nor a star field.
            if (starsField) {
                Json stars = Json::array();
                for (int k = 0; k < 3; ++k) {
                    level["children"].push_back(hidden("Star" + std::to_string(k)));
                    stars.push_back(path + "/Star" + std::to_string(k));
                }
                // Each level adds one object holding its three star paths, so levelStar[1] is
                // {"stars": [UI/Career/L2/Star0, Star1, Star2]}.
                manager[starsField].push_back({{starsKey, stars}});
            }
            // This stores a copy of the level, so its lock and stars have to be attached before
            // this point.
            children.push_back(level);
        }
        return hidden(panel, {{"children", children}});
    };
    // These calls also append to the manager's fields, so they must run before the object list is
    // built.
    Json career = list("Career", 20, "levels", "levelLocks", "levelStar", "stars");
    Json stunt =
        list("Stunt", 20, "levelsStunt", "levelLocksStunt", "levelStarStunt", "starsStunt");
    Json mini = list("Mini", 15, "levelsMini", "levelLocksMini", nullptr, nullptr);
    for (int n = 0; n < 2; ++n)
        manager["cycle"][n]["trye"] = "menu_test_tyre_" + std::to_string(n);
    Json objects = {
        with("Menu", {menuComponent("MenuManager", manager)}),
        with("Sound", {menuComponent("AudioSource")}),
        with("Music", {menuComponent("AudioSource")}),
        menuObject("Rid"),
        menuObject("Bikes", {{"children", {bikeObject(0), bikeObject(1)}}}),
        menuObject(
            "UI",
            {{"children",
              {menuObject("Main", {{"children", {with("Cash", {menuComponent("Text")})}}}),
               hidden("Garage",
                      {{"children",
                        {with("Next", {menuComponent("Button")}),
                         with("Pre", {menuComponent("Button")}), menuObject("Drive"),
                         menuObject("Lock"), menuObject("Upgrade"),
                         with("Cost", {menuComponent("Text")}),
                         with("NextRider", {menuComponent("Button")}),
                         with("PreRider", {menuComponent("Button")}),
                         with("Select", {menuComponent("Button")}), menuObject("LockRider"),
                         with("CostRider", {menuComponent("Text")})}}}),
               hidden("Mode", {{"children", {menuObject("Lock"), notice}}}), career, stunt, mini,
               hidden("NotEnough"), hidden("Reward", {{"components", {menuComponent("Text")}}}),
               hidden("Loading", {{"children", {with("Bar", {menuComponent("Image")})}}}),
               hidden("Exit"),
               hidden("Setting",
                      {{"children",
                        {menuObject("MusicOn"), menuObject("MusicOff"), menuObject("SoundOn"),
                         menuObject("SoundOff"), toggle("Arrow", -1), toggle("Tilt", -1),
                         toggle("Low", 0), toggle("Medium", 2), toggle("High", 4)}}})}}}),
    };
    return {{"objects", objects}};
}

// The fixture owns the engine and the scene JSON; its other pointers are borrowed. The menu
// pointer is null until load() and must not be used once TearDown has destroyed the engine.
class MenuTest : public ::testing::Test {
  protected:
    // Tests also call TearDown and SetUp themselves to imitate a restart. The progress store is
    // replaced here, so a test that wants to keep its store takes it out before SetUp and installs
    // it again afterwards.
    void SetUp() override {
        registerCoreTypes();
        registerRenderTypes();
        registerUiTypes();
        registerAudioTypes();
        registerMenuTypes();
        registerAdsTypes();
        for (int n = 0; n < 3; ++n) {
            // Each look is a single pixel whose red value is n, and its name carries the same
            // number, so tests can tell looks apart by texture name. The lambda copies n because
            // it may run after the loop has moved on.
            TextureLibrary::registerGenerator("menu_test_look_" + std::to_string(n), [n] {
                auto t = std::vector<std::uint8_t>{std::uint8_t(n), 0, 0, 255};
                return std::make_shared<Texture>(1, 1, t, "menu_test_look_" + std::to_string(n));
            });
        }
        Log::setEcho(false);
        // Earlier lines are dropped so that a test's log checks see only its own messages.
        Log::clearRecent();
        ProgressStore::install(nullptr);
        Analytics::install(nullptr);
        auto device = std::make_unique<SilentDeviceBackend>();
        // The raw pointer is taken before the move, since ownership then passes to the device.
        memory = device.get();
        Device::current().setBackend(std::move(device));
        Device::current().clearQuitRequest();
        // The starting level 5 differs from the 0, 2 and 4 of the quality toggles, so picking any
        // of them is a visible change.
        QualitySettings::setCurrent(5);
        Input::current().reset();
        engine = std::make_unique<Engine>();
        engine->addSystem(std::make_shared<InputSystem>());
        engine->registerScene("Menu", scene);
        engine->registerScene("ZUV_bicycle_FullSuspension",
                              {{"objects", {menuObject("OffroadMarker")}}});
    }
    void TearDown() override {
        engine.reset();
        Input::current().reset();
        Log::setEcho(true);
    }

    void set(std::string_view key, int value) { ProgressStore::WriteInt(key, value); }
    int get(std::string_view key) { return ProgressStore::ReadInt(key); }
    // Loads the menu and runs its first frame (every object started).
    void load() {
        engine->loadScene("Menu");
        menu = MenuManager::instance;
        ASSERT_NE(menu, nullptr);
        engine->frame(1.0 / 60.0);
    }
    // Throws on an unknown path, so a mistyped name fails the test with that path in the message.
    SceneObject& at(const std::string& path) {
        SceneObject* o = engine->findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Reads the object's own flag and ignores its parents, so a lock inside a hidden level panel
    // can still count as shown.
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    template <class T>
    T& comp(const std::string& path) {
        return *at(path).getComponent<T>();
    }
    // The count is a running total, so compare it before and after an action.
    int clicks() { return comp<AudioSource>("Sound").playOnceCount(); }
    // The local ad network and an ad manager in the menu, with its ads loaded.
    void loadWithAds() {
        net = ads::LocalAdNetwork::install(*engine, {});
        // First, as in the game's menu, so its banners exist when the menu starts.
        Json manager = menuObject(
            "AdsManager",
            {{"components",
              Json::array({menuComponent("AdsManager", {{"secondaryGameId", "7654321"}})})}});
        // This changes the fixture's own scene, so a second call in the same test would add a
        // second ads manager.
        scene["objects"].insert(scene["objects"].begin(), manager);
        // SetUp registered the scene before the ads manager was inserted, so it is registered
        // again under the same name before loading.
        engine->registerScene("Menu", scene);
        load();
        engine->runFrames(60);
        ads = AdsManager::Instance();
        ASSERT_NE(ads, nullptr);
    }

    Json scene = menuScene();
    std::unique_ptr<Engine> engine;
    MenuManager* menu = nullptr;
    SilentDeviceBackend* memory = nullptr;
    ads::LocalAdNetwork* net = nullptr;
    AdsManager* ads = nullptr;
};

}  // namespace zk::test
