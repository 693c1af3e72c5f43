// What the steering looks like: the bar and the front wheel show the physics' steer angle, the
// fork stays in one piece as it turns, and the rider's hands stay on the grips with his arms
// bent, riding straight, leaning into a turn, or turning the bar at a standstill.
#include <cmath>
#include <cstdio>

#include "tests/bike/rider/RiderFixture.h"

namespace zk::test {
namespace {

// The heading in the bike's ground plane of a node's sideways axis, in degrees (positive to
// the right, as a positive steer angle turns).
float headingInBike(const SceneObject& bike, const SceneObject& node) {
    Vec3 r = bike.rotation().inverse() * node.rotation() * Vec3::right();
    return std::atan2(-r.z, r.x) * kRadToDeg;
}

class SteeringPose : public RiderTest {
  protected:
    SceneObject& bikeNode() { return bike->object(); }
    SceneObject& bar() { return *bike->steeringWheel; }
    SceneObject& forkLower() { return *bike->suspensionFront_down; }
    SceneObject& bone(const std::string& side, const char* part) {
        const std::string spine =
            "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/";
        std::string path = spine + "mixamorig:" + side + "Shoulder/mixamorig:" + side + "Arm";
        if (std::string(part) != "Arm") path += "/mixamorig:" + side + "ForeArm";
        if (std::string(part) == "Hand") path += "/mixamorig:" + side + "Hand";
        SceneObject* b = riderObject->findChild(path);
        EXPECT_TRUE(b) << path;
        return *b;
    }
    // Both hands on their grips, each arm bent at the elbow (a fully leant body takes the outer
    // arm to about 0.98 of its length).
    void expectHandsOnGrips(const char* what) {
        SCOPED_TRACE(what);
        for (const char* side : {"Left", "Right"}) {
            SceneObject& target = std::string(side) == "Left" ? *rider->IK_leftHandTarget
                                                              : *rider->IK_rightHandTarget;
            SceneObject &arm = bone(side, "Arm"), &fore = bone(side, "ForeArm"),
                        &hand = bone(side, "Hand");
            float length = distance(arm.position(), fore.position()) +
                           distance(fore.position(), hand.position());
            float reach = distance(arm.position(), hand.position());
            std::printf("%s, %s hand: %.3f m off its grip, the arm at %.2f of its length\n", what,
                        side, distance(hand.position(), target.position()), reach / length);
            EXPECT_LT(distance(hand.position(), target.position()), 0.01f) << side;
            EXPECT_LT(reach, 0.985f * length) << side << " arm stretched";
            EXPECT_TRUE(animator->goalReached(
                std::string(side) == "Left" ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand));
        }
    }
};

TEST_F(SteeringPose, BarWheelAndForkTurnTogetherByTheSteerAngle) {
    input(0, 0);
    frames(40);
    // A point of the fork's lower legs near the top of their slide, where the upper fork holds
    // them.
    const Vec3 legTop{0.06f, 0.3f, 0};
    Vec3 onUpperFork = bar().inverseTransformPoint(forkLower().transformPoint(legTop));
    for (float h : {1.0f, -1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(h);
        input(h, 0);
        frames(20);
        float steer = bike->coll_frontWheel->steerAngle;
        EXPECT_NEAR(steer, 20 * h, 0.1f) << "standing, the full lock is 20 degrees";
        EXPECT_NEAR(headingInBike(bikeNode(), bar()), steer, 0.3f) << "the bar";
        EXPECT_NEAR(headingInBike(bikeNode(), *bike->meshFrontWheel), steer, 0.3f) << "the wheel";
        EXPECT_NEAR(headingInBike(bikeNode(), forkLower()), steer, 0.3f) << "the fork's legs";
        // The legs slide up and down with the suspension, and nowhere else.
        Vec3 off = bar().transformPoint(onUpperFork) - forkLower().transformPoint(legTop);
        Vec3 slide = forkLower().rotation() * Vec3::up();
        EXPECT_LT((off - slide * dot(off, slide)).length(), 0.005f)
            << "the lower legs left the upper fork";
        // The bar turns about the raked steering axis: its up axis stays raked back.
        Vec3 up = bikeNode().rotation().inverse() * bar().rotation() * Vec3::up();
        EXPECT_NEAR(up.x, 0, 0.01f);
        EXPECT_NEAR(std::atan2(-up.z, up.y) * kRadToDeg, 20, 0.3f);
    }
}

TEST_F(SteeringPose, HandsStayOnTheGripsWithTheArmsBent) {
    for (float h : {-1.0f, 1.0f}) {
        input(h, 0);
        frames(30);
        expectHandsOnGrips(h < 0 ? "standing, full lock left" : "standing, full lock right");
    }
    input(0, 0.6f);
    frames(150);
    ASSERT_GT(bike->bikeSpeed, 8);
    expectHandsOnGrips("riding straight");
    for (float h : {-1.0f, 1.0f, -0.4f}) {
        input(h, 0.3f);
        frames(25);
        expectHandsOnGrips(h == -1 ? "leaning left" : h == 1 ? "leaning right" : "a gentle left");
    }
}

}  // namespace
}  // namespace zk::test
