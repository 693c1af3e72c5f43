/*
 * Enters the two animation components in the shared registry under their string names.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"

namespace zk {

void registerAnimTypes() {
    Registry& r = Registry::instance();
    r.add<Animator>("Animator");
    r.add<BoneFollower>("BoneFollower");
}

}  // namespace zk
