/*
 * Checks blending, layer weights, clock speed and triggered transitions by building small
 * controllers in code and reading the resulting bone rotations back. The blend tree test asks for
 * weights directly. The tests with a registered controller attach an animator through play() and
 * compare the yaw of a bone with an angle worked out by hand. Where exact times matter they call
 * update() themselves with a chosen step; elsewhere the engine's frames drive the animator.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/AnimatorSystem.h"

namespace zk::test {

TEST(BlendTree, WeightsShareBetweenNeighboursAndHoldAtTheEnds) {
    auto tree = Motion::blendTree("lean");
    auto leaf = Motion::clip(std::make_shared<AnimClip>("c"));
    // One leaf serves as all three children because only the weights are examined, never a pose.
    tree->child(-1, leaf).child(0, leaf).child(1, leaf);
    struct Case {
        float value;
        std::vector<float> weights;
    };
    // Between two children the weight falls off linearly: -0.25 lies a quarter of the way from 0
    // to -1, so the child at -1 gets 0.25 and the one at 0 gets 0.75. Beyond either end the
    // outermost child keeps the full weight.
    const Case cases[] = {{-2, {1, 0, 0}}, {-1, {1, 0, 0}},         {-0.25f, {0.25f, 0.75f, 0}},
                          {0, {0, 1, 0}},  {0.5f, {0, 0.5f, 0.5f}}, {1, {0, 0, 1}},
                          {3, {0, 0, 1}}};
    for (const Case& c : cases) {
        std::vector<float> w = tree->weightsAt(c.value);
        // An assertion rather than an expectation, since the loop below indexes three elements.
        ASSERT_EQ(w.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], c.weights[i], 1e-6f) << "at " << c.value << " child " << i;
    }
}

TEST_F(AnimTest, NestedTreesBlendTwoParametersAndRunsOnTheEngineClock) {
    auto c = std::make_shared<AnimatorController>("grid");
    c->addFloat("x");
    c->addFloat("y");
    int base = c->addLayer("Base", 1);
    // Builds one row of the grid: angle a at x = -1, angle b at x = 1. The outer tree then mixes
    // two such rows by y.
    auto row = [&](float a, float b) {
        auto t = Motion::blendTree("x");
        t->child(-1, hold("Arm", a)).child(1, hold("Arm", b));
        return t;
    };
    auto grid = Motion::blendTree("y");
    grid->child(-1, row(-40, 0)).child(1, row(0, 40));
    c->addState(base, {"Ride", grid});
    Animator& a = play(c);
    a.setFloat("x", 1);
    a.setFloat("y", 0);  // halfway between rows: (0 + 40) / 2
    engine().runFrames(1);
    EXPECT_NEAR(yaw(arm->localRotation()), 20, 0.01f);
    // A corner of the grid: one clip has all the weight, so its -40 comes through unmixed.
    a.setFloat("x", -1);
    a.setFloat("y", -1);
    engine().runFrames(1);
    EXPECT_NEAR(yaw(arm->localRotation()), -40, 0.01f);
    EXPECT_EQ(engine().system<AnimatorSystem>()->animatorCount(), 1u);
}

TEST_F(AnimTest, LayerWeightsLayBonesOverTheBaseAndLayerZeroAlwaysCounts) {
    auto c = std::make_shared<AnimatorController>("layers");
    int base = c->addLayer("Base", 1);
    auto both = std::make_shared<AnimClip>("both");
    both->rotationKey("Arm", 0, Quat::identity()).rotationKey("Leg", 0, Quat::euler(0, 30, 0));
    c->addState(base, {"Ride", Motion::clip(both)});
    int over = c->addLayer("Over", 0);
    c->addState(over, {"Arm only", hold("Arm", 90)});
    Animator& a = play(c);

    struct Case {
        float weight;
        float arm;
    };
    // The overlay turns the arm from the base's 0 towards 90, so weight 0.5 gives 45. Weights of 2
    // and -1 must act as 1 and 0.
    for (Case k : {Case{0, 0}, Case{0.5f, 45}, Case{1, 90}, Case{2, 90}, Case{-1, 0}}) {
        a.setLayerWeight(over, k.weight);
        a.update(0.02f);
        EXPECT_NEAR(yaw(arm->localRotation()), k.arm, 0.01f) << "weight " << k.weight;
        // The overlay does not key the leg: the base keeps it whatever the weight.
        EXPECT_NEAR(yaw(leg->localRotation()), 30, 0.01f);
    }
    // The last row set -1, yet the getter reports 0: callers see the limited weight.
    EXPECT_FLOAT_EQ(a.getLayerWeight(over), 0);
    // A weight set on layer 0 has no effect on the pose, and reads back as 1.
    a.setLayerWeight(base, 0);
    a.update(0.02f);
    EXPECT_NEAR(yaw(leg->localRotation()), 30, 0.01f);
    EXPECT_FLOAT_EQ(a.getLayerWeight(base), 1);
}

TEST_F(AnimTest, SpeedScalesTheClockAndZeroFreezesIt) {
    auto c = std::make_shared<AnimatorController>("speed");
    int base = c->addLayer("Base", 1);
    c->addState(base, {"Turn", Motion::clip(turn("turn", "Arm", 0, 80, 1, false)), 1, false});
    Animator& a = play(c);
    // The clip turns 80 degrees in one second and does not loop. Clip time grows by speed times
    // seconds: 0.25, then 0.5, still 0.5, then 1.0, which gives 20, 40, 40 and 80 degrees. The
    // last row runs past the end and must hold 80.
    struct Step {
        float speed, seconds, expected;
    };
    // Cumulative: each row runs on from the one before.
    for (Step s : {Step{1, 0.25f, 20}, Step{0.5f, 0.5f, 40}, Step{0, 1, 40}, Step{2, 0.25f, 80},
                   Step{1, 1, 80}}) {
        a.setSpeed(s.speed);
        for (int i = 0; i < 5; ++i)
            a.update(s.seconds / 5);
        EXPECT_NEAR(yaw(arm->localRotation()), s.expected, 0.05f) << "speed " << s.speed;
    }
}

TEST_F(AnimTest, TriggerEntersItsStateOnceAndTheClipReturnsToTheDefault) {
    auto c = std::make_shared<AnimatorController>("stunts");
    c->addTrigger("hop");
    int base = c->addLayer("Base", 1);
    int ride = c->addState(base, {"Ride", hold("Arm", 0)});
    // The clip holds 60 degrees throughout, so any angle between 0 and 60 can only come from a
    // fade.
    AnimState hop{"Hop", Motion::clip(turn("hop", "Arm", 60, 60, 0.5f, false)), 1, false};
    hop.exitTo = ride;
    hop.exitFade = 0.1f;
    int hopState = c->addState(base, hop);
    c->addTransition(base, {-1, hopState, "hop", 0.1f});
    Animator& a = play(c);

    a.update(0.02f);
    EXPECT_EQ(a.currentState(base), "Ride");
    a.setTrigger("hop");
    EXPECT_TRUE(a.getTrigger("hop"));
    // The update consumes the trigger and already advances the fade: 0.05 of 0.1 seconds is half,
    // and half of 60 is 30.
    a.update(0.05f);  // half of the fade in
    EXPECT_FALSE(a.getTrigger("hop"));
    EXPECT_EQ(a.currentState(base), "Hop");
    EXPECT_TRUE(a.inTransition(base));
    EXPECT_NEAR(yaw(arm->localRotation()), 30, 0.5f);
    a.update(0.1f);
    EXPECT_NEAR(yaw(arm->localRotation()), 60, 0.01f);
    // With the 0.15 s already run this makes 0.65 s, just past the 0.6 s that the clip and the
    // fade back take.
    for (int i = 0; i < 25; ++i)
        a.update(0.02f);  // 0.5 s clip, then 0.1 s back
    EXPECT_EQ(a.currentState(base), "Ride");
    EXPECT_FALSE(a.inTransition(base));
    EXPECT_NEAR(yaw(arm->localRotation()), 0, 0.01f);

    // Unknown parameter names are ignored: nothing throws, the state stays and the trigger reads
    // as false.
    a.setTrigger("no such trigger");
    a.setFloat("no such float", 1);
    a.update(0.02f);
    EXPECT_EQ(a.currentState(base), "Ride");
    EXPECT_FALSE(a.getTrigger("no such trigger"));
}

TEST_F(AnimTest, UnknownControllerIsLoggedAndLeavesTheBonesAlone) {
    auto* a = root->addComponent<Animator>();
    a->controller = "nobody registered this";
    // A rotation set by hand, so that any write to the bone by the animator would show.
    arm->setLocalRotation(Quat::euler(0, 10, 0));
    engine().runFrames(2);
    EXPECT_FALSE(a->bound());
    EXPECT_NEAR(yaw(arm->localRotation()), 10, 0.01f);
    EXPECT_TRUE(Log::contains("no animator controller named 'nobody registered this'"));
}

}  // namespace zk::test
