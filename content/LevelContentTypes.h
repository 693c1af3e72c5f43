#pragma once
// Registers the level content: the "wedge" ramp mesh and the components TrackBuilder,
// Landscape, IntroPath, Spin, Pages and ToggleRelay. Safe to call any number of times.
namespace zk {

void registerLevelContentTypes();

}  // namespace zk
