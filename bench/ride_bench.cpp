// A headless ride of career level 20, set up as `zembrik --headless --autopilot` sets it up
// (input, silent audio, tweens, the UI and the renderer's null backend): game seconds ridden per
// wall second, the load left out. The load itself: the whole of it to the first frame, and the
// level scene's file read and parsed, and checked into a blueprint, on their own. Also one fixed
// step of that ridden bike against Bullet's own step of the same world in the same state, so what
// our layer adds to a step shows as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/AllTypes.h"
#include "bike/bicycle_code.h"
#include "content/Landscape.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneFile.h"
#include "platform/input/InputSystem.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressStore.h"
#include "tools/Autopilot.h"

namespace zk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<Engine> careerLevel(int level) {
    registerAllTypes();
    Log::setEcho(false);
    auto e = std::make_unique<Engine>();
    Random::seed(1);
    IntStore& store = ProgressStore::backend(*e);
    store.writeInt("Mode", 1);
    store.writeInt("Levels", level);
    e->addSystem(std::make_shared<InputSystem>());
    AudioSystem::install(*e, {.silent = true});
    TweenSystem::install(*e);
    UiSystem& ui = UiSystem::install(*e);
    (void)ui;  // as the game runs headless: no GPU, so no UI meshes handed on
    e->addSystem(Renderer::create(nullptr));
    e->loadScene("ZUV_bicycle_FullSuspension");
    e->frame(kFrame);
    return e;
}

double g_factor = 0;

void BM_HeadlessCareer20Ride(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = careerLevel(20);
        auto pilot = Autopilot::attach(*e);
        double t0 = e->frameTime().gameTime;
        state.ResumeTiming();
        auto begin = std::chrono::steady_clock::now();
        while (!pilot->finished())
            e->frame(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += e->frameTime().gameTime - t0;
        if (!pilot->result().ok()) state.SkipWithError(pilot->summary().c_str());
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    g_factor = simulated / wall;
    state.counters["sim_s_per_wall_s"] = g_factor;
    state.counters["us_per_frame"] = wall / (simulated / kFrame) * 1e6;
}
BENCHMARK(BM_HeadlessCareer20Ride)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The level load as the game makes it (the scene read, checked, built and started: the roads,
// the landscape's heights, ground and props), to the end of its second frame, which takes the
// first physics step (the colliders join the world): the level's first load (nothing kept from
// an earlier one), and the same level loaded again (the landscape takes what the first load
// built, the roads' colliders the trees over their triangles).
void loadCareer20(benchmark::State& state, bool again) {
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            Landscape::forgetBuilds();
            MeshCollider::forgetKeptTrees();
            state.ResumeTiming();
        }
        auto e = careerLevel(20);
        e->frame(kFrame);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
void BM_LoadCareer20(benchmark::State& state) {
    loadCareer20(state, false);
}
BENCHMARK(BM_LoadCareer20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
void BM_LoadCareer20Again(benchmark::State& state) {
    careerLevel(20).reset();
    loadCareer20(state, true);
}
BENCHMARK(BM_LoadCareer20Again)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Of that load, the file read and parsed, and the parsed file checked into a blueprint (the
// templates it names are cached after the first).
void BM_ReadLevelScene(benchmark::State& state) {
    registerAllTypes();
    Engine e;
    auto path = e.scenePath("ZUV_bicycle_FullSuspension");
    for (auto _ : state)
        benchmark::DoNotOptimize(readJsonFile(path));
}
BENCHMARK(BM_ReadLevelScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_LevelSceneBlueprint(benchmark::State& state) {
    registerAllTypes();
    Engine e;
    auto path = e.scenePath("ZUV_bicycle_FullSuspension");
    for (auto _ : state) {
        auto blueprint =
            SceneBlueprint::fromScene(readJsonFile(path), path.string(), e.templates());
        benchmark::DoNotOptimize(blueprint.get());
    }
}
BENCHMARK(BM_LevelSceneBlueprint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The bike ridden some way into level 20, the autopilot still at the bars.
struct Ridden {
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Autopilot> pilot;
    Ridden() : engine(careerLevel(20)), pilot(Autopilot::attach(*engine)) {
        for (int i = 0; i < 20 * 60; ++i)
            engine->frame(kFrame);
    }
};

// One fixed step as a frame runs it: the components' steps (bike, wheels, rider), the world,
// the poses written back. A fixed count of steps (ten seconds of riding on from the same state):
// the ride goes on while it is timed, so a count the library picks would time a different
// stretch of it in each run.
constexpr int kRiddenSteps = 500;
void BM_RiddenBikeStep(benchmark::State& state) {
    Ridden r;
    for (auto _ : state)
        r.engine->fixedStep();
}
BENCHMARK(BM_RiddenBikeStep)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kRiddenSteps);

// Bullet's own step of that world, from the same ridden state.
void BM_RiddenBareBulletStep(benchmark::State& state) {
    Ridden r;
    PhysicsWorld& world = PhysicsWorld::of(*r.engine);
    for (auto _ : state)
        world.stepBackendOnly(0.02);
}
BENCHMARK(BM_RiddenBareBulletStep)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kRiddenSteps);

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Plain text, so that scripts can read the figures.
    struct Ratio : benchmark::ConsoleReporter {
        Ratio() : ConsoleReporter(OO_Tabular) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& r : runs) {
                // With repetitions, the means alone.
                bool aggregate = r.run_type == Run::RT_Aggregate;
                if (aggregate ? r.aggregate_name != "mean" : r.repetitions > 1) continue;
                double t = r.GetAdjustedRealTime();
                if (r.benchmark_name().rfind("BM_RiddenBikeStep", 0) == 0) ours = t;
                if (r.benchmark_name().rfind("BM_RiddenBareBulletStep", 0) == 0 && ours > 0)
                    std::printf(
                        "step ratio (ridden bike step / bare Bullet step): %.2f (goal <= 1.5)\n",
                        ours / t);
            }
        }
        double ours = 0;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (zk::g_factor > 0)
        std::printf("career level 20 headless: %.0f simulated seconds per wall second\n",
                    zk::g_factor);
    benchmark::Shutdown();
    return 0;
}
