#pragma once
// The game's window with its GL context, as the renderer and the app see it. The desktop
// backend (SDL2) is platform/sdl/SdlWindow.h; none of it shows here.
//
// A window: a resizable landscape window (F11 toggles fullscreen), an OpenGL 3.3 core context
// (or GLES 3.0 where that is all there is), an offscreen mode for runs with no display (same
// frames, read back for screenshots), and the event pump that feeds Input (keys, the mouse as
// pointer 0, touches as pointers 1 and up, gamepad buttons and sticks as raw axes) and tells
// its WindowEvents of pauses and resizes.
#include <string>

namespace zk {

class Input;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Zembrik";
    // No display: an offscreen surface (software GL when no GPU).
    bool offscreen = false;
    bool fullscreen = false;
    bool vsync = true;
    // Ask for GLES 3.0 first, the context a phone gives (desktop GL 3.3 remains the fallback).
    bool gles = false;
};

// What a window tells the app beside its input. Both are called from inside pumpEvents (and
// `resized` also once while the window opens, with its first size); neither may close the
// window.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    // The app went to the background (minimised, focus lost, a phone's home key) or came back.
    virtual void appPaused(bool paused) = 0;
    // The drawable's new size in pixels.
    virtual void resized(int width, int height) = 0;
};

class Window {
  public:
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
    // The GL loader's way to the context's functions.
    virtual void* glProcAddress(const char* name) const = 0;
};

}  // namespace zk
