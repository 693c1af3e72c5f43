// The bike's own camera rig, which the CAM button shows, starts in its close view, the rider's
// own: rendered through the GL backend on a career level, its frame is the same with the rider
// there or taken away (none of his body is in it), while the handlebar is. The rig's chase view,
// for contrast, does show him.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "bike/camSwitcher.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

class FirstPersonView : public ::testing::Test, public TestContext {
  protected:
    std::unique_ptr<Window> window;
    std::shared_ptr<Renderer> renderer;
    static constexpr int kW = 640, kH = 360;

    void SetUp() override {
        window = openSdlWindow({.width = kW, .height = kH, .offscreen = true});
        if (!window) GTEST_SKIP() << "no GL context can be made here (offscreen video driver)";
        renderer = Renderer::create(window.get());
        if (!renderer->hasGpu()) GTEST_SKIP() << "the GL backend did not start";
        setScreen(kW, kH);
        // No shadows: the rider's shadow on the trail is rightly in view, his body is not.
        setQuality(1);
        set("Mode", 1);
        set("Levels", 3);
        addInput();
        engine().addSystem(renderer);
        engine().loadScene("ZUV_bicycle_FullSuspension");
        engine().runFor(4.5);  // the countdown
        engine().findPath("Main Camera")->setActive(false);
        engine().findPath("Canvas")->setActive(false);  // the panels would cover the view
        rig = engine().findPath("Bikes/Trail/rigid_bike/FrontCam");
        ASSERT_TRUE(rig);
        rig->setActive(true);
        rider = engine().findPath("Bikes/Trail/rigid_bike/veloMan/char_anim/Male_Parabole_A");
        ASSERT_TRUE(rider);
    }
    void TearDown() override {
        // The renderer's GL objects go before the context that holds them.
        endEngine();
        renderer.reset();
        window.reset();
    }
    // The frame as drawn now, with the bike and everything held still.
    std::vector<std::uint8_t> frame(const char* name) {
        Time::setTimeScale(0);
        engine().runFrames(2);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(w, h, px));
        if (const char* dir = std::getenv("ZEMBRIK_SHOTS"))
            renderer->saveScreenshot(std::filesystem::path(dir) / (std::string(name) + ".png"));
        return px;
    }
    static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
    SceneObject* rig = nullptr;
    SceneObject* rider = nullptr;
};

TEST_F(FirstPersonView, ShowsTheBarsAndNoneOfTheRider) {
    auto* cams = rig->getComponent<camSwitcher>();
    ASSERT_TRUE(cams);
    // The rig is what the CAM button shows: it starts in the close view.
    EXPECT_TRUE(cams->camerachange);
    engine().runFor(1.0);  // the rig settles behind the eyes
    // The first still frames after time stops still turn the rig by a rounding error (its
    // heading goes through Euler angles each frame); the frames after them are the still scene.
    frame("first_person_settling");
    std::vector<std::uint8_t> close = frame("first_person");
    // Two frames of the same still scene differ in a few scattered pixels here (sampling on
    // the software rasteriser); the rider's absence must not add to that.
    int noise = differing(close, frame("first_person_again"));
    rider->setActive(false);
    std::vector<std::uint8_t> closeWithout = frame("first_person_no_rider");
    rider->setActive(true);
    EXPECT_LE(differing(close, closeWithout), 2 * noise + 50)
        << "some of the rider is in the first-person view";

    // The handlebar is: taking it away changes the bottom of the frame.
    SceneObject* bar = engine().findPath("Bikes/Trail/rigid_bike/handlebar");
    ASSERT_TRUE(bar);
    bar->setActive(false);
    std::vector<std::uint8_t> noBar = frame("first_person_no_bar");
    bar->setActive(true);
    EXPECT_GT(differing(close, noBar), 4 * noise + kW * kH / 200) << "the bars are not in view";

    // The rig's chase view, for contrast, does show him.
    Time::setTimeScale(1);
    cams->ChangeCamera();
    engine().runFor(1.0);
    std::vector<std::uint8_t> chase = frame("chase_view");
    rider->setActive(false);
    std::vector<std::uint8_t> chaseWithout = frame("chase_view_no_rider");
    rider->setActive(true);
    EXPECT_GT(differing(chase, chaseWithout), 2 * noise + kW * kH / 200)
        << "the chase view shows the rider";
}

}  // namespace
}  // namespace zk::test
