#pragma once
// Registers the level content: the "wedge" ramp mesh and the components TrackBuilder,
// Landscape, IntroPath and Spin. Safe to call any number of times.
namespace zk {

void registerLevelContentTypes();

}  // namespace zk
