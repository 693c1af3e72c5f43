#include "mini/SmoothFollow2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/render/Camera.h"

namespace zk {

void SmoothFollow2D::reflect(TypeBuilder<SmoothFollow2D>& t) {
    t.field("velocity", &SmoothFollow2D::velocity);
    t.field("target", &SmoothFollow2D::target);
    t.field("startDelay", &SmoothFollow2D::startDelay);
    t.field("targetTag", &SmoothFollow2D::targetTag);
    t.field("position", &SmoothFollow2D::position);
    t.field("smoothTime", &SmoothFollow2D::smoothTime).range(0, 10);
    t.field("zoomOutLimit", &SmoothFollow2D::zoomOutLimit).range(1, 10);
    t.field("zoomOutTime", &SmoothFollow2D::zoomOutTime).range(0, 10);
    t.field("zoomBackTime", &SmoothFollow2D::zoomBackTime).range(0, 10);
    t.field("groundMargin", &SmoothFollow2D::groundMargin).range(0, 100);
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

// How far back the camera must stand to show the ground under the target and where its flight
// comes down, with the target held at `position`.
float SmoothFollow2D::wantedDistance(SceneObject& target, Vec3 at, float tanHalf, float aspect) {
    if (zoomOutLimit <= 1 || tanHalf <= 0) return baseDistance_;
    if (!world_) world_ = &PhysicsWorld2D::of(engine());
    PhysicsWorld2D& world = *world_;
    RaycastQuery2D q;
    q.layerMask = ~(std::uint32_t{1} << (target.layer() & 31));  // not the target itself
    RaycastHit2D hit;
    auto groundAt = [&](float x, float from, float& y) {
        if (!world.raycast({x, from}, {0, -1}, 500, hit, q)) return false;
        y = hit.point.y;
        return true;
    };
    float below = 0;
    if (!groundAt(at.x, at.y, below)) return baseDistance_;
    float drop = std::max(0.0f, at.y - below);
    // Where the flight comes down at its velocity now, falling the whole drop.
    Vec2 v;
    if (auto* body = target.getComponent<RigidBody2D>()) v = body->velocity();
    float g = std::max(0.1f, std::abs(world.gravity().y));
    float fall = (v.y + std::sqrt(v.y * v.y + 2 * g * drop)) / g;
    float ahead = std::max(0.0f, v.x) * fall;
    float landing = below;
    if (ahead > 0.5f && groundAt(at.x + ahead, at.y + 1, landing))
        drop = std::max(drop, at.y - landing);
    // The view's half-height at distance d is d * tanHalf; the target sits `position` of the
    // way up and across, so below it lies position.y of the height, ahead 1 - position.x of the
    // width.
    float downShare = 2 * std::clamp(position.y, 0.1f, 0.9f) * tanHalf;
    float aheadShare = 2 * std::clamp(1 - position.x, 0.1f, 0.9f) * tanHalf * aspect;
    float want = std::max((drop + groundMargin) / downShare, (ahead + groundMargin) / aheadShare);
    return std::clamp(want, baseDistance_, baseDistance_ * zoomOutLimit);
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
    Vec3 here = object().position();
    if (baseDistance_ <= 0) baseDistance_ = distance_ = std::abs(at.z - here.z);
    if (baseDistance_ > 0) {
        // Stand back first, so the target is then held at its place in the wider view.
        float tanHalf = std::tan(cam->fieldOfView * 0.5f * kDegToRad);
        float want = wantedDistance(*t, at, tanHalf, cam->aspect());
        float time = want > distance_ ? zoomOutTime : zoomBackTime;
        distance_ =
            smoothDamp({distance_, 0, 0}, {want, 0, 0}, zoomVelocity_, time, Time::deltaTime()).x;
        here.z = at.z - (here.z <= at.z ? distance_ : -distance_);
        object().setPosition(here);
    }
    float depth = cam->worldToViewportPoint(at).z;
    Vec3 p = cam->viewportToWorldPoint({position.x, position.y, depth});
    Vec3 destination = here + (at - p);
    destination.z = here.z;
    object().setPosition(smoothDamp(here, destination, velocity, smoothTime, Time::deltaTime()));
}

}  // namespace zk
