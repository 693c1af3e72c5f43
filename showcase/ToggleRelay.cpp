/*
 * On a reported change, looks up the toggle on its own object and calls the binding if that toggle
 * is on; without a toggle nothing is called.
 */
#include "showcase/ToggleRelay.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

namespace zk {

void ToggleRelay::Changed() {
    auto* toggle = object().getComponent<Toggle>();
    if (toggle && toggle->isOn) whenOn.call();
}

void ToggleRelay::reflect(TypeBuilder<ToggleRelay>& t) {
    t.field("whenOn", &ToggleRelay::whenOn);
    t.operation("Changed", &ToggleRelay::Changed);
}

}  // namespace zk
