// The menu's rewards as the ad manager grants them, the share message through the Java
// runtime, and the links.
#include <climits>
#include <functional>
#include <limits>

#include "MenuFixture.h"
#include "ads/AnalyticsEvents.h"
#include "ads/RewardDispatch.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/java/DesktopJavaRuntime.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/KillableStore.h"

namespace zk::test {
namespace {

// Installs a desktop Java runtime for each test, so that the share code's Java calls are recorded
// and can be read back through `java`. The clipboard callback reports success and the notice
// callback does nothing.
class MenuRewards : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        auto runtime = std::make_unique<DesktopJavaRuntime>();
        runtime->setClipboard = [](const std::string&) { return true; };
        runtime->notice = [](const std::string&) {};
        // The raw pointer has to be taken before the move below, which leaves `runtime` null.
        java = runtime.get();
        JavaRuntime::setCurrent(std::move(runtime));
    }
    void TearDown() override {
        // The runtime goes before the base fixture is torn down; `java` must not be used from here
        // on.
        JavaRuntime::setCurrent(nullptr);
        MenuTest::TearDown();
    }
    const std::vector<AnalyticsEvent>& events() { return analytics().events(); }
    // Borrowed: ownership passes to JavaRuntime in SetUp, so the tests must not delete it.
    DesktopJavaRuntime* java = nullptr;
};

// Any kind but 2 gets the next-level text, even 0 and 99, and the kind asked for is kept in
// `count` while the offer is open.
TEST_F(MenuRewards, TheOfferAsksForCoinsOnlyForKindTwo) {
    load();
    for (int kind : {2, 3, 4, 5, 0, 99}) {
        menu->ToReward(kind);
        EXPECT_TRUE(shown("UI/Reward"));
        EXPECT_EQ(menu->count, kind);
        // The wording is compared letter for letter, so a change to either message in the menu has
        // to be made here too.
        EXPECT_EQ(component<Text>("UI/Reward").text,
                  kind == 2 ? "DO YOU WANT TO WATCH A REWARDED VIDEO TO GET 100 COINS?"
                            : "DO YOU WANT TO WATCH REWARDED VIDEIO TO UNLOCK NEXT LEVEL?");
        menu->FromReward();
        EXPECT_FALSE(shown("UI/Reward"));
    }
}

// Calls the grant handlers directly, without the dispatch. Each case fills in only its own list's
// key.
TEST_F(MenuRewards, GrantsPayCoinsAndUnlockUpToEachListsLimit) {
    struct Case {
        void (MenuManager::*grant)();
        std::string_view key;
        int before, after;
        const char* offer;
        bool offerShown;
        const char* newlyOpen;  // the button that opens at once, if any
    } cases[] = {
        {&MenuManager::IapUnlockLevelsCareer, keys::UnlockLevels, 19, 20, "UI/Career/Offer", true,
         "UI/Career/L20"},
        {&MenuManager::IapUnlockLevelsCareer, keys::UnlockLevels, 20, 20, "UI/Career/Offer", false,
         nullptr},
        {&MenuManager::IapUnlockLevelsStunt, keys::UnlockLevelsStunt, 3, 4, "UI/Stunt/Offer", true,
         "UI/Stunt/L4"},
        {&MenuManager::IapUnlockLevelsMini, keys::UnlockLevelsMini, 14, 15, "UI/Mini/Offer", true,
         "UI/Mini/L15"},
        {&MenuManager::IapUnlockLevelsMini, keys::UnlockLevelsMini, 15, 15, "UI/Mini/Offer", false,
         nullptr},
        // A count below 1 has level 1 open: the grant opens level 2.
        {&MenuManager::IapUnlockLevelsCareer, keys::UnlockLevels, -3, 2, "UI/Career/Offer", true,
         "UI/Career/L2"},
        {&MenuManager::IapUnlockLevelsStunt, keys::UnlockLevelsStunt, INT_MIN, 2, "UI/Stunt/Offer",
         true, "UI/Stunt/L2"},
        {&MenuManager::IapUnlockLevelsMini, keys::UnlockLevelsMini, 0, 2, "UI/Mini/Offer", true,
         "UI/Mini/L2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.before));
        restartApp();
        set(c.key, c.before == 15 || c.before == 20 ? c.before - 1 : c.before);
        load();  // offers of full lists would be hidden here, so fill the list after the start
        set(c.key, c.before);
        // The offer is opened first so that finding it closed below proves the grant closed it.
        // Kind 3 serves all three lists, because the handler called next decides which list grows.
        menu->ToReward(3);
        std::invoke(c.grant, *menu);
        EXPECT_EQ(get(c.key), c.after);
        // The grant that fills a list leaves its offer up; only a grant that finds the list
        // already full hides it. Career 19 becomes 20 with the offer still shown, while career 20
        // stays 20 and the offer goes.
        EXPECT_EQ(shown(c.offer), c.offerShown);
        EXPECT_FALSE(shown("UI/Reward"));
        if (c.newlyOpen) {
            EXPECT_TRUE(component<Button>(c.newlyOpen).interactable);
        }
    }
    set(keys::Cash, 40);
    // Runs on the menu left by the last case. The 40 coins were stored after that menu loaded, so
    // a result of 140 shows that the grant adds to the stored balance, and the label follows
    // without a restart.
    menu->ToReward(2);
    menu->CoinsGiven();
    EXPECT_EQ(get(keys::Cash), 140);
    EXPECT_EQ(component<Text>("UI/Main/Cash").text, "140");
    EXPECT_FALSE(shown("UI/Reward"));
}

// A reward's payout is whole after a kill at any of its writes, and the coins stop at the
// 32-bit limit: a hundred coins on a balance near the top leave the top.
TEST_F(MenuRewards, ARewardIsWholeAfterAKillAndItsCoinsStopAtTheLimit) {
    constexpr int top = std::numeric_limits<std::int32_t>::max();
    for (int kind : {2, 3, 4, 5}) {
        SCOPED_TRACE("reward kind " + std::to_string(kind));
        // The first callback rebuilds the starting state, 40 coins and an open offer of this kind;
        // the second makes only the payout whose writes are interrupted.
        expectAllOrNothing(
            *this,
            [&] {
                restartApp();
                set(keys::Cash, 40);
                load();
                menu->ToReward(kind);
            },
            [&] { EXPECT_TRUE(RewardDispatch::Dispatch(kind)); });
    }
    // From 50 below the limit, 100 coins would overshoot by 50, and a plain signed addition would
    // overflow; from the limit itself the balance must not move.
    for (int cash : {top - 50, top}) {
        restartApp();
        set(keys::Cash, cash);
        load();
        menu->ToReward(2);
        EXPECT_TRUE(RewardDispatch::Dispatch(2));
        EXPECT_EQ(get(keys::Cash), top) << cash;
        EXPECT_EQ(component<Text>("UI/Main/Cash").text, std::to_string(top));
    }
}

// The ad manager's earned rewards reach the menu through the dispatch while it lives.
TEST_F(MenuRewards, EarnedRewardsReachTheLiveMenuOnly) {
    load();
    // No offer was opened before this: the dispatch alone is enough to pay, and a balance never
    // written counts as 0.
    EXPECT_TRUE(RewardDispatch::Dispatch(2));
    EXPECT_EQ(get(keys::Cash), 100);
    EXPECT_TRUE(RewardDispatch::Dispatch(4));
    EXPECT_EQ(get(keys::UnlockLevelsStunt), 2);
    EXPECT_TRUE(component<Button>("UI/Stunt/L2").interactable);
    // The frame lets the new scene replace the menu. After that a dispatch returns false and pays
    // nothing, so the balance stays at 100.
    engine().loadScene("ZUV_bicycle_FullSuspension");
    engine().frame(1.0 / 60.0);
    EXPECT_FALSE(RewardDispatch::Dispatch(2)) << "the menu is gone";
    EXPECT_EQ(get(keys::Cash), 100);
}

TEST_F(MenuRewards, ShareSendsThePlainTextIntentWithSubjectAndBody) {
    load();
    menu->subject = "Zembrik";
    menu->ShareText("Ride the trails with me");
    EXPECT_EQ(java->clipboard(), "Zembrik\nRide the trails with me");
    std::vector<std::string> calls;
    // Flattens each recorded call to one line of kind, member and arguments. Handles are left out,
    // so startActivity appears without its intent, and a class lookup has an empty member, hence
    // the trailing space in "class ".
    for (const JavaCall& c : java->calls()) {
        std::string line = c.what + " " + c.member;
        for (const JavaValue& a : c.args)
            if (!std::holds_alternative<JavaHandle>(a)) line += " " + describe(a);
        calls.push_back(line);
    }
    // The order counts as well as the content: the intent is completely filled before the current
    // activity is fetched and started.
    const std::vector<std::string> expected = {
        "class ",
        "new ",
        "static ACTION_SEND",
        "call setAction \"android.intent.action.SEND\"",
        "call setType \"text/plain\"",
        "static EXTRA_SUBJECT",
        "call putExtra \"android.intent.extra.SUBJECT\" \"Zembrik\"",
        "static EXTRA_TEXT",
        "call putExtra \"android.intent.extra.TEXT\" \"Ride the trails with me\"",
        "class ",
        "static currentActivity",
        "call startActivity",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(clicks(), 0) << "sharing plays no click";

    // A runtime without the class: logged with the menu as context, nothing shared.
    java->removeClass("android.content.Intent");
    // Drops earlier entries so that the checks below can match only the second share.
    Log::clearRecent();
    menu->ShareText("again");
    EXPECT_TRUE(Log::contains("ShareText"));
    EXPECT_TRUE(Log::contains("class not found: android.content.Intent"));
    // Still the first message: the failed share never reached the clipboard.
    EXPECT_EQ(java->clipboard(), "Zembrik\nRide the trails with me");
}

// A link the machine cannot open (no opener, or not https) is said on screen and sends no
// report; offline the buttons only click.
TEST_F(MenuRewards, LinksOpenOnlyOnlineAndOverHttps) {
    UiSystem& ui = UiSystem::install(engine());
    load();
    struct Case {
        bool online;
        const char* url;
        bool opener;  // the machine has a program that opens links
        bool opens;
    } cases[] = {{true, "https://example.org/games", true, true},
                 {false, "https://example.org/games", true, false},
                 {true, "http://example.org/games", true, false},
                 {true, "intent://x", true, false},
                 {true, "https://example.org/games", false, false},
                 {false, "https://example.org/games", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + std::string(c.online ? " online" : " offline") +
                     (c.opener ? "" : ", no opener"));
        // One menu serves all the cases, so the handlers must look at the network and the opener
        // at each click, not once at the start.
        memory->opened.clear();
        memory->canOpen = c.opener;
        memory->network = c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                   : NetworkReachability::NotReachable;
        // Only an online failure is announced. Offline there is no notice, even when the machine
        // has no opener either.
        const bool refused = c.online && !c.opens;
        for (auto go : {&MenuManager::ToCrossPromo, &MenuManager::ToMoreGames}) {
            analytics().clear();
            frames(200);  // any earlier notice has gone
            // Stops the test here if a notice is left over, since it could pass for one raised by
            // the click below.
            ASSERT_EQ(ui.noticeText(), "");
            int before = clicks();
            std::invoke(go, *menu, std::string(c.url));
            EXPECT_EQ(clicks(), before + 1);
            EXPECT_EQ(memory->opened.size(), c.opens ? 1u : 0u);
            // Emptied for the second handler, whose count must also start from zero.
            memory->opened.clear();
            EXPECT_EQ(ui.noticeText(), refused ? "The link could not be opened" : "");
            // Both handlers open links by the same rules, but only ToCrossPromo reports;
            // ToMoreGames opens its link without an event.
            const bool report = go == &MenuManager::ToCrossPromo && c.opens;
            EXPECT_EQ(events().size(), report ? 1u : 0u) << "reported only when opened";
            if (report) {
                EXPECT_EQ(events()[0], (AnalyticsEvent{"level_start", "cross_promo_cycle", 1}));
            }
        }
    }
}

}  // namespace
}  // namespace zk::test
