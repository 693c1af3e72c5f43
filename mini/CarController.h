#pragma once
// The side-view car: turns one input value (gas +1, brake and reverse -1, nothing 0) into the
// motor speed of the driven wheel joint, spins the car in the air, pitches the engine sound
// and switches the dust and exhaust smoke. It sits on the car's body, which carries a
// RigidBody2D and the engine's audio source; the car drives to the right.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/physics2d/WheelJoint2D.h"

namespace zk {

class PhysicsWorld2D;

class AudioSource;
class ParticleSystem;
class RigidBody2D;

// A particle system's emission switch.
struct EmissionModule {
    Ref<ParticleSystem> system;
    void setEnabled(bool on);
    bool enabled() const;
};

class CarController : public Component {
  public:
    // --- Scene data and state, in the order the car's documents list them ---
    Ref<SceneObject> centerOfMass;
    JointMotor2D motorBack;  // working copy of the drive motor, written back every step
    Ref<WheelJoint2D> motorWheel;
    float speed = 0;  // signed: negative while the player brakes or reverses
    bool isGrounded = false;
    float groundDistance = 2.1f;
    float motorPower = 1400;  // degrees per second of the joint motor
    float brakePower = -14;
    float decelerationSpeed = 0.3f;
    float maxSpeed = 14;
    float motorTemp = 0;
    bool canRotate = false;
    float RotateForce = 140;
    Ref<AudioSource> EngineSoundS;
    bool isMobile = false;
    Ref<ParticleSystem> wheelParticle;
    float powerTemp = 0;
    EmissionModule em;
    EmissionModule emSmoke;
    Ref<SceneObject> particlePosition;
    bool useSmoke = false;
    Ref<ParticleSystem> smoke;
    float smokeTargetSpeed = 17;
    float cameraDistance = 15;
    float currentSpeed = 0;
    float Multiplyer = 3;
    float minP = 1;
    float maxP = 2.4f;
    float HoriTemp = 0;  // the input value: +1 gas, -1 brake, 0 none

    // --- Set-up, ground test and signed speed (CarController.cpp) ---
    void onCreated() override;
    void onStarted() override;
    void onLateUpdate() override;
    // Sets isGrounded and canRotate from a ray down from the body.
    void checkGround();
    // Gas and brake as the drive reads them: the raw "Horizontal" axis (Right and Left, D and
    // A, the gamepad's left stick through the bindings) or HoriTemp (the on-screen pedals).
    bool gas() const;
    bool brake() const;

    // --- The drive, air control and sound (CarController_drive.cpp) ---
    void onPhysicsStep() override;  // the ground test, then the drive
    // The drive of one step from the state as it stands.
    void drive();
    void Rotate();
    void EngineSoundMobile();
    void EngineSoundEditor();
    void EngineSoundMin();
    void Acceleration();
    void Brake();
    void GasBrakeRelease();

    static void reflect(TypeBuilder<CarController>& t);

  private:
    RigidBody2D& body();
    // The engine's 2D world, looked up once: it lives as long as the engine.
    PhysicsWorld2D& world();
    PhysicsWorld2D* world_ = nullptr;
};

}  // namespace zk
