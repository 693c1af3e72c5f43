#pragma once
// A wheel of a rigid body, simulated by ray casts rather than by a rolling shape. It sits on an
// object below the body; that object's up axis is the suspension axis and its forward axis,
// turned by `steerAngle` about up, is the rolling direction.
//
// The model, once per fixed step h, for a wheel of radius r whose suspension hangs from the
// point `center` (the wheel's centre when fully compressed):
//   - a ray from `center` down the suspension axis, `suspensionDistance` + r long, finds the
//     ground; no hit: the wheel hangs fully extended, spins freely, pushes nothing;
//   - compression c = suspensionDistance - (hit distance - r); the spring pushes the body up the
//     axis with spring * (c - targetPosition * suspensionDistance) + damper * dc/dt, never pulling
//     (the damper at most stops the suspension's motion within the step);
//     a wheel pressed past full compression stops the body like a bump stop;
//   - that push is the wheel's load N. The spin w (inertia mass * r^2 / 2) is integrated in small
//     sub-steps from motorTorque, brakeTorque (which only slows the spin) and wheelDampingRate,
//     rollingResistance * N * r (like the brake, only slowing the spin) and the road's
//     reaction: the forward slip (w r - v_forward) / max(|v_forward|, 0.5 m/s)
//     read through `forwardFriction` gives a force up to curve * N;
//   - the sideways slip v_side / max(|v_forward|, 0.5 m/s) read through `sidewaysFriction` gives
//     a force up to curve * N against the sideways motion;
//   - neither force may do more than stop the slip within the step (shared among the body's
//     grounded wheels), which keeps a standing vehicle still and the step stable;
//   - all three forces act at the force application point: `forceAppPointDistance` above the
//     bottom of the wheel, along the suspension axis.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics3d/FrictionCurve.h"
#include "platform/physics3d/PhysicsWorld.h"

namespace zk {

class RigidBody;

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;
    Vec3 sidewaysDir;
    float force = 0;  // the suspension's push, newtons
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
  public:
    // --- Scene data ---
    Vec3 center;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float forceAppPointDistance = 0.0f;
    float rollingResistance = 0.0f;  // of the load, against the spin of a wheel on the ground
    // Set by game code every step.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;  // degrees about the suspension axis

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<WheelCollider>& t);

    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // false, leaving `hit` alone, when the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // The ground under the wheel from where its object is now, as the wheel's own cast finds it:
    // the ray from `center` down the suspension axis, suspensionDistance + radius long, the
    // wheel's own body left out; false, leaving `hit` alone, when it meets nothing (or the wheel
    // has no body). May be asked before the world's step (the wheel's visual is placed there):
    // the step's cast then takes the same ray instead of casting again, as long as neither the
    // wheel nor anything else the ray could meet has changed since.
    bool groundRay(RaycastHit& hit);
    // The wheel's centre and turn as the simulation has them (for drawing without a visual).
    Vec3 wheelCenter() const { return wheelCenter_; }
    RigidBody* attachedRigidbody() const;

    // --- Used by the world, in three passes per step: rays, then forces from one shared state
    // (grounded wheels share the stop), then the pushes ---
    void cast(PhysicsWorld& world, float h);
    void applyForces(float h, int groundedOnBody);
    void applyImpulses();

  private:
    // The wheel's ray from `top` down `up`, cast once per placement of the wheel and the world.
    bool castRay(PhysicsWorld& world, RigidBody* body, Vec3 top, Vec3 up, RaycastHit& hit);

    // The last ray cast and what it depended on.
    struct KeptRay {
        bool valid = false;
        bool hit = false;
        RaycastHit ray;
        Vec3 top, up;
        float length = 0;
        const RigidBody* body = nullptr;
        std::uint64_t othersChanges = 0;  // the world's changes that were not the body's own
    };
    KeptRay kept_;
    bool grounded_ = false;
    float spin_ = 0;  // radians per second
    WheelHit hit_;
    RaycastHit ray_;
    Vec3 wheelCenter_;
    Vec3 forcePoint_;
    Vec3 pending_;  // this step's impulse, applied once every wheel has read the body
    RigidBody* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;  // the world it was added to
};

}  // namespace zk
