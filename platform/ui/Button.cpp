/*
 * Turns press, release and click calls from the base widget into held virtual input, bound
 * operations and listener calls, in that order. Selectable::pointerUp calls clicked before
 * released, so click handlers run while a held axis or button is still down. Listeners run through
 * the engine's guard.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace zk {

void Button::pressed(Vec2) {
    if (!holdAxis.empty()) Input::of(engine()).setDigitalAxis(holdAxis, holdAxisValue);
    if (!holdButton.empty()) Input::of(engine()).pressButton(holdButton);
    if (!onPressed.empty()) onPressed.call();
    for (auto& f : pressListeners_)
        engine().guard(this, "button press", [&] { f(true); });
}

void Button::released(bool) {
    // Also reached from Selectable::onDisabled, so a button disabled while held does not leave its
    // axis set. The axis goes to 0 whatever holdAxisValue was.
    if (!holdAxis.empty()) Input::of(engine()).setDigitalAxis(holdAxis, 0);
    if (!holdButton.empty()) Input::of(engine()).releaseButton(holdButton);
    if (!onReleased.empty()) onReleased.call();
    for (auto& f : pressListeners_)
        engine().guard(this, "button release", [&] { f(false); });
}

void Button::clicked() {
    ++clicks_;
    if (!onClick.empty()) onClick.call();
    for (auto& f : clickListeners_)
        engine().guard(this, "button click", f);
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick);
    t.field("onPressed", &Button::onPressed);
    t.field("onReleased", &Button::onReleased);
    t.field("holdAxis", &Button::holdAxis);
    t.field("holdAxisValue", &Button::holdAxisValue).range(-1, 1);
    t.field("holdButton", &Button::holdButton);
    t.field("shortcut", &Button::shortcut);
}

}  // namespace zk
