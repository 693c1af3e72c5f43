// The track's trigger volumes, headless: what career level 20's volumes add to a ridden physics
// step (the same ride with the volumes switched off), the tag checks of an entry that nothing
// acts on, and every volume of the level entered once, each acting as it does in a ride.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "bike/bicycle_code.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics3d/Collider.h"
#include "progress/ProgressStore.h"
#include "tools/Autopilot.h"

namespace zk {
namespace {

constexpr double kStep = 0.02;
constexpr int kLevel = 20;
const char* const kTags[] = {"checkPoints", "Complete", "Coins",      "BackFlip",  "FrontFlip",
                             "RightFlip",   "DeadZone", "SlopeEnter", "SlopeExit", "StartingPoint"};

std::unique_ptr<Engine> career(int level) {
    registerAllTypes();
    Log::setEcho(false);
    auto e = std::make_unique<Engine>();
    IntStore& store = ProgressStore::backend(*e);
    store.writeInt("Mode", 1);
    store.writeInt("Levels", level);
    e->addSystem(std::make_shared<InputSystem>());
    e->loadScene("ZUV_bicycle_FullSuspension");
    e->runFrames(2);
    return e;
}

// The shown level's volumes, in the order of the tag list.
std::vector<SceneObject*> volumes(Engine& e) {
    std::vector<SceneObject*> out;
    for (const char* tag : kTags)
        for (SceneObject* o : e.findAllWithTag(tag))
            out.push_back(o);
    return out;
}

bicycle_code& bikeOf(Engine& e) {
    return *e.find("rigid_bike")->getComponent<bicycle_code>();
}

// Frames of one fixed step each while the autopilot rides level 20; range(0) 0 switches the
// level's trigger volumes off first, so the difference is what they cost a step.
void BM_Level20StepWithVolumes(benchmark::State& state) {
    auto e = career(kLevel);
    std::vector<SceneObject*> all = volumes(*e);
    if (state.range(0) == 0)
        for (SceneObject* v : all)
            for (Collider* c : v->getComponentsInChildren<Collider>(true))
                c->setEnabled(false);
    auto pilot = Autopilot::attach(*e);
    e->runFor(6.0, kStep);  // the countdown and the first metres
    for (auto _ : state) {
        e->frame(kStep);
        if (pilot->finished()) {
            state.SkipWithError(pilot->summary().c_str());
            break;
        }
    }
    state.counters["volumes"] = state.range(0) ? double(all.size()) : 0;
    state.SetLabel(state.range(0) ? "with the level's trigger volumes" : "without them");
}
// 3,000 steps: a minute of the ride, well before its end.
BENCHMARK(BM_Level20StepWithVolumes)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Every volume of the level but the coins (which always act) entered by a bike for which no
// check passes: crashed at the finish, with a stunt and both slope states set, the start passed.
void BM_EntryNothingActs(benchmark::State& state) {
    auto e = career(kLevel);
    bicycle_code& bike = bikeOf(*e);
    bike.crashed = bike.completed = bike.dead = bike.flip = true;
    bike.longtrailEnter = bike.longtrailExit = bike.startingPoint = true;
    std::vector<SceneObject*> all;
    for (SceneObject* v : volumes(*e))
        if (v->tag() != "Coins") all.push_back(v);
    for (auto _ : state)
        for (SceneObject* v : all)
            bike.onTriggerEnter(*v);
    state.SetItemsProcessed(state.iterations() * std::int64_t(all.size()));
    state.counters["volumes"] = double(all.size());
}
BENCHMARK(BM_EntryNothingActs)->Unit(benchmark::kMicrosecond);

// A fresh level 20 each iteration (not timed); timed: each of its volumes entered once in the
// order of the tag list, as a ride would find them: checkpoints save and pay, the finish
// completes, coins pay and go, the slopes reframe the camera; the dead zones after the finish
// do nothing.
void BM_EveryVolumeEnteredOnce(benchmark::State& state) {
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = career(kLevel);
        bicycle_code& bike = bikeOf(*e);
        std::vector<SceneObject*> all = volumes(*e);
        count = all.size();
        state.ResumeTiming();
        for (SceneObject* v : all)
            bike.onTriggerEnter(*v);
        state.PauseTiming();
        if (!bike.completed) state.SkipWithError("the finish did not act");
        e.reset();
        state.ResumeTiming();
    }
    state.counters["volumes"] = double(count);
}
BENCHMARK(BM_EveryVolumeEnteredOnce)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
