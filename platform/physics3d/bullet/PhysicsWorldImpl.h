#pragma once
// The world's private state, shared by PhysicsWorld.cpp and PhysicsTriggers.cpp. Bullet's
// classes are only named here.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/bullet/BulletObjects.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btCollisionObject;
struct btDbvtNode;

namespace zk {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    std::map<Collider*, std::unique_ptr<detail::StaticObject>> statics;
    std::set<Collider*> broken;  // bad shape data: logged once, left out until changed
    bool dirty = true;
    std::vector<SceneObject*> moved;  // nodes of still colliders that moved since the last step
    std::vector<Collider*> movedColliders;

    // Trigger volumes and the bodies inside them after the last step, in the order found.
    using Pair = std::pair<Collider*, RigidBody*>;
    std::vector<Pair> touching;

    // Steps until the broadphase's trees are rebuilt after still colliders came or went: long
    // enough for the new ones to move into its tree of still proxies.
    static constexpr int kSettleSteps = 4;
    int settle = 0;
    std::vector<const btDbvtNode*> rayStack;  // kept between ray casts

    void createStatic(Collider& c);
    void addProxy(btCollisionObject& o, int group, int mask);
    void dropProxy(btCollisionObject& o);
    void settleBroadphase();
    void placeStatic(Collider& c, detail::StaticObject& s);
    void removeStatic(Collider* c);
    // Drops pairs of a collider or body that leaves (nullptr matches nothing).
    void forgetPairs(const Collider* c, const RigidBody* b);
};

}  // namespace zk
