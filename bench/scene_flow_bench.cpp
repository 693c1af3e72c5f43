// Scene changes as the player makes them, through the GL backend in an offscreen 1280x720
// window (software GL here): from the menu into free ride, a restart of a career level, and
// the splash letting the menu in. Each change is timed frame by frame from the button press
// (for the splash, from the start of its menu load) to the new scene's fifth frame: the longest
// frame of all the runs (the goal is under 100 ms, so the loading bar keeps moving) and the
// mean total. Loads run as in a window: a frame never waits for the worker thread. Also the
// menu's own frame time at quality 0, 2 and 4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "GlStage.h"
#include "app/AllTypes.h"
#include "level/GameManager.h"
#include "menu/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/Splash.h"

namespace zk {
namespace {

// Loads run as in a window: a frame never waits for the worker thread.
struct Stage : bench::GlStage {
    bool open(int quality) {
        if (!GlStage::open(quality)) return false;
        engine->setWaitForReading(false);
        return true;
    }
};

// The figures of one kind of change over its runs.
struct Change {
    double longest = 0;     // of every frame of every run
    double longestCpu = 0;  // the main thread's processor time, likewise
    double total = 0;       // summed over the runs
    int frames = 0;
    int runs = 0;

    // Frames from now until `arrived` holds, then five more.
    void time(Stage& stage, const std::function<bool()>& arrived) {
        int after = -1, n = 0;
        while (after < 5 && n < 2000) {
            double cpu = 0;
            double ms = stage.frame(&cpu);
            longest = std::max(longest, ms);
            longestCpu = std::max(longestCpu, cpu);
            total += ms;
            ++n;
            if (after >= 0 || arrived()) ++after;
        }
        frames += n;
        ++runs;
    }
    void report(benchmark::State& state) const {
        state.counters["longest_frame_ms"] = longest;
        state.counters["longest_frame_cpu_ms"] = longestCpu;
        state.counters["total_ms"] = runs ? total / runs : 0;
        state.counters["frames"] = runs ? double(frames) / runs : 0;
    }
};

void BM_MenuToFreeRide(benchmark::State& state) {
    Change change;
    for (auto _ : state) {
        state.PauseTiming();
        Stage stage;
        IntStore& store = ProgressStore::backend(*stage.engine);
        store.writeInt(keys::UnlockLevels, 4);
        store.writeInt(keys::Memory, 1);
        store.writeInt(keys::Quality, 2);
        if (!stage.open(2)) {
            state.SkipWithError("no GL context");
            return;
        }
        stage.engine->loadScene("Menu");
        for (int n = 0; n < 30; ++n)
            stage.frame();
        state.ResumeTiming();
        MenuManager::instance->ToFree();
        change.time(stage, [] { return GameManager::Instance != nullptr; });
    }
    change.report(state);
}

void BM_CareerRestart(benchmark::State& state) {
    Change change;
    for (auto _ : state) {
        state.PauseTiming();
        Stage stage;
        IntStore& store = ProgressStore::backend(*stage.engine);
        store.writeInt(keys::Mode, 1);
        store.writeInt(keys::Levels, 20);
        if (!stage.open(2)) {
            state.SkipWithError("no GL context");
            return;
        }
        stage.engine->loadScene("ZUV_bicycle_FullSuspension");
        for (int n = 0; n < 30; ++n)
            stage.frame();
        GameManager* before = GameManager::Instance;
        state.ResumeTiming();
        before->ToRestart();
        change.time(stage,
                    [before] { return GameManager::Instance && GameManager::Instance != before; });
    }
    change.report(state);
}

// The app's start as a phone makes it: the splash fills its bar, then loads the menu and holds
// it back until the bar has stood full for a second.
void BM_SplashToMenu(benchmark::State& state) {
    Change change;
    for (auto _ : state) {
        state.PauseTiming();
        Stage stage;
        IntStore& store = ProgressStore::backend(*stage.engine);
        store.writeInt(keys::Memory, 1);
        store.writeInt(keys::Quality, 2);
        if (!stage.open(2)) {
            state.SkipWithError("no GL context");
            return;
        }
        MenuManager::instance = nullptr;
        stage.engine->loadScene("splash");
        Splash* splash = stage.engine->findComponent<Splash>();
        if (!splash) {
            state.SkipWithError("the splash scene has no Splash");
            return;
        }
        for (int n = 0; n < 2000 && !splash->startLoading; ++n)
            stage.frame();
        state.ResumeTiming();
        change.time(stage, [] { return MenuManager::instance != nullptr; });
    }
    change.report(state);
}

void BM_MenuFrame(benchmark::State& state) {
    Stage stage;
    if (!stage.open(int(state.range(0)))) {
        state.SkipWithError("no GL context");
        return;
    }
    IntStore& store = ProgressStore::backend(*stage.engine);
    store.writeInt(keys::Memory, 1);
    store.writeInt(keys::Quality, int(state.range(0)));
    stage.engine->loadScene("Menu");
    for (int n = 0; n < 30; ++n)
        stage.frame();
    for (auto _ : state)
        stage.frame();
    state.SetLabel("menu " + QualitySettings::of(*stage.engine).level().name);
}

BENCHMARK(BM_MenuToFreeRide)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CareerRestart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SplashToMenu)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MenuFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
