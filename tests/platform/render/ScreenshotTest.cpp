// Renders the demo scene offscreen through the GL backend and reads chosen pixels back. The
// pixels are found through the camera's own world-to-screen conversion, so the test also
// shows that what the GL backend draws lines up with what the conversions say.
#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace zk::test {
namespace {

struct Rgb {
    int r, g, b;
};

class ScreenshotTest : public RenderFixture,
                       public ::testing::WithParamInterface<std::tuple<int, int, bool>> {
  protected:
    std::unique_ptr<Window> window;
    std::shared_ptr<Renderer> renderer;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    // `gles`: through a GLES 3.0 context, as on a phone (the shaders' "300 es" form).
    void render(int w, int h, int quality, bool gles) {
        window = openSdlWindow({.width = w, .height = h, .offscreen = true, .gles = gles});
        if (!window) GTEST_SKIP() << "no GL context can be made here (offscreen video driver)";
        if (window->glEs() != gles) GTEST_SKIP() << "the driver offers no such GL context here";
        setScreen(window->width(), window->height());
        renderer = Renderer::create(window.get());
        if (!renderer->hasGpu()) GTEST_SKIP() << "the GL backend did not start";
        setQuality(quality);
        engine().addSystem(renderer);
        UiSystem& ui = UiSystem::install(engine());
        ui.setScreenSize(w, h);
        ui.setSubmit([r = renderer.get()](const UiDrawList& list) { r->submitUi(list); });
        engine().loadScene("demo");
        engine().runFrames(90);
        window->pumpEvents(Input::current());
        ASSERT_TRUE(renderer->readPixels(width, height, pixels));
        ASSERT_EQ(width, w);
        ASSERT_EQ(height, h);
        // Set ZEMBRIK_SHOTS to a folder to keep the pictures.
        if (const char* dir = std::getenv("ZEMBRIK_SHOTS")) {
            renderer->saveScreenshot(std::filesystem::path(dir) /
                                     ("demo_" + std::to_string(w) + "x" + std::to_string(h) + "_q" +
                                      std::to_string(quality) + (gles ? "_gles" : "") + ".png"));
        }
    }
    void TearDown() override {
        // The renderer's GL objects go before the context that holds them.
        endEngine();
        renderer.reset();
        window.reset();
    }
    // Pixel at a screen point (origin bottom-left).
    Rgb at(Vec3 screen) const {
        int x = std::clamp(int(screen.x), 0, width - 1);
        int y = std::clamp(height - 1 - int(screen.y), 0, height - 1);
        const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb atWorld(Vec3 world) const { return at(Camera::main()->worldToScreenPoint(world)); }
    static int luminance(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }
};

void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_P(ScreenshotTest, DemoShowsSkyLitPropsAndShadows) {
    auto [w, h, gles] = GetParam();
    render(w, h, 2, gles);
    if (IsSkipped()) return;

    // The sky gradient: the top edge is the zenith side, bluer than the horizon band.
    Rgb top = at({float(w) / 2, float(h) - 2, 0});
    expectNear(top, {120, 165, 220}, 45, "sky near the top");
    EXPECT_GT(top.b, top.r + 40);

    // The red box's face turned to the camera, and the blue ball's middle.
    Rgb box = atWorld({-4, 1, -1.05f});
    EXPECT_GT(box.r, box.g + 60) << "red box";
    EXPECT_GT(box.r, box.b + 60) << "red box";
    Rgb ball = atWorld({1.5f, 1.3f, 1.5f - 1.3f});
    EXPECT_GT(ball.b, ball.r + 60) << "blue ball";

    // The sun's shadow of the ball on the flat ground is much darker than open ground beside
    // it. The shadow centre lies where the ray from the ball's centre along the light meets y=0.
    Vec3 dir = Light::sun(engine())->direction();
    Vec3 ballCentre{1.5f, 1.3f, 1.5f};
    Vec3 shadow = ballCentre + dir * (-ballCentre.y / dir.y);
    Vec3 open = shadow + Vec3{-4.5f, 0, -1.5f};
    Rgb inShadow = atWorld(shadow), inSun = atWorld(open);
    EXPECT_LT(luminance(inShadow), luminance(inSun) * 3 / 4)
        << "shadow " << inShadow.r << "," << inShadow.g << "," << inShadow.b << " open " << inSun.r
        << "," << inSun.g << "," << inSun.b;
    EXPECT_GT(inSun.g, inSun.b) << "ground is green-brown";

    // The UI over it: the white label "Play" on its blue button, its glyphs drawn from the
    // font atlas. Inside the label's box most pixels keep the button's blue and some are the
    // text's white.
    SceneObject* label = engine().findPath("Canvas/Panel/Play/Label");
    ASSERT_TRUE(label);
    UiRect r = label->getComponent<Graphic>()->rect();
    Vec3 a = label->transformPoint({r.x, r.y, 0});
    Vec3 b = label->transformPoint({r.x + r.width, r.y + r.height, 0});
    int white = 0, blue = 0, all = 0;
    for (float y = std::min(a.y, b.y); y < std::max(a.y, b.y); y += 1) {
        for (float x = std::min(a.x, b.x); x < std::max(a.x, b.x); x += 1) {
            Rgb c = at({x, y, 0});
            ++all;
            white += c.r > 220 && c.g > 220 && c.b > 220;
            blue += c.b > c.r + 80;
        }
    }
    EXPECT_GT(white, all / 300) << "text pixels in the label: " << white << " of " << all;
    EXPECT_GT(blue, all / 2) << "the button shows around the text";
}

// A mesh only the GPU needs lets its arrays go once uploaded, and its one copy is drawn for as
// long as the mesh lives, however long it was out of sight (an unused copy of any other mesh is
// freed after three seconds, and uploaded again from the arrays it kept).
TEST_P(ScreenshotTest, AGpuOnlyMeshGivesItsArraysBackAndIsStillDrawnAfterAnAbsence) {
    auto [w, h, gles] = GetParam();
    render(w, h, 2, gles);
    if (IsSkipped()) return;
    SceneObject* box = engine().findPath("Props/Red Box");
    ASSERT_TRUE(box);
    auto* r = box->getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    auto kept = std::make_shared<Mesh>(r->mesh->data(), "red box, arrays kept");
    auto only = std::make_shared<Mesh>(r->mesh->data(), "red box, GPU only");
    only->gpuOnly = true;
    const std::size_t vertices = only->vertexCount(), triangles = only->triangleCount();
    const Vec3 centre = only->boundsCentre();
    const float radius = only->boundsRadius();
    ASSERT_GT(triangles, 0u);
    const Vec3 face{-4, 1, -1.05f};
    auto redAtFace = [&] {
        window->pumpEvents(Input::current());
        EXPECT_TRUE(renderer->readPixels(width, height, pixels));
        Rgb c = atWorld(face);
        return c.r > c.g + 60 && c.r > c.b + 60;
    };

    for (const auto& mesh : {kept, only}) {
        SCOPED_TRACE(mesh->name());
        r->mesh = mesh;
        engine().runFrames(2);
        EXPECT_TRUE(redAtFace());
        EXPECT_EQ(mesh->arraysReleased(), mesh->gpuOnly);
        EXPECT_EQ(mesh->data().positions.empty(), mesh->gpuOnly);
        EXPECT_EQ(mesh->data().indices.empty(), mesh->gpuOnly);
        EXPECT_EQ(mesh->vertexCount(), vertices);
        EXPECT_EQ(mesh->triangleCount(), triangles);
        EXPECT_EQ(mesh->boundsCentre(), centre);
        EXPECT_EQ(mesh->boundsRadius(), radius);
        // Out of sight for longer than an unused copy is kept, then back.
        box->setActive(false);
        engine().runFrames(200);
        EXPECT_FALSE(redAtFace()) << "hidden";
        box->setActive(true);
        engine().runFrames(2);
        EXPECT_TRUE(redAtFace()) << "drawn again after 200 frames away";
    }
}

std::string sizeName(const ::testing::TestParamInfo<std::tuple<int, int, bool>>& info) {
    const auto& [w, h, gles] = info.param;
    return std::to_string(w) + "x" + std::to_string(h) + (gles ? "_gles" : "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotTest,
                         ::testing::Values(std::tuple{1280, 720, false},
                                           std::tuple{2340, 1080, false},
                                           std::tuple{1280, 720, true}),
                         sizeName);

}  // namespace
}  // namespace zk::test
