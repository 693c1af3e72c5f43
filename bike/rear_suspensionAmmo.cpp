/*
 * Aims the shock's body and rescales its coil every frame, keeping no state.
 */
#include "bike/rear_suspensionAmmo.h"

#include "platform/core/SceneObject.h"

namespace zk {

void rear_suspensionAmmo::onUpdate() {
    object().lookAt(target->position());
    // This is a quaternion component, not degrees: 0 gives a coil scale of 0.5, -0.05 gives 0.75.
    float q = pendulumAngle->localRotation().x;
    ammoSpring->setLocalScale({1, 0.5f - 5 * q, 1});
}

void rear_suspensionAmmo::reflect(TypeBuilder<rear_suspensionAmmo>& t) {
    t.field("target", &rear_suspensionAmmo::target);
    t.field("ammoSpring", &rear_suspensionAmmo::ammoSpring);
    t.field("pendulumAngle", &rear_suspensionAmmo::pendulumAngle);
}

}  // namespace zk
