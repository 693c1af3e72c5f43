/*
 * Maps a pointer's place across the slider to a value, and the value back to anchors for the fill
 * and handle. Drags and normalized values all go through setValue, which limits the value, updates
 * the visuals and then notifies. The anchors take effect at the next layout of the fill and
 * handle.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace zk {

float Slider::clampValue(float v) const {
    // Sorting the bounds lets a slider run backwards: from 10 down to 0 it still accepts 4.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = clampf(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // A range of no width would divide by zero. A backwards range works without a special case: 4
    // between 10 and 0 gives -6 / -10 = 0.6.
    if (maxValue == minValue) return 0;
    return clampf((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::setValue(float v, bool notify) {
    v = clampValue(v);
    // Dragging within the same whole number stops here, so the handler runs once per step and not
    // once per pointer move.
    if (v == value) return;
    value = v;
    updateVisuals();
    if (!notify || onValueChanged.empty()) return;
    SceneObject* target = onValueChanged.target.get();
    // An argument set in the binding wins; only a binding without one is looked up here to receive
    // the value.
    if (target && std::holds_alternative<std::monostate>(onValueChanged.arg)) {
        for (const auto& c : target->components()) {
            if (c->destroyed()) continue;
            if (!onValueChanged.component.empty() && c->typeName() != onValueChanged.component)
                continue;
            const TypeInfo* type = Registry::instance().find(c->typeName());
            const OperationInfo* op = type ? type->operation(onValueChanged.operation) : nullptr;
            if (!op) continue;
            if (op->arg == ArgKind::Float || op->arg == ArgKind::Int) {
                // An operation taking an integer gets the nearest one: 2.6 arrives as 3.
                OpArg arg = op->arg == ArgKind::Float ? OpArg(value)
                                                      : OpArg(static_cast<int>(std::lround(value)));
                Component* comp = c.get();
                engine().guard(comp, onValueChanged.operation,
                               [&] { Registry::invoke(*comp, onValueChanged.operation, arg); });
                // Returning here keeps the plain call below from running the operation a second
                // time.
                return;
            }
            // The first component that has the operation decides. If it takes no number, the
            // binding is called as it stands.
            break;
        }
    }
    onValueChanged.call();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
    }
}

void Slider::dragged(Vec2 pixel) {
    RectTransform* rt = object().getComponent<RectTransform>();
    // Until a layout has given the slider a width there is nothing to divide by.
    if (!rt || rt->rect().width <= 0) return;
    Vec3 local = object().inverseTransformPoint({pixel.x, pixel.y, 0});
    // With a rectangle from -50 and 200 wide, a pointer at local x 0 gives 0.25. Places beyond
    // either end are held to 0 or 1.
    setNormalizedValue((local.x - rt->rect().x) / rt->rect().width);
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("value", &Slider::value);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace zk
