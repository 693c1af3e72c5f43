#include <gtest/gtest.h>

#include "tests/bike/rider/RiderFixture.h"

namespace zk::test {

// Each row: start values, the input record held for some frames of 1/64 s, and the values
// the rules leave (the animator's parameters follow them).
TEST_F(RiderTest, BlendRulesMoveTowardsTheInputAndStopAtIt) {
    struct Case {
        const char* what;
        float lean, along;
        float h, v, hms, vms;
        int frames;
        float leanAfter, alongAfter;
    };
    const Case cases[] = {
        {"full left reaches -1 in 0.125 s", 0, 0, -1, 0, 0, 0, 8, -1, 0},
        {"full left stays at -1", 0, 0, -1, 0, 0, 0, 20, -1, 0},
        {"half left stops at -0.5", 0, 0, -0.5f, 0, 0, 0, 30, -0.5f, 0},
        {"right from the left side passes 0", -0.5f, 0, 1, 0, 0, 0, 4, 0, 0},
        {"steer left, weight right: rule 6 lifts it back", 0, 0, -1, 0, 0.5f, 0, 1,
         -8.0f / 64 + 6.0f / 64, 0},
        {"weight right alone, rate 6", 0, 0, 0, 0, 0.5f, 0, 2, 12.0f / 64, 0},
        {"throttle moves forward at 3 per second", 0, 0, 0, 1, 0, 0, 16, 0, 0.75f},
        {"brake moves back to the brake's value", 0, 0, 0, -0.25f, 0, 0, 30, 0, -0.25f},
        {"weight back stops at the shift", 0, 0, 0, 0, 0, -0.3f, 40, 0, -0.3f},
        // The lean has no input of its own here: it returns towards 0 in steps of 6/64.
        {"weight forward from behind", -0.5f, -0.5f, 0, 0, 0, 0.2f, 64, 0.0625f, 0.2f},
        {"already at +1: right does nothing", 1, 0, 1, 0, 0, 0, 3, 1, 0},
        {"throttle and weight forward add up", 0, 0, 0, 1, 0, 1, 2, 0, 4 * 3.0f / 64},
    };
    for (const Case& c : cases) {
        rider->bikerLeanAngle = c.lean;
        rider->bikerMoveAlong = c.along;
        input(c.h, c.v, c.hms, c.vms);
        frames(c.frames);
        EXPECT_NEAR(rider->bikerLeanAngle, c.leanAfter, 1e-5f) << c.what;
        EXPECT_NEAR(rider->bikerMoveAlong, c.alongAfter, 1e-5f) << c.what;
        // A variable a rule moved is sent to its parameter.
        if (c.leanAfter != c.lean) {
            EXPECT_FLOAT_EQ(animator->getFloat("lean"), rider->bikerLeanAngle) << c.what;
        }
        if (c.alongAfter != c.along) {
            EXPECT_FLOAT_EQ(animator->getFloat("moveAlong"), rider->bikerMoveAlong) << c.what;
        }
    }
}

TEST_F(RiderTest, WithoutInputTheBlendReturnsTowardsNeutralButNeverSettlesOnZero) {
    input(0, 0);
    rider->bikerLeanAngle = 0.5f;
    rider->bikerMoveAlong = -0.5f;
    frames(1);
    EXPECT_FLOAT_EQ(rider->bikerLeanAngle, 0.5f - 6.0f / 64);
    EXPECT_FLOAT_EQ(rider->bikerMoveAlong, -0.5f + 2.0f / 64);
    frames(200);
    EXPECT_LE(std::fabs(rider->bikerLeanAngle), 6.0f / 64);
    EXPECT_LE(std::fabs(rider->bikerMoveAlong), 2.0f / 64);

    // At 60 frames a second a lean of 0.05 steps to -0.05 and back within the frame.
    rider->bikerLeanAngle = 0.05f;
    for (int i = 0; i < 3; ++i) {
        engine().frame(1.0 / 60.0);
        EXPECT_NEAR(rider->bikerLeanAngle, 0.05f, 1e-6f);
    }
    // Steering holds the lean: no return while an input of that axis is set.
    rider->bikerLeanAngle = 0.3f;
    input(0, 0, 0.3f, 0);
    frames(5);
    EXPECT_FLOAT_EQ(rider->bikerLeanAngle, 0.3f);
}

TEST_F(RiderTest, PlayAFiresTheTriggerOfEachStuntName) {
    const char* triggers[] = {"bunnyHop", "manual", "backflip360", "rightflip180"};
    struct Case {
        const char* argument;
        const char* fired;  // nullptr: none
    };
    const Case cases[] = {{"bannyhope", "bunnyHop"},
                          {"manual", "manual"},
                          {"backflip360", "backflip360"},
                          {"rightflip180", "rightflip180"},
                          {"CompAnim", "rightflip180"},
                          {"bunnyHop", nullptr},
                          {"", nullptr},
                          {"Manual", nullptr}};
    for (const Case& c : cases) {
        for (const char* t : triggers)
            animator->resetTrigger(t);
        rider->PlayA(c.argument);
        for (const char* t : triggers) {
            bool expected = c.fired && std::string(c.fired) == t;
            EXPECT_EQ(animator->getTrigger(t), expected) << c.argument << " -> " << t;
        }
    }
    // The fired trigger plays its stunt on the stunt layer and is used up.
    for (const char* t : triggers)
        animator->resetTrigger(t);
    Registry::invoke(*rider, "PlayA", std::string("backflip360"));
    frames(2);
    EXPECT_EQ(animator->currentState(1), "backflip360");
    EXPECT_FALSE(animator->getTrigger("backflip360"));
    frames(64 * 3);
    EXPECT_EQ(animator->currentState(1), "None");
}

}  // namespace zk::test
