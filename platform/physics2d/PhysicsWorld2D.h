#pragma once
// The 2D physics world: an engine system that steps Box2D once per fixed step, at the same place
// in the frame as the 3D world (after the components' physics steps), for side-view scenes in
// the x-y plane. Game code sees only this header and the component headers beside it; Box2D's
// headers are included in box2d/ alone.
//
// Implements: dynamic, kinematic and static bodies built from the colliders on and below them
// (boxes, circles, convex polygons, edge chains); colliders without a body as static ground,
// all of them fixtures of one static Box2D body;
// sensors reporting enter, stay and exit after each step (a still collider moved by game code is
// placed again and keeps its pairs); wheel joints with a motor and a
// suspension spring; layers with a layer-against-layer contact filter (set here, or kept by
// LayerFilter2D components while they are enabled); ray casts; drawn poses
// interpolated between steps. Shapes with NaN, infinite or degenerate data are refused with a
// scene error (logged once, left out until the collider changes) and never reach Box2D.
// Not yet: other joint kinds, continuous collision between dynamic bodies, sleeping (every body
// stays awake, which keeps runs repeatable).
//
// Each fixed step (stepWorld):
//   1. bodies, colliders and joints that are new or changed are (re)built;
//   2. nodes moved by game code push their pose into Box2D (a teleport);
//   3. Box2D steps once by exactly dt (8 velocity, 3 position iterations);
//   4. dynamic and kinematic bodies write their pose back to their nodes (x, y and the angle
//      about z; the node's z stays where the scene put it);
//   5. sensor pairs that stopped touching report exit, new ones enter, lasting ones stay, each
//      to both colliders' objects, in that order.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace zk {

class Collider2D;
class RigidBody2D;
class WheelJoint2D;

constexpr int kLayerCount2D = 32;
constexpr std::uint32_t kAllLayers2D = 0xffffffffu;

struct RaycastHit2D {
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    Collider2D* collider = nullptr;
    RigidBody2D* rigidbody = nullptr;  // the body the collider belongs to, if any
    SceneObject* object() const;
};

struct RaycastQuery2D {
    std::uint32_t layerMask = kAllLayers2D;  // bit n: objects of layer n are hit
    bool hitTriggers = false;
    const RigidBody2D* ignore = nullptr;  // a body whose own colliders are not hit
};

class PhysicsWorld2D : public EngineSystem {
  public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    // The engine's 2D world, added to its systems on first use.
    static PhysicsWorld2D& of(Engine& engine);

    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g);

    // Whether colliders of layers a and b touch (both ways); every pair does by default.
    // Sensors obey the filter too.
    void setLayerCollision(int a, int b, bool collide);
    // Layer `layer` against every layer at once: bit n of `layers` set, it meets layer n (both
    // ways). Fixtures are filtered again only when something changed.
    void setLayerMeets(int layer, std::uint32_t layers);
    // The layers `layer` meets, as setLayerMeets takes them (all for a layer out of range).
    std::uint32_t layersMet(int layer) const {
        return layer >= 0 && layer < kLayerCount2D ? collides_[std::size_t(layer)] : kAllLayers2D;
    }
    bool layersCollide(int a, int b) const;

    // Closest hit along `direction` (normalised here) within `maxDistance`.
    bool raycast(Vec2 origin, Vec2 direction, float maxDistance, RaycastHit2D& hit,
                 const RaycastQuery2D& query = {});

    std::int64_t stepCount() const { return steps_; }
    // Box2D's bodies: one for each built RigidBody2D, and one that holds every collider
    // without a body, made with the first of them.
    int box2dBodyCount() const;

    // EngineSystem: once per fixed step, game clock.
    void stepWorld(double dt) override;
    // Box2D's own step of the current world, nothing of this layer: the yardstick of its cost.
    void stepBox2dOnly(double dt);

    // --- Used by the components of this library ---
    void addBody(RigidBody2D& body);
    void removeBody(RigidBody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void colliderChanged(Collider2D& collider);
    void addJoint(WheelJoint2D& joint);
    void removeJoint(WheelJoint2D& joint);
    // Builds whatever is new or changed, so queries see the current scene.
    void refresh();
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
    Vec2 gravity_{0, -9.81f};
    std::array<std::uint32_t, kLayerCount2D> collides_;
    std::int64_t steps_ = 0;
};

}  // namespace zk
