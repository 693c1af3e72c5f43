// Riding figures, headless: career level 20's physics step with and without the props'
// colliders, and each garage bike's character (mass, top speed on the flat and on an 8% grade up
// and down, time from 0 to 20 km/h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "bike/bicycle_code.h"
#include "content/PropSolids.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/RigidBody.h"
#include "progress/ProgressStore.h"
#include "tools/Autopilot.h"

namespace zk {
namespace {

constexpr double kStep = 0.02;

std::unique_ptr<Engine> career(int level) {
    registerAllTypes();
    Log::setEcho(false);
    auto e = std::make_unique<Engine>();
    IntStore& store = ProgressStore::backend(*e);
    store.writeInt("Mode", 1);
    store.writeInt("Levels", level);
    e->addSystem(std::make_shared<InputSystem>());
    e->loadScene("ZUV_bicycle_FullSuspension");
    return e;
}

// Frames of one fixed step each while the autopilot rides level 20; range(0) 0 takes the props'
// colliders away first.
void BM_Level20PhysicsStep(benchmark::State& state) {
    auto e = career(20);
    e->runFrames(2);
    int props = 0;
    for (Collider* c : e->findComponents<Collider>()) {
        if (c->object().layer() != kPropsLayer) continue;
        ++props;
        if (state.range(0) == 0) c->setEnabled(false);
    }
    auto pilot = Autopilot::attach(*e);
    e->runFor(6.0, kStep);  // the countdown and the first metres
    for (auto _ : state) {
        e->frame(kStep);
        if (pilot->finished()) {
            state.SkipWithError(pilot->summary().c_str());
            break;
        }
    }
    state.counters["prop_colliders"] = state.range(0) ? props : 0;
    state.SetLabel(state.range(0) ? "with the props' colliders" : "without them");
}
// A fixed count of steps: the whole level is about 5,750 of them, and a quick step would let
// the library ask for more than the level has.
BENCHMARK(BM_Level20PhysicsStep)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(4000);

const char* kTemplates[] = {"bike_0_trail", "bike_1_hardtail", "bike_2_dirtjump",
                            "bike_3_downhill"};

// The test track's ground and input record with one garage bike on it, and a long 8% grade
// beside the track (rising towards +z).
struct Proving {
    std::unique_ptr<Engine> e;
    bicycle_code* bike = nullptr;
    static constexpr float kGrade = 0.08f;
    static constexpr Vec3 kSlope{-200, 25, 80};  // its centre, 400 m long

    explicit Proving(const char* tmpl) {
        registerAllTypes();
        Log::setEcho(false);
        e = std::make_unique<Engine>();
        e->addSystem(std::make_shared<InputSystem>());
        e->loadScene("test_track");
        e->destroyImmediate(*e->find("rigid_bike"));
        SceneObject& slope = e->createObject("Grade");
        slope.setPosition(kSlope);
        slope.setEulerAngles({-std::atan(kGrade) * kRadToDeg, 0, 0});
        slope.addComponent<BoxCollider>()->size = {16, 1, 400};
        SceneObject& b = e->instantiate(tmpl);
        bike = b.getComponent<bicycle_code>();
        e->runFrames(2);
    }
    // Puts the bike at rest at (x, z) on the flat or on the grade, heading along ±z.
    void put(float x, float z, bool onSlope, bool up) {
        float y = 0.55f;
        if (onSlope) y += kSlope.y + 0.5f / std::cos(std::atan(kGrade)) + (z - kSlope.z) * kGrade;
        float pitch = onSlope ? -std::atan(kGrade) * kRadToDeg * (up ? 1 : -1) : 0;
        bike->object().setPosition({x, y, z});
        bike->object().setEulerAngles({pitch, up ? 0.0f : 180.0f, 0});
        bike->body().setVelocity({});
        bike->body().setAngularVelocity({});
        Input::of(*e).setVirtualAxis("Vertical", 0);
        e->runFor(1.0, 1.0 / 60.0);
    }
    // Full throttle from the touch controls; returns the seconds to reach 20 km/h (or -1) and
    // the speed after `seconds`.
    float ride(double seconds, float& top) {
        Input& input = Input::of(*e);
        input.setVirtualAxis("Vertical", 1);
        float to20 = -1;
        double t = 0;
        while (t < seconds) {
            e->frame(1.0 / 60.0);
            t += 1.0 / 60.0;
            if (to20 < 0 && bike->bikeSpeed >= 20) to20 = float(t);
        }
        top = bike->bikeSpeed;
        input.setVirtualAxis("Vertical", 0);
        return to20;
    }
};

void BM_BikeCharacter(benchmark::State& state) {
    const char* tmpl = kTemplates[state.range(0)];
    float flat = 0, up = 0, down = 0, to20 = 0, mass = 0;
    for (auto _ : state) {
        Proving p(tmpl);
        mass = p.bike->body().mass;
        p.put(-100, -200, false, true);
        to20 = p.ride(25, flat);
        p.put(-200, -90, true, true);
        p.ride(20, up);
        p.put(-200, 250, true, false);
        p.ride(12, down);
    }
    state.counters["mass_kg"] = mass;
    state.counters["top_flat_kmh"] = flat;
    state.counters["to_20_kmh_s"] = to20;
    state.counters["up_8pc_kmh"] = up;
    state.counters["down_8pc_kmh"] = down;
    state.SetLabel(tmpl);
}
BENCHMARK(BM_BikeCharacter)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
