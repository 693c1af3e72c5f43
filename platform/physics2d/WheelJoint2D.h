#pragma once
// A wheel joint: holds the connected body (the wheel) on a suspension line through `anchor`
// of this object's body, free to turn, sprung along the line, optionally driven by a motor and
// optionally held within a travel along the line (a bump stop).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

namespace detail {
struct Joint2D;
}
class RigidBody2D;

// The joint's motor: a target speed of the wheel relative to the body (degrees per second,
// counter-clockwise positive) and the most torque it may use to get there.
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
    static void reflect(StructBuilder<JointMotor2D>& b);
};

class WheelJoint2D : public Component {
  public:
    // --- Scene data ---
    Ref<RigidBody2D> connectedBody;
    Vec2 anchor;                 // on this body, local axes: where the wheel's centre rides
    Vec2 connectedAnchor;        // on the wheel, local axes
    float suspensionAngle = 90;  // degrees in this body's axes; 90 = the body's up
    float frequency = 4;         // Hz of the spring; 0 = rigid
    float dampingRatio = 0.7f;
    bool useMotor = false;
    JointMotor2D motor;
    // The suspension's travel, read when the joint is built: the wheel's centre stays between
    // these translations along the line (positive along suspensionAngle, so with the wheel below
    // the body and the line pointing up, upperTranslation is the most the spring may compress
    // and lowerTranslation, below 0, the farthest the wheel may hang). Off: the spring alone.
    bool useLimits = false;
    float lowerTranslation = 0;
    float upperTranslation = 0;

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<WheelJoint2D>& t);

    // The motor as the joint runs it; setting it switches the motor on and reaches Box2D at
    // once (the next step uses it).
    JointMotor2D getMotor() const { return motor; }
    void setMotor(JointMotor2D m);
    float jointSpeed() const;        // degrees per second, wheel relative to body
    float jointTranslation() const;  // along the suspension line, from the anchor

    detail::Joint2D* handle() const { return handle_; }
    void setHandle(detail::Joint2D* h) { handle_ = h; }
    // The attached body, or nullptr.
    RigidBody2D* body() const;

  private:
    detail::Joint2D* handle_ = nullptr;
};

}  // namespace zk
