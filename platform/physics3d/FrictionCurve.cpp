/*
 * Evaluates a tyre friction curve piecewise from the size of the slip, and lists the fields of the
 * curve and of the suspension spring for reflection.
 */
#include "platform/physics3d/FrictionCurve.h"

#include <cmath>

namespace zk {

float WheelFrictionCurve::evaluate(float slip) const {
    float s = std::abs(slip);
    float value;
    if (s <= 0) {
        // Taking zero slip out first means an extremumSlip of 0 skips the next branch and its
        // division.
        value = 0;
    } else if (s < extremumSlip) {
        // Steepest at no slip, flat at the extremum.
        float u = s / extremumSlip;
        // With the defaults, slip 0.2 gives u = 0.5 and a value of 0.75.
        value = extremumValue * u * (2 - u);
    } else if (s < asymptoteSlip) {
        // The branch conditions guarantee asymptoteSlip > extremumSlip here, so the divisor is
        // positive. With the defaults, slip 0.6 gives 0.75, halfway between 1 and 0.5.
        float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        float smooth = u * u * (3 - 2 * u);
        value = extremumValue + (asymptoteValue - extremumValue) * smooth;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

void WheelFrictionCurve::reflect(StructBuilder<WheelFrictionCurve>& b) {
    b.field("extremumSlip", &WheelFrictionCurve::extremumSlip);
    b.field("extremumValue", &WheelFrictionCurve::extremumValue);
    b.field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    b.field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    b.field("stiffness", &WheelFrictionCurve::stiffness);
}

void JointSpring::reflect(StructBuilder<JointSpring>& b) {
    b.field("spring", &JointSpring::spring);
    b.field("damper", &JointSpring::damper);
    b.field("targetPosition", &JointSpring::targetPosition);
}

}  // namespace zk
