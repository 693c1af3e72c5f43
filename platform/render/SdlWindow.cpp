// SDL2 backend of Window. Offscreen runs use SDL's "offscreen" video driver, which gives an
// EGL pbuffer context (Mesa's llvmpipe on a machine without a GPU).
#include <SDL2/SDL.h>

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace zk {

namespace {

// Maps SDL's physical key positions, not the letters printed on them, to Key. The three ranges
// rely on both enums running in the same unbroken order: SDL_SCANCODE_C is 2 past A and so gives
// Key::A + 2. Reordering Key within a range would silently remap keys.
Key keyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    }
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    }
    switch (s) {
        // SDL places 0 after 9, so it falls outside the 1 to 9 range above and needs its own case.
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // the phone's back key
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::Unknown;
    }
}

// Gamepad buttons by the raw axis names the input bindings and the UI read (1 held, 0 not).
const char* gamepadButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "GamepadA";
        case SDL_CONTROLLER_BUTTON_B:
            return "GamepadB";
        case SDL_CONTROLLER_BUTTON_X:
            return "GamepadX";
        case SDL_CONTROLLER_BUTTON_Y:
            return "GamepadY";
        case SDL_CONTROLLER_BUTTON_START:
            return "GamepadStart";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "GamepadBack";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "GamepadDpadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "GamepadDpadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "GamepadDpadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "GamepadDpadRight";
        // Null tells handle() to ignore the button.
        default:
            return nullptr;
    }
}

// Owns the SDL window, its GL context and the opened gamepads. pumpEvents() drains SDL's queue,
// shows each event to the hook and then lets handle() turn it into Input calls, size updates or
// app pauses. Pointer positions leave here in drawable pixels with y up, while SDL gives them with
// y down.
class SdlWindow : public Window {
  public:
    SdlWindow(SDL_Window* window, SDL_GLContext context, bool offscreen, bool es)
        : window_(window), context_(context), offscreen_(offscreen), es_(es) {
        // Publishes the real drawable size to Screen at once, without waiting for a first resize
        // event.
        updateSize();
    }
    // Tears down in reverse: pads before their subsystem, the context before its window, video
    // last. The gamepad subsystem is checked first because open() skips it offscreen and carries
    // on when it fails to start.
    ~SdlWindow() override {
        for (auto& [id, pad] : pads_)
            SDL_GameControllerClose(pad);
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool pumpEvents(Input& input) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The hook sees an event before the game does, but cannot hold it back.
            if (hook_) hook_(&e);
            handle(e, input);
        }
        // quit_ is never cleared, so once a quit has arrived every later call returns false too.
        // The rest of the queue is still handled.
        return !quit_;
    }

    void swap() override { SDL_GL_SwapWindow(window_); }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool offscreen() const override { return offscreen_; }
    bool glEs() const override { return es_; }
    bool fullscreen() const override {
        // The desktop flag includes the plain fullscreen bit, so a non-zero result covers both
        // kinds of fullscreen.
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void setFullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Refreshes the size right away, so callers read the new one without pumping events first.
        updateSize();
    }
    void* glProcAddress(const char* name) const override { return SDL_GL_GetProcAddress(name); }
    void setEventHook(std::function<void(const void*)> hook) override { hook_ = std::move(hook); }

  private:
    // The one place that sets the size, the scales and Screen together, so they always agree. On a
    // high-density display a 1600-pixel drawable over an 800-unit window gives a scale of 2; a
    // window size of zero falls back to 1.
    void updateSize() {
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        scaleX_ = ww > 0 ? float(width_) / float(ww) : 1;
        scaleY_ = wh > 0 ? float(height_) / float(wh) : 1;
        Screen::setSize(width_, height_);
    }
    // Window coordinates (top-left origin) to drawable pixels with the origin bottom-left.
    Vec2 toPixels(float x, float y) const { return {x * scaleX_, float(height_) - y * scaleY_}; }
    // Gives a finger the lowest free pointer id from 1 up, since 0 belongs to the mouse, and keeps
    // it until the finger lifts. With fingers on 1 and 2, lifting the first frees 1, and the next
    // touch takes it while the other stays 2.
    int touchPointer(SDL_FingerID finger) {
        auto it = fingers_.find(finger);
        if (it != fingers_.end()) return it->second;
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [f, p] : fingers_)
                taken = taken || p == id;
            // Leaves before the loop's ++id, so id is still the free number.
            if (!taken) break;
        }
        fingers_[finger] = id;
        return id;
    }

    void handle(const SDL_Event& e, Input& input) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Ignores key repeat, or holding F11 would flip the mode over and over. The key
                // still goes on to Input below.
                if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    setFullscreen(!fullscreen());
                }
                Key k = keyFromScancode(e.key.keysym.scancode);
                if (k != Key::Unknown && !e.key.repeat) input.setKey(k, down);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Drops mouse events that SDL makes up from touches; the finger cases already
                // report those, and a tap would otherwise also press pointer 0. Buttons other than
                // the left one are ignored.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input.pointerDown(0, toPixels(float(e.button.x), float(e.button.y)));
                } else {
                    input.pointerUp(0, toPixels(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.pointerMove(0, toPixels(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come as fractions of the window measured from the top, so they
                // are scaled by the drawable size and y is flipped: (0.25, 0.25) on 1280 x 720
                // becomes (320, 540).
                Vec2 p{e.tfinger.x * float(width_), (1 - e.tfinger.y) * float(height_)};
                int id = touchPointer(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) input.pointerDown(id, p);
                if (e.type == SDL_FINGERMOTION) input.pointerMove(id, p);
                if (e.type == SDL_FINGERUP) {
                    input.pointerUp(id, p);
                    // Erased only after pointerUp has used the id; without this, the numbers would
                    // never be free for new touches.
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    // The added event carries a device index, but the removed event carries an
                    // instance id, so the map is keyed by the instance id for the lookup below to
                    // find the pad.
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                    // A pad pulled out with a button held may send no release. The reset is made
                    // on the whole Input, not just this pad's axes.
                    input.reset();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = gamepadButtonName(e.cbutton.button)) {
                    input.setRawAxis(name, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // SDL's range is -32768 to 32767, so full deflection one way is exactly 1 and the
                // other way a hair past -1. Triggers start at 0 and give 0 to 1.
                float v = float(e.caxis.value) / 32767.0f;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        input.setRawAxis("GamepadLeftX", v);
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        input.setRawAxis("GamepadLeftY", -v);  // up is +
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        input.setRawAxis("GamepadRightX", v);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        input.setRawAxis("GamepadLeftTrigger", v);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        input.setRawAxis("GamepadRightTrigger", v);
                        break;
                    default:
                        break;
                }
                break;
            }
            case SDL_WINDOWEVENT:
                // This event follows both a user's resize and one made by code, so it is enough to
                // watch it alone.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSize();
                // Keys released while another window has the focus are not reported here, so held
                // input is reset as the focus goes.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.reset();
                // A desktop window's app pause: minimised or left, and back.
                if (Engine::hasCurrent()) {
                    // Minimising can bring both events of a pair, so the same pause state may be
                    // set twice in a row.
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            Engine::current().setAppPaused(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            Engine::current().setAppPaused(false);
                            break;
                        default:
                            break;
                    }
                }
                break;
            // The mobile counterpart of the cases above; the event type itself decides between
            // pausing and resuming.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                if (Engine::hasCurrent()) {
                    Engine::current().setAppPaused(e.type == SDL_APP_WILLENTERBACKGROUND);
                }
                break;
            default:
                break;
        }
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    // As requested in open(); it does not change afterwards.
    bool offscreen_;
    // Which kind of context was actually made, which may differ from the one asked for.
    bool es_;
    bool quit_ = false;
    // In drawable pixels, not window units.
    int width_ = 0, height_ = 0;
    // Drawable pixels per window unit, used by toPixels() for the mouse.
    float scaleX_ = 1, scaleY_ = 1;
    // Touches now down, each with its pointer id.
    std::map<SDL_FingerID, int> fingers_;
    // Opened pads by instance id; each is closed on removal or in the destructor.
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    // Gets a pointer to the SDL_Event on pumpEvents()'s stack, which the hook must not keep after
    // it returns.
    std::function<void(const void*)> hook_;
};

// Asks for GLES 3.0 or a GL 3.3 core profile. The attributes are global to SDL and stay set, so
// all three are written on each call; a second try would otherwise inherit the first one's version
// or profile.
SDL_GLContext makeContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

}  // namespace

// Starts video, makes the window, then the context, and returns null with a log line if any of
// these fails. The order is fixed: hints come before the subsystem starts, and the framebuffer
// attributes before the window is created.
std::unique_ptr<Window> Window::open(const WindowOptions& o) {
    // The video driver is chosen when the subsystem starts, so a later hint would come too late.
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
    // Asks for no depth bits in the window itself, so depth-tested drawing must not count on
    // finding them there.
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
        // Tries the other kind of context once. Flipping es rather than using a local value keeps
        // glEs() true to what was made.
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
    // Offscreen runs never wait for a display refresh, whatever the vsync option says.
    SDL_GL_SetSwapInterval(o.vsync && !o.offscreen ? 1 : 0);
    // From here the SdlWindow owns both handles and frees them.
    return std::make_unique<SdlWindow>(w, ctx, o.offscreen, es);
}

}  // namespace zk
