// AdsManager on the local ad network: start-up, the fallback from the primary to the
// secondary network, rewarded videos and what they pay, one full-screen ad at a time, the
// secondary's initialisation retries and the one instance across scene changes.
#include "tests/ads/AdsFixture.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"

namespace zk::test {
namespace {

// These are compared with lastNetwork(), which tells which of the two networks showed the latest
// full-screen ad.
const std::string kPrimary = "Primary ads (local)";
const std::string kSecondary = "Secondary ads (local)";

TEST_F(AdsTest, StartUpLoadsEveryAdAndKeepsBothBannersHidden) {
    start();
    EXPECT_TRUE(logged("init"));
    // Start-up comes in two stages: these 36 frames bring in the primary's ads and the secondary's
    // initialisation, the next 36 the secondary's placements.
    run(0.6);
    EXPECT_TRUE(manager->bannerView->isLoaded());
    EXPECT_TRUE(manager->rectanglebanner->isLoaded());
    EXPECT_FALSE(manager->bannerView->isShown());
    EXPECT_FALSE(manager->rectanglebanner->isShown());
    EXPECT_EQ(manager->bannerView->size(), ads::AdSize::Banner());
    EXPECT_EQ(manager->rectanglebanner->size(), ads::AdSize::MediumRectangle());
    EXPECT_EQ(manager->rectanglebanner->position(), ads::AdPosition::BottomLeft);
    EXPECT_TRUE(manager->interstitial->isLoaded());
    EXPECT_TRUE(manager->rewardedAd->isLoaded());
    EXPECT_TRUE(manager->IsAdAvailable());
    EXPECT_TRUE(logged("Initialize Completed"));
    run(0.6);  // the placements load after the initialisation
    EXPECT_TRUE(logged("Secondary Ads Interstitial Ad Loaded: Interstitial_Android"));
    EXPECT_TRUE(logged("Secondary Ads Rewarded Ad Loaded: Rewarded_Android"));

    manager->showBanner();
    manager->showsmartBanner();
    // The two calls show two separate banners. hideallads leaves one of them up, so the count goes
    // 2, 1, 0 and it takes hidesmartBanner as well to clear the screen.
    EXPECT_EQ(net->bannersShown(), 2u);
    manager->hideallads();
    EXPECT_EQ(net->bannersShown(), 1u);
    manager->hidesmartBanner();
    EXPECT_EQ(net->bannersShown(), 0u);
}

TEST_F(AdsTest, BannerPositionComesFromTheFlagsInOrder) {
    struct Case {
        bool center, left, right;
        int i;
        ads::AdPosition expected;
    };
    // Rows with two flags set fix their order: center with left gives Top, so center wins over
    // left, and left with right gives TopLeft, so left wins over right. The last row sets no flag
    // at all.
    for (Case c : {Case{true, true, false, 2, ads::AdPosition::Top},
                   Case{false, true, true, 0, ads::AdPosition::TopLeft},
                   Case{false, false, true, 0, ads::AdPosition::TopRight},
                   Case{false, false, false, 1, ads::AdPosition::TopLeft}}) {
        Engine& e = restart();
        ads::LocalAdNetwork::install(e, {});
        auto* m = e.createObject("AdsManager").addComponent<AdsManager>();
        // The flags must be in place before the first frame runs, because by the end of that frame
        // the banner already exists with its position.
        m->topcenter = c.center;
        m->topleft = c.left;
        m->topright = c.right;
        m->i = c.i;
        e.runFrames(1);
        EXPECT_EQ(m->bannerView->position(), c.expected) << c.center << c.left << c.right << c.i;
    }
}

TEST_F(AdsTest, TestModeUsesTheNetworksTestIdentifiers) {
    net = ads::LocalAdNetwork::install(engine(), {});
    manager = engine().createObject("AdsManager").addComponent<AdsManager>();
    manager->istest = true;
    // An identifier of its own, so the check below proves that test mode replaces a value already
    // set and does not merely fill an empty one.
    manager->BannerId = "real-banner";
    engine().runFrames(1);
    EXPECT_EQ(manager->BannerId, net->primary().testUnitId("banner"));
    EXPECT_EQ(manager->OpenID, net->primary().testUnitId("appopen"));
    EXPECT_EQ(manager->secondaryGameId, "1234567");
    EXPECT_TRUE(manager->istest);
}

// Both requests for an interstitial, the plain one and the priority one, go to the primary
// while it has one loaded.
TEST_F(AdsTest, InterstitialComesFromThePrimaryElseTheSecondaryElseNothing) {
    struct Case {
        const char* name;
        void (AdsManager::*request)();
        // The rows use fills of 0 and 1, never anything between, so which network has an ad does
        // not depend on chance.
        double primaryFill, secondaryFill;
        std::string shownBy;  // "" = nothing
    };
    const Case cases[] = {
        {"ShowInterstitail", &AdsManager::ShowInterstitail, 1, 1, kPrimary},
        {"ShowInterstitail", &AdsManager::ShowInterstitail, 0, 1, kSecondary},
        {"ShowInterstitail", &AdsManager::ShowInterstitail, 0, 0, ""},
        {"priorityad", &AdsManager::priorityad, 1, 1, kPrimary},
        {"priorityad", &AdsManager::priorityad, 0, 1, kSecondary},
        {"priorityad", &AdsManager::priorityad, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) +
                     (c.primaryFill > 0 ? ", primary filled" : ", primary empty"));
        Engine& e = restart();
        ads::LocalAdOptions o;
        o.primaryFill = c.primaryFill;
        o.secondaryFill = c.secondaryFill;
        auto* n = ads::LocalAdNetwork::install(e, o);
        auto* m = e.createObject("AdsManager").addComponent<AdsManager>();
        m->secondaryGameId = "7654321";
        // 70 frames are about 1.17 s, enough for the secondary to initialise and then load its
        // placements, which it does one after the other.
        e.runFrames(70);
        // Stops the test here if the primary is not in the state the row assumes, since the checks
        // after the request would then mean nothing.
        ASSERT_EQ(m->interstitial->isLoaded(), c.primaryFill > 0);
        (m->*c.request)();
        e.runFrames(2);
        EXPECT_EQ(n->fullScreensShown(), c.shownBy.empty() ? 0 : 1) << c.shownBy;
        if (!c.shownBy.empty()) {
            EXPECT_EQ(n->lastNetwork(), c.shownBy);
        }
        // Whatever the secondary did, a fresh primary interstitial is on its way.
        if (c.shownBy != kPrimary) {
            EXPECT_FALSE(m->interstitial->isLoaded());
        }
        // Set whenever a network was asked, even when the secondary then had nothing.
        EXPECT_TRUE(AdsManager::OpenAppPause);
        // The flag is static and outlives the engine, which is replaced for each row. Left true,
        // it would let the next row's check pass on the old value.
        AdsManager::OpenAppPause = false;
    }
}

TEST_F(AdsTest, RightAfterThePrimaryInterstitialTheSecondaryStandsIn) {
    start();
    run(1.2);
    manager->ShowInterstitail();
    run(0.1);
    EXPECT_EQ(net->lastNetwork(), kPrimary);
    EXPECT_TRUE(logged("HandleAdOpened event received"));
    net->endFullScreen(ads::AdEnd::Close);
    run(0.05);
    EXPECT_TRUE(logged("HandleAdClosed event received"));
    EXPECT_FALSE(manager->interstitial->isLoaded());  // the new one is loading
    // Asked for 0.05 s after the close, while the primary is still loading its next interstitial,
    // so even the priority request has to fall back to the secondary.
    manager->priorityad();
    run(0.05);
    EXPECT_EQ(net->lastNetwork(), kSecondary);
    net->endFullScreen(ads::AdEnd::Complete);
    run(0.05);
    EXPECT_TRUE(logged("Secondary Ads Interstitial Ad COMPLETED"));
}

// Which network shows a rewarded video, how it ends and how the network reports the reward,
// against what the level is paid.
TEST_F(AdsTest, RewardedVideoPaysOnceAndOnlyWhenWatchedToTheEnd) {
    // The table crosses how the video ends with when the network reports the reward. Rows with
    // Twice still expect 1, so a second report for the same showing must add nothing, and a
    // skipped or closed video expects 0 on either network.
    struct Case {
        double primaryFill;
        ads::AdEnd end;
        ads::RewardReport report;
        int paid;
    };
    const Case cases[] = {
        {1, ads::AdEnd::Complete, ads::RewardReport::BeforeClose, 1},
        {1, ads::AdEnd::Complete, ads::RewardReport::AfterClose, 1},
        {1, ads::AdEnd::Complete, ads::RewardReport::Twice, 1},
        {1, ads::AdEnd::Skip, ads::RewardReport::BeforeClose, 0},
        {1, ads::AdEnd::Close, ads::RewardReport::BeforeClose, 0},
        {0, ads::AdEnd::Complete, ads::RewardReport::BeforeClose, 1},
        {0, ads::AdEnd::Complete, ads::RewardReport::Twice, 1},
        {0, ads::AdEnd::Skip, ads::RewardReport::BeforeClose, 0},
        {0, ads::AdEnd::Close, ads::RewardReport::BeforeClose, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.primaryFill > 0 ? "primary " : "secondary ") +
                     ads::toString(c.end) + " report " + std::to_string(int(c.report)));
        Engine& e = restart();
        ads::LocalAdOptions o;
        // A fill of 0 leaves the primary without a video and so sends the request to the
        // secondary, whose own fill stays at its default.
        o.primaryFill = c.primaryFill;
        o.reward = c.report;
        auto* n = ads::LocalAdNetwork::install(e, o);
        auto* m = e.createObject("AdsManager").addComponent<AdsManager>();
        m->secondaryGameId = "7654321";
        auto* lvl = e.createObject("Level").addComponent<RewardTarget>();
        RewardDispatch::Register(RewardSide::Level, *lvl);
        e.runFrames(70);
        // Kind 0 pays the level's GameRevive, the operation counted below.
        m->ShowRewardBasedVideo(0);
        e.runFrames(2);
        ASSERT_EQ(n->fullScreensShown(), 1);
        EXPECT_EQ(n->lastNetwork(), c.primaryFill > 0 ? kPrimary : kSecondary);
        EXPECT_TRUE(n->endFullScreen(c.end));
        e.runFrames(30);  // a late report comes a tenth of a second after the close
        // The grant that reached the level and the manager's own tally are checked separately, so
        // neither can drift from the other. When nothing was paid, the map lookup creates the
        // entry with 0, which matches the expected 0.
        EXPECT_EQ(lvl->calls["GameRevive"], c.paid);
        EXPECT_EQ(m->rewardsPaid(), c.paid);
        EXPECT_FALSE(m->fullScreenOnScreen());
    }
}

TEST_F(AdsTest, RewardedVideoWithNeitherNetworkReadyShowsAndPaysNothing) {
    ads::LocalAdOptions o;
    o.primaryFill = 0;
    // Far more failures than there can be tries in the 1.5 s below, so the secondary stays
    // uninitialised while the primary has no fill.
    o.initFailures = 1000;
    start(o);
    run(1.5);
    EXPECT_FALSE(net->secondary().isInitialized());
    manager->ShowRewardBasedVideo(1);
    run(1);
    EXPECT_EQ(net->fullScreensShown(), 0);
    EXPECT_EQ(level->total(), 0);
    EXPECT_TRUE(logged("no rewarded video is ready"));
    // Nothing was asked of the uninitialised network, so it reported no failure either.
    EXPECT_FALSE(logged("NOT_INITIALIZED"));
    // Unlike a request that reaches a network, one that finds neither ready must leave the flag as
    // it was.
    EXPECT_FALSE(AdsManager::OpenAppPause);
}

TEST_F(AdsTest, NoFullScreenAdIsAskedForWhileOneIsOnScreen) {
    start();
    run(1.2);
    manager->ShowRewardBasedVideo(1);
    run(0.1);
    ASSERT_TRUE(net->fullScreenShowing());
    manager->ShowInterstitail();
    manager->priorityad();
    manager->ShowSecondaryInterstitial();
    // A different kind from the 1 on screen. If this request were to overwrite the stored kind,
    // the video now showing would pay for the wrong thing when it ends.
    manager->ShowRewardBasedVideo(4);
    // A trip to the background and back must not bring up another ad over the video either.
    engine().setAppPaused(true);
    engine().setAppPaused(false);
    run(0.1);
    EXPECT_EQ(net->fullScreensShown(), 1);
    // Zero refusals means the manager held the requests back itself; one shown ad alone could also
    // mean that the network had turned the others down.
    EXPECT_EQ(net->overlapsRefused(), 0);
    EXPECT_EQ(manager->revardGiven, 1);  // the refused request left the stored kind alone
    net->endFullScreen(ads::AdEnd::Complete);
    run(0.1);
    EXPECT_EQ(level->calls["CoinsGiven"], 1);
    EXPECT_EQ(menu->total(), 0);
}

TEST_F(AdsTest, AFullScreenAdHoldsTheGameAndGivesItBackAsItWas) {
    AudioSystem& audio = AudioSystem::of(engine());
    start();
    run(1.2);
    // A scale close to 0 but not equal to it, so that the full stop under the ad can be told from
    // the game's own slow motion.
    engine().clock().setTimeScale(0.0001);
    manager->ShowInterstitail();
    run(0.1);
    ASSERT_TRUE(net->fullScreenShowing());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(audio.silenced());
    double gameTime = engine().frameTime().gameTime;
    // Pressed while the ad is up: the game must read neither the key nor the axis, though both are
    // set.
    Input::current().setKey(Key::W, true);
    Input::current().setVirtualAxis("Vertical", 1);
    run(0.5);
    // Exact equality is meant. At the scale of 0.0001 the half second would still add 0.00005 s of
    // game time, so this shows the clock is stopped and not just slow.
    EXPECT_EQ(engine().frameTime().gameTime, gameTime);
    EXPECT_FALSE(Input::current().getKey(Key::W));
    EXPECT_EQ(Input::current().getAxis("Vertical"), 0.0f);
    // A scene that sets its own time scale under the ad gets it when the ad ends.
    Time::setTimeScale(1);
    // The new scale is remembered but not applied while the ad holds the clock.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    net->endFullScreen(ads::AdEnd::Close);
    // The scale that comes back is the 1 set under the ad, not the 0.0001 from before it. No frame
    // runs in between, so the release must happen within endFullScreen itself.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(audio.silenced());
    EXPECT_FALSE(engine().clock().held());
}

TEST_F(AdsTest, EscapeClosesTheAdOnScreen) {
    start();
    run(1.2);
    manager->ShowInterstitail();
    run(0.1);
    // Held for three frames, so the ad gets to see the press. Escape has to reach the ad even
    // though the game's own input is muted meanwhile.
    Input::current().setKey(Key::Escape, true);
    run(0.05);
    Input::current().setKey(Key::Escape, false);
    EXPECT_FALSE(net->fullScreenShowing());
    ASSERT_FALSE(net->ended().empty());
    // Escape counts as closing the ad, neither as skipping it nor as watching it to the end.
    EXPECT_EQ(net->ended().back().how, ads::AdEnd::Close);
}

TEST_F(AdsTest, AFailedSecondaryInitialisationIsRetriedLaterAndLater) {
    ads::LocalAdOptions o;
    o.initFailures = 1000;
    // With no latency the gaps between failures are the retry waits alone.
    o.latency = 0;
    start(o);
    std::vector<double> failures;
    std::size_t seen = 0;
    // 240 s of frames. The waits add up to 123 s, so a further retry after another 60 s would come
    // at about 183 s and be caught by the count of eight.
    for (int f = 0; f < 60 * 240; ++f) {
        engine().runFrames(1);
        // The log is counted afresh after each frame, and a count above seen dates the new failure
        // to that frame. This is exact to about 0.017 s, well within the tolerance of 0.05.
        std::size_t count = 0;
        for (const auto& l : Log::recent()) {
            if (l.text.find("Secondary Ads Initialization Failed - INTERNAL_ERROR") == 0) ++count;
        }
        for (; seen < count; ++seen)
            failures.push_back(engine().frameTime().unscaledTime);
    }
    ASSERT_EQ(failures.size(), 8u);  // the first try and seven retries
    // The wait doubles from 1 s and stops at 60, where doubling would give 64.
    const double gaps[] = {1, 2, 4, 8, 16, 32, 60};
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(failures[k + 1] - failures[k], gaps[k], 0.05) << k;
}

TEST_F(AdsTest, SecondaryInitialisationSucceedsOnARetry) {
    ads::LocalAdOptions o;
    // Two tries fail and the third succeeds. Counting 0.1 s for each answer, the failures come at
    // about 0.1 s and 1.2 s (after a wait of 1 s) and the success at about 3.3 s (after a wait of
    // 2 s). The checks fall at 0.2, 1.4 and 3.6 s.
    o.initFailures = 2;
    o.latency = 0.1;
    start(o);
    run(0.2);
    EXPECT_FALSE(net->secondary().isInitialized());
    run(1.2);
    EXPECT_FALSE(net->secondary().isInitialized());
    run(2.2);
    EXPECT_TRUE(net->secondary().isInitialized());
    EXPECT_TRUE(logged("Initialize Completed"));
}

TEST_F(AdsTest, OneInstanceSurvivesSceneChangesAndKeepsItsAds) {
    // Both scenes hold an AdsManager, so loading the second brings in another one that has to give
    // way to the first.
    Json scene = Json::parse(R"({"objects": [
        {"name": "AdsManager", "components": [{"type": "AdsManager",
            "fields": {"secondaryGameId": "7654321"}}]}]})");
    engine().registerScene("a", scene);
    engine().registerScene("b", scene);
    net = ads::LocalAdNetwork::install(engine(), {});
    engine().loadScene("a");
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    run(1.2);
    ASSERT_TRUE(first->interstitial->isLoaded());
    engine().loadScene("b");
    run(0.1);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_FALSE(first->destroyed());
    EXPECT_EQ(engine().findComponents<AdsManager>().size(), 1u);
    // The interstitial loaded in the first scene must still be ready in the second, and the
    // primary showing it below proves that it is usable there.
    EXPECT_TRUE(first->interstitial->isLoaded());
    first->ShowInterstitail();
    run(0.1);
    EXPECT_EQ(net->lastNetwork(), kPrimary);
}

TEST_F(AdsTest, InstanceFindsAnUnregisteredManagerAndWithoutOneIsEmpty) {
    // Before a manager exists the call gives null and does not create one.
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    start();
    EXPECT_EQ(AdsManager::Instance(), manager);
}

TEST_F(AdsTest, WithoutAnAdNetworkEveryOperationIsQuiet) {
    start(ads::LocalAdOptions{.off = true});
    // With the off option install gives null, so nothing in this test may go through net.
    EXPECT_EQ(net, nullptr);
    EXPECT_TRUE(logged("no ad network"));
    manager->showBanner();
    manager->ShowInterstitail();
    manager->ShowRewardBasedVideo(0);
    engine().setAppPaused(true);
    engine().setAppPaused(false);
    run(1);
    EXPECT_EQ(level->total(), 0);
    // No error may be logged either: having no network is a normal state for the manager, not a
    // failure to report.
    EXPECT_FALSE(Log::contains("failed"));
}

}  // namespace
}  // namespace zk::test
