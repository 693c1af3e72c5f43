#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace zk {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerAnglesRoundTripInto0To360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 359.5f}, {0, 0, 359.5f}}, {{45, 370, -45}, {45, 10, 315}},
        {{80, 200, 100}, {80, 200, 100}},
    };
    for (const auto& c : cases) {
        Vec3 e = Quat::euler(c.in).eulerAngles();
        expectNear(e, c.out);
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(Math, EulerTurnsZThenXThenY) {
    // z 90 takes +x to +y; x 90 then takes +y to +z; y 90 then takes +z to +x.
    expectNear(Quat::euler(90, 90, 90) * Vec3{1, 0, 0}, {1, 0, 0});
    expectNear(Quat::euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    expectNear(Quat::euler(90, 0, 90) * Vec3{1, 0, 0}, {0, 0, 1});
}

TEST(Math, RoundHalfEvenToOneDecimal) {
    struct Case {
        double in, out;
    } cases[] = {{44.1, 44.1}, {12.25 * 3.6, 44.1}, {0.25, 0.2},   {0.35, 0.4}, {0.45, 0.4},
                 {1.04, 1.0},  {1.06, 1.1},         {-0.25, -0.2}, {5.04, 5.0}, {5.06, 5.1}};
    for (const auto& c : cases)
        EXPECT_NEAR(roundHalfEven(c.in, 1), c.out, 1e-9) << c.in;
}

TEST(Math, LookRotationAndWorldDirections) {
    Quat q = Quat::lookRotation({1, 0, 0});
    expectNear(q * Vec3::forward(), {1, 0, 0});
    expectNear(q * Vec3::up(), {0, 1, 0});
    EXPECT_NEAR(deltaAngle(350, 10), 20, 1e-4);
    EXPECT_NEAR(deltaAngle(10, 350), -20, 1e-4);
}

TEST(FixedStepClock, StepsFollowTheTimeScale) {
    struct Case {
        double scale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.0, 60, 50},      // one second of 60 Hz frames is 50 steps of 0.02 s
        {0.001, 1200, 1},   // 20 s of frames make 0.02 game seconds
        {0.0001, 1200, 0},  // 0.002 game seconds: not one step yet
        {0.0, 6000, 0},
    };
    for (const auto& c : cases) {
        FixedStepClock clock;
        clock.setTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i)
            steps += clock.advance(1.0 / 60.0).steps;
        EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale;
    }
}

TEST(FixedStepClock, OneLongFrameIsClamped) {
    FixedStepClock clock;
    auto a = clock.advance(30.0);  // the app was stopped in a debugger
    EXPECT_LE(a.steps, 17);
    EXPECT_NEAR(a.gameDelta, clock.maximumDelta(), 1e-12);
    EXPECT_THROW(clock.setTimeScale(-1), std::exception);
    EXPECT_THROW(clock.setFixedStep(0), std::exception);
}

// No frame may run away: scales past the maximum (or not numbers) are refused, and at the
// highest one a slow frame runs a bounded number of steps that game time agrees with.
TEST(FixedStepClock, NoFrameRunsAway) {
    FixedStepClock clock;
    for (double bad : {1e6, 3e9, FixedStepClock::maxTimeScale * 1.01, std::nan(""), HUGE_VAL})
        EXPECT_THROW(clock.setTimeScale(bad), std::exception) << bad;
    EXPECT_EQ(clock.timeScale(), 1.0);

    clock.setTimeScale(FixedStepClock::maxTimeScale);
    auto normal = clock.advance(1.0 / 60.0);
    EXPECT_NEAR(normal.gameDelta, FixedStepClock::maxTimeScale / 60.0, 1e-9);
    auto slow = clock.advance(1.0);
    EXPECT_EQ(slow.steps, FixedStepClock::maxStepsPerFrame);
    EXPECT_NEAR(slow.gameDelta, slow.steps * clock.fixedStep(), 1e-9);
}

// Near rotations take the normalised lerp, far ones slerp itself: both agree with slerp to
// well under a hundredth of a degree, on either side of the switch and for opposite signs.
TEST(Math, FastSlerpAgreesWithSlerp) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1, 1), angle(0, 60), turn(0, 360);
    float worst = 0;
    for (int i = 0; i < 2000; ++i) {
        Quat a = Quat::euler(turn(rng), turn(rng), turn(rng));
        Vec3 axis{unit(rng), unit(rng), unit(rng)};
        if (axis.lengthSquared() < 1e-3f) continue;
        Quat b = Quat::angleAxis(angle(rng), axis) * a;
        if (i % 2) b = {-b.x, -b.y, -b.z, -b.w};  // the same rotation, the other sign
        for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            Quat f = fastSlerp(a, b, t);
            EXPECT_NEAR(dot(f, f), 1.0f, 1e-5f);
            // The angle between them from the turn from one to the other (acos of their dot
            // cannot see a hundredth of a degree in floats).
            Quat d = f.inverse() * slerp(a, b, t);
            double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
            worst =
                std::max(worst, float(2 * std::asin(std::min(v, 1.0)) * 180 / 3.14159265358979));
        }
    }
    EXPECT_LT(worst, 0.02f);
}

}  // namespace
}  // namespace zk
