/*
 * Keeps a Bullet body in step with a scene node. The Bullet body is made lazily from the colliders
 * attached to this component, either by the world's refresh or by the first call that needs it,
 * and is rebuilt when that set or a shape changes. Around each step pushPose carries node moves
 * into Bullet and pullPose brings the result back; the written pose they share tells a move by
 * code from one by the simulation. Bullet's origin is the centre of mass, so com_ enters each
 * conversion between the two.
 */
#include "platform/physics3d/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/bullet/BulletObjects.h"

namespace zk {

namespace detail {
// The body goes before the compound it points to. The child shapes are held by a member, so they
// outlive both: members are destroyed after this block has run.
BodyObject::~BodyObject() {
    delete body;
    delete compound;
}
}  // namespace detail

namespace {
btVector3 bt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 zk(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

btTransform transformOf(Vec3 p, Quat r) {
    btTransform t;
    t.setOrigin(bt(p));
    t.setRotation(bt(r));
    return t;
}
}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::onEnabled() {
    // This only registers the body and marks it dirty; the Bullet object comes with the next
    // refresh or ensureBuilt.
    world_ = &PhysicsWorld::of(engine());
    world_->addBody(*this);
}

void RigidBody::onDisabled() {
    if (world_) world_->removeBody(*this);
}

void RigidBody::onDestroyed() {
    // May follow onDisabled: a second removal finds nothing to erase and no handle to release.
    // world_ is cleared last because release needs it to take the body out of Bullet.
    if (world_) world_->removeBody(*this);
    world_ = nullptr;
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
    // Writes through these fields bypass the setters, so mass, isKinematic and freezeRotation are
    // compared with their built copies before each step. The lower bound keeps mass above 0, which
    // Bullet reads as immovable.
    t.field("mass", &RigidBody::mass).range(1e-6, 1e9);
    t.field("drag", &RigidBody::drag).range(0, 1e9);
    t.field("angularDrag", &RigidBody::angularDrag).range(0, 1e9);
    t.field("maxAngularVelocity", &RigidBody::maxAngularVelocity).range(0, 1e9);
    t.field("useGravity", &RigidBody::useGravity);
    t.field("isKinematic", &RigidBody::isKinematic);
    t.field("interpolate", &RigidBody::interpolate);
    t.field("freezeRotation", &RigidBody::freezeRotation);
    t.field("centerOfMass", &RigidBody::centerOfMass);
    t.field("inertiaTensor", &RigidBody::inertiaTensor);
}

void RigidBody::ensureBuilt() {
    if (!world_) world_ = &PhysicsWorld::of(engine());
    if (!handle_ || shapeDirty_ || mass != builtMass_ || isKinematic != builtKinematic_ ||
        freezeRotation != builtFreeze_)
        world_->refresh();
    // refresh builds only the bodies registered with the world. One that is not enabled is built
    // here, so callers may use handle_ without a test.
    if (!handle_) build(*world_);
}

void RigidBody::release() {
    if (handle_ && handle_->inWorld && world_) {
        // Bullet's world keeps a plain pointer to the body, so it must be taken out before the
        // handle frees it.
        detail::bulletWorld(*world_).removeRigidBody(handle_->body);
        world_->noteChange();
    }
    handle_.reset();
}

void RigidBody::build(PhysicsWorld& world) {
    world_ = &world;
    std::vector<Collider*> mine;
    for (Collider* c : detail::registeredColliders(world)) {
        if (c->activeAndEnabled() && c->attachedRigidbody() == this) mine.push_back(c);
    }
    // requested holds every attached collider, even those that gave no shape, so a collider with
    // bad data does not cause a rebuild each time.
    if (handle_ && !shapeDirty_ && handle_->requested == mine) {
        if (mass != builtMass_ || isKinematic != builtKinematic_ || freezeRotation != builtFreeze_)
            applyFlags();
        return;
    }
    // Read before release() empties the handle. A rebuild keeps the velocities, centre of mass and
    // explicit inertia in use; only a build from nothing reads the fields.
    bool first = !handle_;
    Vec3 v, w;
    if (handle_) {
        v = zk(handle_->body->getLinearVelocity());
        w = zk(handle_->body->getAngularVelocity());
    }
    release();
    if (first) {
        com_ = centerOfMass;
        // A zero tensor means none was given, and the inertia is then worked out from the shape
        // below.
        if (inertiaTensor.lengthSquared() > 0) {
            inertia_ = inertiaTensor;
            explicitInertia_ = true;
        }
        // Recording the starting pose keeps the next pushPose from taking it for a teleport.
        writtenPosition_ = object().position();
        writtenRotation_ = object().rotation();
        poses_.restart(writtenPosition_, writtenRotation_);
    }
    shapeDirty_ = false;

    auto h = std::make_unique<detail::BodyObject>();
    h->compound = new btCompoundShape(true);
    h->requested = mine;
    Vec3 pos = object().position();
    Quat inv = object().rotation().inverse();
    float friction = 0.6f, bounciness = 0;
    for (Collider* c : mine) {
        SceneObject& o = c->object();
        auto shape = detail::shapeOrNothing(*c);
        if (!shape) continue;
        Quat localRot = inv * o.rotation();
        // The collider's centre in the node's axes, measured from the node and without com_.
        // childPositions stores it in this form so that setCenterOfMass can shift the children
        // without rebuilding them.
        Vec3 local = inv * (o.transformPoint(c->center) - pos) + localRot * shape->offset;
        // With com_ at y -0.5, a collider at local y 1 sits at 1.5 in the compound, whose origin
        // is the centre of mass.
        h->compound->addChildShape(transformOf(local - com_, localRot), shape->shape);
        h->childPositions.push_back(local);
        h->colliders.push_back(c);
        h->shapes.push_back(std::move(shape));
        // A Bullet body has a single friction and restitution, so the first collider with a usable
        // shape decides for all.
        if (h->colliders.size() == 1) {
            friction = c->friction;
            bounciness = c->bounciness;
        }
    }
    if (h->colliders.empty()) {
        // Bullet wants a shape; this one touches nothing.
        auto shape = std::make_unique<detail::ShapeData>();
        shape->shape = new btSphereShape(0.01f);
        h->compound->addChildShape(transformOf(-com_, Quat::identity()), shape->shape);
        // Keeps one position per child shape, as setCenterOfMass indexes them together. colliders
        // stays empty, which switches off contact response below.
        h->childPositions.push_back({});
        h->shapes.push_back(std::move(shape));
    }
    if (!explicitInertia_) {
        btVector3 i;
        // Bullet takes a compound's inertia from its bounding box, so this is an approximation for
        // anything but a box.
        h->compound->calculateLocalInertia(mass, i);
        inertia_ = zk(i);
    }
    // No motion state is given: poses pass through pushPose and pullPose instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, h->compound, bt(inertia_));
    info.m_friction = friction;
    info.m_restitution = bounciness;
    info.m_startWorldTransform = transformOf(pos + object().rotation() * com_, object().rotation());
    h->body = new btRigidBody(info);
    h->body->setUserPointer(this);
    h->body->setUserIndex(detail::kBodyObject);
    // The world refreshes the bounds of active objects only, and pose changes here do not wake a
    // body, so it must never fall asleep.
    h->body->setActivationState(DISABLE_DEACTIVATION);
    h->body->setLinearVelocity(bt(v));
    h->body->setAngularVelocity(bt(w));
    if (h->colliders.empty()) {
        h->body->setCollisionFlags(h->body->getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    handle_ = std::move(h);
    applyFlags();
}

// Mass, kinematic, gravity and frozen rotation, without rebuilding the shape.
void RigidBody::applyFlags() {
    btRigidBody* b = handle_->body;
    btDiscreteDynamicsWorld& world = detail::bulletWorld(*world_);
    // Bullet sorts a body into its lists when it is added, by whether it can move, so the body
    // leaves before its flags change and joins again after.
    if (handle_->inWorld) world.removeRigidBody(b);
    world_->noteChange();
    int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Zero mass also raises Bullet's static flag. The flags written back below were read
        // before this call, so the body ends up kinematic and not static.
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b->setMassProps(mass, bt(inertia_));
    }
    b->setCollisionFlags(flags);
    // Keeps Bullet from giving the body the world's gravity when it is added; its own is set
    // below, after the mass it is multiplied by.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // applyDrag does the damping, so Bullet's own is switched off.
    b->setDamping(0, 0);
    b->setAngularFactor(freezeRotation ? 0.0f : 1.0f);
    // This resets any other collision filter; Ragdoll puts its own back afterwards.
    world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->setGravity(useGravity && !isKinematic ? bt(world_->gravity()) : btVector3(0, 0, 0));
    b->updateInertiaTensor();
    handle_->inWorld = true;
    builtMass_ = mass;
    builtKinematic_ = isKinematic;
    builtFreeze_ = freezeRotation;
}

// Called for changes of pose or mass centre that come from code and not from a step.
void RigidBody::ownChange() {
    ++ownChanges_;
    if (world_) world_->noteChange();
}

void RigidBody::pushPose() {
    if (!handle_) return;
    if (mass != builtMass_ || isKinematic != builtKinematic_ || freezeRotation != builtFreeze_)
        applyFlags();
    btRigidBody* b = handle_->body;
    // Set at every step, so a change of useGravity needs no comparison with a built value.
    b->setGravity(useGravity && !isKinematic ? bt(world_->gravity()) : btVector3(0, 0, 0));
    Vec3 p = object().position();
    Quat r = object().rotation();
    bool moved = !(p == writtenPosition_ && r == writtenRotation_);
    // An unmoved dynamic body keeps Bullet's own transform instead of a copy that went through the
    // node and back.
    if (!isKinematic && !moved) return;
    if (moved) ownChange();
    btTransform t = transformOf(p + r * com_, r);
    b->setWorldTransform(t);
    // For a kinematic body Bullet derives the velocity from the gap between this transform and the
    // new one: 0.1 in a step of 0.02 gives 5. Setting it here would make that zero.
    if (!isKinematic) b->setInterpolationWorldTransform(t);
    b->updateInertiaTensor();
    writtenPosition_ = p;
    writtenRotation_ = r;
    // A teleport starts the drawn path afresh instead of sweeping from the old place.
    if (!isKinematic) poses_.restart(p, r);
}

void RigidBody::pullPose() {
    if (!handle_ || isKinematic) return;
    const btTransform& t = handle_->body->getWorldTransform();
    btQuaternion q = t.getRotation();
    Quat r = Quat{q.x(), q.y(), q.z(), q.w()}.normalized();
    object().setRotation(r);
    // Back from mass centre to node: a centre at y 5 with com_ y -0.5 and no rotation puts the
    // node at 5.5.
    object().setPosition(zk(t.getOrigin()) - r * com_);
    // Read back from the node rather than taken from Bullet, since pushPose compares for exact
    // equality.
    writtenPosition_ = object().position();
    writtenRotation_ = object().rotation();
}

void RigidBody::recordPose() {
    poses_.record(object().position(), object().rotation());
}

void RigidBody::applyDrag(float dt) {
    if (!handle_ || isKinematic) return;
    btRigidBody* b = handle_->body;
    // Dividing keeps the factor between 0 and 1 however strong the drag: 5 at a step of 0.02 gives
    // 1 / 1.1, about 0.91, and 100 gives 1 / 3, where 1 - drag * dt would turn the motion round.
    b->setLinearVelocity(b->getLinearVelocity() * (1.0f / (1.0f + drag * dt)));
    b->setAngularVelocity(b->getAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
}

void RigidBody::limitSpin(float dt) {
    if (!handle_ || isKinematic || maxAngularVelocity <= 0) return;
    btRigidBody* b = handle_->body;
    // The spin the step would reach with the torque gathered so far, so this must run after forces
    // and wheels have been applied. At a limit of 7, a spin of 6 that torque would raise to 8 is
    // scaled by 7 / 8.
    btVector3 w =
        b->getAngularVelocity() + b->getInvInertiaTensorWorld() * b->getTotalTorque() * dt;
    btScalar speed = w.length();
    if (speed <= maxAngularVelocity) return;
    // The torque is spent here; the forces stay for the world's step.
    btVector3 force = b->getTotalForce();
    // Clears force and torque together, which is why the force was saved and is applied again.
    b->clearForces();
    b->applyCentralForce(force);
    b->setAngularVelocity(w * (maxAngularVelocity / speed));
}

Vec3 RigidBody::velocity() {
    ensureBuilt();
    return zk(handle_->body->getLinearVelocity());
}
void RigidBody::setVelocity(Vec3 v) {
    ensureBuilt();
    if (!isKinematic) handle_->body->setLinearVelocity(bt(v));
}
Vec3 RigidBody::angularVelocity() {
    ensureBuilt();
    return zk(handle_->body->getAngularVelocity());
}
void RigidBody::setAngularVelocity(Vec3 w) {
    ensureBuilt();
    if (!isKinematic) handle_->body->setAngularVelocity(bt(w));
}
Vec3 RigidBody::pointVelocity(Vec3 worldPoint) {
    ensureBuilt();
    // Despite its name the Bullet call takes an offset from the mass centre in world axes. A spin
    // of 2 about y gives a point 1 along x an extra -2 along z.
    return zk(handle_->body->getVelocityInLocalPoint(bt(worldPoint - worldCenterOfMass())));
}

Vec3 RigidBody::position() const {
    return object().position();
}
Quat RigidBody::rotation() const {
    return object().rotation();
}
Vec3 RigidBody::worldCenterOfMass() const {
    return object().position() + object().rotation() * com_;
}

void RigidBody::setCenterOfMass(Vec3 local) {
    if (!handle_) centerOfMass = local;  // read in when the body is built
    if (local == com_) return;
    // Taken before com_ changes, as worldCenterOfMass reads it.
    Vec3 oldWorld = worldCenterOfMass();
    com_ = local;
    if (!handle_) return;
    btCompoundShape* shape = handle_->compound;
    for (int i = 0; i < shape->getNumChildShapes(); ++i) {
        btTransform t = shape->getChildTransform(i);
        t.setOrigin(bt(handle_->childPositions[static_cast<std::size_t>(i)] - com_));
        // false puts off the bounds, which are worked out once after the loop.
        shape->updateChildTransform(i, t, false);
    }
    shape->recalculateLocalAabb();
    btRigidBody* b = handle_->body;
    Vec3 newWorld = worldCenterOfMass();
    // The body keeps its motion: the new centre moves as that point of the body did.
    b->setLinearVelocity(b->getLinearVelocity() +
                         b->getAngularVelocity().cross(bt(newWorld - oldWorld)));
    btTransform t = b->getWorldTransform();
    t.setOrigin(bt(newWorld));
    b->setWorldTransform(t);
    // The node has not moved, so pushPose would not notice this change.
    ownChange();
    b->setInterpolationWorldTransform(t);
}

Vec3 RigidBody::getInertiaTensor() {
    ensureBuilt();
    return inertia_;
}

void RigidBody::setInertiaTensor(Vec3 diagonal) {
    ensureBuilt();
    inertia_ = diagonal;
    // From here on rebuilds keep this tensor instead of computing one. On a kinematic body it is
    // only stored, and applyFlags hands it over when the body becomes dynamic.
    explicitInertia_ = true;
    if (!isKinematic) handle_->body->setMassProps(mass, bt(inertia_));
    handle_->body->updateInertiaTensor();
}

void RigidBody::setMass(float m) {
    mass = m;
    // Builds the body if there is none. On a built one the new mass reaches Bullet in pushPose at
    // the latest.
    ensureBuilt();
}
void RigidBody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Without a handle the field is enough, since build ends with applyFlags.
    if (handle_) applyFlags();
}
void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    if (handle_) applyFlags();
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    ensureBuilt();
    if (isKinematic) return;
    btRigidBody* b = handle_->body;
    // Forces gather until the next step, while impulses change the velocity at once. The two modes
    // that ignore mass multiply by it because Bullet divides by it: acceleration 3 on mass 4 is
    // force 12.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(bt(force));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(bt(force * mass));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(bt(force));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(bt(force * mass));
            break;
    }
}

void RigidBody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    addForce(object().rotation() * localForce, mode);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    ensureBuilt();
    if (isKinematic) return;
    btRigidBody* b = handle_->body;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration becomes a torque through the body's inertia, in its own axes.
        Quat r = object().rotation();
        // With no rotation and an inertia of 2 about x, an acceleration of 3 about x becomes a
        // torque of 6.
        torque = r * scale(r.inverse() * torque, inertia_);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b->applyTorque(bt(torque));
    } else {
        b->applyTorqueImpulse(bt(torque));
    }
}

void RigidBody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
    addTorque(object().rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    ensureBuilt();
    if (isKinematic) return;
    btRigidBody* b = handle_->body;
    // The lever arm from the mass centre: a push of 10 along z at 1 along x also gives a torque of
    // -10 about y.
    btVector3 rel = bt(worldPoint - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(bt(force), rel);
            break;
        // Multiplying by mass cancels it for the straight motion only; the turning still depends
        // on the inertia.
        case ForceMode::Acceleration:
            b->applyForce(bt(force * mass), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(bt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(bt(force * mass), rel);
            break;
    }
}

float RigidBody::effectiveMass(Vec3 worldPoint, Vec3 direction) {
    ensureBuilt();
    if (isKinematic) return 1e30f;
    btRigidBody* b = handle_->body;
    // direction must have unit length, because its square scales the turning term below.
    btVector3 rn = bt(worldPoint - worldCenterOfMass()).cross(bt(direction));
    float inv = b->getInvMass();
    // Inverse mass 0.5 plus a turning term of 0.5 makes 1, so a body of mass 2 answers like mass 1
    // at that point. Frozen rotation leaves the tensor as it is, so the term has to be skipped
    // here.
    if (!freezeRotation) inv += rn.dot(b->getInvInertiaTensorWorld() * rn);
    return inv > 0 ? 1.0f / inv : 1e30f;
}

// Between the poses of the last two steps, by the part of a step the clock holds past the
// last one: the body is drawn up to one step late, but moves every frame. A node that code has
// moved since the last step (a respawn) is drawn where it stands.
bool RigidBody::drawnPose(Vec3& position, Quat& rotation) const {
    // On false the callers ignore both outputs and use the node's own pose.
    if (!interpolate || !world_ || !handle_ || isKinematic) return false;
    auto t = static_cast<float>(engine().clock().interpolation());
    return poses_.drawn(object().position(), object().rotation(), t, position, rotation);
}

Vec3 RigidBody::drawnPosition() const {
    Vec3 p;
    Quat r;
    return drawnPose(p, r) ? p : object().position();
}

Quat RigidBody::drawnRotation() const {
    Vec3 p;
    Quat r;
    return drawnPose(p, r) ? r : object().rotation();
}

}  // namespace zk
