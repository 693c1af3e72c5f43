// Frame time through the GL backend in an offscreen 1280x720 window (software GL where there
// is no GPU), each frame waiting for the GPU to finish, measured in one run against a floor: the
// same pipeline drawing one textured quad on a cleared screen.
//   - career level 20 ridden by the autopilot at quality 0, 2 and 4, with the process's peak
//     resident memory of each case (the window, the driver and the render targets included);
//   - the same level with four times the landscape's props, at quality 0: props out of view
//     should cost next to nothing;
//   - the demo scene (every renderer and UI feature on one screen) at quality 0, 2 and 4.
// After the run it prints each level case over the floor and the props case over the plain one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "GlStage.h"
#include "app/AllTypes.h"
#include "content/Landscape.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressStore.h"
#include "tools/Autopilot.h"

namespace zk {
namespace {

Json floorScene() {
    return Json::parse(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -2],
       "components": [{"type": "Camera", "fields": {"clearFlags": 1}}]},
      {"name": "Quad", "rotation": [-90, 0, 0],
       "components": [{"type": "MeshRenderer", "fields": {"mesh": "quad", "castShadows": false,
         "material": {"name": "floor_quad", "texture": "checker", "unlit": true}}}]}
    ]})");
}

// The window, the engine with input, UI and renderer at a quality, as the game sets them up,
// with the memory's high-water mark restarted first and the floor program's scene known.
struct Stage : bench::GlStage {
    bool open(int quality) {
        bench::restartPeak();
        if (!GlStage::open(quality)) return false;
        engine->registerScene("floor", floorScene());
        return true;
    }
};

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::map<std::string, double> g_ms;  // mean frame of each case, by label

void measure(benchmark::State& state, Stage& stage, const std::string& label) {
    stage.engine->runFrames(30);  // particles fill up, caches warm
    stage.renderer->finish();
    double processBegin = processCpuMs();
    for (auto _ : state)
        stage.frame();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The processor time of every thread, the rasteriser's included, a frame: the work the
    // frame takes, which the machine's load moves much less than the wall time.
    state.counters["all_cpu_ms"] =
        (processCpuMs() - processBegin) /
        double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["peak_rss_mb"] = bench::statusMb("VmHWM:");
    state.SetLabel(label);
}

void sceneFrames(benchmark::State& state, const std::string& scene, int quality,
                 const std::string& label) {
    Stage stage;
    if (!stage.open(quality)) {
        state.SkipWithError("no GL context");
        return;
    }
    stage.engine->loadScene(scene);
    measure(state, stage, label);
}

void levelFrames(benchmark::State& state, int quality, int propsTimes, const std::string& label) {
    Stage stage;
    IntStore& store = ProgressStore::backend(*stage.engine);
    store.writeInt("Mode", 1);
    store.writeInt("Levels", 20);
    if (!stage.open(quality)) {
        state.SkipWithError("no GL context");
        return;
    }
    stage.engine->loadScene("ZUV_bicycle_FullSuspension");
    // The landscape scatters its props when it starts, in the first frame.
    for (Landscape* l : stage.engine->findComponents<Landscape>(true)) {
        l->trees *= propsTimes;
        l->rocks *= propsTimes;
    }
    stage.frame();
    auto pilot = Autopilot::attach(*stage.engine);
    measure(state, stage, label);
}

void BM_FloorQuad(benchmark::State& state) {
    sceneFrames(state, "floor", 2, "floor");
}
void BM_Level20Frame(benchmark::State& state) {
    int q = int(state.range(0));
    levelFrames(state, q, 1, "level 20 q" + std::to_string(q));
}
void BM_Level20FourTimesProps(benchmark::State& state) {
    levelFrames(state, 0, 4, "level 20 4x props q0");
}
void BM_DemoFrame(benchmark::State& state) {
    int q = int(state.range(0));
    sceneFrames(state, "demo", q, "demo q" + std::to_string(q));
}

BENCHMARK(BM_FloorQuad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Level20Frame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_Level20FourTimesProps)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DemoFrame)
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
    struct Ratios : benchmark::ConsoleReporter {
        Ratios() : ConsoleReporter(OO_Tabular) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            // With repetitions, the mean of each case.
            for (const Run& r : runs)
                if (!r.error_occurred &&
                    (r.run_type != Run::RT_Aggregate || r.aggregate_name == "mean"))
                    zk::g_ms[r.report_label] = r.GetAdjustedRealTime();
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ms = zk::g_ms;
    if (ms.count("floor")) {
        const char* goal[] = {"3", "", "5", "", "8"};
        for (int q : {0, 2, 4}) {
            std::string label = "level 20 q" + std::to_string(q);
            if (ms.count(label))
                std::printf("%s over the floor: %.1f (goal <= %s)\n", label.c_str(),
                            ms[label] / ms["floor"], goal[q]);
        }
    }
    if (ms.count("level 20 q0") && ms.count("level 20 4x props q0"))
        std::printf("four times the props at quality 0: %+.0f%% (goal <= +20%%)\n",
                    (ms["level 20 4x props q0"] / ms["level 20 q0"] - 1) * 100);
    benchmark::Shutdown();
    return 0;
}
