// bicycle_code: the wheels' visuals, the suspension looks and the spring restorations.
#include "bike/bicycle_code.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics3d/PhysicsWorld.h"

namespace zk {

void bicycle_code::ApplyLocalPositionToVisuals(WheelCollider& collider) {
    SceneObject& node = collider.object();
    if (node.children().empty()) return;
    SceneObject& visual = *node.children().front();
    wheelCCenter = node.transformPoint(collider.center);
    Vec3 up = node.up();

    // Without a swing arm the rear wheel's visual is turned, not moved.
    if (rearPend || node.name() != "coll_rear_wheel") {
        bool front = node.name() == "coll_front_wheel";
        // The wheel's own cast of this step, made here and kept for the world's step.
        if (collider.groundRay(hit)) {
            visual.setPosition(hit.point + up * collider.radius);
            if (front) isFrontWheelInAir = false;
        } else {
            visual.setPosition(wheelCCenter - up * collider.suspensionDistance);
            if (front) isFrontWheelInAir = true;
        }
    }

    Vec3 e = visual.localEulerAngles();
    visual.setLocalEulerAngles({e.x, collider.steerAngle - e.z, e.z});
    visual.rotate({Time::deltaTime() * collider.rpm() / 60.0f * 360.0f, 0, 0});
}

void bicycle_code::suspensionVisuals() {
    if (rearPend) {
        Vec3 e = rearPendulumn->localEulerAngles();
        // A local wheel height of 0.05 gives 0.05 * 100 - 8 = -3 degrees.
        rearPendulumn->setLocalEulerAngles({meshRearWheel->localPosition().y * 100 - 8, e.y, e.z});
    }
    Vec3 fork = suspensionFront_down->localPosition();
    fork.y = meshFrontWheel->localPosition().y - 0.15f;
    suspensionFront_down->setLocalPosition(fork);
    // The wheel moves back as the fork compresses; the next placement resets it.
    Vec3 wheel = meshFrontWheel->localPosition();
    // The shift is zero at a fork height of -0.4; at -0.3 it is 0.1 / -5 = -0.02.
    wheel.z += (fork.y + 0.4f) / -5.0f;
    meshFrontWheel->setLocalPosition(wheel);
}

void bicycle_code::RearSuspensionRestoration() {
    coll_rearWheel->suspensionSpring.spring = static_cast<float>(normalRearSuspSpring);
}

// Weakens the front spring once per `forgeBlocked`, then adds 500 per call until it reaches
// normal. With weakness 1200 and normal 3000 the calls leave 1700, 2200, 2700 and 3200, so the
// last may overshoot by less than 500.
void bicycle_code::FrontSuspensionRestoration(int sprWeakness) {
    WheelCollider& front = *coll_frontWheel;
    if (forgeBlocked) {
        front.suspensionSpring.spring = static_cast<float>(sprWeakness);
        forgeBlocked = false;
    }
    if (front.suspensionSpring.spring < static_cast<float>(normalFrontSuspSpring)) {
        front.suspensionSpring.spring += 500;
    }
}

}  // namespace zk
