// How the bicycle rides on the test track, in figures.
#include <algorithm>
#include <cmath>

#include "BikeFixture.h"

namespace zk::test {
namespace {

// Rides the simulated bicycle over stretches of the test track and holds the speeds, distances and
// angles it reaches to ranges. A test puts the bike down with place(), sets the inputs with
// throttle() and steer(), lets time pass with ride() and then reads the bike's state. Inputs stay
// set between rides, so the order of those calls is the story of the ride. Loops that wait for a
// speed or a place advance 0.02 s at a time and also end on a time limit, so a bike that never
// gets there fails its checks instead of hanging the run.
TEST_F(BikeTest, StandsStillWithNoInput) {
    place("flat", 3.0f);
    EXPECT_EQ(bike->bikeSpeed, 0.0f);
    for (WheelCollider* w : {&*bike->coll_frontWheel, &*bike->coll_rearWheel}) {
        EXPECT_EQ(w->motorTorque, 0.0f) << w->object().name();
        EXPECT_EQ(w->brakeTorque, 0.0f) << w->object().name();
    }
    EXPECT_EQ(bike->CoM->localPosition(), (Vec3{0, bike->normalCoM, 0}));
    EXPECT_LT(tilt(), 2.0f);
    EXPECT_FALSE(bike->crashed);
    EXPECT_FALSE(bike->isFrontWheelInAir);
}

TEST_F(BikeTest, TouchThrottleAndFullPowerSpeedsOnTheFlat) {
    place("open");
    throttle(1);  // the touch button: 0.899 after the divisor
    ride(20);
    float touch = bike->bikeSpeed;
    RecordProperty("touch_kmh", std::to_string(touch));
    EXPECT_NEAR(hub->Vertical, 0.899f, 0.001f);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque, hub->Vertical * bike->LegsPower);
    EXPECT_GT(touch, 24.0f);
    EXPECT_LT(touch, 32.0f);

    Input::current().setKey(Key::Digit2, true);  // full power
    ride(15);
    float full = bike->bikeSpeed;
    RecordProperty("full_kmh", std::to_string(full));
    // Full power takes the torque from 0.899 to 1.2 times LegsPower, about a third more, yet the
    // speed has to rise by only 2 km/h.
    EXPECT_NEAR(bike->coll_rearWheel->motorTorque, 1.2f * bike->LegsPower, 0.01f);
    EXPECT_GT(full, touch + 2);
    EXPECT_LT(full, 36.0f);
    EXPECT_LT(tilt(), 10.0f);
    EXPECT_FALSE(bike->crashed);
    std::printf("flat: touch %.1f km/h, full %.1f km/h\n", touch, full);
}

TEST_F(BikeTest, FrontBrakeStopsFrom25KmhWithinAFewMetres) {
    place("flat");
    throttle(1);
    while (bike->bikeSpeed < 25 && engine().frameTime().gameTime < 30)
        ride(0.02);
    // The loop also ends when time runs out, so this tells the two exits apart before any braking
    // is measured.
    ASSERT_GE(bike->bikeSpeed, 25.0f);
    throttle(-1);
    Vec3 from = bike->object().position();
    double start = engine().frameTime().gameTime;
    // The limit counts from the start of braking, because the clock has already run through the
    // build-up of speed.
    while (bike->bikeSpeed > 0.5f && engine().frameTime().gameTime - start < 10)
        ride(0.02);
    float d = distance(bike->object().position(), from);
    std::printf("front brake from 25 km/h: %.2f m in %.2f s\n", d,
                engine().frameTime().gameTime - start);
    // 25 km/h is 6.94 m/s, so by v²/2d stopping in 9 m takes about 2.7 m/s² on average and
    // stopping in 3 m about 8.
    EXPECT_LT(d, 9.0f);
    EXPECT_GT(d, 3.0f) << "a tyre's grip, not a wall";
    EXPECT_FALSE(bike->crashed);
}

TEST_F(BikeTest, StaysUpThroughTurnsAtSpeed) {
    place("open");
    throttle(1);
    ride(6);
    float yaw0 = bike->object().eulerAngles().y;
    steer(0.3f);
    ride(3);
    // deltaAngle takes the shorter way round, so a heading that passes 360 still reads right; a
    // turn beyond 180 degrees would come out negative.
    float turned = deltaAngle(yaw0, bike->object().eulerAngles().y);
    steer(-0.3f);
    ride(3);
    std::printf("turn at %.1f km/h: %.0f deg in 3 s, tilt %.1f\n", bike->bikeSpeed, turned, tilt());
    EXPECT_GT(turned, 30.0f) << "it turns";
    EXPECT_FALSE(bike->crashed);
    EXPECT_GT(bike->bikeSpeed, 15.0f);
}

TEST_F(BikeTest, ClimbsTheSlopeAndRidesOverBumps) {
    place("flat");
    throttle(1);
    ride(22);  // 60 m of flat, the slope up and down, the bumps
    float z = bike->object().position().z;
    std::printf("after 22 s: z %.1f, %.1f km/h\n", z, bike->bikeSpeed);
    EXPECT_GT(z, 125.0f);
    EXPECT_FALSE(bike->crashed);
}

// The wall's blow comes through the rider's arms, not the tyres: at speed it throws him off and
// the riderless bike topples; at walking pace the wall just stops the bike.
TEST_F(BikeTest, HittingTheWallAtSpeedThrowsTheBikeOverAtWalkingPaceItOnlyStops) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "at speed" : "walking pace");
        // gtest has already called SetUp() once; calling it again starts each case from the
        // fixture's own state. The callback is set afterwards, on the bike the fixture then holds.
        SetUp();
        int outcomes = 0;
        bike->crashOutcome = [&] { ++outcomes; };
        place("wall");
        if (fast) {
            throttle(1);
            // 17 m to build up speed, then the wall.
            while (bike->object().position().z < 158 && engine().frameTime().gameTime < 20)
                ride(0.02);
        } else {
            // Rolling at 8 km/h, the front tyre 0.7 m from the wall.
            bike->object().setPosition(bike->object().position() + Vec3{0, 0, 157 - 143});
            // 8 km/h is 2.22 m/s, which covers the 0.7 m in about a third of a second, well inside
            // the 3 s watched below.
            body().setVelocity(bike->object().forward() * (8 / 3.6f));
        }
        float kmh = 0, most = 0;
        // Peaks are kept at every step, since the speed is gone after the blow and a wobble may
        // have settled by the end.
        for (int i = 0; i < 150; ++i) {
            ride(0.02);
            kmh = std::max(kmh, bike->bikeSpeed);
            most = std::max(most, tilt());
        }
        std::printf("wall hit at %.1f km/h: crashed %d, tilted up to %.0f deg, at rest %.0f deg\n",
                    kmh, bike->crashed, most, tilt());
        EXPECT_EQ(bike->crashed, fast);
        EXPECT_EQ(outcomes > 0, fast) << "the crash test saw the bike lying over";
        if (fast) {
            EXPECT_GT(tilt(), 60.0f) << "it lies on its side";
        } else {
            EXPECT_GT(bike->object().position().z, 158.5f) << "it reached the wall";
            EXPECT_LT(most, 10.0f);
            EXPECT_LT(bike->bikeSpeed, 1.0f) << "stopped";
        }
        EXPECT_LT(bike->object().position().z, 160.0f) << "the wall held";
    }
}

TEST_F(BikeTest, LandingADropOnItsSideCrashesLevelDoesNot) {
    for (bool side : {false, true}) {
        SCOPED_TRACE(side ? "on its side" : "level");
        SetUp();
        place("drop");
        throttle(1);
        // Off the end of the platform (z = 20), 3 m above the ground.
        while (bike->object().position().z < 20.6f && engine().frameTime().gameTime < 20)
            ride(0.02);
        throttle(0);
        if (side) {
            // Thrown off the edge leaning 35 degrees and still rolling.
            bike->object().setRotation(bike->object().rotation() * Quat::euler(0, 0, 35));
            // The lean was applied in the bike's own axes, about its forward axis, so forward()
            // still points the same way and this spin of 3 rad/s, about 172 degrees a second, adds
            // to the lean.
            body().setAngularVelocity(bike->object().forward() * 3.0f);
        }
        ride(3);
        std::printf("drop %s: crashed %d pitch %.0f roll %.0f\n", side ? "side" : "level",
                    bike->crashed, bike->pitch(), bike->roll());
        EXPECT_EQ(bike->crashed, side) << "roll " << bike->roll();
    }
}

}  // namespace
}  // namespace zk::test
