/*
 * Ties the object's own body to connectedBody with a Bullet cone-twist or hinge constraint. Each
 * physics step makes the constraint if it is absent and replaces it when either body has changed,
 * so a connect that fails is tried again on the next step. Disabling, destroying and destruction
 * all end in detach, which may run repeatedly.
 */
#include "platform/physics3d/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/bullet/BulletObjects.h"

namespace zk {

namespace {
btTransform frame(Vec3 p, Quat r) {
    btTransform t;
    t.setOrigin(btVector3(p.x, p.y, p.z));
    t.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
    return t;
}
}  // namespace

namespace detail {
JointObject::~JointObject() = default;
}  // namespace detail

Joint::Joint() = default;

Joint::~Joint() {
    detach();
}

void Joint::reflect(TypeBuilder<Joint>& t) {
    t.field("connectedBody", &Joint::connectedBody);
    t.field("kind", &Joint::kind).range(0, 1);
    t.field("axis", &Joint::axis);
    t.field("swingLimit", &Joint::swingLimit).range(0, 175);
    t.field("swingLimit2", &Joint::swingLimit2).range(0, 175);
    t.field("twistLimit", &Joint::twistLimit).range(0, 175);
    t.field("lowAngle", &Joint::lowAngle).range(-180, 180);
    t.field("highAngle", &Joint::highAngle).range(-180, 180);
    t.field("enableCollision", &Joint::enableCollision);
}

// The rotation at creation is the joint's zero pose, from which the limits are measured.
void Joint::onCreated() {
    bindRotation_ = object().localRotation();
}

RigidBody* Joint::ownBody() const {
    return object().getComponent<RigidBody>();
}

void Joint::onPhysicsStep() {
    RigidBody* own = ownBody();
    RigidBody* other = connectedBody.get();
    // Two bodies held still need no joint (a resting ragdoll).
    if (own && other && own->isKinematic && other->isKinematic) return detach();
    if (constraint_) {
        // A body about to be rebuilt would leave the constraint pointing at a deleted one.
        bool stale = !own || !other || own->shapeDirty() || other->shapeDirty() || !own->built() ||
                     !other->built() || own->handle()->body != constraint_->bodyB ||
                     other->handle()->body != constraint_->bodyA;
        // The dirty flags catch a body about to be replaced; the pointer comparisons catch one
        // already replaced, or another connectedBody.
        if (!stale) return;
        detach();
    }
    connect();
}

bool Joint::connect() {
    if (constraint_) return true;
    RigidBody* own = ownBody();
    RigidBody* other = connectedBody.get();
    if (!own || !other || own == other || !own->activeAndEnabled() || !other->activeAndEnabled())
        return false;
    world_ = &PhysicsWorld::of(engine());
    // Refresh comes before the handles are read, so the constraint gets the bodies as they stand
    // afterwards.
    world_->refresh();
    if (!own->built() || !other->built()) return false;
    btRigidBody* a = other->handle()->body;
    btRigidBody* b = own->handle()->body;

    // The joint frame on this object: its origin, turned so the Bullet axis lies on `axis`.
    bool hinge = kind == static_cast<int>(JointKind::Hinge);
    // Bullet's hinge turns about its frame's z axis, and its cone-twist joint twists about x.
    Quat toAxis = Quat::fromTo(hinge ? Vec3::forward() : Vec3::right(), axis);
    // In the connected body's node space, as if this object sat at its bind rotation.
    SceneObject& otherNode = other->object();
    Quat chainRot = Quat::identity();
    Vec3 chainPos;
    // Carries this object's parent space up to the connected body's node. With one unrotated node
    // between them at (0, 1, 0) and this object at (0, 2, 0), inA is (0, 3, 0).
    for (SceneObject* n = object().parent(); n && n != &otherNode; n = n->parent()) {
        chainPos = n->localPosition() + n->localRotation() * chainPos;
        chainRot = n->localRotation() * chainRot;
    }
    Vec3 inA = chainPos + chainRot * object().localPosition();
    // Using the bind rotation, not the current one, keeps a joint remade in mid-swing from taking
    // that pose as its new zero.
    Quat rotA = chainRot * bindRotation_ * toAxis;
    // Bullet puts a body's origin at its centre of mass, so both frames are shifted by it.
    btTransform frameA = frame(inA - other->getCenterOfMass(), rotA);
    btTransform frameB = frame(-own->getCenterOfMass(), toAxis);

    auto joint = std::make_unique<detail::JointObject>();
    if (hinge) {
        // Negating the angles also swaps their roles: limits of -10 to 90 degrees reach Bullet as
        // -90 to 10.
        auto h = std::make_unique<btHingeConstraint>(*a, *b, frameA, frameB);
        // Bullet measures the hinge the other way round: body A turning against B.
        h->setLimit(-highAngle * kDegToRad, -lowAngle * kDegToRad, 0.9f, 0.3f, 1.0f);
        joint->constraint = std::move(h);
    } else {
        auto c = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
        // Bullet takes the swing about the frame's z axis first, then the one about y, hence
        // swingLimit2 before swingLimit.
        c->setLimit(swingLimit2 * kDegToRad, swingLimit * kDegToRad, twistLimit * kDegToRad, 0.9f,
                    0.3f, 1.0f);
        joint->constraint = std::move(c);
    }
    joint->bodyA = a;
    joint->bodyB = b;
    constraint_ = std::move(joint);
    detail::bulletWorld(*world_).addConstraint(constraint_->constraint.get(), !enableCollision);
    return true;
}

// The constraint must leave the Bullet world before it is freed, or the world would step a
// dangling pointer.
void Joint::detach() {
    if (!constraint_) return;
    if (world_) detail::bulletWorld(*world_).removeConstraint(constraint_->constraint.get());
    constraint_.reset();
}

void Joint::onDisabled() {
    detach();
}

void Joint::onDestroyed() {
    detach();
}

// Negated to match lowAngle and highAngle. A ball joint or a missing constraint gives 0, which is
// also a valid hinge angle.
float Joint::hingeAngle() const {
    auto* h =
        constraint_ ? dynamic_cast<btHingeConstraint*>(constraint_->constraint.get()) : nullptr;
    return h ? -h->getHingeAngle() * kRadToDeg : 0.0f;
}

}  // namespace zk
