/*
 * Moves the camera so that its target settles at a chosen point of the view. onStarted launches
 * findTarget, which fills in target at the end of a frame; while it is empty, onLateUpdate does
 * nothing. After that, each late update turns the target's offset from the wanted point into a
 * destination, and smoothDamp takes one step towards it.
 */
#include "mini/SmoothFollow2D.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace zk {

void SmoothFollow2D::reflect(TypeBuilder<SmoothFollow2D>& t) {
    t.field("velocity", &SmoothFollow2D::velocity);
    t.field("target", &SmoothFollow2D::target);
    t.field("startDelay", &SmoothFollow2D::startDelay);
    t.field("targetTag", &SmoothFollow2D::targetTag);
    t.field("position", &SmoothFollow2D::position);
    t.field("smoothTime", &SmoothFollow2D::smoothTime).range(0, 10);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when smoothTime is 0.
    float st = std::max(0.0001f, smoothTime);
    float omega = 2.0f / st;
    float x = omega * dt;
    // A cheap approximation of exp(-x), the decay over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    Vec3 out = target + (change + temp) * e;
    // Never past the target.
    Vec3 toTarget = target - current, toOut = out - target;
    // A positive dot product means the step went beyond the target; it then lands exactly there
    // with zero velocity.
    if (toTarget.x * toOut.x + toTarget.y * toOut.y + toTarget.z * toOut.z > 0) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : Vec3{};
    }
    return out;
}

void SmoothFollow2D::onStarted() {
    startRoutine(findTarget());
}

Routine SmoothFollow2D::findTarget() {
    co_await EndOfFrame{};
    SceneObject* t = engine().findWithTag(targetTag);
    if (!t) throw SceneError(describe() + ": no shown object tagged \"" + targetTag + "\"");
    target = t;
}

void SmoothFollow2D::onLateUpdate() {
    SceneObject* t = target.get();
    if (!t) return;
    auto* cam = object().getComponent<Camera>();
    if (!cam) throw SceneError(describe() + ": needs a Camera on its object");
    // Where the target is drawn this frame, so a body drawn between physics steps is held
    // steady on the screen.
    Vec3 at;
    Quat turn;
    t->drawnPose(at, turn);
    float depth = cam->worldToViewportPoint(at).z;
    // The world point now seen at `position`, at the target's own depth. Moving the camera by at -
    // p brings the target there.
    Vec3 p = cam->viewportToWorldPoint({position.x, position.y, depth});
    Vec3 here = object().position();
    Vec3 destination = here + (at - p);
    object().setPosition(smoothDamp(here, destination, velocity, smoothTime, Time::deltaTime()));
}

}  // namespace zk
