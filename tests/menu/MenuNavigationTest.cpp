// The menu's panels: the navigation table, a panel left unset, the free-ride lock, the back
// key and the first garage visit's interstitial.
#include "MenuFixture.h"

namespace zk::test {
namespace {

const char* kBasePanels[] = {"UI/Main",  "UI/Garage", "UI/Mode",   "UI/Career",
                             "UI/Stunt", "UI/Mini",   "UI/Loading"};

// Walks the base panels along the table: each handler leaves exactly its destination shown,
// plays the click and writes the mode where it must.
TEST_F(MenuTest, EveryHandlerMovesBetweenBasePanelsAsTheTableSays) {
    load();
    struct Step {
        void (MenuManager::*handler)();
        const char* name;
        const char* shownAfter;
        int modeAfter;  // -1: "Mode" not written
    } steps[] = {
        {&MenuManager::ToPlay, "ToPlay", "UI/Garage", -1},
        {&MenuManager::FromPlay, "FromPlay", "UI/Main", -1},
        {&MenuManager::ToPlay, "ToPlay", "UI/Garage", -1},
        {&MenuManager::ToDrive, "ToDrive", "UI/Mode", -1},
        {&MenuManager::FromDrive, "FromDrive", "UI/Garage", -1},
        {&MenuManager::ToDrive, "ToDrive", "UI/Mode", -1},
        {&MenuManager::ToCareer, "ToCareer", "UI/Career", 1},
        {&MenuManager::FromLevel, "FromLevel", "UI/Mode", 1},
        {&MenuManager::ToStunt, "ToStunt", "UI/Stunt", 2},
        {&MenuManager::FromLevelStunt, "FromLevelStunt", "UI/Mode", 2},
        {&MenuManager::ToMiniLevel, "ToMiniLevel", "UI/Mini", 2},
        {&MenuManager::FromMiniLevele, "FromMiniLevele", "UI/Mode", 2},
    };
    for (const Step& s : steps) {
        int before = clicks();
        std::invoke(s.handler, *menu);
        for (const char* p : kBasePanels)
            EXPECT_EQ(shown(p), std::string(p) == s.shownAfter) << s.name << ": " << p;
        EXPECT_EQ(clicks(), before + 1) << s.name << " clicks first";
        if (s.modeAfter < 0)
            EXPECT_FALSE(ProgressStore::HasKey(keys::Mode)) << s.name;
        else
            EXPECT_EQ(get(keys::Mode), s.modeAfter) << s.name;
    }
    EXPECT_FALSE(Log::contains("failed"));
}

TEST_F(MenuTest, OverlaysOpenAndCloseOverTheBasePanel) {
    load();
    menu->ToPlay();
    menu->ToSetting();
    EXPECT_TRUE(shown("UI/Setting"));
    EXPECT_TRUE(shown("UI/Garage"));
    menu->FromSetting();
    EXPECT_FALSE(shown("UI/Setting"));
    menu->ToExit();
    EXPECT_TRUE(shown("UI/Exit"));
    EXPECT_TRUE(shown("UI/Garage"));
    menu->FromExit();
    EXPECT_FALSE(shown("UI/Exit"));
    menu->Quit();
    EXPECT_TRUE(Device::current().quitRequested());
}

// A handler whose second panel is missing switches the first, logs the field and does nothing
// more; the other handlers go on working.
TEST_F(MenuTest, AMissingPanelLogsAndSkipsTheRestOfThatHandler) {
    scene["objects"][0]["components"][0]["fields"].erase("modePanel");
    engine().registerScene("Menu", scene);
    load();
    menu->ToPlay();
    menu->ToDrive();
    EXPECT_FALSE(shown("UI/Garage")) << "the step before the fault stays done";
    EXPECT_TRUE(Log::contains("ToDrive"));
    EXPECT_TRUE(Log::contains("modePanel"));
    Log::clearRecent();
    menu->ToCareer();
    EXPECT_FALSE(ProgressStore::HasKey(keys::Mode)) << "the steps after the fault are skipped";
    menu->FromPlay();
    EXPECT_TRUE(shown("UI/Main"));
    EXPECT_FALSE(Log::contains("FromPlay"));
}

TEST_F(MenuTest, FreeRideStaysLockedUntilFourCareerLevelsAreOpen) {
    for (int unlocked : {3, 4}) {
        SCOPED_TRACE(unlocked);
        restartApp();
        set(keys::UnlockLevels, unlocked);
        load();
        EXPECT_EQ(shown("UI/Mode/Lock"), unlocked < 4) << "the lock picture at start";
        menu->ToPlay();
        menu->ToDrive();
        menu->ToFree();
        if (unlocked < 4) {
            EXPECT_TRUE(component<Text>("UI/Mode/LockText").enabled()) << "the notice";
            EXPECT_TRUE(shown("UI/Mode"));
            EXPECT_FALSE(ProgressStore::HasKey(keys::Mode));
            engine().runFor(1.9);
            EXPECT_TRUE(component<Text>("UI/Mode/LockText").enabled());
            engine().runFor(0.2);
            EXPECT_FALSE(component<Text>("UI/Mode/LockText").enabled()) << "gone after 2 s";
            EXPECT_EQ(engine().activeSceneName(), "Menu");
        } else {
            EXPECT_FALSE(shown("UI/Mode"));
            EXPECT_TRUE(shown("UI/Loading"));
            EXPECT_EQ(get(keys::Mode), 0);
            engine().runFrames(5);
            EXPECT_EQ(engine().activeSceneName(), "ZUV_bicycle_FullSuspension");
        }
    }
}

// Unlocking the fourth level while the menu is open lets free ride in at once; the picture
// stays until the menu starts again.
TEST_F(MenuTest, AFourthLevelUnlockedInTheMenuOpensFreeRideAtOnce) {
    set(keys::UnlockLevels, 3);
    load();
    set(keys::UnlockLevels, 4);
    menu->ToFree();
    EXPECT_TRUE(shown("UI/Mode/Lock"));
    EXPECT_TRUE(shown("UI/Loading"));
    EXPECT_EQ(get(keys::Mode), 0);
}

TEST_F(MenuTest, TheLoadingBarFollowsTheLoadUntilTheLevelReplacesTheMenu) {
    set(keys::UnlockLevels, 4);
    load();
    menu->ToFree();
    Image& bar = component<Image>("UI/Loading/Bar");
    float last = bar.fillAmount;
    bool moved = false;
    for (int n = 0; n < 10 && engine().activeSceneName() == "Menu"; ++n) {
        engine().frame(1.0 / 60.0);
        if (engine().activeSceneName() != "Menu") break;
        EXPECT_GE(bar.fillAmount, last);
        moved = moved || bar.fillAmount > last;
        last = bar.fillAmount;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(engine().activeSceneName(), "ZUV_bicycle_FullSuspension");
}

TEST_F(MenuTest, TheBackKeyTogglesTheExitConfirmationWithoutAClick) {
    load();
    menu->ToPlay();
    int before = clicks();
    for (bool expected : {true, false, true}) {
        Input::current().setKey(Key::Escape, true);
        engine().frame(1.0 / 60.0);
        Input::current().setKey(Key::Escape, false);
        engine().frame(1.0 / 60.0);
        EXPECT_EQ(shown("UI/Exit"), expected);
        EXPECT_TRUE(shown("UI/Garage")) << "the base panel stays";
    }
    EXPECT_EQ(clicks(), before);
}

// Only the first garage visit of an installation asks for an interstitial, also across
// restarts of the app (the store outlives the menu).
TEST_F(MenuTest, TheFirstGarageVisitOfAnInstallationBringsTheOneInterstitial) {
    loadWithAds();
    EXPECT_TRUE(ads->bannerView->isShown()) << "the menu starts with the standard banner";
    menu->ToPlay();
    EXPECT_EQ(get(keys::FirstAds), 1);
    EXPECT_EQ(net->fullScreensShown(), 1);
    net->endFullScreen(ads::AdEnd::Complete);
    engine().runFrames(60);
    menu->FromPlay();
    menu->ToPlay();
    EXPECT_EQ(net->fullScreensShown(), 1);

    // The app starts again on the same store.
    scene = menuScene();
    restartApp(Keep::Store);
    loadWithAds();
    menu->ToPlay();
    EXPECT_EQ(net->fullScreensShown(), 0);
}

// The exit and settings overlays swap the standard banner for the rectangle and back; the
// back key leaves the banners alone.
TEST_F(MenuTest, TheOverlaysSwapTheBannersAndTheBackKeyDoesNot) {
    loadWithAds();
    for (auto [open, close] : {std::pair{&MenuManager::ToExit, &MenuManager::FromExit},
                               std::pair{&MenuManager::ToSetting, &MenuManager::FromSetting}}) {
        std::invoke(open, *menu);
        EXPECT_FALSE(ads->bannerView->isShown());
        EXPECT_TRUE(ads->rectanglebanner->isShown());
        std::invoke(close, *menu);
        EXPECT_TRUE(ads->bannerView->isShown());
        EXPECT_FALSE(ads->rectanglebanner->isShown());
    }
    Input::current().setKey(Key::Escape, true);
    engine().frame(1.0 / 60.0);
    Input::current().setKey(Key::Escape, false);
    EXPECT_TRUE(shown("UI/Exit"));
    EXPECT_TRUE(ads->bannerView->isShown());
    EXPECT_FALSE(ads->rectanglebanner->isShown());
}

// The back key closes the video offer as NO THANKS does, and closes an exit confirmation that
// its button opened as NO does, so no rectangle is left over the base panel's buttons; over
// the settings it leaves their rectangle up.
TEST_F(MenuTest, TheBackKeyClosesTheOfferAndPutsTheBannersBackAsTheRefusalsDo) {
    struct Case {
        const char* what;
        std::function<void(MenuManager&)> open;
        int presses;
        bool exitShown, rewardShown, settingsShown, standard, rectangle;
        int clicks;  // played by the back key's presses
    } cases[] = {
        {"the offer", [](MenuManager& m) { m.ToReward(2); }, 1, false, false, false, true, false,
         1},
        {"the exit by its button", [](MenuManager& m) { m.ToExit(); }, 1, false, false, false, true,
         false, 0},
        {"the exit over the settings", [](MenuManager& m) { m.ToSetting(); }, 2, false, false, true,
         false, true, 0},
        {"the exit over the offer, then the offer",
         [](MenuManager& m) {
             m.ToReward(3);
             m.exitPanel->setActive(true);
         },
         2, false, false, false, true, false, 1},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            scene = menuScene();
            restartApp();
        }
        first = false;
        loadWithAds();
        c.open(*menu);
        int before = clicks();
        for (int k = 0; k < c.presses; ++k) {
            Input::current().setKey(Key::Escape, true);
            engine().frame(1.0 / 60.0);
            Input::current().setKey(Key::Escape, false);
            engine().frame(1.0 / 60.0);
        }
        EXPECT_EQ(shown("UI/Exit"), c.exitShown);
        EXPECT_EQ(shown("UI/Reward"), c.rewardShown);
        EXPECT_EQ(shown("UI/Setting"), c.settingsShown);
        EXPECT_EQ(ads->bannerView->isShown(), c.standard);
        EXPECT_EQ(ads->rectanglebanner->isShown(), c.rectangle);
        EXPECT_EQ(clicks() - before, c.clicks);
    }
}

}  // namespace
}  // namespace zk::test
