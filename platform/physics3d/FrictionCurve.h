#pragma once
// A tyre's friction against slip: from 0 it rises to (extremumSlip, extremumValue), falls to
// (asymptoteSlip, asymptoteValue) and stays there; the whole curve is scaled by `stiffness`.
// Values are multiples of the wheel's load.
#include "platform/core/Reflection.h"

namespace zk {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Friction factor at a slip of either sign (the result has no sign).
    float evaluate(float slip) const;
    static void reflect(StructBuilder<WheelFrictionCurve>& b);
};

// A suspension spring: strength (N/m), damper (N s/m) and the rest point along the travel
// (0 fully extended, 1 fully compressed).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
    static void reflect(StructBuilder<JointSpring>& b);
};

}  // namespace zk
