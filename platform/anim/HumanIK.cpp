/*
 * Bends a two-bone limb towards a target and turns a single bone to face a point. solveTwoBone
 * works on positions alone; reachTwoBone gives it the bones' world positions and applies the
 * answer from the upper bone down, because turning a bone moves those below it.
 */
#include "platform/anim/HumanIK.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace zk {

namespace {
// Any unit vector at right angles to v.
Vec3 perpendicular(Vec3 v) {
    Vec3 p = cross(v, Vec3::up());
    // The cross product vanishes when v lies along up.
    if (p.lengthSquared() < 1e-8f) p = cross(v, Vec3::right());
    return p.normalized();
}

Quat scaledTurn(Quat q, float weight) {
    return weight >= 1 ? q : slerp(Quat::identity(), q, std::max(weight, 0.0f));
}
}  // namespace

TwoBoneSolution solveTwoBone(Vec3 a, Vec3 b, Vec3 c, Vec3 target, Vec3 hint) {
    float l1 = distance(a, b), l2 = distance(b, c);
    Vec3 toTarget = target - a;
    float d = toTarget.length();
    // A target on the root gives no direction, so the limb's present one serves, then forward if
    // that is zero too.
    Vec3 dir = d > 1e-6f ? toTarget / d : (c - a).normalized();
    if (dir.lengthSquared() < 0.5f) dir = Vec3::forward();

    float maxReach = l1 + l2, minReach = std::fabs(l1 - l2);
    bool reached = d <= maxReach * 0.9999f && d >= minReach;
    // Bones of 3 and 2 reach from 1 to 5: a target at 6 is pulled in to 4.9995 and reported as not
    // reached.
    d = std::clamp(d, minReach + 1e-5f, maxReach * 0.9999f);

    // The bend direction: the hint's offset from the root-target line.
    Vec3 h = hint - a;
    Vec3 bend = h - dir * dot(h, dir);
    // A hint on the root-target line gives no side to bend to, so the present bend is kept.
    if (bend.lengthSquared() < 1e-10f) {
        Vec3 m = b - a;
        bend = m - dir * dot(m, dir);
    }
    bend = bend.lengthSquared() < 1e-10f ? perpendicular(dir) : bend.normalized();

    // Law of cosines at the root: with l1 = 3, l2 = 4 and d = 5, cosA is 18 / 30 = 0.6, which puts
    // the middle joint 1.8 along the line and 2.4 to the side.
    float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    Vec3 mid = a + dir * (l1 * cosA) + bend * (l1 * sinA);
    return {mid, a + dir * d, reached};
}

bool reachTwoBone(SceneObject& upper, SceneObject& mid, SceneObject& end, Vec3 target, Vec3 hint,
                  float weight) {
    if (weight <= 0) return true;
    Vec3 a = upper.position(), b = mid.position(), c = end.position();
    Vec3 goal = weight >= 1 ? target : lerp(c, target, weight);
    TwoBoneSolution s = solveTwoBone(a, b, c, goal, hint);
    Quat endWorld = end.rotation();

    upper.setRotation(Quat::fromTo(b - a, s.mid - a) * upper.rotation());
    // Read again, since the upper bone's turn has moved both joints.
    Vec3 b2 = mid.position(), c2 = end.position();
    mid.setRotation(Quat::fromTo(c2 - b2, s.end - b2) * mid.rotation());
    // The end keeps its world orientation; the goal's rotation is applied by the caller.
    end.setRotation(endWorld);
    return s.reached;
}

void lookAtTurn(SceneObject& bone, Vec3 faceLocal, Vec3 target, float weight, float clamp) {
    if (weight <= 0) return;
    Quat r = bone.rotation();
    Vec3 face = (r * faceLocal).normalized();
    Vec3 want = (target - bone.position()).normalized();
    if (want.lengthSquared() < 0.5f || face.lengthSquared() < 0.5f) return;
    // A clamp of 0 allows 180 degrees, 0.5 allows 90 and 1 allows none.
    float maxAngle = (1 - std::clamp(clamp, 0.0f, 1.0f)) * 180.0f;
    float angle = std::acos(std::clamp(dot(face, want), -1.0f, 1.0f)) * kRadToDeg;
    Quat turn = Quat::fromTo(face, want);
    // With a limit of 90, a target 120 degrees off gets three quarters of the turn; a weight of
    // 0.5 then halves that to 45.
    if (angle > maxAngle) turn = angle > 0 ? slerp(Quat::identity(), turn, maxAngle / angle) : turn;
    bone.setRotation(scaledTurn(turn, weight) * r);
}

}  // namespace zk
