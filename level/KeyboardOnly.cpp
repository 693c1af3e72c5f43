/*
 * Deactivates its own object at start when the device backend reports no keyboard.
 */
#include "level/KeyboardOnly.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"

namespace zk {

void KeyboardOnly::onStarted() {
    if (!Device::of(engine()).backend().hasKeyboard()) object().setActive(false);
}

}  // namespace zk
