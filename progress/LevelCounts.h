#pragma once
// How many levels each mode has. The menu's lists, the unlocking at a level's end and the scene
// generators all count from here.
namespace zk {

inline constexpr int kCareerLevels = 20;
inline constexpr int kStuntLevels = 20;
inline constexpr int kMiniLevels = 15;

}  // namespace zk
