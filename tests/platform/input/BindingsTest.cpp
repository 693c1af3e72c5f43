// Keys and gamepad into the virtual axes and buttons; tilt emulation into the accelerometer.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Bindings.h"
#include "platform/input/TiltEmulation.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

// The bases are built before the members, so the TestContext already stands when Input::current()
// is called for `in`.
class BindingsTest : public ::testing::Test, public test::TestContext {
  protected:
    // One frame at 60 a second: device events already in, then the bindings, then the frame's
    // edges and the ramps of the digital axes.
    void frame() {
        // Applied after beginFrame, a press would miss this frame's edges, and getButtonDown would
        // report it a frame late.
        bindings.apply(in);
        in.beginFrame();
        in.advanceDigitalAxes(1.0f / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    Input& in = Input::current();
    InputBindings bindings = InputBindings::defaults();
};

TEST_F(BindingsTest, DefaultKeysDriveTheNamedAxesAndButtons) {
    struct Case {
        Key key;
        const char* axis;
        float value;
        const char* button;
    };
    const Case cases[] = {
        {Key::Up, "Vertical", 1, nullptr},
        {Key::W, "Vertical", 1, nullptr},
        {Key::Down, "Vertical", -1, nullptr},
        {Key::S, "Vertical", -1, nullptr},
        {Key::Left, "Horizontal", -1, nullptr},
        {Key::A, "Horizontal", -1, nullptr},
        {Key::Right, "Horizontal", 1, nullptr},
        {Key::D, "Horizontal", 1, nullptr},
        {Key::R, nullptr, 0, "r"},
        {Key::C, nullptr, 0, "c"},
        {Key::Space, nullptr, 0, "Jump"},
    };
    for (const Case& c : cases) {
        in.setKey(c.key, true);
        // Steering climbs at 4 a second, 4/60 a frame, so full lock takes 15 frames; the sixteenth
        // absorbs rounding. The axis must stop at exactly 1 or -1 for EXPECT_EQ to hold.
        frames(16);  // past the steering ramp
        if (c.axis) {
            EXPECT_EQ(in.getAxis(c.axis), c.value) << keyName(c.key);
        }
        if (c.button) {
            EXPECT_TRUE(in.getButton(c.button)) << keyName(c.key);
        }
        in.setKey(c.key, false);
        frame();
        if (c.button) {
            EXPECT_FALSE(in.getButton(c.button)) << keyName(c.key);
            EXPECT_TRUE(in.getButtonUp(c.button)) << keyName(c.key);
        }
        // With the release frame this makes seven, one more than the six the ramp needs to fall
        // from 1 to 0 at 10 a second, so the next key starts from rest.
        frames(6);
        if (c.axis) {
            EXPECT_EQ(in.getAxis(c.axis), 0.0f) << keyName(c.key);
        }
    }
}

// Frames until the axis reads `value`, at most a second's worth.
int framesUntil(const std::function<void()>& frame, const char* axis, float value) {
    // Counting starts at 1 because a frame runs before each reading. The comparison is exact, so
    // it relies on the ramp landing on the value and not stepping over it.
    for (int n = 1; n <= 60; ++n) {
        frame();
        if (Input::current().getAxis(axis) == value) return n;
    }
    return -1;
}

TEST_F(BindingsTest, SteeringKeysRampWhileSticksAndTheThrottleGoAtOnce) {
    auto step = [this] { frame(); };
    in.setKey(Key::Left, true);
    // Six frames at 4/60 each give 0.4, and the nine that remain of the fifteen bring it to -1.
    frames(6);
    EXPECT_NEAR(in.getAxis("Horizontal"), -0.4f, 1e-4) << "a tenth of a second in";
    EXPECT_NEAR(framesUntil(step, "Horizontal", -1), 9, 1) << "full lock in a quarter second";
    in.setKey(Key::Left, false);
    EXPECT_NEAR(framesUntil(step, "Horizontal", 0), 6, 1) << "back to centre in a tenth";

    // A reversal returns through the centre at the faster rate, then rises the other way.
    in.setKey(Key::Left, true);
    frames(16);
    in.setKey(Key::Left, false);
    // Both key changes fall between two frames, so no frame sees the keys at rest. The axis comes
    // from -1 to 0 at 10 a second, then goes on to 1 at 4 a second: 6 frames and 15.
    in.setKey(Key::D, true);
    EXPECT_NEAR(framesUntil(step, "Horizontal", 0), 6, 1);
    EXPECT_NEAR(framesUntil(step, "Horizontal", 1), 15, 1);
    in.setKey(Key::D, false);
    frames(6);
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);

    // Analogue sources are not ramped: a stick, or a direct write (tilt, the autopilot).
    in.setRawAxis("GamepadLeftX", -0.7f);
    frame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.7f);
    in.setRawAxis("GamepadLeftX", 0);
    frame();
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    in.setVirtualAxis("Horizontal", 0.9f);
    frame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.9f) << "a resting ramp writes nothing";
    in.setVirtualAxis("Horizontal", 0);

    // The throttle has no ramp: pedalling starts in the frame the key goes down.
    in.setKey(Key::Up, true);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
    in.setKey(Key::Up, false);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
}

TEST_F(BindingsTest, ButtonGoesDownForOneFrame) {
    in.setKey(Key::C, true);
    frame();
    EXPECT_TRUE(in.getButtonDown("c")) << "bindings applied before the frame's edges: no delay";
    frame();
    EXPECT_FALSE(in.getButtonDown("c"));
    EXPECT_TRUE(in.getButton("c"));
}

TEST_F(BindingsTest, OpposingKeysCancelAndKeysBeatTheStick) {
    in.setKey(Key::Up, true);
    in.setKey(Key::S, true);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
    in.setKey(Key::S, false);
    in.setKey(Key::W, true);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f) << "two keys one way still read 1";

    in.setRawAxis("GamepadLeftY", -0.6f);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
    in.setKey(Key::Up, false);
    in.setKey(Key::W, false);
    frame();
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), -0.6f);
    // The dead zone cuts small readings to 0 without rescaling larger ones: -0.6 came through as
    // -0.6.
    in.setRawAxis("GamepadLeftY", 0.1f);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f) << "inside the dead zone";
    // The stick still rests at 0.1 here; being in the dead zone, it adds nothing to the trigger's
    // 0.8.
    in.setRawAxis("GamepadRightTrigger", 0.8f);
    frame();
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.8f);
    in.setRawAxis("GamepadA", 1);
    frame();
    EXPECT_TRUE(in.getButton("Jump"));
}

// The raw reading of a named axis is the keys and the bound sticks at once, with no ramp: what
// the mini game's car reads for its gas and brake.
TEST_F(BindingsTest, TheRawNamedAxisReadsKeysAndSticksAtOnce) {
    struct Row {
        Key key;  // held, or Key::Unknown
        const char* rawAxis;
        float stick;
        const char* axis;
        float raw;
    };
    // Key D with the stick at -0.9 must read 1: a held key wins over the stick in the raw reading
    // too. The left trigger pulls Vertical down, so 0.8 reads -0.8.
    const Row rows[] = {
        {Key::Unknown, "GamepadLeftX", -0.7f, "Horizontal", -0.7f},
        {Key::Unknown, "GamepadLeftX", 0.1f, "Horizontal", 0},
        {Key::D, "GamepadLeftX", -0.9f, "Horizontal", 1},
        {Key::Unknown, "GamepadLeftY", 0.5f, "Vertical", 0.5f},
        {Key::Unknown, "GamepadLeftTrigger", 0.8f, "Vertical", -0.8f},
        {Key::Unknown, "GamepadLeftX", 0, "Horizontal", 0},
    };
    for (const Row& r : rows) {
        in.setKey(r.key, true);
        in.setRawAxis(r.rawAxis, r.stick);
        frame();
        // One frame in, the ramped axis would stand at only 4/60, about 0.07, for key D; the 1
        // expected in that row shows that the ramp is skipped.
        EXPECT_FLOAT_EQ(in.getAxisRaw(r.axis), r.raw) << r.rawAxis << " " << r.stick;
        in.setKey(r.key, false);
        in.setRawAxis(r.rawAxis, 0);
        frame();
        EXPECT_EQ(in.getAxisRaw(r.axis), 0.0f) << "let go";
    }
}

TEST_F(BindingsTest, IdleBindingsLeaveOnScreenControlsAlone) {
    in.setVirtualAxis("Vertical", 1);  // the accelerate button is held
    frame();
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
    in.setKey(Key::Down, true);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), -1.0f);
    in.setKey(Key::Down, false);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f) << "a released key writes its 0 once";
    // The key's 0 replaced the 1 written earlier, so the control has to write again; were the 0
    // repeated every frame, this value would be lost.
    in.setVirtualAxis("Vertical", 1);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
}

TEST(TiltEmulationTest, KeysLeanThePhoneAndLetItLevelAgain) {
    test::TestContext context;
    Input& in = Input::current();
    TiltEmulation tilt;
    in.setKey(Key::L, true);
    tilt.update(in, 0.1f);
    EXPECT_NEAR(in.acceleration().x, 0.2f, 1e-6) << "eases in at 2 g/s";
    // Ten more updates at 0.2 each would pass 2 g; the lean stops at 0.5, and y = -sqrt(1 - 0.25),
    // about -0.866, keeps the total at 1 g.
    for (int i = 0; i < 10; ++i)
        tilt.update(in, 0.1f);
    EXPECT_NEAR(in.acceleration().x, 0.5f, 1e-6);
    EXPECT_NEAR(in.acceleration().y, -std::sqrt(0.75f), 1e-6);
    in.setKey(Key::L, false);
    in.setKey(Key::J, true);
    // From 0.5 to -0.5 is 1 g, five updates at 2 g/s; ten leave a margin.
    for (int i = 0; i < 10; ++i)
        tilt.update(in, 0.1f);
    EXPECT_NEAR(in.acceleration().x, -0.5f, 1e-6);
    in.setKey(Key::J, false);
    for (int i = 0; i < 10; ++i)
        tilt.update(in, 0.1f);
    EXPECT_EQ(in.acceleration().x, 0.0f);
    EXPECT_EQ(in.acceleration().y, -1.0f);

    in.setRawAxis("GamepadRightX", -1);
    // A key would move the lean by only 0.02 in this hundredth of a second; the full stick gives
    // its whole half g in one update.
    tilt.update(in, 0.01f);
    EXPECT_FLOAT_EQ(in.acceleration().x, -0.5f) << "a stick tilts at once";

    // The stick is still at -1, so an enabled emulation would write -0.5 over the reading.
    tilt.setEnabled(false);
    in.setAcceleration({0.3f, -0.9f, 0.1f});
    tilt.update(in, 0.1f);
    EXPECT_EQ(in.acceleration(), (Vec3{0.3f, -0.9f, 0.1f})) << "a real sensor is left alone";
}

}  // namespace
}  // namespace zk
