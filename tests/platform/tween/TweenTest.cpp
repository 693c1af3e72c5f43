// Move and rotate tweens on the game clock.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

// googletest builds a new fixture object for each test, so no test sees a coin that another one
// moved or destroyed.
class TweenTest : public ::testing::Test, public test::TestContext {
  protected:
    // Base classes are constructed before members, which is what lets this initialiser call
    // engine().
    SceneObject& coin = engine().createObject("Coin");
};

TEST_F(TweenTest, MoveTakesItsDurationInGameTimeUnderEachTimeScale) {
    struct Case {
        double scale;
        float expectedX;  // after a little over one unscaled second
        bool done;
    };
    // With scale 0.0001 the 61 frames add up to about 0.0001 s of game time, so a linear move of
    // 10 units a second gets to about 0.001. With scale 0 the tween stays at its start and never
    // completes.
    for (Case c : {Case{1, 10, true}, Case{0.0001, 0.001f, false}, Case{0, 0, false}}) {
        Engine& e = restart();
        SceneObject& o = e.createObject("o");
        int completed = 0;
        tweenMove(o, {10, 0, 0}, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++completed; });
        // The scale changes after the tween has been made, so the tween has to follow the clock as
        // it runs and cannot fix its end in real time when it starts.
        e.clock().setTimeScale(c.scale);
        // One frame more than the 60 that make a second, so that rounding in the summed steps
        // cannot leave the move just short of its end.
        e.runFrames(61, 1.0 / 60.0);
        EXPECT_NEAR(o.position().x, c.expectedX, 1e-3) << "time scale " << c.scale;
        EXPECT_EQ(completed, c.done ? 1 : 0) << "time scale " << c.scale;
        e.runFrames(10, 1.0 / 60.0);
        EXPECT_EQ(completed, c.done ? 1 : 0) << "the callback runs once";
    }
}

TEST_F(TweenTest, EasedMoveIsPartWayAtHalfTimeAndLandsExactly) {
    coin.setPosition({0, 2, 0});
    tweenMove(coin, {4, 2, 0}, 1.0f).setEase(Ease::InQuad);
    engine().runFor(0.5);
    // The curve 4t^2 climbs at 4 units a second here, so the tolerance of 0.1 allows for about
    // 0.025 s of difference in frame timing.
    EXPECT_NEAR(coin.position().x, 1.0f, 0.1f);  // 4 x 0.5^2
    engine().runFor(0.6);
    // Exact equality on purpose: the last step must set the target itself, not a value that the
    // curve only comes close to.
    EXPECT_EQ(coin.position(), (Vec3{4, 2, 0}));
    EXPECT_FALSE(TweenSystem::of(engine()).isTweening(coin));
}

TEST_F(TweenTest, LocalMoveIsInTheParentsSpace) {
    SceneObject& parent = engine().createObject("Garage");
    parent.setPosition({100, 0, 0});
    SceneObject& rider = engine().createObject("Rider", &parent);
    rider.setLocalPosition({0, 0, 0});
    tweenMove(rider, {-17.5f, -1, 1.2f}, 1.0f, Space::Local);
    engine().runFor(1.05);
    EXPECT_NEAR(rider.localPosition().x, -17.5f, 1e-4);
    // The parent is only shifted, neither turned nor scaled, so the world x is 100 - 17.5 = 82.5.
    EXPECT_NEAR(rider.position().x, 82.5f, 1e-3);
}

TEST_F(TweenTest, RotationTurnsTheShortWayRound) {
    coin.setLocalEulerAngles({0, 350, 0});
    tweenRotateLocal(coin, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
    engine().runFor(0.5);
    float y = coin.localEulerAngles().y;
    // The turn is 20 degrees through 360, so a reading just before half-way is near 359 and one
    // just after it is near 0. Both sides of the wrap have to pass.
    EXPECT_TRUE(y < 1.0f || y > 359.0f) << "half-way from 350 to 10 is 0, not 180; got " << y;
    engine().runFor(0.6);
    EXPECT_NEAR(coin.localEulerAngles().y, 10.0f, 1e-3);
}

TEST_F(TweenTest, DestroyedObjectEndsItsTweenWithoutTheCallback) {
    bool called = false;
    tweenMove(coin, {1, 0, 0}, 0.5f).setOnComplete([&] { called = true; });
    // Two frames get the tween under way, well short of its 0.5 s, so the object is destroyed in
    // the middle of a move.
    engine().runFrames(2);
    engine().destroy(coin);
    engine().runFor(1.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(TweenSystem::of(engine()).activeCount(), 0u);
}

TEST_F(TweenTest, CallbackMayChainAndAThrowingOneIsLogged) {
    int legs = 0;
    // The callback starts a tween on the same object while the end of the first is still being
    // handled, so the system must cope with a tween being added at that point.
    tweenMove(coin, {1, 0, 0}, 0.2f).setOnComplete([&] {
        ++legs;
        tweenMove(coin, {1, 1, 0}, 0.2f).setOnComplete([&] {
            ++legs;
            throw std::runtime_error("coin fell off");
        });
    });
    // The two legs take 0.4 s together. The exception must be caught inside the run: if it came
    // out of runFor, the test would fail here.
    engine().runFor(0.5);
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(coin.position(), (Vec3{1, 1, 0}));
    EXPECT_TRUE(Log::contains("coin fell off"));
}

TEST_F(TweenTest, DelayAndCancel) {
    auto& t = tweenMove(coin, {5, 0, 0}, 0.5f).setDelay(0.5f);
    // The id is kept rather than the reference, because a record can pass to another tween while
    // an id stays with its own.
    std::uint64_t id = t.id();
    engine().runFor(0.4);
    EXPECT_EQ(coin.position().x, 0.0f);
    // 0.7 s in all: the 0.5 s delay is over and the move is 0.2 s into its own 0.5 s.
    engine().runFor(0.3);
    EXPECT_GT(coin.position().x, 0.0f);
    TweenSystem::of(engine()).cancel(id);
    // Cancelling leaves the object where it is, neither back at the start nor moved on to the
    // target.
    float at = coin.position().x;
    engine().runFor(1.0);
    EXPECT_EQ(coin.position().x, at);
}

// An ended tween's record carries the next tween: the old tween's id must not reach the new
// one, and what the old callback held is let go when its tween ends, cancelled or not.
TEST_F(TweenTest, ARecordReusedForALaterTweenIsNotReachedThroughTheEndedOnesId) {
    auto held = std::make_shared<int>(0);
    // The lambda captures by value, so each stored callback adds one to the use count. A count of
    // 1 later means that only the local pointer is left.
    Tween& first = tweenMove(coin, {1, 0, 0}, 0.2f).setOnComplete([held] { ++*held; });
    std::uint64_t firstId = first.id();
    // The 100 would stand out in the total if cancelling ran the callback: the sum must stay at 1.
    Tween& cancelled = tweenMove(coin, {0, 0, 9}, 5.0f).setOnComplete([held] { *held += 100; });
    TweenSystem::of(engine()).cancel(cancelled.id());
    engine().runFor(0.3);
    EXPECT_EQ(*held, 1);
    EXPECT_EQ(held.use_count(), 1) << "ended and cancelled tweens still hold their callbacks";

    bool done = false;
    Tween& second = tweenMove(coin, {3, 0, 0}, 0.5f).setOnComplete([&] { done = true; });
    Tween& third = tweenMove(coin, {3, 0, 0}, 0.5f);
    // Either new tween may get the old record, as two records are free by now and the order of
    // reuse is left open. Only addresses are compared, nothing is read through the old reference.
    ASSERT_TRUE(&second == &first || &third == &first) << "the ended record is reused";
    EXPECT_NE(second.id(), firstId);
    EXPECT_NE(third.id(), firstId);
    // A stale id must cancel nothing, though the record it once named is in use again: both new
    // tweens stay active.
    TweenSystem::of(engine()).cancel(firstId);
    EXPECT_EQ(TweenSystem::of(engine()).activeCount(), 2u);
    engine().runFor(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(coin.position().x, 3.0f);
}

TEST(EasingTest, EveryCurveRunsFromZeroToOne) {
    // Needs the Ease values to run from 0 without gaps, with Count last, so a curve added before
    // Count is tested without a change here.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(ease(e, 0), 0, 1e-5) << easeName(e);
        EXPECT_NEAR(ease(e, 1), 1, 1e-5) << easeName(e);
        EXPECT_EQ(easeFromName(easeName(e)), e);
    }
    EXPECT_FLOAT_EQ(ease(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ease(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ease(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_LT(ease(Ease::InBack, 0.2f), 0.0f) << "back curves overshoot";
    // Count doubles as the answer for an unknown name, so a caller has to check for it before
    // using the result as a curve.
    EXPECT_EQ(easeFromName("Wobble"), Ease::Count);
}

}  // namespace
}  // namespace zk
