#pragma once
// What a phone's browser gives the game beside SDL's own events (which bring the touches, the
// keys and the mouse): the device's orientation, the browser's back, and the first tap.
//
// Implements:
// - the device's orientation ("deviceorientation") as the accelerometer's reading, through
//   Input::setSensorAcceleration, turned into the screen's axes by the screen's angle; from
//   its first reading on the desktop's tilt emulation stands aside;
// - the browser's back (the gesture, the button, history.back()) as the Back key: Escape for
//   one frame. A history entry of the game's own, made on the first gesture (browsers skip
//   entries made without one), catches it and is made again each time;
// - the first tap: full screen, and the landscape lock where the browser allows one (phones,
//   in full screen); and on every gesture until it runs, the sound's start: browsers keep an
//   audio context suspended until the user has touched the page;
// - on browsers that ask for it, the permission to read the orientation, on the first tap.
// Not yet: the compass heading (alpha), which the game does not read; motion events.
#include "platform/core/Engine.h"

namespace zk::web {

class WebInput : public EngineSystem {
  public:
    // Puts the page's listeners in place once; add the system after the input system.
    WebInput();
    void pollInput() override;
};

// Adds the browser's input to `engine` (after its input system).
void installWebInput(Engine& engine);

}  // namespace zk::web
