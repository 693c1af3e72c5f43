/*
 * Adds the 2D component types to the shared registry under the names scene files use.
 */
#include "platform/physics2d/Physics2dTypes.h"

#include "platform/core/Reflection.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/LayerFilter2D.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/physics2d/WheelJoint2D.h"

namespace zk {

void registerPhysics2dTypes() {
    Registry& r = Registry::instance();
    r.add<RigidBody2D>("RigidBody2D");
    r.add<Collider2D>("Collider2D");
    // The second type argument names the base class, so each shape is tied to Collider2D, whose
    // own reflect describes the fields they share.
    r.add<BoxCollider2D, Collider2D>("BoxCollider2D");
    r.add<CircleCollider2D, Collider2D>("CircleCollider2D");
    r.add<PolygonCollider2D, Collider2D>("PolygonCollider2D");
    r.add<EdgeCollider2D, Collider2D>("EdgeCollider2D");
    r.add<WheelJoint2D>("WheelJoint2D");
    r.add<LayerFilter2D>("LayerFilter2D");
}

}  // namespace zk
