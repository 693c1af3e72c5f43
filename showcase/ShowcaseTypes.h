#pragma once

namespace zk {

// Registers the components of the show scenes (demo, rider_demo, bike_showroom) that also
// serve the level and menu panels: Pages, ToggleRelay, the rider's ChaseCamera and
// RiderStuntKeys. Safe to call any number of times.
void registerShowcaseTypes();

}  // namespace zk
