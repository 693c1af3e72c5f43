#pragma once
// A small menu scene: the manager wired to every panel, two garage bikes (each with two
// handlebar variants), the garage's arrows, labels, item cards and fitting marks, the settings
// widgets, the free-ride lock and the loading bar. A tiny off-road scene stands in for the level
// the menu loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "menu/MenuManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Quality.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "tests/support/SceneBuilders.h"
#include "tests/support/TestContext.h"

namespace zk::test {

inline Json menuScene() {
    using namespace doc;
    auto bikeObject = [&](int n) {
        return hidden("Bike" + std::to_string(n),
                      {{"children", {hidden("Handle0"), hidden("Handle1")}},
                       {"components", {component("Spinner", {{"degreesPerSecond", {0, 12, 0}}})}}});
    };
    Json notice = object("LockText", {{"components", {{{"type", "Text"}, {"enabled", false}}}}});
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
        {"bikeInfo", {"UI/Garage/Info0", "UI/Garage/Info1"}},
        {"riderInfo", {"UI/Garage/RiderInfo0", "UI/Garage/RiderInfo1", "UI/Garage/RiderInfo2"}},
        {"riderState", "UI/Garage/RiderState"},
        {"handleMarks", {"UI/Garage/HandleMark0", "UI/Garage/HandleMark1"}},
        {"tyreMarks", {"UI/Garage/TyreMark0", "UI/Garage/TyreMark1"}},
    };
    // Level lists: per level a button that starts locked (not interactable) with its lock
    // overlay and, for career and stunt, three hidden stars.
    auto list = [&](const std::string& panel, int levels, const char* buttonsField,
                    const char* locksField, const char* starsField, const char* starsKey) {
        Json children = Json::array({object("Offer")});
        for (int n = 1; n <= levels; ++n) {
            std::string name = "L" + std::to_string(n);
            std::string path = "UI/" + panel + "/" + name;
            Json level = with(name, {component("Button", {{"interactable", false}})});
            level["children"] = {object("Lock")};
            manager[buttonsField].push_back(path);
            manager[locksField].push_back(path + "/Lock");
            if (starsField) {
                Json stars = Json::array();
                for (int k = 0; k < 3; ++k) {
                    level["children"].push_back(hidden("Star" + std::to_string(k)));
                    stars.push_back(path + "/Star" + std::to_string(k));
                }
                manager[starsField].push_back({{starsKey, stars}});
            }
            children.push_back(level);
        }
        return hidden(panel, {{"children", children}});
    };
    Json career = list("Career", 20, "levels", "levelLocks", "levelStar", "stars");
    Json stunt =
        list("Stunt", 20, "levelsStunt", "levelLocksStunt", "levelStarStunt", "starsStunt");
    Json mini = list("Mini", 15, "levelsMini", "levelLocksMini", nullptr, nullptr);
    for (int n = 0; n < 2; ++n)
        manager["cycle"][n]["trye"] = "menu_test_tyre_" + std::to_string(n);
    Json objects = {
        with("Menu", {component("MenuManager", manager)}),
        with("Sound", {component("AudioSource")}),
        with("Music", {component("AudioSource")}),
        object("Rid"),
        object("Bikes", {{"children", {bikeObject(0), bikeObject(1)}}}),
        object("UI",
               {{"children",
                 {object("Main", {{"children", {with("Cash", {component("Text")})}}}),
                  hidden("Garage", {{"children",
                                     {with("Next", {component("Button")}),
                                      with("Pre", {component("Button")}),
                                      object("Drive"),
                                      object("Lock"),
                                      object("Upgrade"),
                                      with("Cost", {component("Text")}),
                                      with("NextRider", {component("Button")}),
                                      with("PreRider", {component("Button")}),
                                      with("Select", {component("Button")}),
                                      object("LockRider"),
                                      with("CostRider", {component("Text")}),
                                      object("Info0"),
                                      object("Info1"),
                                      object("RiderInfo0"),
                                      object("RiderInfo1"),
                                      object("RiderInfo2"),
                                      with("RiderState", {component("Text")}),
                                      object("HandleMark0"),
                                      object("HandleMark1"),
                                      object("TyreMark0"),
                                      object("TyreMark1")}}}),
                  hidden("Mode", {{"children", {object("Lock"), notice}}}), career, stunt, mini,
                  hidden("NotEnough"), hidden("Reward", {{"components", {component("Text")}}}),
                  hidden("Loading", {{"children", {with("Bar", {component("Image")})}}}),
                  hidden("Exit"), settingsPanel("Menu", "MenuManager")}}}),
    };
    return {{"objects", objects}};
}

class MenuTest : public ::testing::Test, public TestContext {
  protected:
    // The app's start on this engine: the menu's looks, a phone whose memory size a test sets,
    // quality 5 (none of the menu's levels, so a level put in force shows), the input system,
    // and the menu with a stand-in for the level it loads.
    void SetUp() override {
        for (int n = 0; n < 3; ++n) {
            TextureLibrary::registerGenerator("menu_test_look_" + std::to_string(n), [n] {
                auto t = std::vector<std::uint8_t>{std::uint8_t(n), 0, 0, 255};
                return std::make_shared<Texture>(1, 1, t, "menu_test_look_" + std::to_string(n));
            });
        }
        auto device = std::make_unique<SilentDeviceBackend>();
        memory = device.get();
        Device::current().setBackend(std::move(device));
        Device::current().clearQuitRequest();
        setQuality(5);
        addInput();
        engine().registerScene("Menu", scene);
        engine().registerScene("ZUV_bicycle_FullSuspension",
                               {{"objects", {doc::object("OffroadMarker")}}});
    }
    // The app starts again on a new engine with fresh services (keeping the store when asked),
    // set up as at the test's start.
    void restartApp(Keep keep = Keep::Nothing) {
        TearDown();
        restart(keep);
        SetUp();
    }

    // Loads the menu and runs its first frame (every object started).
    void load() {
        engine().loadScene("Menu");
        menu = MenuManager::instance;
        ASSERT_NE(menu, nullptr);
        frames(1);
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    int clicks() { return component<AudioSource>("Sound").playOnceCount(); }
    // The local ad network and an ad manager in the menu, with its ads loaded.
    void loadWithAds() {
        net = ads::LocalAdNetwork::install(engine(), {});
        // First, as in the game's menu, so its banners exist when the menu starts.
        Json manager = doc::object(
            "AdsManager",
            {{"components",
              Json::array({doc::component("AdsManager", {{"secondaryGameId", "7654321"}})})}});
        scene["objects"].insert(scene["objects"].begin(), manager);
        engine().registerScene("Menu", scene);
        load();
        frames(60);
        ads = AdsManager::Instance();
        ASSERT_NE(ads, nullptr);
    }

    Json scene = menuScene();
    MenuManager* menu = nullptr;
    SilentDeviceBackend* memory = nullptr;
    ads::LocalAdNetwork* net = nullptr;
    AdsManager* ads = nullptr;
};

}  // namespace zk::test
