// The renderer draws a body, what hangs on it and a camera riding on it where the body is
// drawn: between its last two steps, so it moves in every frame although one frame in six
// (60 frames a second against 50 steps) runs no step.
#include "PhysicsFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace zk::test {
namespace {

TEST_F(PhysicsTest, TheRendererDrawsABodyAndItsCameraMovingEveryFrame) {
    world().setGravity({});
    RigidBody& b = body("bike", {0, 0, 0});
    b.interpolate = true;
    SceneObject& frame = engine().createObject("frame", &b.object());
    frame.setLocalPosition({0, 0.5f, 0});
    auto* mesh = frame.addComponent<MeshRenderer>();
    mesh->mesh =
        std::make_shared<Mesh>(MeshData{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {}, {0, 1, 2}});
    SceneObject& cam = engine().createObject("chase", &b.object());
    cam.setLocalPosition({0, 1, -3});
    cam.addComponent<Camera>();
    auto renderer = std::make_shared<Renderer>();
    engine().addSystem(renderer);
    b.setVelocity({0, 0, 6});

    engine().runFrames(10, 1.0 / 60.0);
    auto drawn = [&] {
        const CameraView& view = renderer->lastFrame().cameras.at(0);
        return std::make_pair(view.opaque.at(0).model.transformPoint({}).z, view.position.z);
    };
    auto [meshZ, camZ] = drawn();
    for (int i = 0; i < 60; ++i) {
        engine().frame(1.0 / 60.0);
        auto [m, c] = drawn();
        EXPECT_NEAR(m - meshZ, 0.1, 0.01) << "frame " << i;
        EXPECT_NEAR(c - camZ, 0.1, 0.01) << "frame " << i;
        EXPECT_NEAR(c - m, -3, 1e-3) << "the camera stays with the drawn body";
        meshZ = m;
        camZ = c;
    }
}

}  // namespace
}  // namespace zk::test
