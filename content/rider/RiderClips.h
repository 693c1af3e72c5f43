#pragma once
// The rider's animator controller "rider_controller", made in code:
//   layer 0 "Base" (IK pass on): a blend tree of riding poses, "moveAlong" (back, centre,
//           forward) over "lean" (left, centre, right), breathing a little;
//   layer 1 "Stunts": nothing until a trigger ("bunnyHop", "manual", "backflip360",
//           "rightflip180") plays its clip once over the riding pose, then back to nothing;
//   layer 2 "Reverse" (weight 0 until the game raises it): walking the bike backwards;
//   layer 3 "Standstill" (weight 0 until the game raises it): off the saddle, right foot down.
// Parameters: floats "lean", "moveAlong", "reverseSpeed".
#include <memory>
#include <string>

#include "platform/anim/AnimatorController.h"

namespace zk {

inline constexpr const char* kRiderController = "rider_controller";
// The rider on foot, for the garage: one looping standing pose, no IK pass.
inline constexpr const char* kOnFootController = "rider_on_foot";

// The humanoid bone name with the rig's prefix: riderBone("Hips") is "mixamorig:Hips".
std::string riderBone(const char* name);

std::shared_ptr<AnimatorController> makeRiderController();
std::shared_ptr<AnimatorController> makeOnFootController();

// The riding pose as a clip of one breath: lean and along in [-1, 1].
std::shared_ptr<AnimClip> makeRidingClip(float lean, float along);

}  // namespace zk
