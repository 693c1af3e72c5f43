// The level's ways out: restart keeps the scene and its mode, next raises the level except on
// the last one, the menu leaves without a loading panel; the double-coins offer's panels.
#include "LevelFixture.h"
#include "ads/AdsManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ui/Image.h"

namespace zk::test {
namespace {

class PanelFlowTest : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The fixture's level scene under the names the operations load, plus a menu.
        engine().registerScene("ZUV_bicycle_FullSuspension", scene);
        engine().registerScene("Stunt Mode", scene);
        engine().registerScene("Menu", {{"objects", {{{"name", "MenuMarker"}}}}});
    }
    void loadAs(const std::string& name) {
        engine().loadScene(name);
        manager = GameManager::Instance;
        ASSERT_NE(manager, nullptr);
        engine().frame(1.0 / 60.0);
    }
    // Runs frames until the scene changes; its name after.
    std::string nextScene(int maxFrames = 20) {
        const GameManager* before = GameManager::Instance;
        for (int n = 0; n < maxFrames && GameManager::Instance == before; ++n)
            engine().frame(1.0 / 60.0);
        manager = GameManager::Instance;
        return engine().activeSceneName();
    }
};

// Restart reloads whichever scene runs and leaves "Mode" alone: a restarted stunt level stays
// in the stunt scene, a restarted free ride stays free ride.
TEST_F(PanelFlowTest, RestartReloadsTheSceneNowRunningInItsMode) {
    struct Case {
        const char* scene;
        int mode;
        bool stunt;  // the stunt scene's own restart
    } cases[] = {{"ZUV_bicycle_FullSuspension", 0, false},
                 {"ZUV_bicycle_FullSuspension", 1, false},
                 {"Stunt Mode", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.mode));
        set(keys::Mode, c.mode);
        set(keys::Levels, 2);
        set(keys::LevelsStunt, 2);
        loadAs(c.scene);
        manager->ToPause();
        if (c.stunt) {
            manager->ToRestartStunt();
        } else {
            manager->ToRestart();
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(shown("UI/Pause"));
        EXPECT_TRUE(shown("UI/Loading"));
        EXPECT_FALSE(manager->failed);
        std::size_t reports = events().size();
        EXPECT_EQ(nextScene(), c.scene);
        EXPECT_EQ(get(keys::Mode), c.mode);
        EXPECT_EQ(events().size(), reports + (c.mode == 2 ? 0 : 1)) << "the restart's start";
        EXPECT_FALSE(shown("UI/Loading")) << "the new scene starts with its panel hidden";
    }
    EXPECT_FALSE(Log::contains("failed"));
}

// The fixture has three levels: next goes 1 -> 2 -> 3, and on 3 it plays 3 again.
TEST_F(PanelFlowTest, NextRaisesTheLevelExceptOnTheLastOne) {
    struct Case {
        const char* scene;
        int mode;
        std::string_view key;
        bool stunt;  // the stunt scene's own next
    } cases[] = {{"ZUV_bicycle_FullSuspension", 1, keys::Levels, false},
                 {"Stunt Mode", 2, keys::LevelsStunt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        set(keys::Mode, c.mode);
        set(c.key, 2);
        loadAs(c.scene);
        for (int expected : {3, 3}) {
            manager->completePanel->setActive(true);
            if (c.stunt) {
                manager->ToNextStunt();
            } else {
                manager->ToNext();
            }
            EXPECT_FALSE(shown("UI/Complete"));
            EXPECT_TRUE(shown("UI/Loading"));
            EXPECT_EQ(get(c.key), expected);
            EXPECT_EQ(nextScene(), c.scene);
            // A career level reports its start as the new scene sets it up.
            if (c.mode == 1) {
                EXPECT_EQ(events().back(),
                          (AnalyticsEvent{"level_start", "offroad_q4n", expected}));
            }
        }
    }
}

TEST_F(PanelFlowTest, TheMenuButtonLeavesWithoutALoadingPanel) {
    set(keys::Mode, 1);
    set(keys::Levels, 1);
    loadAs("ZUV_bicycle_FullSuspension");
    manager->ToPause();
    manager->ToMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(shown("UI/Loading"));
    EXPECT_FALSE(manager->failed);
    EXPECT_EQ(nextScene(), "Menu");
}

TEST_F(PanelFlowTest, TheDoubleCoinsOfferSwapsWithTheCompletionPanel) {
    set(keys::Mode, 1);
    set(keys::Levels, 1);
    loadAs("ZUV_bicycle_FullSuspension");
    manager->completePanel->setActive(true);
    int clicks = component<AudioSource>("Sound").playOnceCount();
    manager->ToReward();
    EXPECT_TRUE(shown("UI/Reward"));
    EXPECT_FALSE(shown("UI/Complete"));
    manager->ToRewardClose();
    EXPECT_FALSE(shown("UI/Reward"));
    EXPECT_TRUE(shown("UI/Complete"));
    EXPECT_EQ(component<AudioSource>("Sound").playOnceCount(), clicks + 2);
}

// Pause brings the rectangle and an interstitial, the settings the rectangle alone; resuming,
// closing the settings and every way out hide the rectangle again.
TEST_F(PanelFlowTest, PauseAndSettingsShowTheirAdsAndTheWayBackHidesTheRectangle) {
    ads::LocalAdNetwork* net = ads::LocalAdNetwork::install(engine(), {});
    Json ads = doc::object(
        "AdsManager",
        {{"components",
          Json::array({doc::component("AdsManager", {{"secondaryGameId", "7654321"}})})}});
    scene["objects"].insert(scene["objects"].begin(), ads);
    engine().registerScene("ZUV_bicycle_FullSuspension", scene);
    set(keys::Mode, 1);
    set(keys::Levels, 1);
    loadAs("ZUV_bicycle_FullSuspension");
    engine().runFrames(60);
    AdsManager* manager_ads = AdsManager::Instance();
    ASSERT_NE(manager_ads, nullptr);

    manager->ToPause();
    EXPECT_TRUE(manager_ads->rectanglebanner->isShown());
    EXPECT_EQ(net->fullScreensShown(), 1);
    net->endFullScreen(ads::AdEnd::Complete);
    engine().runFrames(2);
    manager->ToResume();
    EXPECT_FALSE(manager_ads->rectanglebanner->isShown());

    manager->ToSetting();
    EXPECT_TRUE(manager_ads->rectanglebanner->isShown());
    EXPECT_EQ(net->fullScreensShown(), 1) << "no interstitial with the settings";
    manager->FromSetting();
    EXPECT_FALSE(manager_ads->rectanglebanner->isShown());

    manager->ToPause();
    net->endFullScreen(ads::AdEnd::Complete);
    engine().runFrames(2);
    manager->ToRestart();
    EXPECT_FALSE(manager_ads->rectanglebanner->isShown());
}

}  // namespace
}  // namespace zk::test
