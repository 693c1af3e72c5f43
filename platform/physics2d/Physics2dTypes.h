#pragma once

namespace zk {

// Registers the 2D bodies, colliders and joints for scene files.
void registerPhysics2dTypes();

}  // namespace zk
