// The level lists: locks and stars from the store, the unlock-by-video offers of full lists,
// and the start of a chosen level.
#include <climits>

#include "MenuFixture.h"
#include "ads/AnalyticsEvents.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/ui/Button.h"

namespace zk::test {
namespace {

class MenuLevels : public MenuTest {
  protected:
    bool open(const std::string& list, int level) {
        std::string path = "UI/" + list + "/L" + std::to_string(level);
        bool interactable = component<Button>(path).interactable;
        EXPECT_EQ(interactable, !shown(path + "/Lock")) << path;
        return interactable;
    }
    int stars(const std::string& list, int level) {
        int n = 0;
        for (int k = 0; k < 3; ++k)
            n += shown("UI/" + list + "/L" + std::to_string(level) + "/Star" + std::to_string(k));
        return n;
    }
    const std::vector<AnalyticsEvent>& events() { return analytics().events(); }
};

// Each list opens exactly the first `count` levels; a count the list cannot hold (an old or
// damaged store) opens what it has, a count below 1 opens level 1, and the stored value is left
// alone.
TEST_F(MenuLevels, ListsOpenTheStoredNumberOfLevels) {
    struct Case {
        int stored;  // -1: never written
        int careerOpen, miniOpen;
        bool warns;
    } cases[] = {
        {-1, 1, 1, false},   {0, 1, 1, true},       {1, 1, 1, false},
        {15, 15, 15, false}, {20, 20, 15, true},    {25, 20, 15, true},
        {-3, 1, 1, true},    {INT_MIN, 1, 1, true}, {INT_MAX, 20, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        restartApp();
        Log::clearRecent();  // each case's own warnings
        if (c.stored != -1) {
            set(keys::UnlockLevels, c.stored);
            set(keys::UnlockLevelsStunt, c.stored);
            set(keys::UnlockLevelsMini, c.stored);
        }
        load();
        for (int n = 1; n <= 20; ++n) {
            EXPECT_EQ(open("Career", n), n <= c.careerOpen) << n;
            EXPECT_EQ(open("Stunt", n), n <= c.careerOpen) << n;
            if (n <= 15) {
                EXPECT_EQ(open("Mini", n), n <= c.miniOpen) << n;
            }
        }
        EXPECT_EQ(get(keys::UnlockLevels), c.stored == -1 ? 1 : c.stored) << "nothing rewritten";
        EXPECT_EQ(Log::contains("lies outside"), c.warns);
        EXPECT_FALSE(Log::contains("failed"));
    }
}

TEST_F(MenuLevels, StarsShowTheBestRunsBelowTheHighestUnlockedLevel) {
    set(keys::UnlockLevels, 5);
    const int best[] = {3, 2, 0, 1};
    for (int n = 1; n <= 4; ++n)
        set(composedKey(keys::Timer, n), best[n - 1]);
    set(composedKey(keys::Timer, 5), 3);  // the highest unlocked level shows none
    set(keys::UnlockLevelsStunt, 20);
    set(composedKey(keys::TimerStunt, 19), 9);  // more than a level has stars: all of them
    set(composedKey(keys::TimerStunt, 20), 3);  // level 20 beaten: still the highest, no stars
    load();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(stars("Career", n), best[n - 1]) << n;
    EXPECT_EQ(stars("Career", 5), 0);
    EXPECT_EQ(stars("Stunt", 19), 3);
    EXPECT_EQ(stars("Stunt", 20), 0);
    EXPECT_EQ(stars("Stunt", 1), 0);
}

TEST_F(MenuLevels, FullListsHideTheirUnlockOffers) {
    struct Case {
        int career, stunt, mini;
    } cases[] = {{20, 20, 15}, {19, 20, 14}, {1, 1, 1}};
    for (const Case& c : cases) {
        restartApp();
        set(keys::UnlockLevels, c.career);
        set(keys::UnlockLevelsStunt, c.stunt);
        set(keys::UnlockLevelsMini, c.mini);
        load();
        EXPECT_EQ(shown("UI/Career/Offer"), c.career < 20);
        EXPECT_EQ(shown("UI/Stunt/Offer"), c.stunt < 20);
        EXPECT_EQ(shown("UI/Mini/Offer"), c.mini < 15);
    }
}

// A level start stores the level, swaps the list for the loading screen, reports the choice
// and loads the mode's scene; career and stunt starts cancel the menu's pending notices.
TEST_F(MenuLevels, ChoosingALevelStoresItReportsItAndLoadsItsScene) {
    engine().registerScene("Stunt Mode", {{"objects", {doc::object("StuntMarker")}}});
    engine().registerScene("Mini", {{"objects", {doc::object("MiniMarker")}}});
    struct Case {
        void (MenuManager::*select)(int);
        const char* panel;
        std::string_view key;
        std::string_view parameter;
        const char* marker;
        bool cancels;
    } cases[] = {
        {&MenuManager::SelectLevels, "UI/Career", keys::Levels, events::offroad_q4n,
         "OffroadMarker", true},
        {&MenuManager::SelectLevelsStunt, "UI/Stunt", keys::LevelsStunt, events::stunt_q4n,
         "StuntMarker", true},
        {&MenuManager::SelectLevelsMini, "UI/Mini", keys::SelectedLevel, events::mini_q4n,
         "MiniMarker", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        load();
        at(c.panel).setActive(true);
        menu->invoke("textOff", 2);
        analytics().clear();
        std::invoke(c.select, *menu, 7);
        EXPECT_EQ(get(c.key), 7);
        EXPECT_FALSE(shown(c.panel));
        EXPECT_TRUE(shown("UI/Loading"));
        EXPECT_EQ(menu->isInvoking("textOff"), !c.cancels);
        ASSERT_EQ(events().size(), 1u);
        EXPECT_EQ(events()[0], (AnalyticsEvent{"level_select", std::string(c.parameter), 7}));
        for (int f = 0; f < 30 && !engine().findPath(c.marker); ++f)
            engine().frame(1.0 / 60.0);
        EXPECT_NE(engine().findPath(c.marker), nullptr);
    }
}

}  // namespace
}  // namespace zk::test
