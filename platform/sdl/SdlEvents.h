#pragma once
// SDL's input events turned into the engine's Input: keys by scancode, the mouse as pointer 0,
// touches as pointers 1 and up (the lowest free number for each new finger, whichever touch
// surface it is on), gamepad buttons and sticks as the raw axes the bindings read ("GamepadA",
// "GamepadLeftX", ...). Gamepads are opened as they are plugged in. The window's own events
// (quit, resizes, focus, the app's pauses) are SdlWindow's. A browser's touches reach SDL as
// finger events too, so the phone's browser takes this same path.
#include <SDL2/SDL.h>

#include <map>
#include <utility>

#include "platform/input/Input.h"

namespace zk {

class SdlInputEvents {
  public:
    // How window coordinates map onto the drawable: its size in pixels and pixels per window
    // unit (high-density screens have more than one).
    struct View {
        int width = 0, height = 0;
        float scaleX = 1, scaleY = 1;
    };

    SdlInputEvents() = default;
    SdlInputEvents(const SdlInputEvents&) = delete;
    SdlInputEvents& operator=(const SdlInputEvents&) = delete;
    ~SdlInputEvents();

    // Feeds one event into `input`; events that are not input are left alone.
    void handle(const SDL_Event& e, Input& input, const View& view);
    // Lets go of everything `input` holds and forgets the fingers that were down (focus lost:
    // their lifts will not come), so the next touch is pointer 1 again.
    void reset(Input& input);
    // Closes the gamepads opened so far (before SDL's gamepad subsystem stops).
    void closeGamepads();

  private:
    // A finger is known by its touch surface and its number on it.
    using Finger = std::pair<SDL_TouchID, SDL_FingerID>;
    // The pointer of a finger that went down; a new number when `down`, else 0 for a finger
    // that is not known (its press came before a reset). A new finger never takes the number
    // of a pointer `input` still lists: one lifted since the last frame has its release still
    // to be heard, and a press on the same number would hide both.
    int touchPointer(Finger finger, bool down, const Input& input);

    std::map<Finger, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace zk
