#pragma once

namespace zk {

// Registers the rider's content: the RiderBody component, the controller "rider_controller" and
// the looks "rider_look_0" ... "rider_look_3" (the animator's own types are the animation
// service's: registerAnimTypes()); safe to call any number of times.
void registerRiderTypes();

}  // namespace zk
