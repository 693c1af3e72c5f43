#pragma once
// Draws a mesh with a material at its object's world placement.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace zk {

class MeshRenderer : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn together with every other batched renderer of the same mesh and the same shared
    // material, in one draw with the vertices placed on the CPU, each in the colour of its own
    // material (its copy, see material()). For many small copies of one thing (skid marks);
    // unlit and without shadows.
    bool batched = false;
    // Left out only by the view and the camera's far plane, never by the quality level's draw
    // distance: the ground, whose far hills make the horizon.
    bool anyDistance = false;

    // The material shared with every other user of it.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copied from the shared one the first time it is asked
    // for, so changes to it show on this renderer only.
    const std::shared_ptr<Material>& material();
    // The material drawn with: the shared one, or a white default when none is set.
    const Material& drawMaterial() const;
    // The shared material this renderer started from, also after material() made it a copy
    // (batched renderers are grouped by it); nullptr when none was set.
    const Material* sourceMaterial() const { return source_ ? source_.get() : material_.get(); }

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<MeshRenderer>& t);

  private:
    std::shared_ptr<Material> material_;
    bool ownsCopy_ = false;
    std::shared_ptr<Material> source_;  // kept once a copy was made
};

}  // namespace zk
