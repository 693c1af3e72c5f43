#include "platform/input/DeviceOrientation.h"

#include <cmath>

namespace zk {

Vec3 gravityFromOrientation(float betaDegrees, float gammaDegrees, int screenAngle) {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double b = betaDegrees * kRad, g = gammaDegrees * kRad;
    // The browser's angles turn the device from lying flat, face up: about its x axis by beta,
    // then about its own y axis by gamma (alpha, the compass heading, leaves gravity alone).
    // Gravity, straight down in the world, in the device's own axes:
    const double x = std::sin(g) * std::cos(b);
    const double y = -std::sin(b);
    const double z = -std::cos(g) * std::cos(b);
    // Then into the screen's axes: the picture is turned by the screen's angle against the
    // device, so its x axis is the device's turned the other way.
    int quarter = ((screenAngle % 360) + 360) % 360 / 90;
    switch (quarter) {
        case 1:
            return {float(-y), float(x), float(z)};
        case 2:
            return {float(-x), float(-y), float(z)};
        case 3:
            return {float(y), float(-x), float(z)};
        default:
            return {float(x), float(y), float(z)};
    }
}

}  // namespace zk
