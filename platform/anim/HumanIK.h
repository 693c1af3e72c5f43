#pragma once
// Inverse kinematics on chains of scene nodes: two-bone limbs (shoulder, elbow, hand or hip,
// knee, foot) and a look-at turn of one bone. Only world rotations of the nodes change; the
// bone lengths stay what the skeleton gives.
#include "platform/core/Math.h"

namespace zk {

class SceneObject;

struct TwoBoneSolution {
    Vec3 mid;      // where the middle joint goes
    Vec3 end;      // where the end goes
    bool reached;  // false when the target was out of reach and the limb stretched towards it
};

// Joint positions of a chain root `a`, middle `b` and end `c` reaching for `target`, bending
// in the plane that holds `hint` (a point the middle joint should point towards). An
// unreachable target gives the straightened limb along the line to it; one too close to the
// root, the limb folded as far as its lengths allow.
TwoBoneSolution solveTwoBone(Vec3 a, Vec3 b, Vec3 c, Vec3 target, Vec3 hint);

// Turns `upper` and `mid` (world rotations) so that `end` reaches towards `target` by
// `weight` (0 leaves the pose, 1 goes all the way). Returns whether the target was in reach.
bool reachTwoBone(SceneObject& upper, SceneObject& mid, SceneObject& end, Vec3 target, Vec3 hint,
                  float weight);

// Turns `bone` so its axis `faceLocal` (in the bone's own space) points at `target`, by
// `weight`, the turn limited to (1 - clamp) x 180 degrees away from where it faced.
void lookAtTurn(SceneObject& bone, Vec3 faceLocal, Vec3 target, float weight, float clamp);

}  // namespace zk
