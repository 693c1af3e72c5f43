#pragma once
// Keeps its object on a bone: the visible body parts of a character hang below one object of
// their own (so hiding that object hides the body) while the bones live in the skeleton.
// Moved by AnimatorSystem right after the animators, so it shows the pose of this frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class BoneFollower : public Component {
  public:
    Ref<SceneObject> bone;
    Vec3 positionOffset;  // in the bone's space
    Quat rotationOffset;

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<BoneFollower>& t);

    // Puts the object at the bone's world placement composed with the offsets; nothing when
    // the bone is unset or gone.
    void follow();
};

}  // namespace zk
