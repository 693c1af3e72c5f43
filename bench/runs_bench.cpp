// What runs cost: recording against a ridden frame, the ghost against a drawn frame, and the
// size of a run file.
//   - a headless frame of career level 20 ridden by the autopilot (as BM_HeadlessCareer20Ride
//     of ride_bench sets it up), and the recorder's own work of one such frame (its input,
//     step and end-of-frame hooks, a pose every fifth step), timed alone on the same ride;
//   - a drawn frame of career level 20 at quality 2 (offscreen GL, 1280x720), without and with
//     the ghost of the level's best run riding in view (the same ride, so the ghost is on
//     screen all the time: the dearest case);
//   - the run file of that ride: the autopilot moves both axes in every frame, more than a
//     thumb does, so a player's file is smaller.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/GlStage.h"
#include "platform/core/Random.h"
#include "progress/ProgressStore.h"
#include "runs/Runs.h"
#include "tools/Autopilot.h"

namespace zk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<Engine> headlessLevel20() {
    registerAllTypes();
    Log::setEcho(false);
    auto e = std::make_unique<Engine>();
    Random::of(*e).seed(1);
    IntStore& store = ProgressStore::backend(*e);
    store.writeInt("Mode", 1);
    store.writeInt("Levels", 20);
    e->addSystem(std::make_shared<InputSystem>());
    UiSystem::install(*e);
    e->addSystem(Renderer::create(nullptr));
    e->loadScene("ZUV_bicycle_FullSuspension");
    return e;
}

double g_frameUs = 0, g_plainMs = 0, g_ghostMs = 0;
std::size_t g_fileBytes = 0;
double g_runSeconds = 0;
std::filesystem::path g_dataDir;

// The whole ride, recorded: its run becomes level 20's best run in the bench's data folder.
void BM_Level20RecordedRide(benchmark::State& state) {
    for (auto _ : state) {
        auto e = headlessLevel20();
        auto pilot = Autopilot::attach(*e);
        Runs& runs = Runs::install(*e, g_dataDir, 1);
        auto begin = std::chrono::steady_clock::now();
        long frames = 0;
        while (!pilot->finished()) {
            e->frame(kFrame);
            ++frames;
        }
        g_frameUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
                .count() /
            double(frames);
        if (!runs.lastRun() || runs.lastRun()->outcome.end != RunEnd::Complete) {
            state.SkipWithError("the autopilot did not complete level 20");
            return;
        }
        g_fileBytes = encodeRun(*runs.lastRun()).size();
        g_runSeconds = runs.lastRun()->outcome.seconds;
    }
    state.counters["us_per_frame"] = g_frameUs;
    state.counters["file_bytes"] = double(g_fileBytes);
}
BENCHMARK(BM_Level20RecordedRide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The recorder's hooks of one frame, on a ride some way into level 20: one input capture, one
// frame's steps (here one in every frame; 60 frames at 0.02 s run 50) and the end-of-frame look
// at checkpoints and the outcome.
void BM_RecorderFrameHooks(benchmark::State& state) {
    auto e = headlessLevel20();
    auto pilot = Autopilot::attach(*e);
    auto recorder = RunRecorder::install(*e, 1);
    for (int i = 0; i < 20 * 60; ++i)
        e->frame(kFrame);
    for (auto _ : state) {
        recorder->pollInput();
        recorder->stepWorld(0.02);
        recorder->render(0);
    }
}
BENCHMARK(BM_RecorderFrameHooks)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20000);

// Drawn frames of level 20 at quality 2, the ghost off (`ghost` 0) or on (1).
void BM_Level20DrawnFrame(benchmark::State& state) {
    bench::GlStage stage;
    IntStore& store = ProgressStore::backend(*stage.engine);
    store.writeInt("Mode", 1);
    store.writeInt("Levels", 20);
    store.writeInt("GhostOff", state.range(0) ? 0 : 1);
    if (!stage.open(2)) {
        state.SkipWithError("no GL context");
        return;
    }
    stage.engine->loadScene("ZUV_bicycle_FullSuspension");
    auto pilot = Autopilot::attach(*stage.engine);
    Runs& runs = Runs::install(*stage.engine, g_dataDir, 1);
    for (int i = 0; i < 8 * 60; ++i)
        stage.frame();
    if (state.range(0) && !runs.ghost().shown()) {
        state.SkipWithError("no ghost in view (run BM_Level20RecordedRide first)");
        return;
    }
    double cpu = 0, n = 0;
    for (auto _ : state) {
        double ms = 0;
        stage.frame(&ms);
        cpu += ms;
        ++n;
    }
    (state.range(0) ? g_ghostMs : g_plainMs) = cpu / n;
    state.counters["main_cpu_ms"] = cpu / n;
    state.SetLabel(state.range(0) ? "ghost on" : "ghost off");
}
BENCHMARK(BM_Level20DrawnFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zk::g_dataDir = std::filesystem::temp_directory_path() /
                    ("zembrik-runs-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(zk::g_dataDir);
    struct Figures : benchmark::ConsoleReporter {
        Figures() : ConsoleReporter(OO_Tabular) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& r : runs) {
                if (r.benchmark_name().rfind("BM_RecorderFrameHooks", 0) == 0)
                    recordUs = r.GetAdjustedRealTime();
            }
        }
        double recordUs = 0;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (zk::g_frameUs > 0 && reporter.recordUs > 0)
        std::printf("recording: %.2f us of a %.0f us ridden frame, %.2f%% (goal <= 1%%)\n",
                    reporter.recordUs, zk::g_frameUs, 100.0 * reporter.recordUs / zk::g_frameUs);
    if (zk::g_plainMs > 0 && zk::g_ghostMs > 0)
        std::printf(
            "ghost at quality 2: %.2f ms against %.2f ms a drawn frame, %+.1f%% "
            "(goal <= +10%%)\n",
            zk::g_ghostMs, zk::g_plainMs, 100.0 * (zk::g_ghostMs / zk::g_plainMs - 1));
    if (zk::g_fileBytes > 0)
        std::printf("career level 20 run file: %zu bytes for a %.1f s run (goal <= 32768)\n",
                    zk::g_fileBytes, zk::g_runSeconds);
    std::filesystem::remove_all(zk::g_dataDir);
    benchmark::Shutdown();
    return 0;
}
