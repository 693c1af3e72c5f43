// The end of a run on the real level scenes: the finish with its stars, unlocks and payout; the
// crash rules, the revive offer with its timings, the failure panel and their reports.
#include <functional>
#include <limits>

#include "ads/RewardDispatch.h"
#include "level/ReviveCountdown.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "tests/scenes/OutcomeFixture.h"
#include "tests/support/KillableStore.h"

namespace zk::test {
namespace {

// A level's star limits move with its number, and each row sits on an edge. Level 1 keeps three
// stars at 25.9 s and loses one at 26.0, so tenths past the 25th second cost nothing. The two-star
// band ends 20 s later, at 46.0. Level 5 turns at 46 and 66, level 20 at 121 and 141.
TEST(Stars, ThresholdsOfLevelsOneFiveAndTwenty) {
    struct Row {
        int level;
        float seconds;
        int stars;
    };
    for (Row r : {Row{1, 25.0f, 3}, Row{1, 25.9f, 3}, Row{1, 26.0f, 2}, Row{1, 45.9f, 2},
                  Row{1, 46.0f, 1}, Row{5, 44.0f, 3}, Row{5, 45.9f, 3}, Row{5, 46.0f, 2},
                  Row{5, 65.9f, 2}, Row{5, 66.0f, 1}, Row{20, 120.9f, 3}, Row{20, 121.0f, 2},
                  Row{20, 140.9f, 2}, Row{20, 141.0f, 1}, Row{3, 0.0f, 3}})
        EXPECT_EQ(GameManager::starsFor(r.level, r.seconds), r.stars)
            << "level " << r.level << " at " << r.seconds << " s";
    // The text takes tenths of a second: 473 is 47.3 s, and 1205 is 120.5 s, so two minutes with
    // the seconds padded to two digits.
    EXPECT_EQ(GameManager::tenthsText(473), "0:47.3");
    EXPECT_EQ(GameManager::tenthsText(1205), "2:00.5");
}

// Follows one finish from the trigger to the payout. Bike, camera, music and effect change inside
// the trigger call, while the panel, the unlock, the coins and the report are checked only after
// the two-second wait.
TEST_F(Outcome, TheFinishStopsTheBikeAndCompletesTheLevelTwoSecondsLater) {
    career(1);
    run(5);  // the countdown is over, the timer runs
    ASSERT_TRUE(timer().timerIsRunning);
    // These 20 coins join level 1's bonus of 100 in the payout, which makes the 120 expected
    // below.
    ProgressStore::WriteInt(keys::Val, 20);
    int cash = get(keys::Cash);
    bike->onTriggerEnter(volume("Finish/Line"));
    EXPECT_TRUE(bike->completed);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_TRUE(manager->music->mute);
    EXPECT_TRUE(manager->particles[0]->activeSelf()) << "level 1's finish effect";
    EXPECT_EQ(follow().distance, 10);
    EXPECT_EQ(follow().height, 3);
    // 1.95 s and then 0.1 s more close in on the two-second delay from both sides, so a panel that
    // comes too early or too late fails.
    run(1.95f);
    EXPECT_FALSE(manager->completePanel->activeSelf());
    EXPECT_TRUE(timer().timerIsRunning) << "the timer runs through the wait";
    run(0.1f);
    ASSERT_TRUE(manager->completePanel->activeSelf());
    EXPECT_FALSE(manager->gamePlayPanel->activeSelf());
    EXPECT_FALSE(timer().timerIsRunning);
    EXPECT_EQ(get(keys::UnlockLevels), 2);
    // "Timer1" holds the star rating of level 1, not a time; the best time lies under "BestTime1",
    // in tenths of a second.
    EXPECT_EQ(get("Timer1"), 3);
    EXPECT_TRUE(manager->star3->activeSelf());
    EXPECT_EQ(manager->levelBonus->text, "100");
    EXPECT_EQ(manager->checkPoints->text, "20");
    EXPECT_EQ(manager->total->text, "120");
    EXPECT_EQ(get(keys::Cash), cash + 120);
    // The payout is also stored by itself, which gives the double-coins reward its amount after
    // the balance has absorbed it.
    EXPECT_EQ(get(keys::DoubleCoins), 120);
    // Despite its name, timeRemaining counts the time ridden. It is read after the timer has
    // stopped, so it is the same value the completion stored, with the two-second wait included.
    int tenths = int(std::lround(timer().timeRemaining * 10));
    EXPECT_EQ(get("BestTime1"), tenths);
    EXPECT_EQ(manager->rideTime->text, GameManager::tenthsText(tenths));
    EXPECT_EQ(manager->bestTime->text, manager->rideTime->text);
    EXPECT_EQ(reports().back(), (AnalyticsEvent{"level_complete", "offroad_q4n", 1}));

    // The double-coins reward pays the level's coins once more, once.
    manager->CoinsGiven();
    EXPECT_EQ(get(keys::Cash), cash + 240);
    EXPECT_EQ(manager->total->text, "240");
    EXPECT_FALSE(manager->doubleCoinsButton->activeSelf());
    // The second call must leave the balance alone even though the store still holds a payout;
    // hiding the button would not stop a reward that arrives twice.
    manager->CoinsGiven();
    EXPECT_EQ(get(keys::Cash), cash + 240);

    // A crash after the finish neither offers a revive nor fails; the line does not fire again.
    bike->crashed = true;
    // The crash is set by hand and the rules are called directly, so only the finished state can
    // hold them back. The 3 s run outlasts both the 1.5 s before an offer and the 1.7 s before a
    // failure panel.
    bike->crashRules();
    bike->onTriggerEnter(volume("Finish/Line"));
    run(3);
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    EXPECT_FALSE(manager->failedPanel->activeSelf());
    EXPECT_EQ(reportsNamed("level_complete"), 1);
}

// Each row completes a level of the mode with a stored rating and best time in place.
TEST_F(Outcome, CompletionUnlocksRatesAndKeepsTheBest) {
    career(1);
    // Stored and kept bests are tenths of a second, while the ride's time is in seconds: 44.0
    // becomes 440. The stars shown belong to this ride, the stars kept are the better of this ride
    // and the store.
    struct Row {
        const char* what;
        int mode, level, unlocked, storedStars, storedBest;
        float seconds;
        int unlockedAfter, starsShown, starsKept, bestKept;
    };
    // The unlocked count becomes the finished level plus one, at most 20, and never drops: level 7
    // with a count of 3 gives 8, level 5 with 9 stays 9. Stars and best time are kept
    // independently: 66.0 s on level 5 shows one star and keeps the stored two, yet its 660
    // replaces 700. A stored best of 0 means no time so far, otherwise no ride could beat it.
    for (Row r : {
             Row{"first finish of the last open level", 1, 5, 5, 0, 0, 44.0f, 6, 3, 3, 440},
             Row{"a store without its first-run unlock", 1, 1, 0, 0, 0, 30.0f, 2, 2, 2, 300},
             Row{"a count below 1", 1, 1, -3, 0, 0, 30.0f, 2, 2, 2, 300},
             Row{"a level past the count", 1, 7, 3, 0, 0, 60.0f, 8, 2, 2, 600},
             Row{"a stunt store without its first-run unlock", 2, 1, 0, 0, 0, 30.0f, 2, 2, 2, 300},
             Row{"below the highest open level", 1, 5, 9, 3, 300, 46.0f, 9, 2, 3, 300},
             Row{"worse stars, better time", 1, 5, 9, 2, 700, 66.0f, 9, 1, 2, 660},
             Row{"the last career level", 1, 20, 20, 0, 0, 120.0f, 20, 3, 3, 1200},
             Row{"a stunt level", 2, 7, 7, 1, 999, 60.0f, 8, 2, 2, 600},
             Row{"the last stunt level", 2, 20, 20, 2, 0, 141.0f, 20, 1, 2, 1410},
         }) {
        bool stunt = r.mode == 2;
        std::string n = std::to_string(r.level);
        // The level is loaded once, above; each row rewrites the mode, level and records in the
        // store, so GameCompleted has to read them afresh at each call.
        ProgressStore::WriteInt(keys::Mode, r.mode);
        ProgressStore::WriteInt(stunt ? keys::LevelsStunt : keys::Levels, r.level);
        ProgressStore::WriteInt(stunt ? keys::UnlockLevelsStunt : keys::UnlockLevels, r.unlocked);
        ProgressStore::WriteInt((stunt ? "TimerStunt" : "Timer") + n, r.storedStars);
        ProgressStore::WriteInt((stunt ? "BestTimeStunt" : "BestTime") + n, r.storedBest);
        timer().timeRemaining = r.seconds;
        manager->GameCompleted();
        EXPECT_EQ(get(stunt ? keys::UnlockLevelsStunt : keys::UnlockLevels), r.unlockedAfter)
            << r.what;
        // The panel's stars carry over from row to row, so a two-star row after a three-star row
        // also checks that the third star is switched off.
        int shown = int(manager->star1->activeSelf()) + int(manager->star2->activeSelf()) +
                    int(manager->star3->activeSelf());
        EXPECT_EQ(shown, r.starsShown) << r.what;
        EXPECT_EQ(get((stunt ? "TimerStunt" : "Timer") + n), r.starsKept) << r.what;
        EXPECT_EQ(get((stunt ? "BestTimeStunt" : "BestTime") + n), r.bestKept) << r.what;
        EXPECT_EQ(reports().back(),
                  (AnalyticsEvent{"level_complete", stunt ? "stunt_q4n" : "offroad_q4n", r.level}))
            << r.what;
    }
}

// A kill of the game at any write of an outcome leaves all of it or none of it: never the
// unlock and the stars without the coins. Each row starts its level afresh, with coins from a
// checkpoint and a balance, and plays the outcome through the game's own path: the finish line's
// volume, the double-coins video's reward through the dispatch.
TEST_F(Outcome, AKillAtAnyWriteOfAnOutcomeKeepsAllOfItOrNone) {
    presets = {{std::string(keys::Cash), 500}};
    // A failed ASSERT inside a lambda leaves only the lambda, not the test. The 2.1 s run carries
    // the ride past the two-second wait, after which the outcome is written.
    auto finish = [&] {
        bike->onTriggerEnter(volume("Finish/Line"));
        run(2.1f);
        ASSERT_TRUE(manager->completePanel->activeSelf());
    };
    auto rideCareer = [&] {
        career(1);
        run(5);
        ProgressStore::WriteInt(keys::Val, 20);
    };
    auto rideStunt = [&] {
        stunt(1);
        ASSERT_TRUE(bike);
        ProgressStore::WriteInt(keys::Val, 15);
    };
    struct Row {
        const char* what;
        std::function<void()> start, outcome;
    };
    for (const Row& r : {
             Row{"career level 1 finished", rideCareer, finish},
             Row{"stunt level 1 finished", rideStunt, finish},
             Row{"the double coins of career level 1",
                 [&] {
                     // The finish belongs to the start in this row, so the writes under test are
                     // those of the doubling alone.
                     rideCareer();
                     finish();
                 },
                 [&] { EXPECT_TRUE(RewardDispatch::Dispatch(1)); }},
         }) {
        SCOPED_TRACE(r.what);
        expectAllOrNothing(*this, r.start, r.outcome);
    }
}

// Coins stop at the 32-bit limit: a payout on a balance near the top leaves the top, and a
// payout that is itself near the top doubles to the top, never into a negative balance.
TEST_F(Outcome, TheLevelsPayoutAndItsDoubleStopAtTheLimit) {
    constexpr int top = std::numeric_limits<std::int32_t>::max();
    struct Row {
        int val, cash;
        int payout, cashAfter, doubled, cashAfterDouble;
    };
    // In the first row 120 coins meet room for 50: the balance stops at the top, but the payout
    // itself stays 120 and doubles to 240. In the second, top - 30 plus the bonus of 100 would
    // pass the top, so the payout is already capped. The third starts at the lowest balance, where
    // the room left, top minus cash, does not fit in an int, so a limit check that computes it
    // that way would overflow.
    for (Row r : {Row{20, top - 50, 120, top, 240, top}, Row{top - 30, 0, top, top, top, top},
                  Row{20, std::numeric_limits<std::int32_t>::min(), 120,
                      std::numeric_limits<std::int32_t>::min() + 120, 240,
                      std::numeric_limits<std::int32_t>::min() + 240}}) {
        SCOPED_TRACE("Val " + std::to_string(r.val) + ", Cash " + std::to_string(r.cash));
        career(1);
        set(keys::Val, r.val);
        set(keys::Cash, r.cash);
        manager->GameCompleted();
        EXPECT_EQ(get(keys::DoubleCoins), r.payout);
        EXPECT_EQ(manager->total->text, std::to_string(r.payout));
        EXPECT_EQ(get(keys::Cash), r.cashAfter);
        manager->CoinsGiven();
        EXPECT_EQ(get(keys::DoubleCoins), r.doubled);
        EXPECT_EQ(manager->total->text, std::to_string(r.doubled));
        EXPECT_EQ(get(keys::Cash), r.cashAfterDouble);
    }
}

// Without a checkpoint there is nowhere to revive, so the crash goes straight to failure.
TEST_F(Outcome, ACrashBeforeAnyCheckpointFailsWithoutAnOffer) {
    career(2);
    run(5);
    topple();
    // One frame at 60 per second lets the bike notice that it has toppled; the waits below count
    // from that frame.
    run(1.0f / 60);
    ASSERT_TRUE(bike->crashed);
    // The logged line is the value of reviveLimit: 2 means that no revive is left, 1 that the
    // offer is under way.
    EXPECT_TRUE(Log::containsLine("2"));
    EXPECT_EQ(bike->reviveLimit, 2);
    EXPECT_FALSE(timer().timerIsRunning);
    run(1.6f);
    EXPECT_FALSE(manager->failedPanel->activeSelf());
    run(0.15f);
    EXPECT_TRUE(manager->failedPanel->activeSelf()) << "1.7 s after the crash";
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    // Runs past the moments at which an offer would show and expire, so a leftover call would
    // bring up the panel or add a second report.
    run(8);
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    EXPECT_EQ(reportsNamed("level_fail"), 1);
    EXPECT_EQ(reports().back(), (AnalyticsEvent{"level_fail", "offroad_q4n", 2}));
}

// The revive offer after a checkpoint, and the three ways it ends.
class Revive : public Outcome {
  protected:
    void crashAfterCheckpoint() {
        career(5);
        run(5);
        bike->onTriggerEnter(volume("CheckPoints/CheckPoint1/Volume"));
        run(1.2f);
        topple();
        run(1.0f / 60);
        // A failed ASSERT ends this helper only; the calling test goes on with a bike that has not
        // crashed.
        ASSERT_TRUE(bike->crashed);
    }
};

TEST_F(Revive, TheOfferShowsAfterOneAndAHalfSecondsAndExpiresAtEight) {
    crashAfterCheckpoint();
    EXPECT_TRUE(Log::containsLine("1"));
    EXPECT_EQ(bike->reviveLimit, 1);
    EXPECT_TRUE(manager->revive);
    EXPECT_TRUE(manager->music->mute);
    EXPECT_FALSE(timer().timerIsRunning);
    // Time since the crash adds up over the runs: 1.4 s is too early for the offer, 1.55 s shows
    // it, 7.95 s still has it, 8.1 s has closed it, and by 8.3 s the failure panel is up.
    run(1.4f);
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    run(0.15f);
    EXPECT_TRUE(manager->revivePanel->activeSelf());
    run(6.4f);  // 7.95 s after the crash
    EXPECT_TRUE(manager->revivePanel->activeSelf());
    EXPECT_FALSE(manager->failedPanel->activeSelf());
    run(0.15f);
    EXPECT_FALSE(manager->revivePanel->activeSelf()) << "expired";
    run(0.2f);
    EXPECT_TRUE(manager->failedPanel->activeSelf());
    EXPECT_EQ(reportsNamed("level_fail"), 1);
}

// The offer says how long it stays: the whole seconds left of the eight after the crash,
// counted down as the game runs; a respawn that stops the expiry leaves the label empty.
TEST_F(Revive, TheOfferShowsItsTimeLeft) {
    crashAfterCheckpoint();
    const Text& left = component<Text>("Canvas/Revive/Card/TimeLeft");
    struct Step {
        float run;  // seconds more
        const char* shows;
    } steps[] = {{1.6f, "Ends in 7 s"},   // 1.6 s after the crash: 6.4 s left
                 {2.0f, "Ends in 5 s"},   // 4.4 s left
                 {3.3f, "Ends in 2 s"},   // 1.1 s left
                 {0.5f, "Ends in 1 s"}};  // 0.6 s left
    // The runs add up to 1.6, 3.6, 6.9 and 7.4 s, and the seconds left are rounded up: 6.4 reads
    // as 7, 0.6 as 1.
    for (const Step& s : steps) {
        run(s.run);
        ASSERT_TRUE(manager->revivePanel->activeSelf());
        EXPECT_EQ(left.text, s.shows);
    }
    // Respawn cancels the expiry but does not close the panel, so the label must empty itself
    // rather than go on counting.
    bike->Respawn();
    run(0.1f);
    EXPECT_EQ(left.text, "") << "no expiry left to count";
    // Rounding up alone would turn 0.0 into 0, so the caption has a floor of 1.
    EXPECT_EQ(ReviveCountdown::caption(0.0), "Ends in 1 s") << "never 0 before the end";
}

// GameRevive does what Respawn does and more: it also closes the offer, brings back the music and
// restarts the timer.
TEST_F(Revive, AWatchedVideoRidesOnFromTheCheckpoint) {
    crashAfterCheckpoint();
    run(3);
    Vec3 checkpoint = volume("CheckPoints/CheckPoint1/Volume").position();
    manager->GameRevive();
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    EXPECT_FALSE(manager->revive);
    EXPECT_FALSE(manager->music->mute);
    EXPECT_TRUE(timer().timerIsRunning);
    EXPECT_FALSE(bike->crashed) << "back on the checkpoint, upright";
    // The bike is set down 0.1 above the checkpoint's volume, with a tolerance of 0.01.
    EXPECT_LT(distance(bike->object().position(), checkpoint + Vec3{0, 0.1f, 0}), 0.01f);
    // The string must match the scheduled call's name exactly as it is spelled in the bike's code:
    // a name that was never scheduled also gives false, and the check would pass without testing
    // anything.
    EXPECT_FALSE(bike->isInvoking("RveiveCancel"));
    // Reaches 13 s after the crash, well past the eight at which an expiry left running would have
    // failed the ride.
    run(10);
    EXPECT_FALSE(manager->failedPanel->activeSelf()) << "the paid revive is not taken back";
    EXPECT_FALSE(bike->crashed);
    EXPECT_EQ(reportsNamed("level_fail"), 0);

    // The one revive is spent: the next crash fails, also past a further checkpoint.
    bike->onTriggerEnter(volume("CheckPoints/CheckPoint2/Volume"));
    run(1.2f);
    topple();
    run(1.0f / 60);
    run(1.75f);
    EXPECT_TRUE(manager->failedPanel->activeSelf());
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    EXPECT_EQ(reportsNamed("level_fail"), 1);
}

// GameFailed is the player's refusal. The 8 s run afterwards passes the original expiry, which
// must not fail the ride a second time.
TEST_F(Revive, ARefusedOfferFailsOnceAndTheExpiryAddsNothing) {
    crashAfterCheckpoint();
    run(3);
    manager->GameFailed();
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    run(0.25f);
    EXPECT_TRUE(manager->failedPanel->activeSelf());
    run(8);
    EXPECT_EQ(reportsNamed("level_fail"), 1) << "one failure, one report";
}

TEST_F(Revive, TheWatchButtonsVideoFromTheLocalAdNetworkRevives) {
    ads::LocalAdNetwork* network = nullptr;
    // The hook has to be set before crashAfterCheckpoint, because that helper loads the level and
    // the network must be installed ahead of the load.
    beforeLoad = [&](Engine& e) { network = ads::LocalAdNetwork::install(e, {}); };
    crashAfterCheckpoint();
    ASSERT_TRUE(network);
    run(2);
    ASSERT_TRUE(manager->revivePanel->activeSelf());
    // Goes the whole way a player's tap takes: the button opens the full-screen video, ending it
    // as Complete earns the reward, and the reward revives. Nothing here calls GameRevive
    // directly.
    ASSERT_TRUE(at("Canvas/Revive/Card/Watch").getComponent<Selectable>()->click());
    engine().runFrames(2);
    ASSERT_EQ(network->fullScreensShown(), 1) << "the rewarded video shows";
    EXPECT_TRUE(network->endFullScreen(ads::AdEnd::Complete));
    engine().runFrames(30);
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    EXPECT_FALSE(bike->crashed) << "back on the checkpoint";
    EXPECT_TRUE(timer().timerIsRunning);
    run(9);
    EXPECT_FALSE(manager->failedPanel->activeSelf());
}

// Restarting puts the bike upright but does not answer the offer. Ten seconds after the crash the
// panel is still open and the timer still stopped, since only the expiry was cancelled.
TEST_F(Revive, TheRestartControlDuringTheOfferCancelsTheExpiryOnly) {
    crashAfterCheckpoint();
    run(2);
    bike->Respawn();
    EXPECT_FALSE(bike->crashed);
    run(8);
    EXPECT_TRUE(manager->revivePanel->activeSelf()) << "the offer stays until answered";
    EXPECT_FALSE(manager->failedPanel->activeSelf());
    EXPECT_FALSE(timer().timerIsRunning);
}

TEST_F(Revive, AThrownRiderTakesTheSameRules) {
    career(5);
    run(5);
    bike->onTriggerEnter(volume("CheckPoints/CheckPoint1/Volume"));
    run(1.2f);
    // A blow across the frame far harder than the rider holds, the bike still upright.
    body().setContactImpulse(bike->object().forward() * (-20.0f * body().mass));
    run(1.0f / 60);
    ASSERT_TRUE(bike->crashed);
    EXPECT_EQ(bike->reviveLimit, 1) << "the offer follows the blow at once";
    EXPECT_TRUE(manager->revive);
    run(1.6f);
    EXPECT_TRUE(manager->revivePanel->activeSelf());
}

// A dead zone skips the offer even with a checkpoint reached and a revive unspent: reviveLimit
// goes straight to 2.
TEST_F(Outcome, ADeadZoneFailsAtOnceAlsoAfterACheckpoint) {
    career(5);
    run(5);
    bike->onTriggerEnter(volume("CheckPoints/CheckPoint1/Volume"));
    run(1.2f);
    SceneObject* dead = engine().findWithTag("DeadZone");
    ASSERT_TRUE(dead);
    bike->onTriggerEnter(*dead);
    // No frame runs between the entry and these checks, so the trigger call itself must set them.
    // The failure follows later, after 0.7 s instead of a crash's 1.7 s.
    EXPECT_TRUE(bike->dead && bike->crashed);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_EQ(bike->reviveLimit, 2);
    EXPECT_FALSE(manager->failed);
    EXPECT_FALSE(timer().timerIsRunning);
    EXPECT_TRUE(Log::contains("crashed"));
    run(0.65f);
    EXPECT_FALSE(manager->failedPanel->activeSelf());
    run(0.1f);
    EXPECT_TRUE(manager->failedPanel->activeSelf()) << "0.7 s after entry";
    run(9);
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    EXPECT_EQ(reportsNamed("level_fail"), 1);
    EXPECT_EQ(reports().back(), (AnalyticsEvent{"level_fail", "offroad_q4n", 5}));
}

// The flag is set by hand, without riding to the line, so the test rests on the trigger's own
// check of completed.
TEST_F(Outcome, ADeadZoneAfterTheFinishDoesNothing) {
    career(5);
    bike->completed = true;
    bike->onTriggerEnter(*engine().findWithTag("DeadZone"));
    EXPECT_FALSE(bike->dead || bike->crashed);
}

// The 2 s run covers the 1.7 s before the panel. Free ride fails like a level, but sends no
// level_fail.
TEST_F(Outcome, FreeRideFailsOnACrashWithoutAReport) {
    freeRide();
    ASSERT_TRUE(bike);
    run(5);
    topple();
    run(2);
    EXPECT_TRUE(manager->failedPanel->activeSelf());
    EXPECT_FALSE(manager->revivePanel->activeSelf());
    EXPECT_EQ(reportsNamed("level_fail"), 0);
}

}  // namespace
}  // namespace zk::test
