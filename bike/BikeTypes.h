#pragma once

namespace zk {

// Registers the bicycle's components (the physics components they sit on are the physics
// service's: registerPhysics3dTypes()); safe to call any number of times.
void registerBikeTypes();

}  // namespace zk
