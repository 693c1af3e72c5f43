/*
 * Narrows one row of the world's layer table while the component is enabled, and on disabling
 * reopens that row and has the remaining active filters narrow the table again.
 */
#include "platform/physics2d/LayerFilter2D.h"

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace zk {

void LayerFilter2D::reflect(TypeBuilder<LayerFilter2D>& t) {
    t.field("layer", &LayerFilter2D::layer).range(0, kLayerCount2D - 1);
    t.field("meets", &LayerFilter2D::meets);
}

void LayerFilter2D::apply() {
    // The whole list is checked first, so a bad entry throws before the world changes.
    for (int other : meets)
        if (other < 0 || other >= kLayerCount2D)
            throw SceneError(describe() + ": meets: layers run from 0 to 31, got " +
                             std::to_string(other));
    // One bit per listed layer: meets {0, 3} gives 1 | 8 = 9.
    std::uint32_t mask = 0;
    for (int other : meets)
        mask |= std::uint32_t{1} << other;
    PhysicsWorld2D& world = PhysicsWorld2D::of(engine());
    // Another filter may already keep some of these apart from this layer.
    world.setLayerMeets(layer, mask & world.layersMet(layer));
    applied_ = layer;
}

void LayerFilter2D::onEnabled() {
    apply();
}

void LayerFilter2D::onDisabled() {
    if (applied_ < 0) return;
    PhysicsWorld2D::of(engine()).setLayerMeets(applied_, kAllLayers2D);
    applied_ = -1;
    // Opening the row also undid what other filters kept apart from this layer.
    for (LayerFilter2D* f : engine().findComponents<LayerFilter2D>())
        if (f != this && f->applied_ >= 0) f->apply();
}

}  // namespace zk
