// The off-road scene through the GL backend in an offscreen 1280x720 window (software GL here):
// frame time while the autopilot rides free ride and career level 20 at quality 0, 2 and 4;
// the time from the start of the scene load to the first ridden frame; and the process's peak
// resident memory once a level has been ridden. The baselines: the bare GL window (the
// driver's share), and the renderer drawing an empty world (a camera and the sun) at each
// quality (the driver and that quality's render targets, before the game adds anything).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "GlStage.h"
#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressStore.h"
#include "tools/Autopilot.h"

namespace zk {
namespace {

void memoryCounters(benchmark::State& state) {
    state.counters["peak_rss_mb"] = bench::statusMb("VmHWM:");
    state.counters["rss_anon_mb"] = bench::statusMb("RssAnon:");
    state.counters["rss_file_mb"] = bench::statusMb("RssFile:");
}

// The window, the engine with input, UI and renderer at a quality, as the game sets them up,
// with the memory's high-water mark restarted first.
struct Stage : bench::GlStage {
    bool open(int quality) {
        bench::restartPeak();
        return GlStage::open(quality);
    }
};

void rideFrames(benchmark::State& state, int mode, int level, int quality) {
    Stage stage;
    IntStore& store = ProgressStore::backend(*stage.engine);
    store.writeInt("Mode", mode);
    store.writeInt("Levels", level);
    if (!stage.open(quality)) {
        state.SkipWithError("no GL context");
        return;
    }
    auto begin = std::chrono::steady_clock::now();
    stage.engine->loadScene("ZUV_bicycle_FullSuspension");
    stage.engine->frame(1.0 / 60.0);
    stage.renderer->finish();
    double loadSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    auto pilot = Autopilot::attach(*stage.engine);
    stage.engine->runFrames(30);
    for (auto _ : state)
        stage.frame();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["load_to_first_frame_ms"] = loadSeconds * 1000;
    memoryCounters(state);
    state.SetLabel(std::string(mode == 0 ? "free ride " : "level 20 ") +
                   QualitySettings::of(*stage.engine).level().name);
}

void BM_FreeRideFrame(benchmark::State& state) {
    rideFrames(state, 0, 1, int(state.range(0)));
}
void BM_Level20Frame(benchmark::State& state) {
    rideFrames(state, 1, 20, int(state.range(0)));
}
// The GL context alone: the driver's share before the renderer makes its first target. An
// engine with nothing in it hears the window's size and events; the window goes after it.
void BM_BareWindow(benchmark::State& state) {
    bench::restartPeak();
    std::unique_ptr<Window> window;
    Engine engine;
    window = openSdlWindow({.width = 1280, .height = 720, .offscreen = true, .vsync = false});
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        window->pumpEvents(Input::of(engine));
        window->swap();
    }
    memoryCounters(state);
    state.SetLabel("bare window");
}
void BM_EmptyWorldFrame(benchmark::State& state) {
    Stage stage;
    if (!stage.open(int(state.range(0)))) {
        state.SkipWithError("no GL context");
        return;
    }
    SceneObject& camera = stage.engine->createObject("Camera");
    camera.addComponent<Camera>();
    camera.setPosition({0, 2, -10});
    stage.engine->createObject("Sun").addComponent<Light>();
    for (auto _ : state)
        stage.frame();
    memoryCounters(state);
    state.SetLabel("empty world " + QualitySettings::of(*stage.engine).level().name);
}

BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EmptyWorldFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();
BENCHMARK(BM_FreeRideFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_Level20Frame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
