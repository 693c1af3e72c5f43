// The rider's costs: the animator with its IK pass for one rider per frame (blend tree,
// stunt, reverse and standstill layers, four limbs and the look-at); the ragdoll's physics
// step while it falls and once it lies at rest; and the frame time of the rider's show scene
// at 1280x720 through the GL backend in an offscreen window (software GL where there is no
// GPU) at quality levels 0, 2 and 4.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AllTypes.h"
#include "bike/biker_logic_mecanim.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/Ragdoll.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"

namespace zk {
namespace {

struct Show {
    Show() {
        Log::setEcho(false);
        registerAllTypes();
        engine = std::make_unique<Engine>();
        engine->loadScene("rider_demo");
        engine->runFrames(10);
        rider = engine->find("rigid_bike/veloMan/char_anim");
        animator = rider->getComponent<Animator>();
    }
    std::unique_ptr<Engine> engine;
    SceneObject* rider = nullptr;
    Animator* animator = nullptr;
};

// One frame of the animator alone: layers advance, the pose goes on the bones, the rider's IK
// pass pins four limbs and turns the head.
void BM_AnimatorAndIK(benchmark::State& state) {
    Show show;
    Animator& a = *show.animator;
    a.setFloat("lean", 0.4f);
    a.setFloat("moveAlong", -0.3f);
    a.setLayerWeight(3, 0.5f);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        if (static_cast<int>(t * 60) % 120 == 0) a.setTrigger("bunnyHop");
        a.update(1.0f / 60);
        benchmark::DoNotOptimize(a.normalizedTime(0));
    }
    state.counters["bones"] = 23;
}

// One fixed step of the show scene (bike, rider, ground and props) with a ragdoll that falls
// (arg 0: dropped again from a metre every 25 steps), one lying at rest (arg 1), and none
// (arg 2): the difference to arg 2 is the ragdoll's cost.
void BM_RagdollStep(benchmark::State& state) {
    Show show;
    Engine& e = *show.engine;
    const double step = e.clock().fixedStep();
    SceneObject* doll = nullptr;
    auto drop = [&] {
        if (doll) e.destroyImmediate(*doll);
        doll = &e.instantiate(TemplateRef{"char_ragDoll"}, {6, 1.2f, 0}, Quat::identity());
    };
    if (state.range(0) < 2) drop();
    if (state.range(0) == 1) {
        auto* rd = doll->getComponent<Ragdoll>();
        for (int i = 0; i < 600 && !rd->resting(); ++i)
            e.frame(step);
        if (!rd->resting()) state.SkipWithError("the ragdoll did not come to rest");
    }
    int n = 0;
    for (auto _ : state) {
        if (state.range(0) == 0 && ++n % 25 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
        e.frame(step);
    }
    const char* labels[] = {"falling", "at rest", "no ragdoll"};
    state.SetLabel(labels[state.range(0)]);
}

// The window is declared first so that it goes last, after the GL objects in its context; the
// engine is there before it, to hear the window's size as it opens.
void BM_RiderSceneFrame(benchmark::State& state) {
    Log::setEcho(false);
    registerAllTypes();
    std::unique_ptr<Window> window;
    Engine engine;
    window = openSdlWindow({.width = 1280, .height = 720, .offscreen = true, .vsync = false});
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    auto renderer = Renderer::create(window.get());
    engine.addSystem(renderer);
    QualitySettings& quality = QualitySettings::of(engine);
    quality.request(static_cast<int>(state.range(0)), QualitySource::Run);
    engine.loadScene("rider_demo");
    Input& input = Input::of(engine);
    input.setVirtualAxis("Vertical", 0.8f);
    engine.runFrames(30);
    renderer->finish();
    for (auto _ : state) {
        window->pumpEvents(input);
        engine.frame(1.0 / 60.0);
        renderer->finish();
        window->swap();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(quality.level().name);
}

BENCHMARK(BM_AnimatorAndIK)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RagdollStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RiderSceneFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
