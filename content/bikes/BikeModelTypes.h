#pragma once

namespace zk {

// Registers BikeModel and the tyre textures "tyre_look_0" ... "tyre_look_3"; safe to call
// any number of times.
void registerBikeModelTypes();

}  // namespace zk
