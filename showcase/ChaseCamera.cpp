/*
 * Places its object behind a target, smoothing the heading and the position with the same blend
 * factor. The start takes over the target's heading and places the camera with a blend of 1, so
 * the view does not swing in; late updates then close part of the remaining gap. Without a target
 * the object stays where it is.
 */
#include "showcase/ChaseCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace zk {

void ChaseCamera::reflect(TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target);
    t.field("distance", &ChaseCamera::distance).range(0, 1000);
    t.field("height", &ChaseCamera::height);
    t.field("side", &ChaseCamera::side);
    t.field("lookHeight", &ChaseCamera::lookHeight);
    t.field("damping", &ChaseCamera::damping).range(0, 100);
}

void ChaseCamera::onStarted() {
    if (SceneObject* t = target.get()) heading_ = t->eulerAngles().y;
    place(1);
}

void ChaseCamera::onLateUpdate() {
    // Damping 4 at 1/60 s gives a blend of about 0.067; the clamp keeps a long frame from
    // overshooting the target.
    place(damping > 0 ? clampf(damping * Time::deltaTime(), 0, 1) : 1);
}

void ChaseCamera::place(float blend) {
    SceneObject* t = target.get();
    if (!t) return;
    // Only the heading is followed: a rolling or flipping bike does not roll the view.
    heading_ += deltaAngle(heading_, t->eulerAngles().y) * blend;
    Quat yaw = Quat::euler(0, heading_, 0);
    Vec3 aim = t->position() + Vec3{0, lookHeight, 0};
    Vec3 want = t->position() + yaw * Vec3{side, height, -distance};
    object().setPosition(lerp(object().position(), want, blend));
    object().lookAt(aim);
}

}  // namespace zk
