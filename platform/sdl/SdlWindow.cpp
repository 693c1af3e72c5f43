// The SDL2 window (SdlWindow.h).
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/sdl/SdlEvents.h"

namespace zk {

namespace {

// Owns the SDL window and its GL context, and turns SDL's event queue into input and window
// notices. Each pump drains the queue through handle(), which keeps quit, window and app events
// for itself and passes keys and the rest to input_. view_ is the shared state: updateSize()
// refills it, width() and height() report it, and input_ uses it to place events on the drawable.
class SdlWindow : public Window {
  public:
    SdlWindow(SDL_Window* window, SDL_GLContext context, bool offscreen, bool es,
              WindowEvents* events)
        : window_(window), context_(context), offscreen_(offscreen), es_(es), events_(events) {
        // Runs after every member is set, so events_ can already be told the first size.
        updateSize();
    }
    ~SdlWindow() override {
        // The order matters: gamepads close while their subsystem still runs, the context goes
        // before its window, and video stops last.
        input_.closeGamepads();
        // Offscreen runs never start this subsystem and a desktop start may fail, so it is stopped
        // only if running.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool pumpEvents(Input& input) override {
        SDL_Event e;
        // The queue is emptied even after a quit event, so input queued behind it still arrives.
        while (SDL_PollEvent(&e)) {
            handle(e, input);
        }
        return !quit_;
    }

    void swap() override { SDL_GL_SwapWindow(window_); }
    int width() const override { return view_.width; }
    int height() const override { return view_.height; }
    bool offscreen() const override { return offscreen_; }
    bool glEs() const override { return es_; }
    bool fullscreen() const override {
        // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen gives
        // true.
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void setFullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        updateSize();
    }
    void* glProcAddress(const char* name) const override { return SDL_GL_GetProcAddress(name); }

  private:
    void updateSize() {
        SDL_GL_GetDrawableSize(window_, &view_.width, &view_.height);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // Pixels per window unit: a 1280-wide window with a 2560-pixel drawable gives 2. A zero
        // window size falls back to 1 rather than dividing by zero.
        view_.scaleX = ww > 0 ? float(view_.width) / float(ww) : 1;
        view_.scaleY = wh > 0 ? float(view_.height) / float(wh) : 1;
        if (events_) events_->resized(view_.width, view_.height);
    }
    void paused(bool on) {
        if (events_) events_->appPaused(on);
    }

    void handle(const SDL_Event& e, Input& input) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN:
                // Repeats are skipped, or holding F11 would keep flipping the mode. The key still
                // reaches input_ below.
                if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    setFullscreen(!fullscreen());
                }
                input_.handle(e, input, view_);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSize();
                // Held input is released before the listener hears of the pause.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.reset(input);
                // A desktop window's app pause: minimised or left, and back.
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Minimising may also lose focus, so the listener can hear the same state
                        // twice in a row.
                        paused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        paused(false);
                        break;
#ifdef __EMSCRIPTEN__
                    // A browser's tab hidden and shown again: the phone's background and back.
                    case SDL_WINDOWEVENT_HIDDEN:
                        paused(true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        paused(false);
                        break;
#endif
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                paused(e.type == SDL_APP_WILLENTERBACKGROUND);
                break;
            default:
                input_.handle(e, input, view_);
                break;
        }
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    bool offscreen_;
    bool es_;
    // Not owned, and may be null, in which case nobody is told of sizes or pauses.
    WindowEvents* events_;
    // Never cleared: once quit is seen, every later pumpEvents() returns false.
    bool quit_ = false;
    SdlInputEvents::View view_;
    SdlInputEvents input_;
};

SDL_GLContext makeContext(SDL_Window* w, bool es) {
    // Attributes apply to the next context created, so they are set on each call; a second try
    // with the other profile overwrites all three.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

}  // namespace

std::unique_ptr<Window> openSdlWindow(const WindowOptions& o, WindowEvents* events) {
    // SDL picks its video driver during initialisation, so this hint has to come first.
    if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches come as touches; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("window: video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // Gamepads are optional: without the subsystem the keys and touches still work.
    if (!o.offscreen && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning(std::string("window: no gamepads: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, o.width), std::max(1, o.height), flags);
    if (!w) {
        Log::error(std::string("window: could not be made: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool es = o.gles;
    SDL_GLContext ctx = makeContext(w, es);
    if (!ctx) {
        // The other API is tried once: desktop 3.3 core falls back to GLES 3.0, or the reverse. es
        // follows the flip, so glEs() reports what was really made.
        es = !es;
        ctx = makeContext(w, es);
    }
    if (!ctx) {
        Log::error(std::string("window: no OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, ctx);
    // The interval applies to the current context, hence after MakeCurrent. Offscreen runs ask for
    // no vsync wait, whatever the option says.
    SDL_GL_SetSwapInterval(o.vsync && !o.offscreen ? 1 : 0);
    return std::make_unique<SdlWindow>(w, ctx, o.offscreen, es, events);
}

}  // namespace zk
