#pragma once
// The Box2D side of the 2D world: records that tie our components to Box2D's objects, and the
// world's private state. Only files in this folder include it.
#include <box2d/box2d.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/physics2d/WheelJoint2D.h"

namespace zk {

namespace detail {

struct Body2D {
    b2Body* body = nullptr;
    RigidBody2D* owner = nullptr;
    BodyType2D builtType = BodyType2D::Dynamic;
    float builtMass = 0;
    bool massDirty = true;
    // The node pose Box2D last wrote: a node found elsewhere was moved by game code.
    Vec3 writtenPosition;
    Quat writtenRotation;
};

struct Fixture2D {
    b2Fixture* fixture = nullptr;
    bool still = false;  // a collider without a body: a fixture of the world's one still body
    Collider2D* owner = nullptr;
    RigidBody2D* body = nullptr;  // the body it is part of, or nullptr
    std::uint64_t order = 0;      // registration order: keeps pair order stable
    int layer = 0;
    Vec3 placedPosition;  // where a still collider's object stood when placed
    Quat placedRotation;
};

struct Joint2D {
    b2WheelJoint* joint = nullptr;
    WheelJoint2D* owner = nullptr;
};

inline b2Vec2 b2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 vec(b2Vec2 v) {
    return {v.x, v.y};
}
// The angle about z of a node's rotation, in radians.
float planeAngle(Quat r);
Quat planeRotation(float radians);

}  // namespace detail

// What the world reads of a body's private state.
struct PhysicsWorld2DAccess {
    static bool pendingCom(const RigidBody2D& b, Vec2& out) {
        if (!b.haveCom_) return false;
        out = b.pendingCom_;
        return true;
    }
};

class ContactFilter2D : public b2ContactFilter {
  public:
    explicit ContactFilter2D(const PhysicsWorld2D& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  private:
    const PhysicsWorld2D& world_;
};

struct PhysicsWorld2D::Impl {
    explicit Impl(const PhysicsWorld2D& owner) : world(b2Vec2(0, -9.81f)), filter(owner) {
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);
    }
    b2World world;
    ContactFilter2D filter;
    std::vector<RigidBody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<WheelJoint2D*> joints;
    std::vector<std::unique_ptr<detail::Body2D>> bodyRecords;
    std::vector<std::unique_ptr<detail::Fixture2D>> fixtureRecords;
    std::vector<std::unique_ptr<detail::Joint2D>> jointRecords;
    // The one static body that holds every collider without a body of its own, made with the
    // first of them: Box2D walks a single still body in its passes, however many there are.
    b2Body* still = nullptr;
    std::set<Collider2D*> broken;  // refused shape data: logged once, left out until changed
    // Objects of colliders without a body report here when they move (SceneObject's move
    // watchers), so a step re-places only those, not every still collider.
    std::vector<SceneObject*> moved;
    std::vector<detail::Fixture2D*> movedFixtures;
    std::uint64_t nextOrder = 1;
    bool dirty = true;

    // Sensor pairs touching after the last step, lower registration order first.
    using Pair = std::pair<Collider2D*, Collider2D*>;
    std::vector<Pair> touching;

    void buildBody(RigidBody2D& b);
    void releaseBody(RigidBody2D& b);
    b2Body& stillBody();
    // (Re)makes a still collider's fixture where its object stands; false when refused.
    bool placeStill(detail::Fixture2D& rec);
    void buildFixture(Collider2D& c);
    void releaseFixture(Collider2D& c);
    void buildJoint(WheelJoint2D& j);
    void releaseJoint(WheelJoint2D& j);
    void updateMass(detail::Body2D& r);
    void forgetPairs(const Collider2D* c);
    void reportTriggers(Engine& engine);
};

}  // namespace zk
