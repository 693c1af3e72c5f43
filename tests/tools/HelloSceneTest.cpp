// The hello scene is the format's worked example: it must load and behave as its comments say.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

TEST(HelloScene, SpinsLivesAndSleepsAsItsCommentsSay) {
    TestContext context;  // the game's assets/ (ZEMBRIK_ASSETS)
    Engine& engine = context.engine();
    engine.loadScene("hello");
    SceneObject* tip = engine.find("World/Turntable/Arm/Tip");
    SceneObject* marker = engine.find("World/Marker");
    SceneObject* hidden = engine.findPath("Hidden");
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(hidden, nullptr);
    Ref<SceneObject> flash = marker->findChild("Flash");
    ASSERT_TRUE(flash);
    expectNear(tip->position(), {2, 1, 5});

    engine.runFor(0.4);
    EXPECT_TRUE(flash);  // the copy lives 0.5 s, not the template's 2 s
    engine.runFor(0.6);
    EXPECT_FALSE(flash);
    EXPECT_EQ(marker->findChild("Flash"), nullptr);

    // A quarter turn about the table's up axis carries the tip from +x round to -z.
    expectNear(tip->position(), {0, 1, 3});
    expectNear(tip->localPosition(), {0, 1, 0});
    // The copy's own turn comes after its placement in the scene.
    EXPECT_LT(angleBetween(marker->localRotation(), Quat::euler(0, 45, 180)), 0.1f);
    EXPECT_EQ(hidden->localRotation(), Quat::identity());

    hidden->setActive(true);
    engine.runFor(1.0);
    EXPECT_LT(angleBetween(hidden->localRotation(), Quat::euler(30, 0, 0)), 0.1f);
}

}  // namespace
}  // namespace zk::test
