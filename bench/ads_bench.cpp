// What a banner costs a frame: the demo scene at quality 0 through the GL backend in an
// offscreen 1280x720 window (software GL where there is no GPU), with the UI and the local ad
// network running, without a banner, with the standard banner, and with it and the medium
// rectangle. Each frame waits for the GPU to finish. The fill randomness is seeded.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AllTypes.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"

namespace zk {
namespace {

void BM_DemoFrameWithBanners(benchmark::State& state) {
    const int banners = int(state.range(0));
    Log::setEcho(false);
    registerAllTypes();
    // The window is declared first so that it goes last, after the GL objects in its context;
    // the engine is there before it, to hear the window's size as it opens.
    std::unique_ptr<Window> window;
    Engine engine;
    window = openSdlWindow({.width = 1280, .height = 720, .offscreen = true, .vsync = false});
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    UiSystem& ui = UiSystem::install(engine);
    ui.setScreenSize(window->width(), window->height());
    auto renderer = Renderer::create(window.get());
    ui.setSubmit([r = renderer.get()](const UiDrawList& l) { r->submitUi(l); });
    engine.addSystem(renderer);
    auto* net = ads::LocalAdNetwork::install(engine, {.latency = 0, .seed = 1});
    QualitySettings::of(engine).request(0, QualitySource::Run);
    engine.loadScene("demo");
    std::unique_ptr<ads::BannerView> banner, rectangle;
    if (banners >= 1) {
        banner = net->primary().createBanner("b", ads::AdSize::Banner(), ads::AdPosition::Top);
        banner->loadAd({});
        banner->show();
    }
    if (banners >= 2) {
        rectangle = net->primary().createBanner("r", ads::AdSize::MediumRectangle(),
                                                ads::AdPosition::BottomLeft);
        rectangle->loadAd({});
        rectangle->show();
    }
    engine.runFrames(30);  // loads done, particles fill up, caches warm
    if (net->bannersShown() != std::size_t(banners)) {
        state.SkipWithError("the banners did not show");
        return;
    }
    renderer->finish();
    Input& input = Input::of(engine);
    for (auto _ : state) {
        window->pumpEvents(input);
        engine.frame(1.0 / 60.0);
        renderer->finish();
        window->swap();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(banners == 0 ? "no banner" : banners == 1 ? "banner" : "banner+rectangle");
}

BENCHMARK(BM_DemoFrameWithBanners)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
