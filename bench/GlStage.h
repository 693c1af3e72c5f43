// An offscreen 1280x720 window with the GL backend, the input and UI systems and an engine,
// stepped one frame at a time as the app steps it. Shared by the benches that time real frames.
#pragma once

#include <malloc.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"

namespace zk::bench {

// A "VmHWM:"-style line of /proc/self/status, in megabytes.
inline double statusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

// Each case measures its own peak, as if it ran alone: what earlier cases freed goes back to
// the system and the high-water mark restarts from the current size.
inline void restartPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The engine is made with the stage, so that a bench can write the store keys its scene reads
// before it opens. The window is declared first, so that it goes last, after the GL objects in
// its context.
struct GlStage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Renderer> renderer;

    GlStage() {
        Log::setEcho(false);
        registerAllTypes();
        engine = std::make_unique<Engine>();
    }

    bool open(int quality, int width = 1280, int height = 720) {
        window =
            openSdlWindow({.width = width, .height = height, .offscreen = true, .vsync = false});
        if (!window) return false;
        Screen::of(*engine).set(window->width(), window->height());
        engine->addSystem(std::make_shared<InputSystem>());
        UiSystem& ui = UiSystem::install(*engine);
        renderer = Renderer::create(window.get());
        ui.setSubmit([r = renderer.get()](const UiDrawList& list) { r->submitUi(list); });
        ui.setScreenSize(width, height);
        engine->addSystem(renderer);
        QualitySettings::of(*engine).request(quality, QualitySource::Run);
        return true;
    }
    // One frame as the app runs it; its wall time in milliseconds, and in `cpuMs` the main
    // thread's own processor time (what the frame costs the game, apart from waiting for the
    // software rasteriser's threads, which a loaded machine slows the most).
    double frame(double* cpuMs = nullptr) {
        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = threadCpuMs();
        window->pumpEvents(Input::of(*engine));
        engine->frame(1.0 / 60.0);
        renderer->finish();
        window->swap();
        if (cpuMs) *cpuMs = threadCpuMs() - cpuBegin;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
            .count();
    }
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
};

}  // namespace zk::bench
