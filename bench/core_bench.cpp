// What the core itself costs a frame, before any game code does work: idle components, waiting
// routines, and loading a scene of 1,000 objects (check, build and bring to life).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneFile.h"

namespace {

using namespace zk;

// Times the core with Google Benchmark in two groups: engines filled by hand with components that
// do little or nothing, and a generated JSON scene that is checked, loaded and then run. Each
// benchmark calls setUp() first, since the scene names its component types by string, and builds
// its own Engine so that no objects carry over. Frames that start components run before the timed
// loops. The three scene benchmarks share one generator, so their figures describe the same
// objects.
constexpr double kFrame = 1.0 / 60.0;

class Idle : public Component {
  public:
    void onUpdate() override {}
};

class Waiter : public Component {
  public:
    int routines = 0;
    void onStarted() override {
        for (int i = 0; i < routines; ++i)
            startRoutine(wait());
    }

  private:
    // 1e9 seconds is over 31 years, so no routine resumes during a run and the frames pay only for
    // the waiting.
    static Routine wait() { co_await WaitSeconds{1e9f}; }
};

// A component with the usual mix of fields: numbers, text, a vector, references and a list.
class Linked : public Component {
  public:
    int index = 0;
    float weight = 0;
    std::string label;
    Vec3 offset;
    Ref<SceneObject> parentObject;
    Ref<Linked> sibling;
    List<int> numbers;
    // These names must match the keys sceneOf1000() writes under "fields".
    static void reflect(TypeBuilder<Linked>& t) {
        t.field("index", &Linked::index);
        t.field("weight", &Linked::weight);
        t.field("label", &Linked::label);
        t.field("offset", &Linked::offset);
        t.field("parentObject", &Linked::parentObject);
        t.field("sibling", &Linked::sibling);
        t.field("numbers", &Linked::numbers);
    }
};

// The library may call a benchmark function several times while it settles the iteration count;
// the function-local static makes the registration happen on the first call only.
void setUp() {
    static const bool once = [] {
        Log::setEcho(false);
        registerCoreTypes();
        Registry::instance().add<Linked>("Linked");
        return true;
    }();
    (void)once;
}

// The inverted rate gives time / (iterations * count), the seconds one item costs per frame: a 20
// us frame over 1,000 items shows as 20 ns.
void perComponent(benchmark::State& state, double count) {
    state.counters["per_item"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameIdleComponents(benchmark::State& state) {
    setUp();
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        engine.createObject("idle" + std::to_string(i)).addComponent<Idle>();
    engine.frame(kFrame);  // starts them
    for (auto _ : state)
        engine.frame(kFrame);
    perComponent(state, n);
}
// Two sizes show whether per_item holds steady as the count grows tenfold.
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000);

void BM_FrameWaitingRoutines(benchmark::State& state) {
    setUp();
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    // The count is set before the first frame, because onStarted() reads it when that frame starts
    // the component.
    engine.createObject("waiter").addComponent<Waiter>()->routines = n;
    engine.frame(kFrame);
    // No return is needed: after SkipWithError the timed loop below runs no iterations.
    if (engine.routineCount() != static_cast<std::size_t>(n))
        state.SkipWithError("routines did not start");
    for (auto _ : state)
        engine.frame(kFrame);
    perComponent(state, n);
}
BENCHMARK(BM_FrameWaitingRoutines)->Arg(1000);

// 10 roots, 9 children each, 10 grandchildren under each child: 1,000 objects. Each holds a
// Spinner and a Linked whose references point at its parent and at a sibling.
Json sceneOf1000() {
    auto linked = [](int index, const std::string& parent, const std::string& sibling) {
        Json fields = {{"index", index},
                       {"weight", index * 0.5},
                       {"label", "object " + std::to_string(index)},
                       {"offset", {1, 2, 3}},
                       {"numbers", {index, index + 1, index + 2}}};
        if (!parent.empty()) fields["parentObject"] = parent;
        // A component reference needs the object's path and the component's type, while
        // parentObject above is a path alone.
        if (!sibling.empty()) fields["sibling"] = {{"path", sibling}, {"component", "Linked"}};
        return Json{{"type", "Linked"}, {"fields", fields}};
    };
    auto spinner = Json{{"type", "Spinner"}, {"fields", {{"degreesPerSecond", {0, 90, 0}}}}};
    Json roots = Json::array();
    // Numbers run leaves first, then their child, then the root: under root0, child0's leaves take
    // 0 to 9, child0 takes 10, and root0 itself takes 99.
    int index = 0;
    for (int r = 0; r < 10; ++r) {
        std::string rootPath = "root" + std::to_string(r);
        Json children = Json::array();
        for (int c = 0; c < 9; ++c) {
            std::string childPath = rootPath + "/child" + std::to_string(c);
            Json grandchildren = Json::array();
            for (int g = 0; g < 10; ++g) {
                // The modulo wraps leaf9 round to leaf0, so every sibling exists. The other leaves
                // name one that comes later in the document, so loading has to handle forward
                // references too.
                std::string sibling = childPath + "/leaf" + std::to_string((g + 1) % 10);
                grandchildren.push_back(
                    {{"name", "leaf" + std::to_string(g)},
                     {"position", {g, 0, 0}},
                     {"components", {spinner, linked(index++, childPath, sibling)}}});
            }
            std::string sibling = rootPath + "/child" + std::to_string((c + 1) % 9);
            children.push_back({{"name", "child" + std::to_string(c)},
                                {"components", {spinner, linked(index++, rootPath, sibling)}},
                                {"children", grandchildren}});
        }
        // Roots pass an empty parent below, so their parentObject is left out.
        std::string sibling = "root" + std::to_string((r + 1) % 10);
        roots.push_back({{"name", rootPath},
                         {"tag", "Root"},
                         {"components", {spinner, linked(index++, "", sibling)}},
                         {"children", children}});
    }
    return Json{{"objects", roots}};
}

// Check + build + activation, the way a scene is loaded by name.
void BM_LoadScene1000(benchmark::State& state) {
    setUp();
    const Json document = sceneOf1000();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->registerScene("big", document);
        state.ResumeTiming();
        engine->loadScene("big");
        state.PauseTiming();
        if (engine->objectCount() != 1000) state.SkipWithError("the scene did not load whole");
        // Destroyed while the clock is paused; left to the end of the scope, the teardown would be
        // timed.
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

// The check alone (SceneBlueprint::fromScene), to split the load figure.
void BM_CheckScene1000(benchmark::State& state) {
    setUp();
    const Json document = sceneOf1000();
    Engine engine;
    for (auto _ : state) {
        auto blueprint = SceneBlueprint::fromScene(document, "big", engine.templates());
        // Keeps the compiler from dropping the unused result. The blueprint's destruction at the
        // end of each pass is part of the time.
        benchmark::DoNotOptimize(blueprint);
    }
}
BENCHMARK(BM_CheckScene1000)->Unit(benchmark::kMillisecond);

// Frames of that scene once loaded: 2,000 components, a thousand of them turning objects.
void BM_FrameLoadedScene1000(benchmark::State& state) {
    setUp();
    Engine engine;
    engine.registerScene("big", sceneOf1000());
    engine.loadScene("big");
    // Takes the first frame after loading out of the measurement.
    engine.frame(kFrame);
    for (auto _ : state)
        engine.frame(kFrame);
}
BENCHMARK(BM_FrameLoadedScene1000);

}  // namespace

BENCHMARK_MAIN();
