/*
 * Checks the camera's conversions between world, viewport and screen space, first against points
 * worked out by hand and then by round trips, and after that the order in which cameras draw and
 * which of them counts as main. The tests place cameras through makeCamera and call the
 * conversions directly, without opening a window. Expected pixels rest on the 1280x720 screen the
 * fixture starts with, so a test that resizes the screen has to derive new ones.
 */
#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace zk::test {
namespace {

class CameraTest : public RenderFixture {
  protected:
    Camera& makeCamera(const std::string& name, Vec3 position, Vec3 euler, ViewportRect rect = {},
                       float depth = 0) {
        SceneObject& o = engine().createObject(name);
        o.setPosition(position);
        o.setEulerAngles(euler);
        Camera& c = *o.addComponent<Camera>();
        c.rect = rect;
        c.depth = depth;
        return c;
    }
};

void expectVec(Vec3 got, Vec3 want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionSays) {
    Camera& cam = makeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90;  // tan(45) = 1: at depth 10 the view spans y in [-10, 10]
    expectVec(cam.worldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f);
    expectVec(cam.worldToViewportPoint({0, 10, 10}), {0.5f, 1, 10}, 1e-5f);
    // Half the width at depth 10 is half the height times the aspect: 10 * 16/9 = 17.78, which
    // puts the next point in the bottom-left corner.
    float halfWidth = 10 * 1280.0f / 720.0f;
    expectVec(cam.worldToViewportPoint({-halfWidth, -10, 10}), {0, 0, 10}, 1e-5f);
    // Behind the camera the depth is negative, so callers can tell.
    EXPECT_LT(cam.worldToViewportPoint({0, 0, -5}).z, 0);
    expectVec(cam.worldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-3f);
}

TEST_F(CameraTest, RoundTripsThroughSeveralCamerasAndViewports) {
    struct Case {
        Vec3 position, euler;
        ViewportRect rect;
        float fov;
    };
    const Case cases[] = {
        {{0, 2, -10}, {10, 0, 0}, {0, 0, 1, 1}, 60},
        {{5, 1, 3}, {0, 270, 5}, {0.5f, 0, 0.5f, 1}, 40},      // right half, rolled
        {{-3, 8, 0}, {60, 45, 0}, {0, 0.7f, 0.3f, 0.3f}, 75},  // small top-left inset
    };
    const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (const Case& c : cases) {
        Camera& cam = makeCamera("Cam", c.position, c.euler, c.rect);
        cam.fieldOfView = c.fov;
        for (Vec3 p : points) {
            Vec3 v = cam.worldToViewportPoint(p);
            // The viewport point's z carries the depth, and without it the way back would give a
            // ray rather than one point.
            expectVec(cam.viewportToWorldPoint(v), p, 1e-3f);
            Vec3 s = cam.worldToScreenPoint(p);
            expectVec(cam.screenToWorldPoint(s), p, 1e-3f);
            // The screen point sits inside the camera's own rectangle exactly when the
            // viewport point is within 0..1.
            float rx, ry, rw, rh;
            cam.pixelRect(1280, 720, rx, ry, rw, rh);
            // For the right-half camera rx and rw are both 640, so a viewport x of 0.5 must land
            // on pixel 960.
            EXPECT_NEAR(s.x, rx + v.x * rw, 1e-2f);
            EXPECT_NEAR(s.y, ry + v.y * rh, 1e-2f);
        }
        engine().destroyImmediate(cam.object());
    }
}

TEST_F(CameraTest, ViewportAspectFollowsItsRectangleAndTheScreen) {
    Camera& cam = makeCamera("Cam", {}, {}, {0, 0, 0.5f, 1});
    EXPECT_NEAR(cam.aspect(), 640.0f / 720.0f, 1e-5f);
    // No frame runs before the next check, so the aspect has to follow the new size at the call.
    Screen::setSize(2340, 1080);
    EXPECT_NEAR(cam.aspect(), 1170.0f / 1080.0f, 1e-5f);
    // The world point at the centre of the viewport does not depend on the aspect.
    expectVec(cam.viewportToWorldPoint({0.5f, 0.5f, 4}), {0, 0, 4}, 1e-5f);
}

TEST_F(CameraTest, CamerasDrawInDepthOrderAndMainPrefersTheTag) {
    // The depths 5, -1 and 0 are out of order on purpose: creation order cannot pass for depth
    // order.
    Camera& overlay = makeCamera("Overlay", {}, {}, {0.75f, 0.75f, 0.25f, 0.25f}, 5);
    Camera& back = makeCamera("Back", {}, {}, {}, -1);
    Camera& tagged = makeCamera("Tagged", {}, {}, {}, 0);
    tagged.object().setTag("MainCamera");
    engine().runFrames(1);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &back);
    EXPECT_EQ(all[1], &tagged);
    EXPECT_EQ(all[2], &overlay);
    EXPECT_EQ(Camera::main(), &tagged);

    FrameScene f = Renderer::gather(engine());
    ASSERT_EQ(f.cameras.size(), 3u);
    EXPECT_FLOAT_EQ(f.cameras[2].viewportX, 960);
    EXPECT_FLOAT_EQ(f.cameras[2].viewportWidth, 320);

    // With the tagged camera off, main falls back to the lowest depth, not to the first one
    // created.
    tagged.object().setActive(false);
    EXPECT_EQ(Camera::main(), &back);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
}  // namespace zk::test
