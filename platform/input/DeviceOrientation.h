#pragma once
// A device's orientation as a browser reports it (the "deviceorientation" event's beta and
// gamma, in degrees) turned into what the game reads from an accelerometer at rest: the pull of
// gravity in g, in the axes of the screen as the game is drawn on it (x to the right, y up, z out
// of the glass), so an upright landscape phone reads (0, -1, 0) and leaning it right makes x
// positive, as on a phone's own sensor. `screenAngle` is how far the browser turned the picture
// from the device's natural orientation (screen.orientation.angle: 0, 90, 180 or 270; 90 when a
// portrait phone lies on its right side, its top to the left).
#include "platform/core/Math.h"

namespace zk {

Vec3 gravityFromOrientation(float betaDegrees, float gammaDegrees, int screenAngle);

}  // namespace zk
