#pragma once
// The rider's visible body, built when the object is created from the skeleton it belongs to:
// one mesh per body part (pelvis, torso, head and helmet, arms, hands, legs, shoes), shaped
// from the bone lengths it finds, drawn with the shared material "rider" (the garage's look).
//
// On the rider, the parts hang below this object ("Male_Parabole_A") and follow their bones,
// so hiding this object hides the body. On the ragdoll (`onBones`), each part is a child of
// its bone and moves with the bone's rigid body.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace zk {

class RiderBody : public Component {
  public:
    Ref<SceneObject> skeleton;  // the object the bones hang below; unset: the parent
    bool onBones = false;
    std::shared_ptr<Material> material;  // unset: the shared "rider"
    std::string bonePrefix = "mixamorig:";

    void onCreated() override;
    static void reflect(TypeBuilder<RiderBody>& t);

    int partCount() const { return parts_; }

  private:
    int parts_ = 0;
};

}  // namespace zk
