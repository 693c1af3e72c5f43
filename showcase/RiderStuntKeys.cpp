/*
 * Turns key presses into named stunt animations, reaching the rider's component through the
 * reflection registry so that this code needs no header of its type.
 */
#include "showcase/RiderStuntKeys.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

namespace zk {

void RiderStuntKeys::reflect(TypeBuilder<RiderStuntKeys>& t) {
    t.field("rider", &RiderStuntKeys::rider);
}

void RiderStuntKeys::onUpdate() {
    SceneObject& r = *rider;
    Input& in = Input::of(engine());
    auto play = [&](const char* stunt) {
        for (const auto& c : r.components()) {
            // The first component that has the operation takes the stunt; when none has it, the
            // press does nothing.
            if (Registry::hasOperation(*c, "PlayA")) {
                Registry::invoke(*c, "PlayA", std::string(stunt));
                return;
            }
        }
    };
    if (VirtualInput::getButtonDown("Jump")) play("bannyhope");
    if (in.getKeyDown(Key::N)) play("backflip360");
    if (in.getKeyDown(Key::M)) play("rightflip180");
    if (in.getKeyDown(Key::Digit2)) play("manual");
}

}  // namespace zk
