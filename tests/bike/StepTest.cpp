// The bicycle's physics step, one step at a time, with the input record written directly.
#include <cmath>

#include "BikeFixture.h"
#include "bike/RiderHold.h"

namespace zk::test {
namespace {

// Checks the bicycle's step rule by rule: the inputs are written straight into the hub record, one
// step is run, and the wheels, body and centre of mass marker are read back. at() sets the speed
// afresh before its step, so a result depends on the speed asked for and not on what earlier steps
// did to it. Other state carries over: hub fields, the crashed flag, the bike's rotation and the
// gains that build up step by step, which is why some tests clear them by hand. After each place()
// comes typedInput(false), before the record is written.
class StepTest : public BikeTest {
  protected:
    void SetUp() override {
        BikeTest::SetUp();
        place("flat");
        typedInput(false);
    }
    // The bike moving forward at `kmh`, then one step of its own.
    void at(float kmh) {
        body().setVelocity(bike->object().forward() * (kmh / 3.6f));
        stepOnly();
    }
};

TEST_F(StepTest, SpeedIsRoundedToOneDecimalAndShownWhole) {
    body().setVelocity({0, 0, 12.25f});
    stepOnly();
    // 12.25 m/s times 3.6 is 44.1 km/h; the text drops the decimal.
    EXPECT_EQ(bike->bikeSpeed, 44.1f);
    EXPECT_EQ(bike->speedText, "44");
    at(150);
    EXPECT_NEAR(bike->coll_frontWheel->forceAppPointDistance, bike->frontWheelAPD - 0.15f, 1e-5);
    // At 150 km/h the distance loses 0.15, so starting from 0.1 it would be -0.05 and the lower
    // bound has to step in.
    bike->frontWheelAPD = 0.1f;
    at(150);
    EXPECT_EQ(bike->coll_frontWheel->forceAppPointDistance, 0.001f) << "never below 0.001";
}

TEST_F(StepTest, TouchThrottleNeverReachesTheFullPowerCase) {
    hub->Vertical = 0.899f;
    at(20);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque, 0.899f * bike->LegsPower);
    EXPECT_EQ(bike->coll_rearWheel->suspensionSpring.spring, bike->normalRearSuspSpring);
    // Shows that the drag of 20 checked further down comes from the full power case and was not
    // there before.
    EXPECT_NE(body().angularDrag, 20.0f);
    hub->Vertical = 1;
    at(20);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque, 1.2f * bike->LegsPower);
    EXPECT_EQ(bike->coll_rearWheel->suspensionSpring.spring, 200000.0f);
    EXPECT_EQ(body().angularDrag, 20.0f);
    // Marker: forward by the wheelbase rule, lowered by speed (20 km/h: 0.0667).
    Vec3 m = bike->CoM->localPosition();
    // For a baseDistance of 2.1, say, z is 1.5 - 1.38 = 0.12 ahead, and y at 20 km/h is 0.75 -
    // 0.995 - 0.0667 = -0.312.
    EXPECT_NEAR(m.z, -(1.38f - bike->baseDistance / 1.4f), 1e-5);
    EXPECT_NEAR(m.y, bike->baseDistance / 2.8f - 0.995f - 20 / 300.0f, 1e-5);
}

// The rider's sideways weight moves the centre of mass by a fortieth of the shift.
TEST_F(StepTest, SidewaysWeightShiftMovesTheMarkerAFortieth) {
    for (float shift : {-1.0f, 0.5f}) {
        hub->HorizontalMassShift = shift;
        // A shift of -1 gives x = -0.025 and 0.5 gives 0.0125, so the sign is kept as well as the
        // scale.
        at(20);
        EXPECT_NEAR(bike->CoM->localPosition().x, shift / 40, 1e-6) << "shift " << shift;
    }
}

TEST_F(StepTest, ReverseTogglesAtFiveKmhAndNotAtSix) {
    std::vector<bool> labels;
    bike->gearChanged = [&](bool reverse) { labels.push_back(reverse); };
    hub->reverse = true;
    at(6);
    EXPECT_FALSE(bike->isReverseOn);
    EXPECT_TRUE(hub->reverse) << "the request waits in the record";
    at(5);
    EXPECT_TRUE(bike->isReverseOn);
    // The step that changes gear also takes the request back; left standing, it would toggle again
    // on the next slow step.
    EXPECT_FALSE(hub->reverse);
    hub->reverse = true;
    at(0);
    EXPECT_FALSE(bike->isReverseOn);
    // Two calls in all: the request held back at 6 km/h reported nothing.
    EXPECT_EQ(labels, (std::vector<bool>{true, false}));
    // Pedalling in reverse: backward at rest, against the motion as speed grows.
    bike->isReverseOn = true;
    hub->Vertical = 0.899f;
    at(0);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque, -0.5f * 0.899f * bike->LegsPower);
}

TEST_F(StepTest, FrontBrakeWithTheFrontWheelInTheAirGivesNoTorque) {
    place("gap", 0.02f);
    typedInput(false);
    hub->Vertical = -1;
    stepOnly();
    EXPECT_TRUE(bike->isFrontWheelInAir);
    // The brake demand is dropped altogether while the front wheel hangs; it is not passed to the
    // rear wheel.
    EXPECT_EQ(bike->coll_frontWheel->brakeTorque, 0.0f);
    EXPECT_EQ(bike->coll_rearWheel->motorTorque, 0.0f);
    EXPECT_EQ(bike->coll_rearWheel->brakeTorque, 0.0f);
    // Back on the ground, the same demand brakes.
    place("flat");
    typedInput(false);
    hub->Vertical = -1;
    stepOnly();
    EXPECT_FALSE(bike->isFrontWheelInAir);
    EXPECT_EQ(bike->coll_frontWheel->brakeTorque, bike->frontBrakePower);
}

TEST_F(StepTest, RearBrakeSkidsTheRearAndGripComesBack) {
    hub->rearBrakeOn = true;
    for (int i = 1; i <= 40; ++i) {
        at(0);
        // The gain grows by 0.025 a step and reaches 0.9 at step 36, so the last four steps check
        // that it stays there.
        ASSERT_NEAR(bike->stiffPowerGain, std::min(0.025f * i, 0.9f), 1e-5) << "step " << i;
    }
    EXPECT_NEAR(bike->coll_rearWheel->sidewaysFriction.stiffness, 0, 1e-5);
    EXPECT_EQ(bike->coll_rearWheel->brakeTorque, 0.5f * bike->frontBrakePower);
    EXPECT_EQ(bike->coll_frontWheel->forceAppPointDistance, 0.25f);
    hub->rearBrakeOn = false;
    at(0);
    // Letting go does not restore the grip at once: the first step gives both tyres 0.15, and the
    // 20 steps below bring the rear back to exactly 1.
    EXPECT_NEAR(bike->coll_rearWheel->sidewaysFriction.stiffness, 0.15f, 1e-5);
    EXPECT_NEAR(bike->coll_frontWheel->sidewaysFriction.stiffness, 0.15f, 1e-5);
    for (int i = 0; i < 20; ++i)
        at(0);
    EXPECT_EQ(bike->coll_rearWheel->sidewaysFriction.stiffness, 1.0f);
}

TEST_F(StepTest, SteeringLimitFallsWithSpeed) {
    struct Row {
        float kmh, limit;
    };
    hub->Horizontal = 1;
    // The first three rows lie on 20 - 0.19 * km/h: at 50 that is 20 - 9.5 = 10.5. At 140 it would
    // be -6.6, so the last row checks the floor of 1 degree.
    for (Row r : {Row{0, 20}, Row{50, 10.5f}, Row{100, 1}, Row{140, 1}}) {
        at(r.kmh);
        EXPECT_NEAR(bike->tempMaxWheelAngle, r.limit, 1e-4) << r.kmh << " km/h";
        EXPECT_NEAR(bike->coll_frontWheel->steerAngle, r.limit, 1e-4);
    }
    hub->Horizontal = -0.5f;
    at(0);
    // Half the input to the other side gives half the limit at rest, -0.5 * 20.
    EXPECT_NEAR(bike->coll_frontWheel->steerAngle, -10, 1e-4);
    bike->crashed = true;
    at(0);
    // Horizontal is still -0.5 here, so the zero comes from the crash alone.
    EXPECT_EQ(bike->coll_frontWheel->steerAngle, 0.0f);
}

TEST_F(StepTest, RespawnPutsTheBikeUprightAtTheCheckpointAtRest) {
    SceneObject* checkpoint = engine().findPath("Spawns/checkpoint");
    // Written once for both steps: the step without a checkpoint must leave the request standing
    // for the one that has it.
    hub->restartBike = true;
    body().setVelocity({3, 1, 2});
    Vec3 here = bike->object().position();
    stepOnly();
    EXPECT_EQ(bike->object().position(), here) << "no checkpoint yet: nothing happens";

    bike->saveLastCheckPointPos = checkpoint;
    bike->crashed = true;
    bike->object().setRotation(Quat::euler(30, 100, 70));
    body().setAngularVelocity({1, 2, 3});
    stepOnly();
    EXPECT_FALSE(bike->crashed);
    EXPECT_NEAR(distance(bike->object().position(), checkpoint->position() + Vec3{0, 0.1f, 0}), 0,
                1e-5);
    // Pitch, roll and the old heading of 100 are all discarded; the bike takes the checkpoint's
    // heading of 30 degrees.
    EXPECT_LT(angleBetween(bike->object().rotation(), Quat::euler(0, 30, 0)), 0.01f);
    EXPECT_EQ(body().velocity(), (Vec3{}));
    EXPECT_EQ(body().angularVelocity(), (Vec3{}));
    EXPECT_EQ(bike->CoM->localPosition(), (Vec3{0, bike->normalCoM, 0}));
}

TEST_F(StepTest, CrashWhenTheRollEntersTheWindowNeverDuringAStunt) {
    int outcomes = 0;
    bike->crashOutcome = [&] { ++outcomes; };
    // A reference, so assigning to it switches the controller's own flag.
    bool& stunt = stuntController().stuntIsOn;
    stunt = true;
    bike->object().setRotation(Quat::euler(0, 0, bike->crashAngle01));
    stepOnly();
    EXPECT_FALSE(bike->crashed) << "a stunt suspends the test";
    stunt = false;
    // One degree short of the limit is still riding, while the limit itself already counts as a
    // crash.
    bike->object().setRotation(Quat::euler(0, 0, bike->crashAngle01 - 1));
    stepOnly();
    EXPECT_FALSE(bike->crashed);
    bike->object().setRotation(Quat::euler(0, 0, bike->crashAngle01));
    stepOnly();
    EXPECT_TRUE(bike->crashed);
    EXPECT_EQ(bike->CoM->localPosition(), (Vec3{0, bike->CoMWhenCrahsed, 0}));
    EXPECT_EQ(body().drag, 0.1f);
    EXPECT_EQ(body().angularDrag, 0.01f);
    stepOnly();
    // The bike has not been turned back, so this step counts again; the stunt step and the one
    // short of the limit added nothing.
    EXPECT_EQ(outcomes, 2) << "the outcome runs in every step in a crash attitude";
    hub->Vertical = 1;
    stepOnly();
    EXPECT_EQ(bike->coll_rearWheel->motorTorque, 0.0f) << "no drive while crashed";
    // The pitch window too.
    bike->crashed = false;
    bike->object().setRotation(Quat::euler(bike->crashAngle04, 0, 0));
    stepOnly();
    EXPECT_TRUE(bike->crashed);
}

TEST_F(StepTest, ABlowAcrossTheBikeHarderThanTheRiderHoldsThrowsHimOff) {
    auto* rider = bike->object().getComponent<RiderHold>();
    ASSERT_TRUE(rider);
    int outcomes = 0;
    bike->crashOutcome = [&] { ++outcomes; };
    bool& stunt = stuntController().stuntIsOn;
    // Turned and leaning, so that "across" has to be read in the bike's own axes.
    bike->object().setRotation(Quat::euler(0, 70, 40));
    // The blows are multiples of the rider's own hold, so the rows stay right if that figure is
    // tuned.
    float h = rider->hold;
    struct Row {
        const char* blow;
        Vec3 local;  // change of speed, m/s, in the bike's axes
        bool stunt, thrown;
    };
    // The askew row is below the hold on each axis, but together they make 0.75 * √2 = 1.06 of it,
    // so the length of the blow across the bike decides. The part along the up axis is left out.
    for (Row r : {Row{"head on, just held", {0, 0, -0.98f * h}, false, false},
                  Row{"head on, too hard", {0, 0, -1.02f * h}, false, true},
                  Row{"from the side, too hard", {1.02f * h, 0, 0}, false, true},
                  Row{"askew: 0.75 and 0.75 of the hold", {0.75f * h, 0, 0.75f * h}, false, true},
                  Row{"along the up axis: the legs take it", {0, 10 * h, 0.5f * h}, false, false},
                  Row{"during a stunt", {0, 0, -2 * h}, true, false}}) {
        bike->crashed = false;
        stunt = r.stunt;
        // Rotation takes the blow from the bike's axes to the world's, and the mass turns a change
        // of speed into an impulse.
        body().setContactImpulse(bike->object().rotation() * r.local * body().mass);
        // Only the rider's component is run, not the bike's step, so the attitude test has no say
        // in the result.
        rider->onPhysicsStep();
        EXPECT_EQ(bike->crashed, r.thrown) << r.blow;
    }
    // Thrown off: the crash's centre of mass and drags; the outcome waits for a crash attitude.
    body().setContactImpulse(bike->object().forward() * (-2 * h * body().mass));
    stunt = false;
    bike->crashed = false;
    rider->onPhysicsStep();
    EXPECT_TRUE(bike->crashed);
    EXPECT_EQ(bike->CoM->localPosition(), (Vec3{0, bike->CoMWhenCrahsed, 0}));
    EXPECT_EQ(body().getCenterOfMass(), bike->CoM->localPosition());
    EXPECT_EQ(body().drag, 0.1f);
    EXPECT_EQ(body().angularDrag, 0.01f);
    EXPECT_EQ(outcomes, 0);
}

TEST_F(StepTest, FrontSpringDropsOnceAfterBrakingThenClimbsBack) {
    bike->normalFrontSuspSpring = 1000;
    WheelCollider& front = *bike->coll_frontWheel;
    front.suspensionSpring.spring = 1000;
    hub->Vertical = -1;
    at(10);
    EXPECT_TRUE(bike->forgeBlocked);
    hub->Vertical = 0;
    std::vector<float> springs;
    for (int i = 0; i < 3; ++i) {
        at(10);
        springs.push_back(front.suspensionSpring.spring);
    }
    // The first step after release halves the spring, the second brings it back to 1000, and the
    // third shows that it neither drops again nor climbs past normal.
    EXPECT_EQ(springs, (std::vector<float>{500, 1000, 1000}));
    EXPECT_FALSE(bike->forgeBlocked);
}

}  // namespace
}  // namespace zk::test
