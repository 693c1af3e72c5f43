#include <gtest/gtest.h>

#include "tests/bike/rider/RiderFixture.h"

namespace zk::test {

// The speed layers read the bike's rigid body as it stands when the rider's frame update runs;
// the update is called on its own so no physics step moves the bike in between.
class SpeedLayersTest : public RiderTest {
  protected:
    void at(float kmh, bool reversing, float bikeSpeed = 0) {
        bikeBody().setVelocity({0, 0, kmh / 3.6f});
        bike->isReverseOn = reversing;
        bike->bikeSpeed = bikeSpeed;
        rider->onUpdate();
    }
};

TEST_F(SpeedLayersTest, TableOfSpeedsGivesLayersPlaybackAndFootWeights) {
    struct Case {
        const char* what;
        float kmh;
        bool reversing;
        float bikeSpeed;
        float reverseParam, layer3, layer2, playback, rightLeg;
        int leftLeg;
        float reverseField;
    };
    const Case cases[] = {
        {"moving", 20, false, 20, 0, 0, 0, 1, 1, 1, 0},
        {"5.06 rounds to 5.1: moving", 5.06f, false, 5.1f, 0, 0, 0, 1, 1, 1, 0},
        {"5.04 rounds to 5.0: slow, upright", 5.04f, false, 5, 0, 0, 0, 1, 0, 1, 0},
        {"standstill", 0, false, 0, 0, 1, 0, 1, 0, 1, 0},
        {"2.5 km/h", 2.5f, false, 2.5f, 0, 0.5f, 0, 1, 0, 1, 0},
        {"reversing at 1.5", 1.5f, true, 1.5f, 0.5f, 0, 1, 0.5f, 0, 0, 0.5f},
        {"reversing at 4.5", 4.5f, true, 4.5f, 1.5f, 0, 1, 1, 0, 0, 1},
        {"reverse gear above 5 km/h counts as moving", 8, true, 8, 0, 0, 0, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        at(c.kmh, c.reversing, c.bikeSpeed);
        EXPECT_FLOAT_EQ(animator->getFloat("reverseSpeed"), c.reverseParam) << c.what;
        EXPECT_FLOAT_EQ(animator->getLayerWeight(3), c.layer3) << c.what;
        EXPECT_FLOAT_EQ(animator->getLayerWeight(2), c.layer2) << c.what;
        EXPECT_FLOAT_EQ(animator->speed(), c.playback) << c.what;
        EXPECT_FLOAT_EQ(rider->IK_rightLegWeight, c.rightLeg) << c.what;
        EXPECT_EQ(rider->IK_leftLegWeight, c.leftLeg) << c.what;
        EXPECT_FLOAT_EQ(rider->reverseSpeed, c.reverseField) << c.what;
    }
}

TEST_F(SpeedLayersTest, ATiltedBikeAtStandstillKeepsThePreviousWeights) {
    at(20, false, 20);
    at(1, true, 1);  // reversing: both feet off, layer 2 on
    bike->object().setRotation(Quat::euler(0, 0, 20));
    at(0, false, 0);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(3), 0);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(2), 1);
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f / 3);
    EXPECT_FLOAT_EQ(rider->IK_rightLegWeight, 0);
    EXPECT_EQ(rider->IK_leftLegWeight, 0);
    EXPECT_FLOAT_EQ(rider->reverseSpeed, 0);
    // Pitched nose-up by 12 degrees (past the 10 allowed) is not upright either; 8 is.
    at(20, false, 20);
    bike->object().setRotation(Quat::euler(-12, 0, 0));
    at(0, false, 0);
    EXPECT_FLOAT_EQ(rider->IK_rightLegWeight, 1);
    bike->object().setRotation(Quat::euler(-8, 0, 14));
    at(0, false, 0);
    EXPECT_FLOAT_EQ(rider->IK_rightLegWeight, 0);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(3), 1);
}

// The weights set in the frame update reach the same frame's IK pass: the released right foot
// leaves its pedal at a standstill while the hands and the left foot stay on their targets.
TEST_F(SpeedLayersTest, HandsHoldTheGripsAndFeetThePedalsExceptTheFootDown) {
    auto near = [](SceneObject* bone, const Ref<SceneObject>& target) {
        return distance(bone->position(), target->position());
    };
    SceneObject* rightHand = animator->bone("mixamorig:RightHand");
    SceneObject* leftHand = animator->bone("mixamorig:LeftHand");
    SceneObject* rightFoot = animator->bone("mixamorig:RightFoot");
    SceneObject* leftFoot = animator->bone("mixamorig:LeftFoot");
    frames(64);  // at rest: standstill pose, right foot down
    EXPECT_LT(near(rightHand, rider->IK_rightHandTarget), 0.01f);
    EXPECT_LT(near(leftHand, rider->IK_leftHandTarget), 0.01f);
    EXPECT_LT(near(leftFoot, rider->IK_leftLegTarget), 0.01f);
    EXPECT_GT(near(rightFoot, rider->IK_rightLegTarget), 0.15f);
    // The right foot is down by the bike, close to the ground (the top of the ground is y 0).
    EXPECT_NEAR(rightFoot->position().y, 0.1f, 0.08f);

    input(0, 1);
    frames(64 * 3);
    ASSERT_GT(bike->bikeSpeed, 8);
    for (auto goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot,
                      AvatarIKGoal::RightFoot})
        EXPECT_TRUE(animator->goalReached(goal)) << static_cast<int>(goal);
    EXPECT_LT(near(rightFoot, rider->IK_rightLegTarget), 0.01f);
    EXPECT_LT(near(rightHand, rider->IK_rightHandTarget), 0.01f);
}

}  // namespace zk::test
