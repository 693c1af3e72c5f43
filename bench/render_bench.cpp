// Frame time of the demo scene through the GL backend in an offscreen window (software GL
// where there is no GPU), at quality levels 0, 2 and 4, next to a floor: the same pipeline
// drawing one textured quad on a cleared screen. Each frame waits for the GPU to finish.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/ContentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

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

void runFrames(benchmark::State& state, const std::string& scene, int quality) {
    Log::setEcho(false);
    registerRenderTypes();
    registerContentTypes();
    auto window = Window::open({.width = 1280, .height = 720, .offscreen = true, .vsync = false});
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        Engine engine;
        engine.registerScene("floor", floorScene());
        auto renderer = Renderer::create(window.get());
        engine.addSystem(renderer);
        QualitySettings::setCurrent(quality);
        engine.loadScene(scene);
        engine.runFrames(30);  // particles fill up, caches warm
        renderer->finish();
        for (auto _ : state) {
            window->pumpEvents(Input::current());
            engine.frame(1.0 / 60.0);
            renderer->finish();
            window->swap();
        }
        state.counters["fps"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.SetLabel(std::string(QualitySettings::currentLevel().name));
    }
}

void BM_FloorQuad(benchmark::State& state) {
    runFrames(state, "floor", 2);
}
void BM_DemoFrame(benchmark::State& state) {
    runFrames(state, "demo", int(state.range(0)));
}

BENCHMARK(BM_FloorQuad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DemoFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
