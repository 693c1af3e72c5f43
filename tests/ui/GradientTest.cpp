// The gradient effect recolours a graphic's vertices across its extent.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TestContext.h"
#include "ui/Gradient.h"

namespace zk {
namespace {

// A canvas with one caption that carries both a Text and a Gradient. Tests look at the effect in
// two ways: through vertices(), which takes the caption's real mesh from the draw list, or by
// handing a small mesh from quad() straight to modifyMesh(), where positions and so gradient times
// are known exactly.
class GradientTest : public ::testing::Test, public test::TestContext {
  protected:
    void SetUp() override {
        ui = &UiSystem::install(engine());
        ui->setReadsInput(false);
        ui->setScreenSize(1920, 1080);
        SceneObject& canvas = engine().createObject("Canvas");
        canvas.addComponent<Canvas>();
        caption = &engine().createObject("Caption", &canvas);
        caption->addComponent<RectTransform>()->sizeDelta = {800, 100};
        text = caption->addComponent<Text>();
        text->text = "LEVEL COMPLETE";
        text->fontSize = 60;
        gradient = caption->addComponent<Gradient>();
    }

    std::vector<UiVertex> vertices() {
        // Layout comes first so that the draw list is built from current rectangles. The caption
        // is the sole graphic, so the first batch is its own; at() throws if nothing was drawn.
        ui->layout();
        return ui->buildDrawList().batches.at(0).vertices;
    }
    // Corners run bottom left, bottom right, top right, top left, at heights 0 and 10; the tests
    // pick them by index, so the order matters.
    static std::vector<UiVertex> quad(float x0, float x1, Color c = Color::white()) {
        return {{{x0, 0}, {}, c}, {{x1, 0}, {}, c}, {{x1, 10}, {}, c}, {{x0, 10}, {}, c}};
    }

    UiSystem* ui = nullptr;
    SceneObject* caption = nullptr;
    Text* text = nullptr;
    Gradient* gradient = nullptr;
};

TEST_F(GradientTest, DefaultsFadeWhiteTextFromBlackOnTheLeftToWhiteOnTheRight) {
    EXPECT_EQ(gradient->GradientType(), Gradient::Type::Horizontal);
    EXPECT_EQ(gradient->BlendMode(), Gradient::Blend::Multiply);
    EXPECT_EQ(gradient->Offset(), 0);
    auto v = vertices();
    ASSERT_FALSE(v.empty());
    // The text is white and the blend multiplies, so each vertex's colour is the gradient's own at
    // that x.
    auto [lo, hi] = std::minmax_element(
        v.begin(), v.end(),
        [](const UiVertex& a, const UiVertex& b) { return a.position.x < b.position.x; });
    EXPECT_EQ(lo->color, Color::black());
    EXPECT_EQ(hi->color, Color::white());
    for (const UiVertex& a : v) {
        // Comparing every pair shows that red never falls as x grows, without relying on the order
        // of the vertices.
        for (const UiVertex& b : v) {
            if (a.position.x < b.position.x) {
                EXPECT_LE(a.color.r, b.color.r);
            }
        }
        EXPECT_EQ(a.color.a, 1.0f);
        EXPECT_EQ(a.color.r, a.color.b);
        // Rounding to a multiple of 1/255 must change nothing, which holds only if the colour was
        // already stored in such steps.
        EXPECT_FLOAT_EQ(std::round(a.color.r * 255) / 255, a.color.r) << "8 bits per channel";
    }
}

TEST_F(GradientTest, PositiveOffsetShiftsTheRangeTowardsTheStart) {
    gradient->Offset(0.5f);
    std::vector<UiVertex> v = quad(0, 100);
    // A fifth vertex, index 4, three quarters of the way across. With offset 0.5 the times are x /
    // 100 - 0.5: -0.5 at the left edge, 0.5 at the right and 0.25 here. In 8 bits, 0.5 * 255 =
    // 127.5 gives 128 and 0.25 * 255 = 63.75 gives 64.
    v.push_back({{75, 5}, {}, Color::white()});
    gradient->modifyMesh(v);
    EXPECT_EQ(v[0].color, Color::black()) << "the left edge samples before time 0, clamped";
    EXPECT_NEAR(v[1].color.r, 128.0f / 255, 1e-6) << "the right edge samples time 0.5";
    EXPECT_NEAR(v[4].color.r, 64.0f / 255, 1e-6);
    // Now the left edge samples 0 + 1 = 1, the gradient's last colour.
    gradient->Offset(-1);
    v = quad(0, 100);
    gradient->modifyMesh(v);
    EXPECT_EQ(v[0].color, Color::white()) << "a negative offset runs past the end";
}

TEST_F(GradientTest, VerticalUsesHeightAndAZeroSpanSamplesTheStart) {
    gradient->GradientType(Gradient::Type::Vertical);
    gradient->EffectGradient(ColorGradient::twoColors({1, 0, 0, 1}, {0, 0, 1, 1}));
    // Override drops the quad's grey, so the gradient's pure colours can be compared exactly.
    gradient->BlendMode(Gradient::Blend::Override);
    std::vector<UiVertex> v = quad(0, 100, {0.2f, 0.2f, 0.2f, 1});
    gradient->modifyMesh(v);
    EXPECT_EQ(v[0].color, (Color{1, 0, 0, 1})) << "bottom";
    EXPECT_EQ(v[3].color, (Color{0, 0, 1, 1})) << "top";

    gradient->GradientType(Gradient::Type::Horizontal);
    // Both x values are 5, so the width is 0 and a position can't be divided by it; every vertex
    // must take the start colour, red.
    std::vector<UiVertex> line = quad(5, 5);
    gradient->modifyMesh(line);
    for (const auto& p : line)
        EXPECT_EQ(p.color, (Color{1, 0, 0, 1}));
}

TEST_F(GradientTest, BlendColorModes) {
    Color a{0.5f, 0.25f, 1, 0.5f}, b{0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        Gradient::Blend mode;
        Color expected;
    };
    // Alpha is blended like the other channels: Add gives 0.5 + 0.5 = 1, Multiply 0.5 * 0.5 =
    // 0.25. Add's blue, 1 + 0.5 = 1.5, shows that BlendColor itself doesn't clamp. The value 7 is
    // no named mode and gives the same as Override.
    const Case cases[] = {
        {Gradient::Blend::Add, {1, 0.75f, 1.5f, 1}},
        {Gradient::Blend::Multiply, {0.25f, 0.125f, 0.5f, 0.25f}},
        {Gradient::Blend::Override, b},
        {static_cast<Gradient::Blend>(7), b},
    };
    for (const Case& c : cases) {
        gradient->BlendMode(c.mode);
        EXPECT_EQ(gradient->BlendColor(a, b), c.expected) << static_cast<int>(c.mode);
    }
    gradient->BlendMode(Gradient::Blend::Add);
    // At the right edge the default gradient is white, so each colour channel sums to 0.8 + 1 =
    // 1.8 and must come out as 1.
    std::vector<UiVertex> v = quad(0, 10, {0.8f, 0.8f, 0.8f, 1});
    gradient->modifyMesh(v);
    EXPECT_EQ(v[1].color, Color::white()) << "sums past 1 are clamped by the 8-bit colour";
}

TEST_F(GradientTest, DisabledEffectOrEmptyMeshChangesNothing) {
    gradient->setEnabled(false);
    for (const UiVertex& v : vertices())
        EXPECT_EQ(v.color, Color::white());
    std::vector<UiVertex> none;
    // Enabled again, so that the empty mesh is what's tested and not the disabled state.
    gradient->setEnabled(true);
    gradient->modifyMesh(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(GradientTest, SceneFileSetsEveryField) {
    // Type, blend and offset all differ from the defaults, so a field that wasn't read would show.
    // The two colour keys use the two notations, hex text and an array without alpha.
    engine().registerScene("g", Json::parse(R"({"objects": [{"name": "C", "components": [
        {"type": "Gradient", "fields": {"_gradientType": 1, "_blendMode": 0, "_offset": 0.25,
         "_effectGradient": {"colorKeys": [{"color": "#ff0000", "time": 0},
                                           {"color": [0, 1, 0], "time": 1}],
                             "alphaKeys": [{"alpha": 0.5, "time": 0}]}}}]}]})"));
    engine().loadScene("g");
    auto* g = engine().find("C")->getComponent<Gradient>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GradientType(), Gradient::Type::Vertical);
    EXPECT_EQ(g->BlendMode(), Gradient::Blend::Override);
    EXPECT_FLOAT_EQ(g->Offset(), 0.25f);
    // Halfway between red and green gives 0.5 of each; the single alpha key holds its 0.5 over the
    // whole range.
    Color mid = g->EffectGradient().evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6);
    EXPECT_NEAR(mid.g, 0.5f, 1e-6);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6);
    // A time before the first key takes that key's colour, with the alpha key's 0.5.
    EXPECT_EQ(g->EffectGradient().evaluate(-3), (Color{1, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace zk
