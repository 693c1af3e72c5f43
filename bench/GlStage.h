// An offscreen 1280x720 window with the GL backend, the input and UI systems and an engine,
// stepped one frame at a time as the app steps it. Shared by the benches that time real frames.
#pragma once

#include <chrono>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "tools/AllTypes.h"

namespace zk::bench {

// The window first, so that it goes last, after the GL objects in its context.
struct GlStage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Renderer> renderer;

    bool open(int quality, int width = 1280, int height = 720) {
        Log::setEcho(false);
        registerAllTypes();
        window =
            Window::open({.width = width, .height = height, .offscreen = true, .vsync = false});
        if (!window) return false;
        engine = std::make_unique<Engine>();
        engine->addSystem(std::make_shared<InputSystem>());
        UiSystem& ui = UiSystem::install(*engine);
        renderer = Renderer::create(window.get());
        ui.setSubmit([r = renderer.get()](const UiDrawList& list) { r->submitUi(list); });
        ui.setScreenSize(width, height);
        engine->addSystem(renderer);
        QualitySettings::setCurrent(quality);
        return true;
    }
    // One frame as the app runs it; its wall time in milliseconds.
    double frame() {
        auto begin = std::chrono::steady_clock::now();
        window->pumpEvents(Input::current());
        engine->frame(1.0 / 60.0);
        renderer->finish();
        window->swap();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
            .count();
    }
};

}  // namespace zk::bench
