#pragma once
// Colliders: the shapes of rigid bodies, of the static world and of trigger volumes.
// A collider below a rigid body (on its object or a descendant, down to the next body) is part
// of that body; any other collider is static. A trigger never pushes anything: it reports the
// bodies that enter and leave it (Component::onTriggerEnter / onTriggerExit).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

namespace detail {
struct ShapeData;
}
class RigidBody;

class Collider : public Component {
  public:
    // --- Scene data ---
    Vec3 center;  // offset in the object's local space
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;
    // What the collider is made of, for the sounds and marks of what rolls on it ("dirt",
    // "grass", "wood"); empty when nothing cares.
    std::string surface;

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<Collider>& t);

    // Call after changing a field at run time, so the world rebuilds the shape.
    void markChanged();
    // The rigid body this collider is part of, or nullptr for a static one (or a trigger).
    RigidBody* attachedRigidbody() const;
    // The backend's shape for the given scale of the object (built in bullet/Collider.cpp).
    virtual std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const = 0;
    // Static triangle meshes and terrains cannot be part of a moving body.
    virtual bool staticOnly() const { return false; }
};

class BoxCollider : public Collider {
  public:
    Vec3 size = Vec3::one();
    std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const override;
    static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const override;
    static void reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 x, 1 y, 2 z
    std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const override;
    static void reflect(TypeBuilder<CapsuleCollider>& t);
};

class ConvexHullCollider : public Collider {
  public:
    List<Vec3> points;
    std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const override;
    static void reflect(TypeBuilder<ConvexHullCollider>& t);
};

// Static triangles: `triangles` holds three vertex indices per triangle.
// A triangle mesh. The tree the physics builds over its triangles is kept for the latest few
// meshes: a mesh made again with the same triangles (a level loaded again) takes it as built.
class MeshCollider : public Collider {
  public:
    List<Vec3> vertices;
    List<int> triangles;
    std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }
    static void reflect(TypeBuilder<MeshCollider>& t);
    // Forgets the kept trees, so the next mesh builds its own (the shapes alive keep theirs).
    static void forgetKeptTrees();
    // How many meshes took a kept tree so far.
    static std::size_t keptTreesTaken();
};

// A height field over the object's x-z plane: samplesX by samplesZ heights (metres, row by row
// along x) spaced `cellSize` apart, starting at the object's origin. With no `heights` the field
// is generated: rolling hills of `hillHeight` every `hillSpacing` metres, flat at the edges.
class TerrainCollider : public Collider {
  public:
    int samplesX = 2;
    int samplesZ = 2;
    float cellSize = 1.0f;
    List<float> heights;
    float hillHeight = 0.0f;
    float hillSpacing = 20.0f;

    // The height of the field at sample (ix, iz), generated or given.
    float sampleHeight(int ix, int iz) const;
    std::unique_ptr<detail::ShapeData> makeShape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }
    static void reflect(TypeBuilder<TerrainCollider>& t);
};

}  // namespace zk
