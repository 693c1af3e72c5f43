// The pedals' and stunts' cost and the skid marks' and coin burst's, on the real level scenes:
// - the pedal assembly's physics step (crank, pedals, energy, the rider's carrier) and its frame
//   input check, while pedalling;
// - a whole fixed step with a back flip's routine running against one with none;
// - free ride's frame at 1280x720, quality 2, under the GL backend (software GL here) with 300
//   live skid marks in view against none (the marks of one template are drawn as one batch);
// - heap allocations of a coin burst once its pool is filled: the burst and the frames of its
//   flight, less the same frames without a burst, and those of the call that starts it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "GlStage.h"
#include "bike/bicycle_code.h"
#include "bike/pedalControls.h"
#include "bike/skidMarks.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics3d/WheelCollider.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "ui/QueueSpritesAnimator.h"

// Every heap allocation of the program is counted, so a stretch of frames can tell how many it
// made.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC sees the malloc behind this operator new and the free below as a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace zk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Free ride with the shown bike out of its countdown, pedalling.
std::unique_ptr<Engine> freeRide() {
    registerAllTypes();
    Log::setEcho(false);
    auto e = std::make_unique<Engine>();
    ProgressStore::backend(*e).writeInt(keys::Mode, 0);
    e->addSystem(std::make_shared<InputSystem>());
    UiSystem::install(*e);
    e->loadScene("ZUV_bicycle_FullSuspension");
    e->runFor(4.5, kFrame);
    return e;
}

pedalControls* pedals(Engine& e) {
    for (pedalControls* p : e.findComponents<pedalControls>())
        if (p->object().activeInHierarchy()) return p;
    return nullptr;
}

void BM_PedalStep(benchmark::State& state) {
    auto e = freeRide();
    pedalControls* p = pedals(*e);
    if (!p) {
        state.SkipWithError("no pedal assembly in free ride");
        return;
    }
    Input::of(*e).setVirtualAxis("Vertical", 1);
    e->runFor(2.0, kFrame);
    for (auto _ : state) {
        p->onPhysicsStep();
        p->onUpdate();
    }
    state.counters["energy"] = p->energy;
}
BENCHMARK(BM_PedalStep)->Unit(benchmark::kNanosecond);

// range(0) 1: a back flip's routine is running through the measured steps (restarted as each
// one ends), 0: none.
void BM_FixedStepWithStunt(benchmark::State& state) {
    auto e = freeRide();
    pedalControls* p = pedals(*e);
    if (!p) {
        state.SkipWithError("no pedal assembly in free ride");
        return;
    }
    int started = 0;
    for (auto _ : state) {
        if (state.range(0) && !p->inStunt) {
            p->startRoutine(p->StuntBackFlip360());
            ++started;
        }
        e->frame(Time::fixedDeltaTime());
    }
    state.counters["flips"] = started;
    state.SetLabel(state.range(0) ? "a back flip running" : "no stunt");
}
BENCHMARK(BM_FixedStepWithStunt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// range(0) marks laid along the bike's track in front of the chase camera, frozen (time scale
// 0) so that none fades while the frames are timed.
void BM_SkidMarksFrame(benchmark::State& state) {
    bench::GlStage stage;
    IntStore& store = ProgressStore::backend(*stage.engine);
    store.writeInt(keys::Mode, 0);
    store.writeInt(keys::Quality, 2);
    if (!stage.open(2)) {
        state.SkipWithError("no GL context");
        return;
    }
    stage.engine->loadScene("ZUV_bicycle_FullSuspension");
    for (int n = 0; n < 300; ++n)
        stage.frame();
    skidMarks* skids = nullptr;
    for (skidMarks* s : stage.engine->findComponents<skidMarks>())
        if (s->object().activeInHierarchy()) skids = s;
    if (!skids) {
        state.SkipWithError("no skid marks on the shown bike");
        return;
    }
    bicycle_code& bike = *skids->linkToBike;
    WheelHit hit;
    if (!bike.coll_rearWheel->getGroundHit(hit)) {
        state.SkipWithError("the rear wheel is off the ground");
        return;
    }
    Vec3 ahead = bike.object().forward();
    ahead = Vec3{ahead.x, 0, ahead.z}.normalized();
    Quat along = Quat::lookRotation(ahead, Vec3::up());
    int marks = int(state.range(0));
    for (int n = 0; n < marks; ++n) {
        Vec3 at = hit.point + ahead * (0.12f * float(n)) + Vec3{0, 0.02f, 0};
        stage.engine->instantiate(skids->skidMarkDecal, at, along);
    }
    stage.engine->clock().setTimeScale(0);
    for (int n = 0; n < 10; ++n)
        stage.frame();
    for (auto _ : state)
        stage.frame();
    state.counters["marks"] = marks;
}
BENCHMARK(BM_SkidMarksFrame)
    ->Arg(0)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Allocations of 90 frames after a burst of five coins, less those of 90 frames without; the
// sprites (at most 1.1 s in flight) land, and their tweens end, within those frames.
void BM_CoinBurstAllocations(benchmark::State& state) {
    auto e = freeRide();
    QueueSpritesAnimator* burst = nullptr;
    for (QueueSpritesAnimator* q : e->findComponents<QueueSpritesAnimator>())
        if (q->object().activeInHierarchy()) burst = q;
    if (!burst) {
        state.SkipWithError("no coin burst in the ride's panel");
        return;
    }
    // Bursts until every sprite of the pool has flown once (the idle queue hands them out
    // oldest first): everything made on a sprite's or a tween's first use is made now.
    for (int flown = 0; flown < burst->maxCoins; flown += 5) {
        burst->AddCoins();
        e->runFor(2.0, kFrame);
    }
    long withBurst = 0, without = 0, inCall = 0;
    int rounds = 0;
    for (auto _ : state) {
        long a = g_allocations.load();
        for (int n = 0; n < 90; ++n)
            e->frame(kFrame);
        long b = g_allocations.load();
        burst->AddCoins();
        long called = g_allocations.load();
        for (int n = 0; n < 90; ++n)
            e->frame(kFrame);
        long c = g_allocations.load();
        without += b - a;
        withBurst += c - b;
        inCall += called - b;
        ++rounds;
        if (burst->idleCount() == 0) e->runFor(1.0, kFrame);
    }
    state.counters["allocations_per_burst"] = double(withBurst - without) / rounds;
    // The call that starts the burst alone, free of the frames' own allocations.
    state.counters["allocations_in_AddCoins"] = double(inCall) / rounds;
    state.counters["allocations_per_90_frames"] = double(without) / rounds;
}
BENCHMARK(BM_CoinBurstAllocations)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
