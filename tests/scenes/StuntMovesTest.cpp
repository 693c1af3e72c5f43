// The stunts as a rider sees them on the real bikes: a back flip from a ramp's lip turns the
// bike once and lands it on its wheels, a half turn from the lip lands it facing back, and a
// bunny hop lifts both tyres higher than a 20 cm log. How far the fixed pushes of the stunts
// move the bike is the bikes' tuning (mass, inertia, top spin), so these guard that tuning.
#include <cmath>
#include <cstdio>

#include "bike/bicycle_code.h"
#include "bike/pedalControls.h"
#include "level/GameManager.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/WheelCollider.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

class StuntMoves : public LevelScene {
  protected:
    // Free ride on the off-road scene, riding from the first frame.
    void SetUp() override {
        load("ZUV_bicycle_FullSuspension", 0, nullptr, 0);
        GameManager::Instance->PlayGame();
        bikeObject = engine().findPath("Bikes/Trail/rigid_bike");
        ASSERT_TRUE(bikeObject && bikeObject->activeInHierarchy());
        bike = bikeObject->getComponent<bicycle_code>();
        body = bikeObject->getComponent<RigidBody>();
        engine().runFrames(2);
        stunts = bike->linkToStunt.get();
        ASSERT_TRUE(stunts);
    }
    // Puts the bike `before` metres ahead of the free ride's first ramp's lip at `kmh`, and
    // rides it up to the lip with the pedal held.
    void rideToLip(float kmh, float before = 14) {
        ramp = engine().findPath("FreeRide/JumpLine/Ramps/Ramp1");
        ASSERT_TRUE(ramp);
        Vec3 f = ramp->rotation() * Vec3::forward();
        heading = Vec3{f.x, 0, f.z}.normalized();
        lip = ramp->transformPoint({0, 0, 0.5f});
        Vec3 start = lip - heading * before;
        start.y = ramp->position().y + 0.75f;
        bikeObject->setPosition(start);
        bikeObject->setRotation(Quat::lookRotation(heading));
        body->setVelocity(heading * (kmh / 3.6f));
        body->setAngularVelocity({});
        VirtualInput::setAxis("Vertical", 1);
        for (int i = 0; i < 600 && dot(bikeObject->position() - lip, heading) < -0.6f; ++i)
            engine().frame(1.0 / 60.0);
        VirtualInput::setAxis("Vertical", 0);
    }
    // Runs `seconds`, adding up the turn about the bike's own right and up axes.
    void watch(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            Vec3 w = body->angularVelocity();
            pitchTurn += dot(w, bikeObject->right()) / 60.0f * kRadToDeg;
            yawTurn += dot(w, bikeObject->up()) / 60.0f * kRadToDeg;
            engine().frame(1.0 / 60.0);
        }
    }
    bool onWheels() const {
        return bike->coll_frontWheel->isGrounded() && bike->coll_rearWheel->isGrounded();
    }
    float uprightness() const { return dot(bikeObject->up(), Vec3::up()); }

    SceneObject* bikeObject = nullptr;
    bicycle_code* bike = nullptr;
    RigidBody* body = nullptr;
    pedalControls* stunts = nullptr;
    SceneObject* ramp = nullptr;
    Vec3 heading, lip;
    float pitchTurn = 0, yawTurn = 0;
};

TEST_F(StuntMoves, ABackFlipFromTheLipTurnsOnceAndLandsOnTheWheels) {
    rideToLip(34);
    float yaw0 = bikeObject->eulerAngles().y;
    bike->startRoutine(stunts->StuntBackFlip360());
    watch(2.5);
    std::printf("back flip: %.0f deg about the right axis, %.0f about up, crashed %d\n", pitchTurn,
                yawTurn, bike->crashed);
    EXPECT_NEAR(pitchTurn, -360, 45) << "nose up and over once";
    EXPECT_FALSE(bike->crashed);
    EXPECT_TRUE(onWheels());
    EXPECT_GT(uprightness(), 0.9f);
    EXPECT_LT(std::abs(deltaAngle(yaw0, bikeObject->eulerAngles().y)), 40.0f);
}

TEST_F(StuntMoves, AHalfTurnFromTheLipLandsFacingBack) {
    rideToLip(34);
    float before = bikeObject->eulerAngles().y;
    bike->startRoutine(stunts->StuntTurnLeft180());
    watch(2.5);
    float facing = std::abs(deltaAngle(before, bikeObject->eulerAngles().y));
    std::printf("half turn: %.0f deg about up, facing %.0f deg from before, crashed %d\n", yawTurn,
                facing, bike->crashed);
    // Within the 40 degrees of a half turn the stunt ramps allow: from this lip the turn's
    // nudges, 0.1 s apart, swing the bike some 30 degrees past facing back.
    EXPECT_GT(facing, 140.0f) << "heading, seen from above";
    EXPECT_NEAR(std::abs(yawTurn), 180, 40) << "about the bike's own up axis";
    EXPECT_FALSE(bike->crashed);
    EXPECT_GT(uprightness(), 0.9f);
}

TEST_F(StuntMoves, ABunnyHopLiftsBothTyresClearOfATwentyCentimetreLog) {
    engine().runFor(1.0);
    auto tyreBottom = [&](const Ref<WheelCollider>& w) {
        return w->object().position().y - w->radius;
    };
    float restFront = tyreBottom(bike->coll_frontWheel),
          restRear = tyreBottom(bike->coll_rearWheel);
    bike->startRoutine(stunts->StuntBunnyHope());
    float lift = 0;
    for (int i = 0; i < 90; ++i) {
        engine().frame(1.0 / 60.0);
        float front = tyreBottom(bike->coll_frontWheel) - restFront;
        float rear = tyreBottom(bike->coll_rearWheel) - restRear;
        lift = std::max(lift, std::min(front, rear));
    }
    std::printf("bunny hop: both tyres %.2f m up\n", lift);
    EXPECT_GT(lift, 0.2f);
    EXPECT_LT(lift, 1.2f) << "a hop, not a launch";
    EXPECT_FALSE(bike->crashed);
}

}  // namespace
}  // namespace zk::test
