#pragma once
// The game's window with its GL context (SDL2 behind it; none of SDL shows here).
//
// Implements: a resizable landscape window (F11 toggles fullscreen), an OpenGL 3.3 core
// context (or GLES 3.0 where that is all there is), the offscreen video driver for runs with
// no display (same frames, read back for screenshots), and the event pump that feeds Input:
// keys, the mouse as pointer 0, touches as pointers 1 and up, resizes (Screen), quit.
// Gamepads and sensors are not read here; an input backend sees every raw event through
// setEventHook and reads them itself.
#include <functional>
#include <memory>
#include <string>

namespace zk {

class Input;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Zembrik";
    // No display: SDL's offscreen driver with an EGL context (software GL when no GPU).
    bool offscreen = false;
    bool fullscreen = false;
    bool vsync = true;
    // Ask for GLES 3.0 first, the context a phone gives (desktop GL 3.3 remains the fallback).
    bool gles = false;
};

class Window {
  public:
    // nullptr, with the reason in the log, when no window or GL context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    virtual ~Window() = default;

    // Reads all pending events into `input`; false once the app was asked to quit (window
    // closed, system quit). Call it before Engine::frame.
    virtual bool pumpEvents(Input& input) = 0;
    // Shows the frame just rendered.
    virtual void swap() = 0;

    // Drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual bool offscreen() const = 0;
    // The context is GLES (shaders take the "#version 300 es" header).
    virtual bool glEs() const = 0;
    virtual void* glProcAddress(const char* name) const = 0;
    // Called with each raw event (a const SDL_Event*) before the window handles it.
    virtual void setEventHook(std::function<void(const void* sdlEvent)> hook) = 0;
};

}  // namespace zk
