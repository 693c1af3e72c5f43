/*
 * Finds the child renderer's material once at start and books the object's removal there, so the
 * fade that runs on later updates relies on onStarted having set `skidMat`.
 */
#include "bike/skidMarksDestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

void skidMarksDestroy::reflect(TypeBuilder<skidMarksDestroy>& t) {
    t.field("destoryThisTime", &skidMarksDestroy::destoryThisTime).range(0, 3600);
    t.field("alphaFade", &skidMarksDestroy::alphaFade).range(0, 1);
    t.field("color", &skidMarksDestroy::color);
}

void skidMarksDestroy::onStarted() {
    auto* renderer = object().getComponentInChildren<MeshRenderer>();
    if (!renderer) throw SceneError(describe() + ": the mark has no MeshRenderer");
    skidMat = renderer->material();
    engine().destroy(object(), static_cast<float>(destoryThisTime));
}

void skidMarksDestroy::onUpdate() {
    Color c = skidMat->color();
    // The step is per frame, not per second: at the default 0.001, 180 frames lower the alpha by
    // 0.18.
    c.a -= alphaFade;
    skidMat->setColor(c);
}

}  // namespace zk
