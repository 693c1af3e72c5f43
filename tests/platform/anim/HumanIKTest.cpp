/*
 * Checks the reach of a two-bone limb, first on bare points and then on scene nodes through the
 * animator's IK pass. The node fixtures build skeletons with humanoid bone names and states
 * without a motion, so the goals alone move the bones. A receiver component on the root hands its
 * goals to the animator from onAnimatorIK while a frame runs. Each test therefore sets the
 * receiver's fields first, runs a frame, and only then reads the nodes. Goals are world positions.
 */
#include "platform/anim/HumanIK.h"

#include <gtest/gtest.h>

#include "AnimFixture.h"

namespace zk::test {

namespace {
// Compares by distance, so the tolerance is a radius around the expected point and not a limit per
// axis.
void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(distance(a, b), 0, tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                        << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}
}  // namespace

// Upper 0.3, lower 0.25: reach 0.55.
TEST(TwoBoneIK, ReachesReachableTargetsKeepingLengthsAndBendingTowardsTheHint) {
    // The limb starts out perfectly straight, so its own pose gives no side to bend to and the
    // hint has to decide.
    Vec3 a{0, 0, 0}, b{0, -0.3f, 0}, c{0, -0.55f, 0};
    // The targets lie about 0.45, 0.37, 0.32 and 0.09 from the root joint, inside the range from
    // 0.05 to 0.55 that the two lengths allow.
    const Vec3 targets[] = {{0, -0.4f, 0.2f},
                            {0.3f, -0.2f, 0.1f},
                            {0, 0.1f, 0.3f},
                            {0.05f, -0.05f, 0.05f}};  // the last one folds the limb tight
    Vec3 hint{0, 0, 1};
    for (Vec3 t : targets) {
        TwoBoneSolution s = solveTwoBone(a, b, c, t, hint);
        EXPECT_TRUE(s.reached);
        expectNear(s.end, t, 1e-4f, "end");
        EXPECT_NEAR(distance(a, s.mid), 0.3f, 1e-4f);
        EXPECT_NEAR(distance(s.mid, s.end), 0.25f, 1e-4f);
        // The middle joint lies on the hint's side of the root-target line.
        Vec3 dir = (t - a).normalized();
        // Taking away the part along the root-target line leaves the sideways offset of the joint.
        // The same is done to the hint, and a positive dot product puts both on one side. The root
        // is at the origin, so s.mid needs no subtraction.
        Vec3 off = s.mid - dir * dot(s.mid, dir);
        Vec3 hintOff = hint - dir * dot(hint, dir);
        EXPECT_GT(dot(off, hintOff), 0);
    }
}

TEST(TwoBoneIK, UnreachableTargetStretchesTheLimbTowardsIt) {
    Vec3 a{0, 0, 0}, b{0, -0.3f, 0}, c{0, -0.55f, 0};
    // About 1.41 away, far beyond the reach of 0.55: the direction must be kept while the length
    // stops at the limit.
    Vec3 far{0, -1.0f, 1.0f};
    TwoBoneSolution s = solveTwoBone(a, b, c, far, {0, 0, 1});
    EXPECT_FALSE(s.reached);
    EXPECT_NEAR(distance(a, s.end), 0.55f, 1e-3f);
    expectNear(s.end.normalized(), far.normalized(), 1e-4f, "direction");
    EXPECT_NEAR(distance(a, s.mid), 0.3f, 1e-4f);
    // Closer than the two lengths allow (|0.3 - 0.25| = 0.05): folded shut, not reached.
    TwoBoneSolution near = solveTwoBone(a, b, c, {0, -0.01f, 0}, {0, 0, 1});
    EXPECT_FALSE(near.reached);
    EXPECT_NEAR(distance(a, near.end), 0.05f, 1e-3f);
}

// The same on nodes through the animator's pass: a receiver sets goals, the arm chain of the
// humanoid names ("mixamorig:RightArm" ...) reaches.
class Reacher : public Component, public AnimatorIKReceiver {
  public:
    Vec3 target;
    float weight = 1;
    Quat rotation;
    // Keeps the index of each call in order, so a test can tell which layers asked for the pass
    // and how often.
    std::vector<int> layers;
    void onAnimatorIK(int layer) override {
        layers.push_back(layer);
        Animator& a = *object().getComponent<Animator>();
        a.setIKPosition(AvatarIKGoal::RightHand, target);
        a.setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a.setIKRotation(AvatarIKGoal::RightHand, rotation);
        a.setIKRotationWeight(AvatarIKGoal::RightHand, 1);
        a.setLookAtPosition({0, 1.5f, -5});  // straight behind
        // The last argument is the clamp that limits how far the head may turn; the look-at test
        // depends on its value of 0.5.
        a.setLookAtWeight(1, 0, 1, 0, 0.5f);
    }
};

class IKPassTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        auto bone = [&](const char* name, SceneObject* parent, Vec3 at) {
            SceneObject& o = engine().createObject(std::string("mixamorig:") + name, parent);
            o.setLocalPosition(at);
            return &o;
        };
        shoulder = bone("RightArm", root, {0.2f, 1.4f, 0});
        elbow = bone("RightForeArm", shoulder, {0, -0.3f, 0});
        wrist = bone("RightHand", elbow, {0, -0.25f, 0});
        head = bone("Head", root, {0, 1.6f, 0});
        auto c = std::make_shared<AnimatorController>("ik");
        // A null motion keys no bones, which leaves them in the pose built above.
        c->addState(c->addLayer("Base", 1), {"Idle", nullptr});
        c->addState(c->addLayer("Extra", 1), {"Idle", nullptr});
        c->addState(c->addLayer("With IK", 1, true), {"Idle", nullptr});
        animator = &play(c);
        reacher = root->addComponent<Reacher>();
    }
    SceneObject *shoulder, *elbow, *wrist, *head;
    Animator* animator;
    Reacher* reacher;
};

TEST_F(IKPassTest, ReceiversGetTheLayerIndexAndTheHandReachesOrClamps) {
    // Moving and turning the root separates world from local space, so a mix-up of the two would
    // miss the target.
    root->setPosition({1, 0, 2});
    root->setRotation(Quat::euler(0, 90, 0));
    // Relative to the shoulder this is (0.1, -0.3, 0.35), about 0.47 away and so within reach.
    reacher->target = root->transformPoint({0.3f, 1.1f, 0.35f});
    reacher->rotation = root->rotation() * Quat::euler(30, 0, 0);
    engine().runFrames(1);
    // One frame gives exactly one call, for the layer at index 2.
    EXPECT_EQ(reacher->layers, std::vector<int>{2});
    expectNear(wrist->position(), reacher->target, 1e-3f, "hand");
    EXPECT_TRUE(animator->goalReached(AvatarIKGoal::RightHand));
    EXPECT_NEAR(angleBetween(wrist->rotation(), reacher->rotation), 0, 0.1f);
    EXPECT_NEAR(distance(shoulder->position(), elbow->position()), 0.3f, 1e-4f);

    // Out of reach: the arm points at the target, fully stretched.
    reacher->target = root->transformPoint({0.2f, 1.4f, 2});
    engine().runFrames(1);
    EXPECT_FALSE(animator->goalReached(AvatarIKGoal::RightHand));
    EXPECT_NEAR(distance(shoulder->position(), wrist->position()), 0.55f, 1e-3f);
    expectNear((wrist->position() - shoulder->position()).normalized(),
               (reacher->target - shoulder->position()).normalized(), 1e-3f, "stretched");

    // Half weight: halfway from the animated hand to the target (the pose starts afresh).
    reacher->target = root->transformPoint({0.2f, 1.15f, 0.2f});
    // The halfway point is (0.2, 1.0, 0.1) in the root's space, about 0.41 from the shoulder. It
    // has to be within reach, or stretching would hide the effect of the weight.
    reacher->weight = 0.5f;
    engine().runFrames(1);
    Vec3 animated = root->transformPoint({0.2f, 0.85f, 0});
    expectNear(wrist->position(), lerp(animated, reacher->target, 0.5f), 1e-3f, "half");
}

TEST_F(IKPassTest, LookAtTurnsTheHeadNoFurtherThanTheClampAllows) {
    // The goal is where the hand already is, so the arm has nowhere to go and the head is what
    // gets tested.
    reacher->target = wrist->position();
    engine().runFrames(1);
    // Looking straight back is 180 degrees away; a clamp of 0.5 allows 90.
    Vec3 face = head->rotation() * Vec3::forward();
    // Rounding can push the dot product slightly past 1, where acos gives NaN; the clamp prevents
    // that.
    EXPECT_NEAR(std::acos(std::clamp(dot(face, Vec3::forward()), -1.0f, 1.0f)) * kRadToDeg, 90,
                0.5f);
    // Bones the pass does not drive start each frame from the pose: no drift over frames.
    engine().runFrames(30);
    face = head->rotation() * Vec3::forward();
    EXPECT_NEAR(std::acos(std::clamp(dot(face, Vec3::forward()), -1.0f, 1.0f)) * kRadToDeg, 90,
                0.5f);
}

// Both hands on goals the arms cannot reach from where the animation holds them: the spine
// leans the shoulders towards them, and what it cannot bring within reach the hips lean.
class BothHands : public Component, public AnimatorIKReceiver {
  public:
    Vec3 left, right;
    void onAnimatorIK(int) override {
        Animator& a = *object().getComponent<Animator>();
        a.setIKPosition(AvatarIKGoal::LeftHand, left);
        a.setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a.setIKPosition(AvatarIKGoal::RightHand, right);
        a.setIKPositionWeight(AvatarIKGoal::RightHand, 1);
    }
};

// A trunk with two mirrored arms and a single layer with the IK pass. The heights add up along the
// chain, 1 + 0.1 + 0.3 + 0.15, so the shoulders rest at (-0.2, 1.55, 0) and (0.2, 1.55, 0).
class SpineLeanTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        auto bone = [&](const char* name, SceneObject* parent, Vec3 at) {
            SceneObject& o = engine().createObject(std::string("mixamorig:") + name, parent);
            o.setLocalPosition(at);
            return &o;
        };
        hips = bone("Hips", root, {0, 1, 0});
        spine = bone("Spine", hips, {0, 0.1f, 0});
        SceneObject* chest = bone("Spine2", spine, {0, 0.3f, 0});
        for (int side = 0; side < 2; ++side) {
            std::string s = side == 0 ? "Left" : "Right";
            // The temporary string outlives the call, and bone() copies the characters into the
            // node's name, so passing c_str() is fine here.
            shoulders[side] =
                bone((s + "Arm").c_str(), chest, {side == 0 ? -0.2f : 0.2f, 0.15f, 0});
            SceneObject* fore = bone((s + "ForeArm").c_str(), shoulders[side], {0, -0.3f, 0});
            bone((s + "Hand").c_str(), fore, {0, -0.25f, 0});
        }
        auto c = std::make_shared<AnimatorController>("lean");
        c->addState(c->addLayer("Base", 1, true), {"Idle", nullptr});
        animator = &play(c);
        // Sets the share of the arm's length that counts as within reach; the test uses the same
        // 0.8 for its own limit.
        animator->armReach = 0.8f;
        hands = root->addComponent<BothHands>();
    }
    SceneObject *hips, *spine, *shoulders[2];
    Animator* animator;
    BothHands* hands;
};

TEST_F(SpineLeanTest, TheSpineBringsBothShouldersWithinReachAndTheHipsHelpWhenItCannot) {
    const float reach = 0.8f * 0.55f;  // of the arm's 0.3 + 0.25 m
    struct Row {
        const char* goals;
        Vec3 left, right;
        bool spineTurns, hipsTurn, inReach;
    };
    // Measured from the resting shoulders, with a limit of 0.44: the first row's goals are 0.35
    // away and need no lean. The second row's are 0.65 away and the third's about 0.68 and 0.72,
    // which the spine alone must make up. At 2.5 ahead even spine and hips together fall short.
    const Row rows[] = {
        {"within reach", {-0.2f, 1.3f, 0.25f}, {0.2f, 1.3f, 0.25f}, false, false, true},
        {"ahead", {-0.2f, 1.3f, 0.6f}, {0.2f, 1.3f, 0.6f}, true, false, true},
        {"ahead and to the left", {-0.5f, 1.2f, 0.5f}, {-0.1f, 1.2f, 0.55f}, true, false, true},
        {"far off", {-0.2f, 1.3f, 2.5f}, {0.2f, 1.3f, 2.5f}, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.goals);
        hands->left = r.left;
        hands->right = r.right;
        engine().runFrames(1);
        // Turns of up to 0.5 count as none, so rounding in the rotations does not fail a row.
        EXPECT_EQ(angleBetween(spine->localRotation(), Quat::identity()) > 0.5f, r.spineTurns);
        EXPECT_EQ(angleBetween(hips->localRotation(), Quat::identity()) > 0.5f, r.hipsTurn);
        // Read from the nodes: the shoulders are where the turns took them.
        Vec3 goal[2] = {r.left, r.right};
        for (int side = 0; side < 2; ++side) {
            float d = distance(shoulders[side]->position(), goal[side]);
            if (r.inReach) {
                // Allows 2 mm over the limit when the lean should suffice; the far row must stay
                // strictly outside it.
                EXPECT_LE(d, reach + 2e-3f) << "side " << side;
            } else {
                EXPECT_GT(d, reach) << "side " << side;
            }
        }
    }
}

}  // namespace zk::test
