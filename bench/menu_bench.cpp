// The garage as the player sees it, through the GL backend in an offscreen 1280x720 window
// (software GL here): the menu's frame with the garage panel open and the shown bike on its
// stand, and switching the shown bike with the arrows, timed from the press to the end of the
// frame that shows the new bike.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GlStage.h"
#include "menu/MenuManager.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {
namespace {

// The menu loaded at `quality`, the play button pressed and the garage's staging settled.
bool openGarage(bench::GlStage& stage, int quality) {
    IntStore& store = ProgressStore::backend(*stage.engine);
    store.writeInt(keys::Memory, 1);
    store.writeInt(keys::Quality, quality);
    if (!stage.open(quality)) return false;
    stage.engine->loadScene("Menu");
    for (int n = 0; n < 30; ++n)
        stage.frame();
    if (!MenuManager::instance) return false;
    MenuManager::instance->ToPlay();
    for (int n = 0; n < 120; ++n)  // the bike's slide to the garage stand and the panel's fade
        stage.frame();
    return true;
}

void BM_GarageFrame(benchmark::State& state) {
    bench::GlStage stage;
    if (!openGarage(stage, int(state.range(0)))) {
        state.SkipWithError("no GL context or no menu");
        return;
    }
    for (auto _ : state)
        stage.frame();
    state.SetLabel("garage open, " + QualitySettings::of(*stage.engine).level().name);
}
BENCHMARK(BM_GarageFrame)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// Next and previous in turn over the four bikes: the press (the bike's swap, its ownership
// buttons, the slide set off) and the frame that draws it.
void BM_SwitchShownBike(benchmark::State& state) {
    bench::GlStage stage;
    if (!openGarage(stage, 2)) {
        state.SkipWithError("no GL context or no menu");
        return;
    }
    MenuManager& menu = *MenuManager::instance;
    int step = 0;
    double pressMs = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        if ((step++ / 3) % 2 == 0)
            menu.NextPlayer();
        else
            menu.PrePlayer();
        pressMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        stage.frame();
    }
    state.counters["press_ms"] = pressMs / double(step);
}
BENCHMARK(BM_SwitchShownBike)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
