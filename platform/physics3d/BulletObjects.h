#pragma once
// What this library keeps of its Bullet objects, shared by its .cpp files. Bullet's classes are
// only named here; their headers are included by the .cpp files that use them.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class btCollisionShape;
class btCollisionObject;
class btCompoundShape;
class btRigidBody;
class btTriangleIndexVertexArray;

namespace zk {
class Collider;
class RigidBody;
class SceneObject;
namespace detail {

// Kinds kept in a Bullet object's user index, so ray and contact results find their owner.
enum ObjectKind { kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

// A collider's Bullet shape and the arrays it points into. Defined in Collider.cpp.
struct ShapeData {
    ShapeData() = default;
    ShapeData(const ShapeData&) = delete;
    ShapeData& operator=(const ShapeData&) = delete;
    ~ShapeData();
    btCollisionShape* shape = nullptr;
    Vec3 offset;  // where the shape's origin sits from the collider's centre (height fields)
    std::vector<float> heights;
    std::vector<float> vertices;
    std::vector<int> indices;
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
