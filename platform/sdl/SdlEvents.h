#pragma once
// SDL's input events turned into the engine's Input: keys by scancode, the mouse as pointer 0,
// touches as pointers 1 and up (the lowest free number for each new finger), gamepad buttons and
// sticks as the raw axes the bindings read ("GamepadA", "GamepadLeftX", ...). Gamepads are
// opened as they are plugged in. The window's own events (quit, resizes,
// focus, the app's pauses) are SdlWindow's.
#include <SDL2/SDL.h>

#include <map>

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
    // Closes the gamepads opened so far (before SDL's gamepad subsystem stops).
    void closeGamepads();

  private:
    int touchPointer(SDL_FingerID finger);

    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace zk
