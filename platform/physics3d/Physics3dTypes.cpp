/*
 * Fills the shared type registry with the physics components, one `add` per class under its own
 * name. The shapes built on Collider name it as a second type argument; WheelCollider does not,
 * being a Component of its own rather than a Collider.
 */
#include "platform/physics3d/Physics3dTypes.h"

#include "platform/core/Reflection.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/CompoundCollider.h"
#include "platform/physics3d/Joint.h"
#include "platform/physics3d/Ragdoll.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/WheelCollider.h"

namespace zk {

void registerPhysics3dTypes() {
    Registry& r = Registry::instance();
    r.add<RigidBody>("RigidBody");
    // Added ahead of the shapes below that refer to it as their base.
    r.add<Collider>("Collider");
    r.add<BoxCollider, Collider>("BoxCollider");
    r.add<SphereCollider, Collider>("SphereCollider");
    r.add<CapsuleCollider, Collider>("CapsuleCollider");
    r.add<ConvexHullCollider, Collider>("ConvexHullCollider");
    r.add<MeshCollider, Collider>("MeshCollider");
    r.add<TerrainCollider, Collider>("TerrainCollider");
    r.add<CompoundCollider, Collider>("CompoundCollider");
    r.add<WheelCollider>("WheelCollider");
    r.add<Joint>("Joint");
    r.add<Ragdoll>("Ragdoll");
}

}  // namespace zk
