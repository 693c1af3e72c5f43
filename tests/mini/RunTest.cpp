// The run of a mini level: set-up, distance, coins, the one-second ground rule, the finish.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "MiniFixture.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/input/Input.h"
#include "tests/support/KillableStore.h"

namespace zk::test {
namespace {

// The stored level picks the level root and the bar's length; a level outside the scene's list
// plays level 1, says so in the log, and stores 1 so the unlock rule and the reports agree.
TEST_F(MiniScene, TheStoredLevelIsShownAndABadOneFallsBackToTheFirst) {
    struct Case {
        int stored, played;
        bool warned;
    };
    for (Case c : {Case{1, 1, false}, Case{8, 8, false}, Case{15, 15, false}, Case{0, 1, true},
                   Case{16, 1, true}, Case{-4, 1, true}, Case{99, 1, true}}) {
        load(c.stored);
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(shown("Levels/Level" + std::to_string(n)), n == c.played)
                << "stored " << c.stored << ", level " << n;
        EXPECT_EQ(manager->DitanceSlider->maxValue,
                  static_cast<float>(manager->levelDistance[c.played - 1]));
        EXPECT_EQ(ProgressStore::ReadInt("SelectedLevel"), c.played);
        EXPECT_EQ(Log::contains("is not a level of this scene"), c.warned) << c.stored;
        EXPECT_EQ(Log::errorCount(), 0u) << "the scene starts clean";
        EXPECT_TRUE(manager->Started);
    }
}

// The read-out shows the farthest x reached, rounded down; reversing lowers neither it nor the
// bar.
TEST_F(MiniScene, DistanceFollowsTheFarthestPointOnly) {
    load(1);
    // The whole car moves (body and wheels together), as driving would take it.
    SceneObject& body = car->object();
    SceneObject& whole = *body.parent();
    auto moveTo = [&](float x) {
        whole.setPosition(whole.position() + Vec3{x - body.position().x, 0, 0});
        engine().runFrames(1, kFrame);
    };
    moveTo(42.7f);
    EXPECT_EQ(manager->DistanceTXT->text, "42");
    EXPECT_NEAR(manager->DitanceSlider->value, 42.7f, 0.2f);
    moveTo(20);
    EXPECT_EQ(manager->DistanceTXT->text, "42");
    EXPECT_NEAR(manager->DitanceSlider->value, 42.7f, 0.2f);
    EXPECT_NEAR(manager->DistanceTemp, 42.7f, 0.2f);
}

// The finish is reported while the car's centre is still short of the line (its roof sensor
// meets the line's box first): the read-out and the bar then show the level's whole length, on
// a run driven to the line with the gas held and on a finish reported from farther back.
TEST_F(MiniScene, TheReadOutShowsTheWholeLengthAtTheFinish) {
    struct Case {
        int level;
        bool drive;
    };
    for (Case c : {Case{1, true}, Case{8, false}, Case{15, false}}) {
        load(c.level);
        const int length = manager->levelDistance[c.level - 1];
        if (c.drive) {
            seconds(0.4);
            car->HoriTemp = 1;
            for (int i = 0; i < 50 * 40 && !shown("Canvas/Complete"); ++i)
                seconds(kFrame);
            ASSERT_TRUE(shown("Canvas/Complete")) << "level " << c.level;
            EXPECT_LT(car->object().position().x, static_cast<float>(length))
                << "the centre is short of the line";
        } else {
            SceneObject& body = car->object();
            SceneObject& whole = *body.parent();
            whole.setPosition(whole.position() +
                              Vec3{static_cast<float>(length) - 20 - body.position().x, 0, 0});
            seconds(0.1);
            sensor->onTriggerEnter(*engine().findWithTag("Complete"));
        }
        EXPECT_EQ(manager->DistanceTXT->text, std::to_string(length)) << "level " << c.level;
        EXPECT_FLOAT_EQ(manager->DitanceSlider->value, manager->DitanceSlider->maxValue)
            << "level " << c.level;
        EXPECT_FLOAT_EQ(manager->DitanceSlider->maxValue, static_cast<float>(length));
    }
}

// Each coin pops the read-out up by 0.7 for 0.03 s; two in a row each add and later remove
// their own; two coins of 100 and the finish pay 300.
TEST_F(MiniScene, CoinsPopTheCounterAndThePayoutAddsTheBonus) {
    load(3, {{"Cash", 50}, {"UnlockLevelsMini", 3}});
    SceneObject& label = manager->CoinTXT->object();
    float y0 = label.localScale().y;
    manager->AddCoin(100);
    EXPECT_NEAR(label.localScale().y, y0 + 0.7f, 1e-5f);
    manager->AddCoin(100);
    EXPECT_NEAR(label.localScale().y, y0 + 1.4f, 1e-5f);
    EXPECT_EQ(manager->CoinTXT->text, "200");
    seconds(0.06);
    EXPECT_NEAR(label.localScale().y, y0, 1e-5f);

    manager->Completed();
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), 50 + 300);
    EXPECT_EQ(manager->coincompleteText->text, "200");
    EXPECT_EQ(manager->totalText->text, "300");
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_FALSE(shown("Canvas/Hud"));
    EXPECT_FALSE(shown("MiniCar")) << "the whole car is hidden";
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the scene keeps running behind the panel";
    // The finish completes once: a second report pays nothing.
    manager->Completed();
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), 350);
}

// "UnlockLevelsMini" grows only when the newest unlocked level is finished, and never past 15.
// It becomes the finished level + 1, as the career's count does: a first start straight into
// the mini scene (the key never written) opens level 2 when level 1 is finished.
TEST_F(MiniScene, CompletingUnlocksTheNextLevelOnlyFromTheNewest) {
    constexpr int kMissing = INT_MIN;
    struct Case {
        int level, unlocked, after;
    };
    for (Case c : {Case{3, 3, 4}, Case{3, 4, 4}, Case{2, 5, 5}, Case{14, 14, 15}, Case{15, 15, 15},
                   Case{1, kMissing, 2}, Case{1, 0, 2}, Case{1, -3, 2}, Case{6, 2, 7}}) {
        if (c.unlocked == kMissing) {
            load(c.level);
        } else {
            load(c.level, {{"UnlockLevelsMini", c.unlocked}});
        }
        manager->Completed();
        EXPECT_EQ(ProgressStore::ReadInt("UnlockLevelsMini"), c.after)
            << "level " << c.level << " with " << c.unlocked << " unlocked";
    }
}

// A run reports its start and its end, finished or failed, each once, with the level played.
TEST_F(MiniScene, ARunReportsItsStartAndItsEndOnce) {
    struct Case {
        bool finishes;
        const char* end;
    };
    for (Case c : {Case{true, "level_complete"}, Case{false, "level_fail"}}) {
        SCOPED_TRACE(c.end);
        load(6);
        if (c.finishes) {
            SceneObject* finish = engine().findWithTag("Complete");
            ASSERT_NE(finish, nullptr);
            sensor->onTriggerEnter(*finish);
            sensor->onTriggerEnter(*finish);
            seconds(1.0);
        } else {
            sensor->onTriggerEnter(*ground);
            engine().runFrames(80, kFrame);
            ASSERT_TRUE(shown("Canvas/Failed"));
        }
        EXPECT_EQ(analytics().events(), (std::vector<AnalyticsEvent>{{"level_start", "mini_q4n", 6},
                                                                     {c.end, "mini_q4n", 6}}));
    }
}

// A kill of the game at any write of the finish leaves all of it or none of it: the next
// level's unlock and the run's coins together.
TEST_F(MiniScene, AKillAtAnyWriteOfTheFinishKeepsAllOfItOrNone) {
    for (int unlocked : {3, 0}) {
        SCOPED_TRACE(unlocked == 0 ? "no unlock stored" : "level 3 the newest");
        expectAllOrNothing(
            *this,
            [&] {
                load(3, {{"Cash", 50}, {"UnlockLevelsMini", unlocked}});
                manager->AddCoin(100);
                manager->AddCoin(190);
            },
            [&] { manager->Completed(); });
    }
}

// The run's coins and the payout stop at the 32-bit limit, never a wrapped, negative balance.
TEST_F(MiniScene, ThePayoutNearTheLimitLeavesTheLimit) {
    constexpr int top = std::numeric_limits<std::int32_t>::max();
    load(3, {{"Cash", top - 150}, {"UnlockLevelsMini", 3}});
    manager->AddCoin(100);
    manager->Completed();
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), top);
    EXPECT_EQ(manager->totalText->text, "200");

    load(3, {{"Cash", 0}});
    manager->AddCoin(top);
    manager->AddCoin(top);
    EXPECT_EQ(manager->Coins, top);
    manager->Completed();
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), top);
    EXPECT_EQ(manager->totalText->text, std::to_string(top));
}

// The one-second rule, through the roof sensor's own trigger calls.
TEST_F(MiniScene, GroundContactFailsOnlyWhenItLastsASecond) {
    struct Step {
        double at;
        bool touch;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool fails;
        double failsBy;  // game seconds from the first touch
    };
    const Case cases[] = {
        {"touch and leave after 0.5 s", {{0, true}, {0.5, false}}, false, 0},
        {"touch, leave at 0.4, touch again at 0.7 and stay",
         {{0, true}, {0.4, false}, {0.7, true}},
         true,
         1.0},
        {"touch twice within a second and stay", {{0, true}, {0.3, true}}, true, 1.0},
        {"touch and stay", {{0, true}}, true, 1.0},
    };
    for (const Case& c : cases) {
        load(2);
        ASSERT_NE(sensor, nullptr);
        ASSERT_NE(ground, nullptr);
        double next = 0;
        for (const Step& s : c.steps) {
            seconds(s.at - next);
            next = s.at;
            if (s.touch) {
                sensor->onTriggerEnter(*ground);
            } else {
                sensor->onTriggerExit(*ground);
            }
        }
        seconds(c.failsBy > 0 ? c.failsBy - next - 0.05 : 0.1);
        EXPECT_FALSE(shown("Canvas/Failed")) << c.name << ": not yet";
        engine().runFrames(80, kFrame);  // frames, not game time: a failure stops the clock
        EXPECT_EQ(shown("Canvas/Failed"), c.fails) << c.name;
        EXPECT_EQ(manager->Started, !c.fails) << c.name;
        EXPECT_EQ(Time::timeScale(), c.fails ? 0.0f : 1.0f) << c.name;
        if (c.fails) {
            EXPECT_EQ(ProgressStore::ReadInt("Cash"), 0) << "a lost run pays nothing";
        }
    }
}

// A finish reached while a failure check is pending completes the level, and the check then
// does nothing: a completed run never also fails.
TEST_F(MiniScene, AFinishedRunCannotFailAfterwards) {
    load(4, {{"Cash", 10}});
    sensor->onTriggerEnter(*ground);
    seconds(0.5);
    SceneObject* finish = engine().findWithTag("Complete");
    ASSERT_NE(finish, nullptr);
    sensor->onTriggerEnter(*finish);
    sensor->onTriggerEnter(*finish);  // through the line twice: reported once
    seconds(1.0);
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_FALSE(shown("Canvas/Failed"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), 110);
}

// Pause slows time to a thousandth and mutes the music; a failure check waits 1000 times
// longer under it. Next stores the next level; on the last one it leaves the level alone.
TEST_F(MiniScene, PauseAndNextFollowTheirRules) {
    load(5);
    manager->GamePause();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_TRUE(manager->music->mute);
    EXPECT_TRUE(shown("Canvas/Pause"));
    sensor->onTriggerEnter(*ground);
    engine().runFrames(200, kFrame);  // 4 s of wall time: 0.004 s of game time
    EXPECT_FALSE(shown("Canvas/Failed"));
    manager->GameResume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(manager->music->mute);
    sensor->onTriggerExit(*ground);

    manager->GameNext();
    EXPECT_EQ(ProgressStore::ReadInt("SelectedLevel"), 6);
    EXPECT_TRUE(shown("Canvas/Loading"));
    load(15);
    manager->GameNext();
    EXPECT_EQ(ProgressStore::ReadInt("SelectedLevel"), 15) << "the last level goes to the menu";
}

// Counts the fixed steps and notes at which step the run's coins change and the run ends, and
// where the car is every 100 steps.
class StepLog : public Component {
  public:
    GameManagerMini* manager = nullptr;
    CarController* car = nullptr;
    int steps = 0;
    std::vector<std::pair<int, int>> coins;  // (step, coins of the run)
    std::vector<float> trail;                // the car's x every 100 steps
    int finishedAt = -1;
    void onPhysicsStep() override {
        ++steps;
        if (coins.empty() || coins.back().second != manager->Coins)
            coins.emplace_back(steps, manager->Coins);
        if (finishedAt < 0 && manager->Finished) finishedAt = steps;
        if (steps % 100 == 0) trail.push_back(car->object().position().x);
    }
};

// A run does not depend on the frame rate: the same inputs (Right held from the first frame:
// over the kickers, flips in the air, the speed limit) take the same coins at the same physics
// steps, keep the car on the same path and finish at the same step at 30, 50, 60 and 144
// frames a second.
TEST_F(MiniScene, TheSameRunGivesTheSameCoinsAndFinishAtAnyFrameRate) {
    struct Run {
        std::vector<std::pair<int, int>> coins;
        std::vector<float> trail;
        int finishedAt = -1;
        bool failed = false;
    };
    auto ride = [&](int level, double fps) {
        load(level);
        auto* log = engine().createObject("step log").addComponent<StepLog>();
        log->manager = manager;
        log->car = car;
        Input::current().setKey(Key::Right, true);
        // 30 game seconds, the finish, or the failure (which stops the clock).
        while (log->steps < 1500 && log->finishedAt < 0 && !shown("Canvas/Failed"))
            engine().frame(1.0 / fps);
        Input::current().setKey(Key::Right, false);
        log->trail.resize(std::min<std::size_t>(log->trail.size(), 15));
        return Run{log->coins, log->trail, log->finishedAt, shown("Canvas/Failed")};
    };
    for (int level : {1, 7, 15}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Run at60 = ride(level, 60);
        ASSERT_GT(at60.coins.size(), 5u);
        EXPECT_GT(at60.coins.back().second, 0);
        if (level == 1) {
            EXPECT_GT(at60.finishedAt, 0) << "Right held all the way finishes";
        }
        for (double fps : {30.0, 50.0, 144.0}) {
            SCOPED_TRACE(testing::Message() << fps << " frames a second");
            const Run r = ride(level, fps);
            EXPECT_EQ(r.coins, at60.coins);
            EXPECT_EQ(r.trail, at60.trail);
            EXPECT_EQ(r.finishedAt, at60.finishedAt);
            EXPECT_EQ(r.failed, at60.failed);
        }
    }
}

}  // namespace
}  // namespace zk::test
