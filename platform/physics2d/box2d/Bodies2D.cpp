// The 2D components' calls that reach into Box2D.
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics2d/box2d/Box2dRecords.h"

namespace zk {

using detail::b2;
using detail::vec;

namespace {
// A body is built on demand: when an enabled component has no record yet, refresh() runs first, so
// a velocity or force given right after enabling reaches Box2D. The result is nullptr for a
// disabled body without a record, or when the refresh built nothing; setters then do nothing and
// getters fall back to a default.
b2Body* bodyOf(const RigidBody2D& b) {
    if (!b.handle() && b.activeAndEnabled()) PhysicsWorld2D::of(b.engine()).refresh();
    return b.handle() ? b.handle()->body : nullptr;
}
// One bad component rejects the whole vector: {1, NaN} is refused. The setters test this first
// because a NaN inside Box2D would spread through the solver to other bodies.
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void RigidBody2D::reflect(TypeBuilder<RigidBody2D>& t) {
    // 0 to 2 spans the enum's values, Dynamic, Kinematic and Static.
    t.field("bodyType", &RigidBody2D::bodyType).range(0, 2);
    t.field("mass", &RigidBody2D::mass).range(1e-4, 1e9);
    t.field("linearDrag", &RigidBody2D::linearDrag).range(0, 1e6);
    t.field("angularDrag", &RigidBody2D::angularDrag).range(0, 1e6);
    t.field("gravityScale", &RigidBody2D::gravityScale);
    t.field("fixedRotation", &RigidBody2D::fixedRotation);
    t.field("interpolate", &RigidBody2D::interpolate);
}

void RigidBody2D::onEnabled() {
    PhysicsWorld2D::of(engine()).addBody(*this);
}

void RigidBody2D::onDisabled() {
    PhysicsWorld2D::of(engine()).removeBody(*this);
}

Vec2 RigidBody2D::velocity() const {
    b2Body* b = bodyOf(*this);
    return b ? vec(b->GetLinearVelocity()) : Vec2{};
}

void RigidBody2D::setVelocity(Vec2 v) {
    if (!finite(v)) return;
    if (b2Body* b = bodyOf(*this)) b->SetLinearVelocity(b2(v));
}

float RigidBody2D::angularVelocity() const {
    b2Body* b = bodyOf(*this);
    return b ? b->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    if (b2Body* b = bodyOf(*this)) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 RigidBody2D::position() const {
    // Read from the node rather than from Box2D, so a move by game code shows at once, before the
    // next step carries it over.
    Vec3 p = object().position();
    return {p.x, p.y};
}

float RigidBody2D::rotation() const {
    return detail::planeAngle(object().rotation()) * kRadToDeg;
}

float RigidBody2D::bodyMass() const {
    b2Body* b = bodyOf(*this);
    // Box2D gives static and kinematic bodies a mass of 0, so for these the scene's value is
    // returned.
    return b && b->GetType() == b2_dynamicBody ? b->GetMass() : mass;
}

Vec2 RigidBody2D::centerOfMass() const {
    b2Body* b = bodyOf(*this);
    if (b) return vec(b->GetLocalCenter());
    return haveCom_ ? pendingCom_ : Vec2{};
}

void RigidBody2D::setCenterOfMass(Vec2 local) {
    if (!finite(local)) return;
    // Stored before bodyOf(), which may build the body: the value is then already there for the
    // world to read, and it is kept if no body can be built yet.
    haveCom_ = true;
    pendingCom_ = local;
    if (bodyOf(*this)) {
        // The mass data is only marked here; the refresh() that follows applies it, so a getter
        // called next sees the new centre.
        handle()->massDirty = true;
        PhysicsWorld2D::of(engine()).refresh();
    }
}

Vec2 RigidBody2D::worldCenterOfMass() const {
    b2Body* b = bodyOf(*this);
    return b ? vec(b->GetWorldCenter()) : position();
}

void RigidBody2D::addForce(Vec2 force) {
    if (!finite(force)) return;
    if (b2Body* b = bodyOf(*this)) b->ApplyForceToCenter(b2(force), true);
}

void RigidBody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (!finite(force) || !finite(worldPoint)) return;
    // Off-centre forces also turn the body: {0, 10} applied 2 units to the right of the centre of
    // mass adds a torque of 2 * 10 = 20, counter-clockwise.
    if (b2Body* b = bodyOf(*this)) b->ApplyForce(b2(force), b2(worldPoint), true);
}

void RigidBody2D::addTorque(float torque) {
    if (!std::isfinite(torque)) return;
    if (b2Body* b = bodyOf(*this)) b->ApplyTorque(torque, true);
}

void RigidBody2D::addImpulse(Vec2 impulse) {
    if (!finite(impulse)) return;
    // Unlike a force, an impulse changes the velocity at once: 6 on a dynamic body of mass 2 adds
    // 3 units per second, whatever the step's length.
    if (b2Body* b = bodyOf(*this)) b->ApplyLinearImpulseToCenter(b2(impulse), true);
}

// Takes the pose from the node, so it must run after the step's result has been written there.
void RigidBody2D::recordPose(bool teleported) {
    if (teleported)
        poses_.restart(object().position(), object().rotation());
    else
        poses_.record(object().position(), object().rotation());
}

// Between the last two steps, by the clock's fraction of a step: up to one step late, but
// moving every frame. A node that code moved since the last step is drawn where it stands.
bool RigidBody2D::drawnPose(Vec3& position, Quat& rotation) const {
    // Returning false leaves the node's own pose to be drawn. Kinematic and static bodies take
    // this way even with `interpolate` set.
    if (!interpolate || !handle_ || bodyType != BodyType2D::Dynamic) return false;
    auto t = static_cast<float>(engine().clock().interpolation());
    return poses_.drawn(object().position(), object().rotation(), t, position, rotation);
}

// --- Wheel joints ---

void JointMotor2D::reflect(StructBuilder<JointMotor2D>& b) {
    b.field("motorSpeed", &JointMotor2D::motorSpeed);
    b.field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void WheelJoint2D::reflect(TypeBuilder<WheelJoint2D>& t) {
    t.field("connectedBody", &WheelJoint2D::connectedBody);
    t.field("anchor", &WheelJoint2D::anchor);
    t.field("connectedAnchor", &WheelJoint2D::connectedAnchor);
    t.field("suspensionAngle", &WheelJoint2D::suspensionAngle);
    t.field("frequency", &WheelJoint2D::frequency).range(0, 1000);
    t.field("dampingRatio", &WheelJoint2D::dampingRatio).range(0, 100);
    t.field("useMotor", &WheelJoint2D::useMotor);
    t.field("motor", &WheelJoint2D::motor);
    t.field("useLimits", &WheelJoint2D::useLimits);
    t.field("lowerTranslation", &WheelJoint2D::lowerTranslation).range(-100, 100);
    t.field("upperTranslation", &WheelJoint2D::upperTranslation).range(-100, 100);
}

void WheelJoint2D::onEnabled() {
    PhysicsWorld2D::of(engine()).addJoint(*this);
}

void WheelJoint2D::onDisabled() {
    PhysicsWorld2D::of(engine()).removeJoint(*this);
}

RigidBody2D* WheelJoint2D::body() const {
    auto* b = object().getComponent<RigidBody2D>();
    // A disabled body counts as none, though the component is still on the object.
    return b && b->activeAndEnabled() ? b : nullptr;
}

void WheelJoint2D::setMotor(JointMotor2D m) {
    // A bad value drops the whole call, so the previous motor keeps running. Box2D clamps the
    // motor's effort between minus and plus the maximum torque, which therefore can't be negative.
    if (!std::isfinite(m.motorSpeed) || !std::isfinite(m.maxMotorTorque) || m.maxMotorTorque < 0)
        return;
    // The fields are written with or without a joint; a built joint also needs the calls below, as
    // it holds its own copy.
    motor = m;
    useMotor = true;
    if (handle_) {
        b2WheelJoint* j = handle_->joint;
        j->EnableMotor(true);
        // Box2D counts in radians: 360 degrees per second becomes about 6.28.
        j->SetMotorSpeed(m.motorSpeed * kDegToRad);
        j->SetMaxMotorTorque(m.maxMotorTorque);
    }
}

float WheelJoint2D::jointSpeed() const {
    // No refresh() here, unlike the body getters: the speed reads 0 until the world has built the
    // joint.
    return handle_ ? handle_->joint->GetJointAngularSpeed() * kRadToDeg : 0.0f;
}

float WheelJoint2D::jointTranslation() const {
    return handle_ ? handle_->joint->GetJointTranslation() : 0.0f;
}

}  // namespace zk
