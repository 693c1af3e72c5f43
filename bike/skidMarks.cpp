/*
 * Tests both wheels each physics step and lays a mark for each one that skids. The ground query
 * fills the shared `hit`, which lay reads, so lay must directly follow a successful query for its
 * wheel. The last position is shared too: when both wheels skid in one step, the front mark points
 * at the rear one just laid.
 */
#include "bike/skidMarks.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"

namespace zk {

void skidMarks::reflect(TypeBuilder<skidMarks>& t) {
    t.field("linkToBike", &skidMarks::linkToBike);
    t.field("skidMarkDecal", &skidMarks::skidMarkDecal);
    t.field("skidMarkPos", &skidMarks::skidMarkPos);
    t.field("rotationToLastSkidmark", &skidMarks::rotationToLastSkidmark);
    t.field("lastSkidMarkPos", &skidMarks::lastSkidMarkPos);
    t.field("relativePos", &skidMarks::relativePos);
}

void skidMarks::onStarted() {
    linkToBike = object().getComponent<bicycle_code>();
    linkToBike.require();
}

void skidMarks::onPhysicsStep() {
    bicycle_code& bike = *linkToBike;
    WheelCollider& rear = *bike.coll_rearWheel;
    WheelCollider& front = *bike.coll_frontWheel;
    // The ground query comes last, so `hit` is only refreshed when the wheel is slipping and the
    // bike is moving.
    if (rear.sidewaysFriction.stiffness < 0.5f && bike.bikeSpeed > 1 && rear.getGroundHit(hit))
        lay(rear, 1);
    if (front.brakeTorque >= bike.frontBrakePower && bike.bikeSpeed > 1 && front.getGroundHit(hit))
        lay(front, 0.6f);
}

void skidMarks::lay(WheelCollider& /*wheel*/, float scale) {
    skidMarkPos = hit.point + Vec3{0, 0.02f, 0};
    // The first mark of the scene only gives the next one its direction.
    if (!(lastSkidMarkPos == Vec3{})) {
        // Runs from the new mark back to the previous one, which gives the rotation its forward
        // direction.
        relativePos = lastSkidMarkPos - skidMarkPos;
        // Along the track, in the ground's plane: up is the ground's normal, not the world's.
        Vec3 up = hit.normal.lengthSquared() > 0 ? hit.normal.normalized() : Vec3::up();
        rotationToLastSkidmark = Quat::lookRotation(relativePos, up);
        SceneObject& mark =
            engine().instantiate(skidMarkDecal, skidMarkPos, rotationToLastSkidmark);
        mark.setLocalScale({scale, scale, scale});
        ++laid_;
    }
    lastSkidMarkPos = skidMarkPos;
}

}  // namespace zk
