#pragma once
// The rear shock absorber's looks: its body points at its mount on the swing arm and its coil
// stretches as the arm swings.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class rear_suspensionAmmo : public Component {
  public:
    Ref<SceneObject> target;
    Ref<SceneObject> ammoSpring;
    Ref<SceneObject> pendulumAngle;

    void onUpdate() override;
    static void reflect(TypeBuilder<rear_suspensionAmmo>& t);
};

}  // namespace zk
