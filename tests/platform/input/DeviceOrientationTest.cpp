// A browser's device orientation read as the accelerometer: the expected readings are gravity
// seen from the screen, worked out from how the phone is held (a lean of 30 degrees to the right
// puts sin 30 of gravity along the screen's x).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/DeviceOrientation.h"
#include "platform/input/TiltEmulation.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

const float kSin30 = 0.5f, kCos30 = std::sqrt(3.0f) / 2, kSin20 = std::sin(20 * 3.14159265f / 180),
            kCos20 = std::cos(20 * 3.14159265f / 180);

TEST(DeviceOrientation, GravityInTheScreensAxesForEachWayOfHoldingThePhone) {
    struct Case {
        const char* pose;
        float beta, gamma;
        int angle;
        Vec3 gravity;
    } cases[] = {
        {"flat on a table, face up", 0, 0, 0, {0, 0, -1}},
        {"flat on a table, picture turned to landscape", 0, 0, 90, {0, 0, -1}},
        {"upright in portrait", 90, 0, 0, {0, -1, 0}},
        {"upright, upside down", -90, 0, 180, {0, -1, 0}},
        {"upright in landscape, top to the left", 0, -90, 90, {0, -1, 0}},
        {"upright in landscape, top to the right", 0, 90, 270, {0, -1, 0}},
        {"the same, angle given as -90", 0, 90, -90, {0, -1, 0}},
        {"landscape, top left, leaned 30 right", 30, -90, 90, {kSin30, -kCos30, 0}},
        {"landscape, top left, leaned 30 left", -30, -90, 90, {-kSin30, -kCos30, 0}},
        {"landscape, top right, leaned 30 right", -30, 90, 270, {kSin30, -kCos30, 0}},
        {"landscape, lying flat, right edge 20 down", 20, 0, 90, {kSin20, 0, -kCos20}},
        {"portrait, lying flat, right edge 20 down", 0, 20, 0, {kSin20, 0, -kCos20}},
    };
    for (const Case& c : cases) {
        Vec3 g = gravityFromOrientation(c.beta, c.gamma, c.angle);
        EXPECT_NEAR(g.x, c.gravity.x, 1e-5) << c.pose;
        EXPECT_NEAR(g.y, c.gravity.y, 1e-5) << c.pose;
        EXPECT_NEAR(g.z, c.gravity.z, 1e-5) << c.pose;
    }
}

// A lean keeps gravity's full 1 g whatever the angles; only its direction changes.
TEST(DeviceOrientation, GravityIsOneGInEveryPose) {
    for (float beta = -180; beta < 180; beta += 15) {
        for (float gamma = -90; gamma < 90; gamma += 15) {
            for (int angle : {0, 90, 180, 270}) {
                Vec3 g = gravityFromOrientation(beta, gamma, angle);
                EXPECT_NEAR(std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z), 1, 1e-5)
                    << beta << " " << gamma << " " << angle;
            }
        }
    }
}

// Once a real sensor reports, the desktop's emulation leaves the reading alone, keys and stick
// included, and a reset (focus lost) does not bring the emulation back.
TEST(DeviceOrientation, ASensorsReadingIsNotOverwrittenByTheEmulation) {
    test::TestContext context;
    Input& in = Input::current();
    TiltEmulation tilt;
    in.setKey(Key::L, true);
    tilt.update(in, 0.1f);
    ASSERT_GT(in.acceleration().x, 0) << "the emulation leans before any sensor";
    EXPECT_FALSE(in.accelerationFromSensor());

    const Vec3 leanLeft = gravityFromOrientation(-30, -90, 90);
    in.setSensorAcceleration(leanLeft);
    in.setRawAxis("GamepadRightX", 1);
    for (int i = 0; i < 10; ++i)
        tilt.update(in, 0.1f);
    EXPECT_EQ(in.acceleration(), leanLeft);
    in.reset();
    tilt.update(in, 0.1f);
    EXPECT_EQ(in.acceleration(), leanLeft);
    EXPECT_TRUE(in.accelerationFromSensor());
}

}  // namespace
}  // namespace zk
