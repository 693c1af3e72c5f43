/*
 * Builds a gravity reading from the tilt keys or the stick and passes it to Input, keeping the
 * lean in tilt_ between frames.
 */
#include "platform/input/TiltEmulation.h"

#include <algorithm>
#include <cmath>

namespace zk {

void TiltEmulation::update(Input& input, float unscaledSeconds) {
    if (!enabled_ || input.accelerationFromSensor()) return;
    float stick = input.getAxisRaw("GamepadRightX");
    float target = 0;
    if (std::abs(stick) > 0.15f) {
        target = stick * maxTilt;
        tilt_ = target;
    } else {
        target = static_cast<float>(input.getKey(rightKey) - input.getKey(leftKey)) * maxTilt;
        tilt_ = moveTowards(tilt_, target, rate * std::max(unscaledSeconds, 0.0f));
    }
    float x = clampf(tilt_, -1, 1);
    // Keeps the vector one g long: a lean of 0.5 gives a y of about -0.87.
    input.setAcceleration({x, -std::sqrt(1 - x * x), 0});
}

}  // namespace zk
