/*
 * Computes the canvas scale and keeps the canvas registered with the UI system while enabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/UiSystem.h"

namespace zk {

float Canvas::scaleFor(Vec2 reference, Vec2 screen, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float m = clampf(match, 0, 1);
    // A 1920x1080 reference on a 3840x1080 screen has logs 1 and 0, so a match of 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void Canvas::onEnabled() {
    UiSystem::of(engine()).addCanvas(this);
}

void Canvas::onDisabled() {
    // Only looks the system up, so disabling does nothing when there is none.
    if (auto* ui = engine().service<UiSystem>()) ui->removeCanvas(this);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).range(0, 1);
    t.field("sortOrder", &Canvas::sortOrder);
}

}  // namespace zk
