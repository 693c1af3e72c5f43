#pragma once
// The Bullet backend of the 3D physics service: the components declared in platform/physics3d/
// (PhysicsWorld, RigidBody, the colliders, Joint, Ragdoll) are implemented in this folder, the
// only one that includes Bullet's headers. This header holds what the backend keeps of its
// Bullet objects, shared by its .cpp files; Bullet's classes are only named here.
//
// Implements: one btDiscreteDynamicsWorld per engine, stepped once per fixed step by exactly dt;
// dynamic and kinematic bodies as compound shapes of their colliders (box, sphere, capsule,
// convex hull, triangle mesh, height field); static colliders and trigger volumes as lone
// collision objects; ray casts that walk the broadphase's trees themselves (exact slab tests for
// boxes); trigger pairs and contact impulses read from each step's contact manifolds; ball
// (cone-twist) and hinge joints with limits.
// Not yet: continuous collision detection, layer-against-layer collision filtering, sleeping
// (every body stays awake, which keeps runs repeatable), joint motors and springs, other
// constraint kinds (sliders, fixed, six degrees of freedom).
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class btCollisionShape;
class btCollisionObject;
class btOptimizedBvh;
class btCompoundShape;
class btRigidBody;
class btTriangleIndexVertexArray;
class btTypedConstraint;

namespace zk {
class Collider;
class RigidBody;
class SceneObject;
namespace detail {

// Kinds kept in a Bullet object's user index, so ray and contact results find their owner.
enum ObjectKind { kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

// A mesh's triangles as Bullet reads them, and the tree Bullet builds over them: shared by every
// shape made of the same triangles, and kept a while for the same mesh made again (a level
// loaded again makes the same roads). Defined in Collider.cpp.
struct TriangleSoup;

// A collider's Bullet shape and the arrays it points into. Defined in Collider.cpp.
struct ShapeData {
    ShapeData() = default;
    ShapeData(const ShapeData&) = delete;
    ShapeData& operator=(const ShapeData&) = delete;
    ~ShapeData();
    btCollisionShape* shape = nullptr;
    Vec3 offset;  // where the shape's origin sits from the collider's centre (height fields)
    std::vector<float> heights;
    std::shared_ptr<const TriangleSoup> triangles;  // a mesh's, outliving `shape` and `mesh`
    btTriangleIndexVertexArray* mesh = nullptr;
    std::vector<btCollisionShape*> children;  // the parts of a compound shape, owned here
};

// A rigid body's Bullet body and compound shape. Defined in RigidBody.cpp.
struct BodyObject {
    BodyObject() = default;
    BodyObject(const BodyObject&) = delete;
    BodyObject& operator=(const BodyObject&) = delete;
    ~BodyObject();
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    std::vector<std::unique_ptr<ShapeData>> shapes;
    std::vector<Collider*> requested;  // the body's colliders when it was built
    std::vector<Collider*> colliders;  // those with a shape, in compound child order
    std::vector<Vec3> childPositions;  // relative to the body's origin, before the com shift
    bool inWorld = false;
};

// A static collider or a trigger volume on its own. Defined in PhysicsWorld.cpp.
struct StaticObject {
    StaticObject() = default;
    StaticObject(const StaticObject&) = delete;
    StaticObject& operator=(const StaticObject&) = delete;
    ~StaticObject();
    btCollisionObject* object = nullptr;
    std::unique_ptr<ShapeData> shape;
    Vec3 position;  // the node pose it was placed at
    Quat rotation;
    SceneObject* watched = nullptr;  // the collider's node, which reports its moves
};

// A joint's Bullet constraint and the two bodies it was made between (body A is the connected
// body, B the joint's own). Defined in Joint.cpp.
struct JointObject {
    JointObject() = default;
    JointObject(const JointObject&) = delete;
    JointObject& operator=(const JointObject&) = delete;
    ~JointObject();
    std::unique_ptr<btTypedConstraint> constraint;
    btRigidBody* bodyA = nullptr;
    btRigidBody* bodyB = nullptr;
};

}  // namespace detail
}  // namespace zk

class btDiscreteDynamicsWorld;

namespace zk {
class PhysicsWorld;
namespace detail {
// The world's Bullet world, for the bodies to add themselves to. Defined in PhysicsWorld.cpp.
btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world);
// The collider's shape, or nullptr with the fault logged (bad scene data must not stop the
// world). Defined in Collider.cpp.
std::unique_ptr<ShapeData> shapeOrNothing(const Collider& c);
// Registered colliders, in the order they were enabled.
const std::vector<Collider*>& registeredColliders(PhysicsWorld& world);
}  // namespace detail
}  // namespace zk
