// The garage: browsing, buying with coins, the rider choice, handlebars and tyres, and stored
// choices that an old store may hold out of range.
#include "MenuFixture.h"
#include "platform/core/CoreTypes.h"
#include "platform/render/Material.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "tests/support/KillableStore.h"

namespace zk::test {
namespace {

class MenuGarage : public MenuTest {
  protected:
    bool interactable(const std::string& path) { return component<Button>(path).interactable; }
    std::string riderLook() {
        return MaterialLibrary::get("menu_test_rider")->mainTexture()->name();
    }
    // Lets the staging tweens finish.
    void settle() {
        for (int f = 0; f < 80; ++f)
            engine().frame(1.0 / 60.0);
    }
};

TEST_F(MenuGarage, BuyingNeedsTheCoinsAndWritesCoinsAndOwnershipTogether) {
    struct Case {
        int cash;
        bool buys;
        int cashAfter;
    } cases[] = {{2000, true, 1100}, {900, true, 0}, {899, false, 899}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        restartApp();
        set(keys::Cash, c.cash);
        load();
        menu->ToPlay();
        menu->NextPlayer();  // bike 1, 900 coins
        EXPECT_TRUE(shown("UI/Garage/Lock"));
        EXPECT_FALSE(shown("UI/Garage/Drive"));
        EXPECT_EQ(component<Text>("UI/Garage/Cost").text, "900");
        menu->BuyBike();
        EXPECT_EQ(get(composedKey(keys::BuyBikes, 1)), c.buys ? 1 : 0);
        EXPECT_EQ(get(keys::Cash), c.cashAfter);
        EXPECT_EQ(component<Text>("UI/Main/Cash").text, std::to_string(c.cashAfter));
        EXPECT_EQ(get(keys::Bikes), c.buys ? 1 : 0) << "a bought bike is the one that rides";
        EXPECT_EQ(shown("UI/Garage/Drive"), c.buys);
        EXPECT_EQ(shown("UI/NotEnough"), !c.buys);
        for (int f = 0; f < 130; ++f)
            engine().frame(1.0 / 60.0);
        EXPECT_FALSE(shown("UI/NotEnough")) << "the notice goes after two seconds";
    }
}

// A kill of the game at any write of a purchase leaves all of it or none of it: the bike owned,
// paid for and the one that rides, or still for sale with the coins in hand.
TEST_F(MenuGarage, AKillAtAnyWriteOfAPurchaseKeepsAllOfItOrNone) {
    using Step = void (*)(MenuManager&);
    struct Row {
        const char* what;
        Step browse, buy;
    };
    const Row rows[] = {
        {"a bike", [](MenuManager& m) { m.NextPlayer(); }, [](MenuManager& m) { m.BuyBike(); }},
        {"a rider", [](MenuManager& m) { m.NextRider(); }, [](MenuManager& m) { m.BuyRider(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        expectAllOrNothing(
            *this,
            [this, &r] {
                restartApp();
                set(keys::Cash, 2000);
                load();
                menu->ToPlay();
                r.browse(*menu);
            },
            [this, &r] { r.buy(*menu); });
    }
}

TEST_F(MenuGarage, BrowsingSelectsOwnedBikesOnlyAndTheArrowsStopAtTheEnds) {
    set(composedKey(keys::BuyBikes, 1), 1);
    load();
    menu->ToPlay();
    EXPECT_FALSE(interactable("UI/Garage/Pre"));
    EXPECT_TRUE(interactable("UI/Garage/Next"));
    menu->NextPlayer();
    EXPECT_EQ(get(keys::Bikes), 1);
    EXPECT_TRUE(interactable("UI/Garage/Pre"));
    EXPECT_FALSE(interactable("UI/Garage/Next"));
    int before = clicks();
    menu->NextPlayer();  // at the end: the same bike slides in again, with the click
    EXPECT_EQ(menu->i, 1);
    EXPECT_EQ(clicks(), before + 1);
    settle();
    EXPECT_NEAR(at("Bikes/Bike1").localPosition().z, -0.3f, 1e-3) << "at the garage's spot";
    // Browsing on to a bike not owned keeps the last owned one selected; leaving the garage
    // shows it again at the main panel's spot.
    set(composedKey(keys::BuyBikes, 1), 0);
    menu->PrePlayer();
    menu->NextPlayer();
    EXPECT_EQ(get(keys::Bikes), 0);
    menu->FromPlay();
    EXPECT_EQ(menu->i, 0);
    EXPECT_TRUE(shown("Bikes/Bike0"));
    EXPECT_FALSE(shown("Bikes/Bike1"));
    EXPECT_NEAR(at("Bikes/Bike0").position().x, -15.5f, 1e-3);
}

// On the main panel the bike turns on its stand; in the garage it stops, side-on to the camera,
// and a bike browsed to arrives side-on too; back on the main panel it turns again.
TEST_F(MenuGarage, TheGarageHoldsTheBikeSideOnAndTheMainPanelTurnsItAgain) {
    set(composedKey(keys::BuyBikes, 1), 1);
    load();
    auto yaw = [&](int n) { return at("Bikes/Bike" + std::to_string(n)).localEulerAngles().y; };
    auto turning = [&](int n) {
        return at("Bikes/Bike" + std::to_string(n)).getComponent<Spinner>()->enabled();
    };
    settle();
    EXPECT_TRUE(turning(0));
    menu->ToPlay();
    settle();
    EXPECT_FALSE(turning(0));
    EXPECT_NEAR(yaw(0), 110, 0.1);
    settle();
    EXPECT_NEAR(yaw(0), 110, 0.1) << "held still";
    menu->NextPlayer();
    EXPECT_FALSE(turning(1));
    EXPECT_NEAR(yaw(1), 110, 0.1);
    menu->FromPlay();
    EXPECT_TRUE(turning(1));
    float before = yaw(1);
    settle();
    EXPECT_GT(std::abs(deltaAngle(before, yaw(1))), 10) << "turning again on the main panel";
}

TEST_F(MenuGarage, ARiderIsChosenBySelectNotByBuyingAndOnlyTheChosenLookRidesOut) {
    set(keys::Cash, 1000);
    load();
    EXPECT_EQ(riderLook(), "menu_test_look_0");
    menu->ToPlay();
    menu->NextRider();
    EXPECT_EQ(riderLook(), "menu_test_look_1");
    EXPECT_FALSE(interactable("UI/Garage/Select"));
    EXPECT_TRUE(shown("UI/Garage/LockRider"));
    EXPECT_EQ(component<Text>("UI/Garage/CostRider").text, "700");
    menu->BuyRider();
    EXPECT_EQ(get(keys::Cash), 300);
    EXPECT_EQ(get(composedKey(keys::BuyRider, 1)), 1);
    EXPECT_EQ(get(keys::Rider), 0) << "buying does not choose";
    EXPECT_TRUE(interactable("UI/Garage/Select"));
    menu->NextRider();  // rider 2, not owned, shown but never chosen
    EXPECT_FALSE(interactable("UI/Garage/NextRider"));
    menu->BuyRider();
    EXPECT_TRUE(shown("UI/NotEnough"));
    menu->ToDrive();
    EXPECT_EQ(riderLook(), "menu_test_look_0") << "the level rides with the chosen look";
    menu->FromDrive();
    EXPECT_EQ(menu->j, 0) << "back in the garage on the chosen rider";
    menu->NextRider();
    menu->SelectRider();
    EXPECT_EQ(get(keys::Rider), 1);
    menu->NextRider();
    menu->BackRider();
    EXPECT_EQ(riderLook(), "menu_test_look_1");
    EXPECT_EQ(menu->j, 2) << "browsing carries on from where it was";
}

// Browsed to a rider for sale, the player leaves the garage and comes back: the figure wears the
// chosen rider, and the card must be that rider's too, not the browsed one's lock and price,
// else BUY would buy a rider the player is not looking at.
TEST_F(MenuGarage, ComingBackToTheGarageShowsTheChosenRiderAndItsCardTogether) {
    using Step = void (*)(MenuManager&);
    struct Row {
        const char* way;
        Step leave, back;
    };
    const Row rows[] = {
        {"to the main panel and back", [](MenuManager& m) { m.FromPlay(); },
         [](MenuManager& m) { m.ToPlay(); }},
        {"to the mode choice and back", [](MenuManager& m) { m.ToDrive(); },
         [](MenuManager& m) { m.FromDrive(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.way);
        restartApp();
        set(keys::Cash, 5000);
        set(composedKey(keys::BuyRider, 1), 1);
        set(keys::Rider, 1);
        load();
        menu->ToPlay();
        menu->NextRider();  // rider 2: locked, 1200
        ASSERT_TRUE(shown("UI/Garage/LockRider"));
        r.leave(*menu);
        r.back(*menu);
        EXPECT_EQ(riderLook(), "menu_test_look_1");
        EXPECT_EQ(menu->j, 1);
        EXPECT_FALSE(shown("UI/Garage/LockRider"));
        EXPECT_FALSE(shown("UI/Garage/CostRider"));
        EXPECT_TRUE(interactable("UI/Garage/Select"));
        EXPECT_TRUE(shown("UI/Garage/RiderInfo1"));
        EXPECT_FALSE(shown("UI/Garage/RiderInfo2"));
        EXPECT_EQ(component<Text>("UI/Garage/RiderState").text, "SELECTED");
        menu->BuyRider();  // what a stray BUY would do: nothing new is owned
        EXPECT_EQ(get(composedKey(keys::BuyRider, 2)), 0);
    }
}

// The card tells each item's state: a bike's name and figures follow the bike shown; a rider
// reads SELECTED, OWNED, or is locked with its price.
TEST_F(MenuGarage, TheCardsFollowTheItemShownAndTellItsState) {
    set(keys::Cash, 700);
    load();
    menu->ToPlay();
    EXPECT_TRUE(shown("UI/Garage/Info0"));
    EXPECT_FALSE(shown("UI/Garage/Info1"));
    menu->NextPlayer();
    EXPECT_FALSE(shown("UI/Garage/Info0"));
    EXPECT_TRUE(shown("UI/Garage/Info1"));
    menu->FromPlay();  // back on the selected bike 0
    EXPECT_TRUE(shown("UI/Garage/Info0"));
    EXPECT_FALSE(shown("UI/Garage/Info1"));

    menu->ToPlay();
    auto state = [&] {
        if (!shown("UI/Garage/RiderState")) return std::string("locked");
        return component<Text>("UI/Garage/RiderState").text;
    };
    EXPECT_EQ(state(), "SELECTED");
    menu->NextRider();
    EXPECT_EQ(state(), "locked");
    EXPECT_TRUE(shown("UI/Garage/CostRider"));
    menu->BuyRider();
    EXPECT_EQ(state(), "OWNED") << "bought, not yet chosen";
    menu->SelectRider();
    EXPECT_EQ(state(), "SELECTED");
    menu->PreRider();
    EXPECT_EQ(state(), "OWNED");
    EXPECT_TRUE(shown("UI/Garage/RiderInfo0"));
    EXPECT_FALSE(shown("UI/Garage/RiderInfo1"));
}

// The fitting buttons mark the handlebar fitted and the tyre look worn by the bike shown, and
// follow it as the bikes are browsed.
TEST_F(MenuGarage, TheFittingMarksShowTheChosenBarsAndTyres) {
    set(composedKey(keys::BuyBikes, 1), 1);
    set(composedKey(keys::Handles, 1), 1);
    load();
    menu->ToPlay();
    auto marks = [&](const char* kind) {
        std::string s;
        for (int n = 0; n < 2; ++n)
            s += shown("UI/Garage/" + std::string(kind) + std::to_string(n)) ? "x" : ".";
        return s;
    };
    EXPECT_EQ(marks("HandleMark"), "x.");
    EXPECT_EQ(marks("TyreMark"), "..") << "the test bikes' tyres wear none of the looks";
    menu->SetHandle(1);
    menu->SetTyre(0);
    EXPECT_EQ(marks("HandleMark"), ".x");
    EXPECT_EQ(marks("TyreMark"), "x.");
    menu->NextPlayer();  // bike 1: its own stored handlebar, its own tyre material
    EXPECT_EQ(marks("HandleMark"), ".x");
    EXPECT_EQ(marks("TyreMark"), "..");
    menu->SetTyre(1);
    menu->SetHandle(0);
    EXPECT_EQ(marks("HandleMark"), "x.");
    EXPECT_EQ(marks("TyreMark"), ".x");
    menu->PrePlayer();
    EXPECT_EQ(marks("HandleMark"), ".x");
    EXPECT_EQ(marks("TyreMark"), "x.");
}

TEST_F(MenuGarage, AHandlebarChoiceShowsAgainAfterARestartATyreChoiceIsOnlyStored) {
    load();
    menu->ToPlay();
    menu->SetHandle(1);
    EXPECT_TRUE(shown("Bikes/Bike0/Handle1"));
    EXPECT_FALSE(shown("Bikes/Bike0/Handle0"));
    EXPECT_EQ(get(composedKey(keys::Handles, 0)), 1);
    menu->SetTyre(1);
    EXPECT_EQ(get(composedKey(keys::Tyres, 0)), 1);
    EXPECT_EQ(MaterialLibrary::get("menu_test_tyre_0")->mainTexture()->name(), "menu_test_look_1");
    menu->SetHandle(5);  // outside the bike's variants: logged, nothing stored
    EXPECT_TRUE(Log::contains("SetHandle"));
    EXPECT_EQ(get(composedKey(keys::Handles, 0)), 1);

    restartApp(Keep::Store);  // the store outlives the app's restart
    load();
    EXPECT_TRUE(shown("Bikes/Bike0/Handle1"));
    EXPECT_FALSE(shown("Bikes/Bike0/Handle0"));
}

// Stored choices outside the scene's lists (an old or damaged store) show the first entry with
// a log line, and the set-up goes on. The last entry of each list is a choice like any other;
// one past it is outside. (The scene has two bikes, three riders and two handlebars a bike.)
// Nothing stored is rewritten, but for the bike: an owned bike shown becomes the one the levels
// use, as in the garage.
TEST_F(MenuGarage, StoredChoicesOutOfRangeFallBackToTheFirstEntry) {
    struct Row {
        std::string key;
        int stored;
        int shownIndex;
        int storedAfter;
    };
    const std::string bikes(keys::Bikes), riders(keys::Rider);
    const std::string handles = composedKey(keys::Handles, 0);
    const Row rows[] = {
        {bikes, 1, 1, 1},   {bikes, 2, 0, 0},   {bikes, 7, 0, 0},
        {riders, 2, 2, 2},  {riders, 3, 0, 3},  {riders, -2, 0, -2},
        {handles, 1, 1, 1}, {handles, 2, 0, 2}, {handles, 9, 0, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key + " = " + std::to_string(r.stored));
        restartApp();
        Log::clearRecent();  // each row reads its own lines and errors
        set(r.key, r.stored);
        load();
        int bike = r.key == bikes ? r.shownIndex : 0;
        int rider = r.key == riders ? r.shownIndex : 0;
        int handle = r.key == handles ? r.shownIndex : 0;
        EXPECT_EQ(menu->i, bike);
        EXPECT_EQ(menu->j, rider);
        for (int n = 0; n < 2; ++n) {
            std::string path = "Bikes/Bike" + std::to_string(n);
            EXPECT_EQ(shown(path), n == bike) << path;
            EXPECT_EQ(shown("Bikes/Bike" + std::to_string(bike) + "/Handle" + std::to_string(n)),
                      n == handle)
                << n;
        }
        EXPECT_EQ(riderLook(), "menu_test_look_" + std::to_string(rider));
        bool warns = r.shownIndex != r.stored;
        EXPECT_EQ(Log::contains("stored \"" + r.key + "\" = " + std::to_string(r.stored)), warns);
        EXPECT_EQ(get(r.key), r.storedAfter);
        EXPECT_EQ(Log::errorCount(), 0u);
        EXPECT_FALSE(shown("UI/Career/L1/Lock")) << "the set-up went on to the level lists";
    }
}

}  // namespace
}  // namespace zk::test
