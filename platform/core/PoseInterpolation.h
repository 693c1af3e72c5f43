#pragma once
// The poses a body had at its last two fixed steps, and the pose it is drawn at between them.
// A frame falls between fixed steps: drawn part of the way from the step before the last to the
// last, by the clock's fraction of a step past the last one, a body is up to one step late but
// moves every frame, however the frame rate and the step rate beat.
#include "platform/core/Math.h"

namespace zk {

struct PoseInterpolation {
    Vec3 previousPosition, currentPosition;
    Quat previousRotation, currentRotation;

    // The path starts afresh at this pose (a new body, a teleport) instead of sweeping from the
    // old place.
    void restart(Vec3 position, Quat rotation) {
        previousPosition = currentPosition = position;
        previousRotation = currentRotation = rotation;
    }
    // A step ended with the body at this pose.
    void record(Vec3 position, Quat rotation) {
        previousPosition = currentPosition;
        previousRotation = currentRotation;
        currentPosition = position;
        currentRotation = rotation;
    }
    // The pose at fraction t of a step past the last one, while the node stands where the last
    // step left it. A node that code has moved since (a respawn) is drawn where it stands: false,
    // and nothing is written.
    bool drawn(Vec3 nodePosition, Quat nodeRotation, float t, Vec3& position,
               Quat& rotation) const {
        if (nodePosition != currentPosition || nodeRotation != currentRotation) return false;
        position = lerp(previousPosition, currentPosition, t);
        rotation = slerp(previousRotation, currentRotation, t);
        return true;
    }
};

}  // namespace zk
