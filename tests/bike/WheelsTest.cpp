// The wheel visuals, the suspension looks and the shock absorber.
#include <cmath>

#include "BikeFixture.h"
#include "bike/rear_suspensionAmmo.h"

namespace zk::test {
namespace {

// Checks the parts that only follow the physics for show: wheel meshes, front fork, rear swing arm
// and shock spring. The wheel tests call ApplyLocalPositionToVisuals() directly on the front
// collider after place(), and that call also sets isFrontWheelInAir and leaves its ground hit and
// wheel centre on the bike for comparison. The suspension test reads what one bike step produced,
// then turns the swing arm by hand to drive the shock. The last test rides a variant of the scene
// with the hardtail.
TEST_F(BikeTest, WheelVisualSitsOnTheGroundOrHangsOverAGap) {
    place("flat");
    WheelCollider& front = *bike->coll_frontWheel;
    bike->ApplyLocalPositionToVisuals(front);
    EXPECT_FALSE(bike->isFrontWheelInAir);
    Vec3 up = front.object().up();
    EXPECT_NEAR(distance(bike->meshFrontWheel->position(), bike->hit.point + up * front.radius), 0,
                1e-4);

    place("gap", 0.02f);
    bike->ApplyLocalPositionToVisuals(front);
    EXPECT_TRUE(bike->isFrontWheelInAir);
    Vec3 hanging = bike->wheelCCenter - front.object().up() * front.suspensionDistance;
    EXPECT_NEAR(distance(bike->meshFrontWheel->position(), hanging), 0, 1e-4);
}

TEST_F(BikeTest, ColliderWithoutAVisualIsLeftAlone) {
    place("gap");
    WheelCollider& front = *bike->coll_frontWheel;
    bike->meshFrontWheel->setParent(&bike->object());
    // Over a gap the call would set this flag, so finding it still false shows that nothing was
    // done for a collider whose mesh has moved to another parent.
    bike->isFrontWheelInAir = false;
    bike->ApplyLocalPositionToVisuals(front);
    EXPECT_FALSE(bike->isFrontWheelInAir);
}

TEST_F(BikeTest, VisualSpinsWithTheWheelsRpm) {
    place("flat");
    throttle(1);
    ride(2);
    WheelCollider& front = *bike->coll_frontWheel;
    Quat before = bike->meshFrontWheel->localRotation();
    float rpm = front.rpm();
    engine().frameTime().inFixedStep = true;  // the step's clock, as inside the physics step
    bike->ApplyLocalPositionToVisuals(front);
    engine().frameTime().inFixedStep = false;
    float turned = angleBetween(before, bike->meshFrontWheel->localRotation());
    EXPECT_GT(rpm, 60.0f);
    // One 0.02 s step turns the wheel 0.12 degrees per rpm, so 7.2 degrees at 60 rpm.
    EXPECT_NEAR(turned, 0.02f * rpm / 60 * 360, 0.05f);
}

TEST_F(BikeTest, SuspensionLooksFollowTheWheels) {
    place("flat");
    stepOnly();
    float frontY = bike->meshFrontWheel->localPosition().y;
    EXPECT_NEAR(bike->suspensionFront_down->localPosition().y, frontY - 0.15f, 1e-5);
    float swing = bike->rearPendulumn->localEulerAngles().x;
    // A wheel height of 0.05 gives 5 - 8 = -3 degrees, which Euler angles may read back as 357;
    // deltaAngle treats the two as equal.
    EXPECT_NEAR(deltaAngle(swing, bike->meshRearWheel->localPosition().y * 100 - 8), 0, 1e-2);

    auto* shock = engine().find("shock")->getComponent<rear_suspensionAmmo>();
    bike->rearPendulumn->setLocalRotation(Quat::identity());
    shock->onUpdate();
    EXPECT_FLOAT_EQ(shock->ammoSpring->localScale().y, 0.5f);
    bike->rearPendulumn->setLocalEulerAngles({10, 0, 0});
    shock->onUpdate();
    // The spring shortens with the sine of half the arm's angle: 10 degrees gives 0.5 - 5 * sin 5°
    // = 0.064.
    EXPECT_NEAR(shock->ammoSpring->localScale().y, 0.5f - 5 * std::sin(5 * kDegToRad), 1e-5);
    Vec3 toMount = (shock->target->position() - shock->object().position()).normalized();
    EXPECT_NEAR(dot(shock->object().forward(), toMount), 1, 1e-4);
}

TEST_F(BikeTest, HardtailRearVisualStaysWhereTheSceneLoweredIt) {
    Json scene = engine().sceneDocument("test_track");
    for (auto& o : scene["objects"]) {
        if (o.value("template", "") == "bike_fullsuspension") o["template"] = "bike_hardtail";
    }
    engine().registerScene("hardtail_track", scene);
    engine().loadScene("hardtail_track");
    // Loading a scene brings new objects, so the fixture's pointers must be fetched again before
    // ride(), throttle() and steer() are used.
    bike = engine().find("rigid_bike")->getComponent<bicycle_code>();
    hub = engine().find("gameScenario")->getComponent<controlHub>();
    ride(0.1);
    EXPECT_FALSE(bike->rearPend);
    Vec3 lowered = bike->meshRearWheel->localPosition();
    EXPECT_NEAR(lowered.y, -0.1f - 0.25f * bike->coll_rearWheel->suspensionDistance, 1e-5);
    throttle(1);
    steer(0.3f);
    ride(3);
    // Compared exactly: even a tiny correction to the position during the ride would show.
    EXPECT_EQ(bike->meshRearWheel->localPosition(), lowered) << "turned, never moved";
    EXPECT_GT(bike->bikeSpeed, 10.0f) << "and the hardtail rides";
}

}  // namespace
}  // namespace zk::test
