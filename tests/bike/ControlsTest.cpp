// keyboardControls filling the input record, frame by frame.
#include <gtest/gtest.h>

#include "bike/keyboardControls.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

// Sets keys, virtual axes and buttons, runs frames and checks what keyboardControls left in the
// controlHub. SetUp builds one object holding both components, with no bike, so no riding code
// acts on the requests. Tests set the input, call frames() and then read the hub, because the
// record is filled as frames run. Input stays as set, so later checks in a test build on earlier
// ones.
class ControlsTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        addInput();
        SceneObject& o = engine().createObject("gameScenario");
        hub = o.addComponent<controlHub>();
        o.addComponent<keyboardControls>()->outsideControls = hub;
    }
    void hold(Key k, bool on) { Input::current().setKey(k, on); }

    controlHub* hub = nullptr;
};

TEST_F(ControlsTest, TouchThrottleStaysUnderFullPowerAndBrakingPassesWhole) {
    VirtualInput::setAxis("Vertical", 1);
    frames();
    EXPECT_FLOAT_EQ(hub->Vertical, 1 / 1.112f);
    EXPECT_LT(hub->Vertical, 0.9f);
    VirtualInput::setAxis("Vertical", -1);
    frames();
    EXPECT_EQ(hub->Vertical, -1.0f);
    VirtualInput::setAxis("Vertical", 0.5f);
    // With the digit held, half an axis gives exactly 1, past the 0.899 that full touch throttle
    // reaches.
    hold(Key::Digit2, true);
    frames();
    EXPECT_EQ(hub->Vertical, 1.0f) << "digit 2 is full throttle with the arrows";
}

TEST_F(ControlsTest, TiltSchemeSteersByTheAccelerometerAndDigit2FreezesThrottle) {
    ProgressStore::WriteInt("Controls", 1);
    VirtualInput::setAxis("Horizontal", -1);
    Input::current().setAcceleration({1.7f, -0.2f, 0});
    VirtualInput::setAxis("Vertical", 1);
    frames();
    EXPECT_EQ(hub->Horizontal, 1.7f) << "as it comes, unclamped";
    hold(Key::Digit2, true);
    // The axis now asks for full braking, yet the record keeps 0.899: under scheme 1 digit 2 holds
    // the throttle instead of opening it.
    VirtualInput::setAxis("Vertical", -1);
    frames();
    EXPECT_FLOAT_EQ(hub->Vertical, 1 / 1.112f) << "the last throttle is kept";

    ProgressStore::WriteInt("Controls", 7);
    Input::current().setAcceleration({-0.4f, 0, 0});
    frames();
    EXPECT_EQ(hub->Horizontal, 1.7f) << "an unknown scheme leaves steering alone";
    ProgressStore::WriteInt("Controls", 0);
    frames();
    EXPECT_EQ(hub->Horizontal, -1.0f);
}

TEST_F(ControlsTest, WeightShiftRampsByATenthPerFrameAndDropsOnRelease) {
    hold(Key::F, true);
    frames(5);
    EXPECT_NEAR(hub->VerticalMassShift, 0.5f, 1e-5);
    // Fifteen tenths would make 1.5, so the exact 1.0 shows the upper limit.
    frames(10);
    EXPECT_EQ(hub->VerticalMassShift, 1.0f);
    hold(Key::V, true);
    frames();
    EXPECT_NEAR(hub->VerticalMassShift, 0.9f, 1e-5) << "both held: the raise is taken back";
    hold(Key::F, false);
    // From 0.9 down to -1 takes 19 frames; the other 6 push against the lower limit.
    frames(25);
    EXPECT_EQ(hub->VerticalMassShift, -1.0f);
    hold(Key::V, false);
    frames();
    EXPECT_EQ(hub->VerticalMassShift, 0.0f);

    hold(Key::Q, true);
    frames(3);
    EXPECT_NEAR(hub->HorizontalMassShift, -0.3f, 1e-5);
    // Q and E swap with no frame between in which neither is held, so the shift ramps from -0.3 to
    // -0.2 instead of dropping to 0 first.
    hold(Key::Q, false);
    hold(Key::E, true);
    frames(1);
    EXPECT_NEAR(hub->HorizontalMassShift, -0.2f, 1e-5);
}

TEST_F(ControlsTest, ButtonsAndKeysFillTheFlags) {
    hold(Key::X, true);
    hold(Key::RightShift, true);
    VirtualInput::pressButton("r");
    VirtualInput::pressButton("c");
    frames();
    EXPECT_TRUE(hub->rearBrakeOn);
    EXPECT_TRUE(hub->fullRestartBike);
    EXPECT_TRUE(hub->restartBike);
    EXPECT_TRUE(hub->reverse);
    frames();
    EXPECT_FALSE(hub->restartBike) << "one frame only, even while held";
    EXPECT_FALSE(hub->reverse) << "a request nobody honoured is lost";
    hold(Key::X, false);
    frames();
    EXPECT_FALSE(hub->rearBrakeOn);
}

// Records what the physics steps saw of the one-shot requests.
class StepWatcher : public Component {
  public:
    controlHub* hub = nullptr;
    int reverseSeen = 0, restartSeen = 0, steps = 0;
    void onPhysicsStep() override {
        ++steps;
        // Adds 1 for each step that finds the flag set, so a request standing over two steps would
        // count 2.
        reverseSeen += hub->reverse;
        restartSeen += hub->restartBike;
    }
};

TEST_F(ControlsTest, ATapInAFrameWithoutAPhysicsStepWaitsForTheNextStep) {
    auto* watcher = engine().findPath("gameScenario")->addComponent<StepWatcher>();
    watcher->hub = hub;
    engine().runFrames(3, 0.02);  // settle on the step grid
    int steps = watcher->steps;
    VirtualInput::pressButton("c");
    VirtualInput::pressButton("r");
    // This frame and the two after it add up to 0.012 s, short of the 0.02 s step; the 0.02 s
    // frame that follows makes 0.032 s, enough for one step but not two.
    engine().runFrames(1, 0.004);
    VirtualInput::releaseButton("c");
    VirtualInput::releaseButton("r");
    engine().runFrames(2, 0.004);  // frames too short for a step: the requests wait
    EXPECT_EQ(watcher->steps, steps);
    EXPECT_TRUE(hub->reverse);
    EXPECT_TRUE(hub->restartBike);
    engine().runFrames(1, 0.02);  // one step runs and sees both, then they clear
    EXPECT_EQ(watcher->steps, steps + 1);
    EXPECT_EQ(watcher->reverseSeen, 1);
    EXPECT_EQ(watcher->restartSeen, 1);
    EXPECT_FALSE(hub->reverse);
    EXPECT_FALSE(hub->restartBike);
    engine().runFrames(5, 0.02);
    EXPECT_EQ(watcher->reverseSeen, 1) << "one tap, one request";
    EXPECT_EQ(watcher->restartSeen, 1);
}

}  // namespace
}  // namespace zk::test
