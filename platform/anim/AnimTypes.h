#pragma once

namespace zk {

// Registers Animator and BoneFollower; safe to call any number of times.
void registerAnimTypes();

}  // namespace zk
