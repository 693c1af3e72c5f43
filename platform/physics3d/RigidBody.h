#pragma once
// A rigid body: its object's node is the body's pose; the colliders on the object and below it
// (down to the next body) make its shape. Its centre of mass is a point in the body's local
// space; moving it leaves the body where it is.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PoseInterpolation.h"
#include "platform/core/Reflection.h"

namespace zk {

namespace detail {
struct BodyObject;
}
class PhysicsWorld;

// How an added force acts. Force and Acceleration act over the coming step only.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    // --- Scene data ---
    float mass = 1.0f;
    float drag = 0.0f;          // per second: each step v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // the same on the angular velocity
    // The fastest spin, radians per second; 0: no limit of the body's own. The torques of a
    // step are taken into the spin before the limit, so one huge push (a stunt's) turns the
    // body at this rate and no faster.
    float maxAngularVelocity = 0;
    bool useGravity = true;
    bool isKinematic = false;
    bool interpolate = false;  // the drawn pose moves smoothly between steps
    bool freezeRotation = false;
    Vec3 centerOfMass;   // local; read in when the body is first built
    Vec3 inertiaTensor;  // diagonal, local axes; zero: computed from the colliders

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    static void reflect(TypeBuilder<RigidBody>& t);

    // --- State (world axes) ---
    Vec3 velocity();
    void setVelocity(Vec3 v);
    Vec3 angularVelocity();  // radians per second
    void setAngularVelocity(Vec3 w);
    Vec3 pointVelocity(Vec3 worldPoint);
    Vec3 position() const;
    Quat rotation() const;

    Vec3 getCenterOfMass() const { return com_; }
    void setCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;
    Vec3 getInertiaTensor();
    void setInertiaTensor(Vec3 diagonal);
    void setMass(float m);
    void setKinematic(bool kinematic);
    void setFreezeRotation(bool freeze);
    void setInterpolation(bool on) { interpolate = on; }

    // --- Forces ---
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Mass felt by a push along `direction` at `worldPoint` (translation and rotation).
    float effectiveMass(Vec3 worldPoint, Vec3 direction);
    // What the world's contacts gave the body in the last step, world axes, newton seconds:
    // the push of walls, the ground and other bodies on its colliders, friction included.
    // Wheel colliders are not contacts.
    Vec3 contactImpulse() const { return contactImpulse_; }

    // The pose to draw: between the last two steps when interpolating, else the node's.
    Vec3 drawnPosition() const;
    Quat drawnRotation() const;
    // The renderer and the cameras draw the body's object (and everything under it) there.
    bool drawnPose(Vec3& position, Quat& rotation) const override;

    // --- Used by the world ---
    detail::BodyObject* handle() { return handle_.get(); }
    bool built() const { return handle_ != nullptr; }
    void markShapeDirty() { shapeDirty_ = true; }
    bool shapeDirty() const { return shapeDirty_; }
    void build(PhysicsWorld& world);  // (re)creates the backend's body from the colliders
    void release();                   // takes the backend's body out of the world
    void pushPose();                  // node -> backend (teleport or kinematic follow)
    void pullPose();                  // backend -> node, after a step
    void applyDrag(float dt);
    // Before the world's step, after every push of the step: the limit on the spin.
    void limitSpin(float dt);
    void recordPose();  // the step's pose, for interpolation
    void setContactImpulse(Vec3 j) { contactImpulse_ = j; }
    // How many of the world's changes (PhysicsWorld::changes) were this body moving itself:
    // its pose pushed or its centre of mass moved, which a ray that leaves it out cannot see.
    std::uint64_t ownChanges() const { return ownChanges_; }

  private:
    void ensureBuilt();
    void applyFlags();
    void ownChange();

    std::unique_ptr<detail::BodyObject> handle_;
    PhysicsWorld* world_ = nullptr;
    bool shapeDirty_ = true;
    bool explicitInertia_ = false;
    Vec3 com_;
    Vec3 inertia_;
    float builtMass_ = 0;
    bool builtKinematic_ = false;
    bool builtFreeze_ = false;
    // The node pose the backend last wrote: a node found elsewhere was moved by game code.
    Vec3 writtenPosition_;
    Quat writtenRotation_;
    PoseInterpolation poses_;
    Vec3 contactImpulse_;
    std::uint64_t ownChanges_ = 0;
};

}  // namespace zk
