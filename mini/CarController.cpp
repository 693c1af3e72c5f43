/*
 * Sets the car up at scene start and works out the state its drive reads: ground contact, signed
 * speed and gas or brake input. The physics step calls checkGround, onLateUpdate and drive in that
 * order, so the motor acts on values measured in the same step. onStarted has to run before that,
 * as it fills motorBack, powerTemp and the engine's sound source.
 */
#include "mini/CarController.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace zk {

// With no particle system set this does nothing, so drive can switch emSmoke on a car whose smoke
// is empty.
void EmissionModule::setEnabled(bool on) {
    if (ParticleSystem* p = system.get()) p->setEmitting(on);
}

bool EmissionModule::enabled() const {
    ParticleSystem* p = system.get();
    return p && p->isEmitting();
}

// em and emSmoke are not listed, as onStarted fills them from wheelParticle and smoke.
void CarController::reflect(TypeBuilder<CarController>& t) {
    t.field("centerOfMass", &CarController::centerOfMass);
    t.field("motorBack", &CarController::motorBack);
    t.field("motorWheel", &CarController::motorWheel);
    t.field("speed", &CarController::speed);
    t.field("isGrounded", &CarController::isGrounded);
    t.field("groundDistance", &CarController::groundDistance);
    t.field("motorPower", &CarController::motorPower);
    t.field("brakePower", &CarController::brakePower);
    t.field("decelerationSpeed", &CarController::decelerationSpeed);
    t.field("maxSpeed", &CarController::maxSpeed);
    t.field("motorTemp", &CarController::motorTemp);
    t.field("canRotate", &CarController::canRotate);
    t.field("RotateForce", &CarController::RotateForce);
    t.field("EngineSoundS", &CarController::EngineSoundS);
    t.field("isMobile", &CarController::isMobile);
    t.field("wheelParticle", &CarController::wheelParticle);
    t.field("powerTemp", &CarController::powerTemp);
    t.field("particlePosition", &CarController::particlePosition);
    t.field("useSmoke", &CarController::useSmoke);
    t.field("smoke", &CarController::smoke);
    t.field("smokeTargetSpeed", &CarController::smokeTargetSpeed);
    t.field("cameraDistance", &CarController::cameraDistance);
    t.field("currentSpeed", &CarController::currentSpeed);
    t.field("Multiplyer", &CarController::Multiplyer);
    t.field("minP", &CarController::minP);
    t.field("maxP", &CarController::maxP);
    t.field("HoriTemp", &CarController::HoriTemp);
    t.operation("Acceleration", &CarController::Acceleration);
    t.operation("Brake", &CarController::Brake);
    t.operation("GasBrakeRelease", &CarController::GasBrakeRelease);
    t.operation("EngineSoundEditor", &CarController::EngineSoundEditor);
    t.operation("EngineSoundMin", &CarController::EngineSoundMin);
}

RigidBody2D& CarController::body() {
    auto* b = object().getComponent<RigidBody2D>();
    if (!b) throw SceneError(describe() + ": the car's body has no RigidBody2D");
    return *b;
}

PhysicsWorld2D& CarController::world() {
    if (!world_) world_ = &PhysicsWorld2D::of(engine());
    return *world_;
}

void CarController::onCreated() {
    if (Camera* cam = Camera::main()) {
        SceneObject& c = cam->object();
        Vec3 p = c.position();
        c.setPosition({p.x, p.y, -cameraDistance});
    }
}

void CarController::onStarted() {
    Vec3 com = centerOfMass->localPosition();
    body().setCenterOfMass({com.x, com.y});
    // drive changes only motorSpeed in this copy and writes the whole motor back, which carries
    // the joint's other motor settings along unchanged.
    motorBack = motorWheel->getMotor();
    checkGround();
    EngineSoundS = object().getComponent<AudioSource>();
    // drive sets motorPower to 0 above maxSpeed, so the configured value is kept here to restore
    // it from.
    powerTemp = motorPower;
    em.system = wheelParticle.get();
    em.setEnabled(false);
    wheelParticle.require();
    if (smoke) {
        emSmoke.system = smoke.get();
        emSmoke.setEnabled(false);
    }
}

// Is the track within groundDistance below? Asked at the start of every physics step, where the
// last step left the car, so that a run does not depend on how many steps a frame holds. The ray
// leaves out the car's own layer, so it never meets the car.
void CarController::checkGround() {
    Vec3 p = object().position();
    RaycastQuery2D q;
    // For layer 8 only bit 8 is cleared. The & 31 keeps the shift inside the 32 bits, as a longer
    // one is undefined.
    q.layerMask = ~(std::uint32_t{1} << (object().layer() & 31));
    RaycastHit2D hit;
    float h = 0;
    if (world().raycast({p.x, p.y}, {0, -1}, 1000, hit, q)) h = hit.point.y;
    // With groundDistance 2.1, a body at y 5 over track at 3.2 is 1.8 away and grounded; at y 6 it
    // is 2.8 away and airborne.
    isGrounded = std::abs(h - p.y) < groundDistance;
    canRotate = !isGrounded;
}

bool CarController::gas() const {
    // drive tests gas before brake, so gas wins when the axis and HoriTemp disagree.
    return Input::of(engine()).getAxisRaw("Horizontal") > 0 || HoriTemp > 0;
}

bool CarController::brake() const {
    return Input::of(engine()).getAxisRaw("Horizontal") < 0 || HoriTemp < 0;
}

// The sign follows the input, not the direction of travel.
void CarController::onLateUpdate() {
    speed = body().velocity().length();
    // Braking at 16 with maxSpeed 14 gives -16, which is below -maxSpeed, so drive runs the motor
    // down towards 0 instead of powering it in reverse.
    if (brake()) speed = -speed;
}

}  // namespace zk
