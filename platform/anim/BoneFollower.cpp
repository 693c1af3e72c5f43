/*
 * Registers the object with the AnimatorSystem while enabled and composes its world placement from
 * the bone's and the offsets.
 */
#include "platform/anim/BoneFollower.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/SceneObject.h"

namespace zk {

void BoneFollower::onEnabled() {
    AnimatorSystem::of(engine()).add(*this);
    // Places it at once, not only at the system's next pass.
    follow();
}

void BoneFollower::onDisabled() {
    // Unlike of(), this lookup doesn't add a system.
    if (auto* s = engine().system<AnimatorSystem>()) s->remove(*this);
}

void BoneFollower::reflect(TypeBuilder<BoneFollower>& t) {
    t.field("bone", &BoneFollower::bone);
    t.field("positionOffset", &BoneFollower::positionOffset);
    t.field("rotationOffset", &BoneFollower::rotationOffset);
}

void BoneFollower::follow() {
    SceneObject* b = bone.get();
    if (!b) return;
    Quat r = b->rotation();
    // With the bone turned 180 degrees about Y, offset (0,0,1) lands at (0,0,-1) from it.
    object().setPositionAndRotation(b->position() + r * positionOffset, r * rotationOffset);
}

}  // namespace zk
