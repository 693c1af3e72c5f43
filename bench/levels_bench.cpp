// The off-road scene through the GL backend in an offscreen 1280x720 window (software GL here):
// frame time while the autopilot rides free ride and career level 20 at quality 0, 2 and 4;
// the time from the start of the scene load to the first ridden frame; and the process's peak
// resident memory once a level has been ridden.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressStore.h"
#include "tools/AllTypes.h"
#include "tools/Autopilot.h"

namespace zk {
namespace {

double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void rideFrames(benchmark::State& state, int mode, int level, int quality) {
    Log::setEcho(false);
    registerAllTypes();
    ProgressStore::install(nullptr);
    ProgressStore::WriteInt("Mode", mode);
    ProgressStore::WriteInt("Levels", level);
    auto window = Window::open({.width = 1280, .height = 720, .offscreen = true, .vsync = false});
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        Engine engine;
        engine.addSystem(std::make_shared<InputSystem>());
        UiSystem& ui = UiSystem::install(engine);
        auto renderer = Renderer::create(window.get());
        ui.setSubmit([r = renderer.get()](const UiDrawList& list) { r->submitUi(list); });
        ui.setScreenSize(1280, 720);
        engine.addSystem(renderer);
        QualitySettings::setCurrent(quality);
        auto begin = std::chrono::steady_clock::now();
        engine.loadScene("ZUV_bicycle_FullSuspension");
        engine.frame(1.0 / 60.0);
        renderer->finish();
        double loadSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        auto pilot = Autopilot::attach(engine);
        engine.runFrames(30);
        for (auto _ : state) {
            window->pumpEvents(Input::current());
            engine.frame(1.0 / 60.0);
            renderer->finish();
            window->swap();
        }
        state.counters["fps"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["load_to_first_frame_ms"] = loadSeconds * 1000;
        state.counters["peak_rss_mb"] = peakResidentMb();
        state.SetLabel(std::string(mode == 0 ? "free ride " : "level 20 ") +
                       QualitySettings::currentLevel().name);
    }
}

void BM_FreeRideFrame(benchmark::State& state) {
    rideFrames(state, 0, 1, int(state.range(0)));
}
void BM_Level20Frame(benchmark::State& state) {
    rideFrames(state, 1, 20, int(state.range(0)));
}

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
