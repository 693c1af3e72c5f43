#pragma once
// A 2D rigid body in the x-y plane: its object's node is the body's pose (x, y and the angle
// about z); the colliders on the object and below it (down to the next body) make its shape.
// Its mass is `mass` whatever the colliders' sizes; the inertia follows their shapes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PoseInterpolation.h"
#include "platform/core/Reflection.h"

namespace zk {

namespace detail {
struct Body2D;
}

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody2D : public Component {
  public:
    // --- Scene data ---
    BodyType2D bodyType = BodyType2D::Dynamic;
    float mass = 1.0f;
    float linearDrag = 0.0f;  // Box2D's damping: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool interpolate = false;  // the drawn pose moves smoothly between steps

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<RigidBody2D>& t);

    // --- State (world axes; angles in degrees, counter-clockwise) ---
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    Vec2 position() const;
    float rotation() const;  // the angle about z
    float bodyMass() const;  // as built (the field until then)
    // Local centre of mass; setting it moves the mass, not the body.
    Vec2 centerOfMass() const;
    void setCenterOfMass(Vec2 local);
    Vec2 worldCenterOfMass() const;

    // --- Forces: act over the coming step only ---
    void addForce(Vec2 force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint);
    void addTorque(float torque);  // counter-clockwise positive
    void addImpulse(Vec2 impulse);

    // The pose to draw: between the last two steps when interpolating, else the node's.
    bool drawnPose(Vec3& position, Quat& rotation) const override;

    // --- Used by the world ---
    detail::Body2D* handle() const { return handle_; }
    void setHandle(detail::Body2D* h) { handle_ = h; }
    // The step's pose, for interpolation; a node moved by game code restarts the path.
    void recordPose(bool teleported);

  private:
    detail::Body2D* handle_ = nullptr;
    bool haveCom_ = false;
    Vec2 pendingCom_;
    PoseInterpolation poses_;
    friend struct PhysicsWorld2DAccess;
};

}  // namespace zk
