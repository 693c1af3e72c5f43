// UI cost per frame: a screen of 100 widgets (panels, buttons with labels, toggles, fill bars,
// a gradient caption) laid out and turned into a draw list. Reports the batches (draw calls)
// the renderer gets, and the time to lay out and rebuild.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "ui/Gradient.h"

namespace {

using namespace zk;

// Makes a child object with a RectTransform and returns the object itself, so callers can chain
// the visible component straight onto it.
SceneObject& node(Engine& e, SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    SceneObject& o = e.createObject(name, &parent);
    auto* rt = o.addComponent<RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
}

// 100 widgets: 25 buttons with a label (50), 20 toggles with a check mark (40), 8 fill bars,
// one caption with a gradient and its panel.
struct Screen {
    // Owns everything the screen is made of; `ui` only points at the system installed in this
    // engine, so it must not be used after the Screen is gone.
    Engine engine;
    UiSystem* ui = nullptr;
    explicit Screen(int width, int height) {
        Log::setEcho(false);
        ui = &UiSystem::install(engine);
        ui->setReadsInput(false);
        ui->setScreenSize(width, height);
        SceneObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // The canvas holds just this panel; the caption, buttons, toggles and bars are all its
        // children, so their positions are offsets within it.
        SceneObject& panel = node(engine, canvas, "Panel", {0, 0}, {1800, 1000});
        panel.addComponent<Image>()->color = {0.1f, 0.1f, 0.15f, 0.9f};
        SceneObject& caption = node(engine, panel, "Caption", {0, 440}, {1200, 90});
        auto* t = caption.addComponent<Text>();
        t->text = "LEVEL SELECT";
        t->fontSize = 72;
        t->alignment = TextAnchor::MiddleCenter;
        caption.addComponent<Gradient>();
        for (int i = 0; i < 25; ++i) {
            // Five columns 330 apart and, by integer division, five rows 120 apart going down: i =
            // 7 is column 2, row 1, at (-140, 180).
            Vec2 at{-800.0f + 330 * static_cast<float>(i % 5),
                    300 - 120 * static_cast<float>(i / 5)};
            SceneObject& b = node(engine, panel, "Level" + std::to_string(i), at, {300, 100});
            b.addComponent<Image>()->color = {0.2f, 0.5f, 0.9f, 1};
            b.addComponent<Button>();
            auto* l = node(engine, b, "Label", {0, 0}, {300, 100}).addComponent<Text>();
            // Object names count from 0 but captions from 1, so "Level0" reads "Level 1".
            l->text = "Level " + std::to_string(i + 1);
            l->fontSize = 36;
            l->alignment = TextAnchor::MiddleCenter;
        }
        for (int i = 0; i < 20; ++i) {
            // A single row from x = -850 to 860; the 90 step leaves 10 units between the 80-wide
            // boxes.
            Vec2 at{-850.0f + 90 * static_cast<float>(i), -330};
            SceneObject& o = node(engine, panel, "Toggle" + std::to_string(i), at, {80, 80});
            o.addComponent<Image>()->color = {0.3f, 0.3f, 0.35f, 1};
            auto* check = node(engine, o, "Check", {0, 0}, {50, 50}).addComponent<Image>();
            auto* toggle = o.addComponent<Toggle>();
            toggle->graphic = check;
        }
        for (int i = 0; i < 8; ++i) {
            Vec2 at{-700.0f + 200 * static_cast<float>(i), -440};
            auto* bar =
                node(engine, panel, "Bar" + std::to_string(i), at, {180, 30}).addComponent<Image>();
            // Even bars fill horizontally and odd ones radially, from 0.1 up to 0.8, so both fill
            // shapes are part of the measured geometry; bar 3 is radial at 0.4.
            bar->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
            bar->fillAmount = 0.1f * static_cast<float>(i + 1);
        }
        // One frame runs before the constructor returns, which keeps whatever the engine does in
        // its first frame out of the timed loops.
        engine.runFrames(1);
    }
};

// Times a full layout and draw list build per iteration, though nothing on the screen changes in
// between. The two arguments are the screen's width and height.
void BM_UiRebuild100Widgets(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    screen.ui->layout();
    screen.ui->buildDrawList();  // glyphs rasterised once, outside the timing
    std::size_t vertices = 0;
    for (auto _ : state) {
        screen.ui->layout();
        const UiDrawList& list = screen.ui->buildDrawList();
        // Keeps the compiler from treating the built list as unused and dropping work from the
        // loop.
        benchmark::DoNotOptimize(list.batches.data());
    }
    // Counted after the loop, so that summing the vertices adds nothing to the measured time.
    const UiDrawList& list = screen.ui->drawList();
    for (const auto& b : list.batches)
        vertices += b.vertices.size();
    // Taken from the draw order rather than written as 100, so the counter shows it if a change to
    // Screen alters the number of drawn widgets.
    state.counters["widgets"] = static_cast<double>(screen.ui->drawOrder().size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UiRebuild100Widgets)
    ->Args({1280, 720})
    ->Args({2340, 1080})
    ->Unit(benchmark::kMicrosecond);

// The layout half of the rebuild on its own; set against the 1280 by 720 rebuild, it shows roughly
// what building the draw list costs.
void BM_UiLayoutOnly(benchmark::State& state) {
    Screen screen(1280, 720);
    for (auto _ : state)
        screen.ui->layout();
}
BENCHMARK(BM_UiLayoutOnly)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    Screen screen(1280, 720);
    // Done once up front, so the loop times the lookup alone.
    screen.ui->layout();
    float x = 0;
    for (auto _ : state) {
        // Sweeps the probe along y = 400 in steps of 7, beginning at 7; once it reaches 1281 it is
        // past the width and restarts at 0. Varying x mixes different lookup results into the
        // average.
        x = x > 1280 ? 0 : x + 7;
        benchmark::DoNotOptimize(screen.ui->selectableAt({x, 400}));
    }
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
