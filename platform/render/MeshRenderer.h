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

    // The material shared with every other user of it.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copied from the shared one the first time it is asked
    // for, so changes to it show on this renderer only.
    const std::shared_ptr<Material>& material();
    // The material drawn with: the shared one, or a white default when none is set.
    const Material& drawMaterial() const;

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<MeshRenderer>& t);

  private:
    std::shared_ptr<Material> material_;
    bool ownsCopy_ = false;
};

}  // namespace zk
