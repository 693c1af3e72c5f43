#pragma once

namespace zk {

// Registers the rider's content: the RiderBody component, the controller "rider_controller",
// the looks "rider_look_0" ... "rider_look_3" and the animator types they need; safe to call
// any number of times.
void registerRiderTypes();

}  // namespace zk
