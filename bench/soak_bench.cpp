// The memory soak: menu -> garage -> free ride -> pause -> menu through the real buttons, as a
// player going in and out of levels makes it, with the app's systems (input, UI, audio, tweens,
// the local ad network, the analytics outbox in a temporary folder). Prints the allocator's
// in-use bytes and the resident size at the menu at a few points of the run, and the growth per
// cycle from the middle to the end: flat memory is the goal, so that figure should stay near 0
// (what a level leaves behind when the player goes back shows there; the first cycles fill
// caches that are meant to stay).
//
//   soak_bench --benchmark_filter=Headless         headless, as --headless runs (120 cycles)
//   soak_bench --benchmark_filter=Gl               through the GL backend in an offscreen window
//                                                  (30 cycles; skipped when none opens)
//   ZEMBRIK_SOAK_CYCLES=8000 soak_bench ...        a soak of that many cycles (each about 7 s
//                                                  of game time)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/OutboxAnalytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/store/MemoryIntStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::size_t inUseBytes() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double residentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The game as the app runs it, on exact 1/60 s frames.
struct Game {
    fs::path dir;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Renderer> renderer;

    bool open(bool gl) {
        Log::setEcho(false);
        registerAllTypes();
        dir = fs::temp_directory_path() / ("zembrik-soak-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine = std::make_unique<Engine>();
        ProgressStore::install(*engine, std::make_unique<MemoryIntStore>());
        Analytics::install(*engine, std::make_unique<OutboxAnalytics>(dir, [e = engine.get()] {
            return e->frameTime().gameTime;
        }));
        IntStore& store = ProgressStore::backend(*engine);
        store.writeInt(keys::UnlockLevels, 4);
        store.writeInt(keys::Memory, 1);
        store.writeInt(keys::Quality, 2);
        if (gl) {
            window =
                openSdlWindow({.width = 1280, .height = 720, .offscreen = true, .vsync = false});
            if (!window) return false;
            Screen::of(*engine).set(window->width(), window->height());
        }
        engine->addSystem(std::make_shared<InputSystem>());
        AudioSystem::install(*engine, {.silent = true});
        TweenSystem::install(*engine);
        UiSystem& ui = UiSystem::install(*engine);
        renderer = Renderer::create(window.get());
        if (renderer->hasGpu())
            ui.setSubmit([r = renderer.get()](const UiDrawList& list) { r->submitUi(list); });
        ui.setScreenSize(1280, 720);
        engine->addSystem(renderer);
        ads::LocalAdOptions adOptions;
        adOptions.length = 0.5;
        ads::LocalAdNetwork::install(*engine, adOptions);
        QualitySettings::of(*engine).request(2, QualitySource::Run);
        engine->loadScene("Menu");
        return true;
    }
    ~Game() {
        engine.reset();
        renderer.reset();
        window.reset();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    void frame() {
        if (window) window->pumpEvents(Input::of(*engine));
        engine->frame(1.0 / 60.0);
        if (window) window->swap();
    }
    void seconds(double s) {
        for (int n = 0; n < int(s * 60 + 0.5); ++n)
            frame();
    }
    // Clicks the button at `path` as the script runner does; false when it is not there.
    bool click(const char* path) {
        SceneObject* o = engine->findPath(path);
        auto* button = o ? o->getComponent<Selectable>() : nullptr;
        if (!button || !button->click()) {
            std::fprintf(stderr, "soak: cannot click %s\n", path);
            return false;
        }
        return true;
    }
    // An interstitial in the way ends as a viewer would end it.
    void endAd() {
        if (auto* net = ads::AdNetworks::of(*engine)) net->endFullScreen(ads::AdEnd::Complete);
    }

    // Menu -> garage -> free ride -> pause -> menu, all through the buttons.
    bool cycle() {
        seconds(1);
        if (!click("Canvas/Main/Column/Play")) return false;
        frame();
        endAd();
        frame();
        if (!click("Canvas/Garage/Drive") || !click("Canvas/ModeChoice/FreeRide")) return false;
        seconds(5);
        if (!click("Canvas/GamePlay/Pause")) return false;
        frame();
        endAd();
        frame();
        if (!click("Canvas/Pause/Card/Menu")) return false;
        seconds(0.5);
        return engine->activeSceneName() == "Menu";
    }
};

void soak(benchmark::State& state) {
    const bool gl = state.range(0) == 1;
    const char* env = std::getenv("ZEMBRIK_SOAK_CYCLES");
    const int cycles = env ? std::max(4, std::atoi(env)) : gl ? 30 : 120;
    for (auto _ : state) {
        Game game;
        if (!game.open(gl)) {
            state.SkipWithError("no GL context");
            return;
        }
        struct Point {
            int cycle;
            std::size_t inUse;
            double residentMb;
        };
        std::vector<Point> points;
        for (int n = 1; n <= cycles; ++n) {
            if (!game.cycle()) {
                state.SkipWithError("the cycle did not get back to the menu");
                return;
            }
            if (n == 1 || n == cycles / 4 || n == cycles / 2 || n == 3 * cycles / 4 ||
                n == cycles) {
                malloc_trim(0);
                points.push_back({n, inUseBytes(), residentMb()});
            }
        }
        std::printf("%s soak of %d cycles, at the menu:\n", gl ? "GL" : "headless", cycles);
        for (const Point& p : points)
            std::printf("  after %6d cycles: %12zu bytes in use, %7.1f MB resident\n", p.cycle,
                        p.inUse, p.residentMb);
        const Point& mid = points[2];
        const Point& end = points.back();
        const double perCycle =
            (double(end.inUse) - double(mid.inUse)) / double(end.cycle - mid.cycle);
        std::printf("  growth from cycle %d to %d: %.0f bytes a cycle\n", mid.cycle, end.cycle,
                    perCycle);
        state.counters["in_use_mb"] = double(end.inUse) / 1e6;
        state.counters["bytes_per_cycle"] = perCycle;
    }
}

BENCHMARK(soak)->Name("Soak/Headless")->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(soak)->Name("Soak/Gl")->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
