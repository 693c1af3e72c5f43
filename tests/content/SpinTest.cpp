// A spinning prop (coins, the intro's markers) turns at its speed whatever the frames' lengths,
// and a new speed takes over from the next frame.
#include <gtest/gtest.h>

#include "content/IntroPath.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

class SpinTest : public ::testing::Test, public TestContext {};

float yaw(const SceneObject& o) {
    float y = o.localRotation().eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

TEST_F(SpinTest, TurnsByItsSpeedOverFramesOfAnyLengthAndFollowsANewSpeed) {
    SceneObject& coin = engine().createObject("coin");
    Spin& spin = *coin.addComponent<Spin>();
    spin.degreesPerSecond = {0, 60, 0};
    struct Step {
        int frames;
        double length;
        Vec3 speed;
        float yaw;  // after the step
    };
    const Step steps[] = {
        {30, 1.0 / 60, {0, 60, 0}, 30},    // half a second at 60 degrees a second
        {15, 1.0 / 30, {0, 60, 0}, 60},    // longer frames, the same speed
        {60, 1.0 / 60, {0, -90, 0}, -30},  // turned back at 90 a second
        {20, 1.0 / 40, {0, -90, 0}, -75},
    };
    for (const Step& s : steps) {
        spin.degreesPerSecond = s.speed;
        for (int i = 0; i < s.frames; ++i)
            engine().frame(s.length);
        EXPECT_NEAR(yaw(coin), s.yaw, 0.05f) << s.frames << " frames of " << s.length << " s";
    }
}

}  // namespace
}  // namespace zk::test
