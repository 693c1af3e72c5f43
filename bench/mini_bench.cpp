// The mini game's costs. One fixed step of mini level 15 with the car under way (the car's
// components, Box2D, the poses written back, the sensors), next to Box2D's own step of the same
// world. The headless autopilot run of mini level 15, set up as `zembrik --headless
// --autopilot` sets it up, in game seconds per wall second (the load left out). And the "Mini"
// scene's frame at 1280x720 through the GL backend in an offscreen window (software GL where
// there is no GPU), the autopilot driving level 15, next to the renderer's floor: the same
// pipeline drawing one textured quad on a cleared screen. Each drawn frame waits for the GPU;
// besides its wall time, the processor time of all threads and of the main thread a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressStore.h"
#include "tools/MiniAutopilot.h"

namespace zk {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel = 15;

// The keys the mini scene reads as it loads, written into a fresh engine's store.
void writeStore(Engine& engine, int level) {
    IntStore& store = ProgressStore::backend(engine);
    store.writeInt("SelectedLevel", level);
    store.writeInt("UnlockLevelsMini", level);
    store.writeInt("Sound", 1);
    store.writeInt("music", 1);
}

// The headless game: input, silent audio, tweens, the UI and the renderer's null backend.
std::unique_ptr<Engine> headlessMini(int level) {
    registerAllTypes();
    Log::setEcho(false);
    auto e = std::make_unique<Engine>();
    Random::seed(1);
    writeStore(*e, level);
    e->addSystem(std::make_shared<InputSystem>());
    AudioSystem::install(*e, {.silent = true});
    TweenSystem::install(*e);
    UiSystem::install(*e);  // no GPU, so no UI meshes handed on
    e->addSystem(Renderer::create(nullptr));
    e->loadScene("Mini");
    e->frame(kFrame);
    return e;
}

std::map<std::string, double> g_figures;

// Processor time in milliseconds: every thread's (the software rasteriser's included), or the
// calling thread's.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_HeadlessMini15Autopilot(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = headlessMini(kLevel);
        auto pilot = MiniAutopilot::attach(*e);
        double t0 = e->frameTime().gameTime;
        state.ResumeTiming();
        auto begin = std::chrono::steady_clock::now();
        while (!pilot->finished())
            e->frame(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += e->frameTime().gameTime - t0;
        if (!pilot->completed()) state.SkipWithError(pilot->summary().c_str());
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    g_figures["run"] = simulated / wall;
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["us_per_frame"] = wall / (simulated / kFrame) * 1e6;
}
BENCHMARK(BM_HeadlessMini15Autopilot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Level 15 some way in, the autopilot still driving.
struct Driven {
    std::unique_ptr<Engine> engine = headlessMini(kLevel);
    std::shared_ptr<MiniAutopilot> pilot = MiniAutopilot::attach(*engine);
    Driven() {
        for (int i = 0; i < 12 * 60; ++i)
            engine->frame(kFrame);
    }
};

// One fixed step as a frame runs it: the car's step, Box2D, the poses written back, the
// sensors' events. 1,500 steps from 12 s in: 30 s more of the track, the gas held as the
// autopilot last pressed it (it steers in frames, and these are steps alone).
void BM_MiniStep(benchmark::State& state) {
    Driven d;
    for (auto _ : state)
        d.engine->fixedStep();
    state.SetLabel("mini level 15");
}
BENCHMARK(BM_MiniStep)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(1500)
    ->Repetitions(5);

// Box2D's own step of that world, from the same state.
void BM_MiniBareBox2dStep(benchmark::State& state) {
    Driven d;
    PhysicsWorld2D& world = PhysicsWorld2D::of(*d.engine);
    for (auto _ : state)
        world.stepBox2dOnly(0.02);
}
BENCHMARK(BM_MiniBareBox2dStep)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(1500)
    ->Repetitions(5);

Json floorScene() {
    return Json::parse(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -2],
       "components": [{"type": "Camera", "fields": {"clearFlags": 1}}]},
      {"name": "Quad", "rotation": [-90, 0, 0],
       "components": [{"type": "MeshRenderer", "fields": {"mesh": "quad", "castShadows": false,
         "material": {"name": "floor_quad", "texture": "checker", "unlit": true}}}]}
    ]})");
}

// The game's window at 1280x720: input, silent audio, tweens, the UI drawn by the renderer.
// The engine is made with the stage, so that the store can be written before it opens. The
// window is declared first so that it goes last, after the GL objects in its context.
struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Renderer> renderer;

    Stage() {
        Log::setEcho(false);
        registerAllTypes();
        engine = std::make_unique<Engine>();
        Random::seed(1);
    }

    bool open(int quality) {
        window = openSdlWindow({.width = 1280, .height = 720, .offscreen = true, .vsync = false});
        if (!window) return false;
        engine->registerScene("floor", floorScene());
        engine->addSystem(std::make_shared<InputSystem>());
        AudioSystem::install(*engine, {.silent = true});
        TweenSystem::install(*engine);
        UiSystem& ui = UiSystem::install(*engine);
        renderer = Renderer::create(window.get());
        ui.setSubmit([r = renderer.get()](const UiDrawList& list) { r->submitUi(list); });
        ui.setScreenSize(1280, 720);
        engine->addSystem(renderer);
        QualitySettings::of(*engine).request(quality, QualitySource::Run);
        return true;
    }
    void frame() {
        window->pumpEvents(Input::of(*engine));
        engine->frame(kFrame);
        renderer->finish();
        window->swap();
    }
};

void drawnFrames(benchmark::State& state, const std::string& scene, int quality) {
    Stage stage;
    writeStore(*stage.engine, kLevel);
    if (!stage.open(quality)) {
        state.SkipWithError("no GL context");
        return;
    }
    stage.engine->loadScene(scene);
    std::shared_ptr<MiniAutopilot> pilot = MiniAutopilot::attach(*stage.engine);
    for (int i = 0; i < 120; ++i)  // the car under way, caches warm
        stage.frame();
    stage.renderer->finish();
    double allBegin = cpuMs(CLOCK_PROCESS_CPUTIME_ID), mainBegin = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        stage.frame();
        // A run that ends (at the finish) starts again, so every frame is one of driving.
        if (pilot && pilot->finished()) {
            state.PauseTiming();
            stage.engine->loadScene(scene);
            pilot = MiniAutopilot::attach(*stage.engine);
            stage.frame();
            state.ResumeTiming();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The work a frame takes, which the machine's load moves much less than the wall time (a
    // level restarted at the finish counts in it).
    auto frames = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["all_cpu_ms"] = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - allBegin) / frames;
    state.counters["main_cpu_ms"] = (cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainBegin) / frames;
    state.SetLabel(scene + " " + QualitySettings::of(*stage.engine).level().name);
}

void BM_FloorFrame(benchmark::State& state) {
    drawnFrames(state, "floor", int(state.range(0)));
}
void BM_MiniFrame(benchmark::State& state) {
    drawnFrames(state, "Mini", int(state.range(0)));
}
BENCHMARK(BM_FloorFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_MiniFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The ratios, as each pair's second half comes in.
    struct Ratios : benchmark::ConsoleReporter {
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& r : runs) {
                const std::string name = r.benchmark_name();
                double t = r.GetAdjustedRealTime();
                if (r.run_type != Run::RT_Aggregate && r.repetitions > 1) continue;
                if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
                if (name.rfind("BM_MiniStep", 0) == 0) step = t;
                if (name.rfind("BM_MiniBareBox2dStep", 0) == 0 && step > 0)
                    std::printf("step ratio (mini step / bare Box2D step): %.2f\n", step / t);
                auto slash = name.find('/');
                std::string arg = slash == std::string::npos ? "" : name.substr(slash + 1);
                arg = arg.substr(0, arg.find('/'));  // the quality level
                if (name.rfind("BM_FloorFrame", 0) == 0) floor[arg] = t;
                if (name.rfind("BM_MiniFrame", 0) == 0 && floor.count(arg))
                    std::printf("mini frame / floor frame at quality %s: %.2f (goal <= 1.5)\n",
                                arg.c_str(), t / floor[arg]);
            }
        }
        double step = 0;
        std::map<std::string, double> floor;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (zk::g_figures.count("run"))
        std::printf(
            "mini level 15 headless: %.0f simulated seconds per wall second (goal >= 5000)\n",
            zk::g_figures["run"]);
    benchmark::Shutdown();
    return 0;
}
