#pragma once

namespace zk {

// Registers the physics components (RigidBody, the colliders, WheelCollider, Joint, Ragdoll);
// safe to call any number of times.
void registerPhysics3dTypes();

}  // namespace zk
