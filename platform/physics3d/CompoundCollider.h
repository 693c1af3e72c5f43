#pragma once
// A static collider made of many simple solids (boxes, capsules, convex hulls) in its object's
// space. A whole area of scattered props becomes one object of the physics world: the broad
// phase and the world's per-step upkeep see one entry, and the compound's own tree finds the
// few solids a body actually touches.
//
// Built from code (the prop generators fill it); it has no scene-file fields of its own.
#include <vector>

#include "platform/physics3d/Collider.h"

namespace zk {

class CompoundCollider : public Collider {
  public:
    struct Part {
        enum class Kind { Box, Capsule, Hull };
        Kind kind = Kind::Box;
        Vec3 position;  // in the object's local space
        Quat rotation;
        Vec3 size;                 // box: full size; capsule: (radius, height caps included, 0)
        std::vector<Vec3> points;  // hull, in the object's local space
    };

    // A box of `size` (full lengths) centred at `centre`, turned by `rotation`.
    void addBox(Vec3 centre, Quat rotation, Vec3 size);
    // An upright capsule standing on `base`, `height` tall with its caps.
    void addCapsule(Vec3 base, float radius, float height);
    // The convex hull of at least four points.
    void addHull(std::vector<Vec3> points);
    void clearParts() { parts_.clear(); }
    const std::vector<Part>& parts() const { return parts_; }

    std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }
    static void reflect(TypeBuilder<CompoundCollider>& t);

  private:
    std::vector<Part> parts_;
};

}  // namespace zk
