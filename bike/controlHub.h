#pragma once
// The input record of the 3D modes, on the object "gameScenario": written once a frame by
// keyboardControls, read by every physics step until the next frame. The one-shot requests stay
// until a physics step has run with them.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class controlHub : public Component {
  public:
    float Vertical = 0;             // throttle (> 0) and front brake (< 0)
    float Horizontal = 0;           // steering, negative = left
    float VerticalMassShift = 0;    // rider's weight fore (+) / aft (-)
    float HorizontalMassShift = 0;  // rider's weight sideways
    bool rearBrakeOn = false;
    bool restartBike = false;  // one shot: back to the last checkpoint
    bool fullRestartBike = false;
    bool reverse = false;  // one shot: toggle the gear; cleared when honoured

    static void reflect(TypeBuilder<controlHub>& t);
};

}  // namespace zk
