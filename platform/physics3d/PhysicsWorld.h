#pragma once
// The 3D physics world: an engine system that steps the physics backend once per fixed step,
// after the components' physics steps, and keeps rigid bodies and scene nodes in step. The
// backend lives in bullet/, whose main header says what it does and does not do yet.
//
// Implements: dynamic and kinematic rigid bodies built from the colliders below them; static
// colliders and trigger volumes; ray casts against layers; trigger enter/exit reported to both
// objects after each step; our own ray-cast wheel colliders; joints and ragdolls (Joint.h,
// Ragdoll.h); drawn-pose interpolation.
// Not yet: continuous collision detection, layer-against-layer collision filtering, sleeping
// (every body stays awake, which keeps runs repeatable).
//
// Each fixed step (stepWorld):
//   1. bodies and colliders whose data changed are (re)built;
//   2. nodes moved by game code push their pose into the backend (kinematic bodies always
//      follow their node; a dynamic body whose node was moved is teleported there);
//   3. drag and angular drag: v *= 1 / (1 + drag * dt);
//   4. wheel colliders cast their rays and push the body (WheelCollider.h); a wheel whose
//      ground was asked for since the last step takes that ray if nothing it could meet changed;
//   5. the backend steps once by exactly dt (no sub-steps, no wall clock);
//   6. dynamic bodies write their pose back to their nodes and learn the impulse their contacts
//      gave them (RigidBody::contactImpulse);
//   7. trigger pairs that began or stopped touching go to Engine::dispatchTrigger, both ways.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace zk {

class Collider;
class RigidBody;
class WheelCollider;

// The layer that default ray casts skip; everything else is hit.
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kAllLayers = ~0;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // the body the collider belongs to, if any
    SceneObject* object() const;     // the collider's object
};

struct RaycastQuery {
    int layerMask = kDefaultRaycastLayers;
    bool hitTriggers = false;
    const RigidBody* ignore = nullptr;  // a body whose own colliders are not hit
};

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The engine's world, added to its systems on first use.
    static PhysicsWorld& of(Engine& engine);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // Closest hit along `direction` (normalised here) within `maxDistance`.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 const RaycastQuery& query = {});

    std::int64_t stepCount() const { return steps_; }

    // Counts every change a ray cast that passes trigger volumes by could see: a step, a pose
    // pushed, a still collider re-placed, a body or collider built, added or taken out. A
    // body's moves of its own pose are also counted on the body (RigidBody::ownChanges), so
    // that a ray that leaves that body out can tell whether anything else changed since.
    std::uint64_t changes() const { return changes_; }
    void noteChange() { ++changes_; }

    // EngineSystem
    void stepWorld(double dt) override;

    // The backend's own step of the current world alone, without anything this layer adds: the
    // yardstick for what the layer costs.
    void stepBackendOnly(double dt);

    // --- Used by the components of this library ---
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    // Builds whatever changed since the last step, so queries see the current scene.
    void refresh();
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    void syncIn();
    void syncOut();
    void gatherContactImpulses();
    void reportTriggers();

    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    std::int64_t steps_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace zk
