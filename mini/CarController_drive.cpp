// The car's physics step: the ground test, the drive motor, air control, the engine's pitch and
// the effects.
#include <algorithm>

#include "mini/CarController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/render/ParticleSystem.h"

namespace zk {

namespace {
// Moves m towards v at rate r over dt.
void blend(float& m, float v, float r, float dt) {
    m += (v - m) * std::min(1.0f, r * dt);
}
}  // namespace

void CarController::onPhysicsStep() {
    checkGround();
    onLateUpdate();  // the signed speed where the last step left the car
    drive();
}

void CarController::drive() {
    float dt = Time::fixedDeltaTime();
    motorPower = speed <= maxSpeed ? powerTemp : 0;
    if (gas()) {
        // In the air the motor keeps its speed.
        if (isGrounded) blend(motorBack.motorSpeed, -motorPower, 1.4f, dt);
        if (isGrounded && speed < 4.3f) {
            wheelParticle->object().setPosition(particlePosition->position());
            em.setEnabled(true);
        } else {
            em.setEnabled(false);
        }
    } else if (brake()) {
        if (isGrounded) {
            if (speed >= -maxSpeed) {
                blend(motorBack.motorSpeed, motorPower, 1.4f, dt);
            } else {
                blend(motorBack.motorSpeed, 0, 3, dt);
            }
        }
    } else if (isGrounded) {
        blend(motorBack.motorSpeed, 0, decelerationSpeed, dt);
    }
    motorWheel->setMotor(motorBack);
    if (canRotate) Rotate();
    EngineSoundMobile();
    if (!isMobile) HoriTemp = Input::of(engine()).getAxisRaw("Horizontal");
    if (useSmoke) emSmoke.setEnabled(gas() && speed < smokeTargetSpeed);
}

// Air control: gas lifts the nose (counter-clockwise), brake drops it, for this step only.
void CarController::Rotate() {
    if (gas()) {
        body().addTorque(RotateForce);
    } else if (brake()) {
        body().addTorque(-RotateForce);
    }
}

void CarController::EngineSoundMobile() {
    float target = std::clamp(HoriTemp * Multiplyer, minP, maxP);
    AudioSource& s = *EngineSoundS;
    s.pitch += (target - s.pitch) * std::min(1.0f, 5 * Time::deltaTime());
}

void CarController::EngineSoundEditor() {
    float target =
        std::clamp(Input::of(engine()).getAxisRaw("Horizontal") * Multiplyer, minP, maxP);
    AudioSource& s = *EngineSoundS;
    s.pitch += (target - s.pitch) * std::min(1.0f, 5 * Time::deltaTime());
}

void CarController::EngineSoundMin() {
    AudioSource& s = *EngineSoundS;
    if (s.pitch > minP) s.pitch -= 1.4f * Time::deltaTime();
}

void CarController::Acceleration() {
    HoriTemp = 1;
}

void CarController::Brake() {
    HoriTemp = -1;
}

void CarController::GasBrakeRelease() {
    HoriTemp = 0;
}

}  // namespace zk
