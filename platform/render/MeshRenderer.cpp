/*
 * Manages which material a renderer draws with and lists the renderer with its engine while
 * enabled. It starts on a shared material and switches to a private copy when material() is first
 * called.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/EnabledList.h"

namespace zk {

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // Forgetting the earlier copy makes the next material() call clone the newly set material.
    ownsCopy_ = false;
    source_.reset();
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!ownsCopy_) {
        // The original is kept before material_ is overwritten, so sourceMaterial() can still
        // group this renderer with others that started from it.
        source_ = material_;
        material_ =
            material_ ? material_->clone() : std::make_shared<Material>("Default (Instance)");
        ownsCopy_ = true;
    }
    return material_;
}

void MeshRenderer::onEnabled() {
    EnabledList<MeshRenderer>::of(engine()).add(this);
}

void MeshRenderer::onDisabled() {
    EnabledList<MeshRenderer>::of(engine()).remove(this);
}

const Material& MeshRenderer::drawMaterial() const {
    static const Material fallback("Default");
    return material_ ? *material_ : fallback;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material_);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
    t.field("batched", &MeshRenderer::batched);
}

}  // namespace zk
