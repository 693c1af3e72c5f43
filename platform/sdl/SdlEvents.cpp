/*
 * Translates SDL events into calls on Input: keys, mouse and touch pointers, and gamepad buttons
 * and axes as named raw values. handle takes one event at a time and relies on two maps that last
 * between events, fingers_ from a touching finger to its pointer id and pads_ from a joystick
 * instance id to the open controller. The mouse is pointer 0 and fingers get ids from 1 up. A
 * finger must be seen going down before its motion or release counts, and a controller is opened
 * when its added event arrives.
 */
#include "platform/sdl/SdlEvents.h"

namespace zk {

namespace {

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
        // A null name makes handle drop the event, so shoulder and stick buttons set no axis.
        default:
            return nullptr;
    }
}

// Scancodes name the place of a key, not the letter the layout prints there. The ranges are mapped
// by offset, so Key must list A to Z, Digit1 to Digit9 and F1 to F12 without gaps and in this
// order: SDL_SCANCODE_C is 2 past SDL_SCANCODE_A and becomes Key::A + 2.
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
        // SDL places 0 after 9, outside the range taken above, so it needs a case of its own.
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
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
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

}  // namespace

SdlInputEvents::~SdlInputEvents() {
    closeGamepads();
}

// Emptying the map lets this run again, as it does in the destructor, without closing a controller
// twice.
void SdlInputEvents::closeGamepads() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
}

// Fingers still on the screen are forgotten too: their later motion and release find no entry and
// are ignored until they touch again. Open controllers stay open.
void SdlInputEvents::reset(Input& input) {
    input.reset();
    fingers_.clear();
}

// Gives the pointer id a finger keeps from touch to release. 0 means there is none, which is free
// to use as that mark because pointer 0 belongs to the mouse.
int SdlInputEvents::touchPointer(Finger finger, bool down, const Input& input) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!down) return 0;
    auto taken = [&](int id) {
        for (auto& [f, p] : fingers_) {
            if (p == id) return true;
        }
        // Input is asked as well, since it may still list a pointer whose finger has already left
        // fingers_; sharing its id would merge two touches.
        for (const Pointer& p : input.pointers()) {
            if (p.id == id) return true;
        }
        return false;
    };
    // The lowest free id is taken: with 1 and 3 in use, a new finger gets 2.
    int id = 1;
    while (taken(id))
        ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInputEvents::handle(const SDL_Event& e, Input& input, const View& view) {
    // Window coordinates (top-left origin) to drawable pixels with the origin bottom-left.
    auto toPixels = [&view](float x, float y) {
        // With a drawable 1200 pixels high and scaleY 2, a window y of 100 becomes 1200 - 200 =
        // 1000.
        return Vec2{x * view.scaleX, float(view.height) - y * view.scaleY};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = keyFromScancode(e.key.keysym.scancode);
            // Repeats of a held key are dropped, so Input sees one press and one release.
            if (k != Key::Unknown && !e.key.repeat) input.setKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also sends mouse events made up from touches, marked SDL_TOUCH_MOUSEID. Letting
            // them through would count each touch twice, as pointer 0 and as a finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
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
            // Finger positions are fractions of the window, top-left origin.
            Vec2 p{e.tfinger.x * float(view.width), (1 - e.tfinger.y) * float(view.height)};
            Finger finger{e.tfinger.touchId, e.tfinger.fingerId};
            int id = touchPointer(finger, e.type == SDL_FINGERDOWN, input);
            if (id == 0) break;
            if (e.type == SDL_FINGERDOWN) input.pointerDown(id, p);
            if (e.type == SDL_FINGERMOTION) input.pointerMove(id, p);
            if (e.type == SDL_FINGERUP) {
                input.pointerUp(id, p);
                // Erased only after the release is passed on, since a finger's entry is what ties
                // it to its id; the next touch gets a fresh one.
                fingers_.erase(finger);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // In an added event `which` is a device index, but in a removed event it is an
                // instance id, so the map is keyed by the instance id.
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A pad unplugged with a button held may send no release, so the input state is
                // reset rather than left with the button down.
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
            // The raw range is -32768 to 32767, so 32767 gives exactly 1 and the lowest value
            // falls just below -1. No dead zone is applied here.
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
                // The right stick's vertical axis ends here and is ignored.
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace zk
