// The bicycle on the test track: one physics step, a whole headless ride, and Bullet's own
// step of the same world, so what our layer adds shows as a ratio.
#include <benchmark/benchmark.h>

#include <memory>

#include "bike/BikeTypes.h"
#include "bike/bicycle_code.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics3d/Physics3dTypes.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/RigidBody.h"
#include "tools/Autopilot.h"

namespace {
using namespace zk;

constexpr double kStep = 0.02;

std::unique_ptr<Engine> track() {
    registerCoreTypes();
    registerPhysics3dTypes();
    registerBikeTypes();
    Log::setEcho(false);
    auto e = std::make_unique<Engine>();
    e->addSystem(std::make_shared<InputSystem>());
    e->loadScene("test_track");
    e->runFrames(50, kStep);  // settled on its wheels
    return e;
}

// One frame holding exactly one fixed step: the bike's step, the wheels, Bullet, the sync.
void BM_BikePhysicsStep(benchmark::State& state) {
    auto e = track();
    Input& input = Input::of(*e);
    input.setVirtualAxis("Vertical", 1);
    input.setVirtualAxis("Horizontal", 0.2f);
    for (auto _ : state)
        e->frame(kStep);
}
BENCHMARK(BM_BikePhysicsStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Bullet's step of the very same world, nothing of ours around it. Without our wheels the bike
// would drop onto its frame and Bullet would work on contacts the ridden bike never has, so it is
// held where its wheels hold it: no gravity, at rest at its riding height, with the same shapes
// and the same near misses of the ground for Bullet to test.
void BM_BareBulletStep(benchmark::State& state) {
    auto e = track();
    RigidBody& bike = e->find("rigid_bike")->getComponent<bicycle_code>()->body();
    bike.useGravity = false;
    e->frame(kStep);
    bike.setVelocity({});
    bike.setAngularVelocity({});
    PhysicsWorld& world = PhysicsWorld::of(*e);
    for (auto _ : state)
        world.stepBackendOnly(kStep);
    if (bike.velocity().length() > 1e-3f) state.SkipWithError("the held bike moved");
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The autopilot's ride of the road loop at 60 frames a second, as --headless --autopilot runs it.
void BM_HeadlessRide(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = track();
        auto pilot = Autopilot::attach(*e);
        double t0 = e->frameTime().gameTime;
        state.ResumeTiming();
        while (!pilot->finished())
            e->frame(1.0 / 60.0);
        simulated += e->frameTime().gameTime - t0;
        if (!pilot->result().ok()) state.SkipWithError(pilot->summary().c_str());
    }
    state.counters["realtime_factor"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

// Both steps measured in one run, so the overhead ratio compares like with like.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Ratio : benchmark::ConsoleReporter {
        bool ReportContext(const Context& c) override { return ConsoleReporter::ReportContext(c); }
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& r : runs) {
                double perStep = r.GetAdjustedRealTime();
                if (r.benchmark_name().rfind("BM_BikePhysicsStep", 0) == 0) our = perStep;
                if (r.benchmark_name().rfind("BM_BareBulletStep", 0) == 0 && our > 0)
                    std::printf(
                        "overhead ratio (our step / bare Bullet step): %.2f (goal <= 1.5)\n",
                        our / perStep);
            }
        }
        double our = 0;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
