#include "bike/bicycle_code.h"

#include <algorithm>
#include <cmath>

#include "bike/pedalControls.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics3d/RigidBody.h"
#include "ui/QueueSpritesAnimator.h"

namespace zk {

bicycle_code::bicycle_code() {
    // Steering allowance by speed: 20 degrees standing, 10.5 at 50 km/h, 1 from 100 km/h.
    wheelbarRestrictCurve.keys = {CurveKey{0, 20, 0, 0}, CurveKey{100, 1, 0, 0}};
}

RigidBody& bicycle_code::body() const {
    RigidBody* b = object().getComponent<RigidBody>();
    if (!b) throw SceneError(describe() + ": the bike's object has no RigidBody");
    return *b;
}

float bicycle_code::roll() const {
    return object().localEulerAngles().z;
}
float bicycle_code::pitch() const {
    return object().localEulerAngles().x;
}

void bicycle_code::applyMarker() {
    body().setCenterOfMass(CoM->localPosition());
}

void bicycle_code::onStarted() {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    rearPend = rearPendulumn.valid();
    frontWheelAPD = front.forceAppPointDistance;

    ctrlHub = engine().find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->getComponent<controlHub>() : nullptr;
    pedals = engine().find("bicycle_pedals");
    linkToStunt = pedals ? pedals->getComponent<pedalControls>() : nullptr;

    // The marker places the centre of mass; the inertia stays what the shape gave.
    RigidBody& rb = body();
    Vec3 inertia = rb.getInertiaTensor();
    rb.setCenterOfMass(CoM->localPosition());
    rb.setInertiaTensor(inertia);
    rb.setInterpolation(true);

    frontBrakePower *= 30;
    LegsPower *= 20;
    normalRearSuspSpring = static_cast<int>(rear.suspensionSpring.spring);
    normalFrontSuspSpring = static_cast<int>(front.suspensionSpring.spring);
    baseDistance = front.object().localPosition().z - rear.object().localPosition().z;

    Vec3 mesh = meshRearWheel->localPosition();
    meshRearWheel->setLocalPosition({mesh.x, mesh.y - 0.25f * rear.suspensionDistance, mesh.z});
    Vec3 c = rear.object().localPosition();
    rear.object().setLocalPosition({c.x, c.y + c.y / -20.0f, c.z});
    reviveLimit = 0;
    cycleSound = object().getComponent<AudioSource>();
}

// A bike without a stunt controller on its pedals (a test rig with no rider) does no stunts.
bool bicycle_code::stunt() const {
    const pedalControls* p = linkToStunt.get();
    return p && p->stuntIsOn;
}

void bicycle_code::onPhysicsStep() {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    controlHub& hub = *outsideControls;
    RigidBody& rb = body();

    // 1. Wheels and suspension looks; refreshes isFrontWheelInAir.
    ApplyLocalPositionToVisuals(front);
    ApplyLocalPositionToVisuals(rear);
    suspensionVisuals();

    // 2. Air resistance grows with speed.
    float speed = rb.velocity().length();
    if (!crashed) {
        rb.drag = speed / 210.0f * airRes;
        rb.angularDrag = speed / 20.0f + 7.0f;
    }

    // 3. Speed in km/h to one decimal, ties to even.
    bikeSpeed = static_cast<float>(roundHalfEven(static_cast<double>(speed) * 3.6 * 10, 0) * 0.1);
    std::string text = std::to_string(std::lround(bikeSpeed));
    if (text != speedText) {
        speedText = text;
        if (Text* label = showSpeed.get()) label->text = speedText;
        if (speedChanged) speedChanged(speedText);
    }

    // 4. The front tyre's grip point rises with speed.
    front.forceAppPointDistance = frontWheelAPD - bikeSpeed / 1000.0f;
    if (front.forceAppPointDistance < 0.001f) front.forceAppPointDistance = 0.001f;

    drive(hub);
    brakes(hub);

    // 8. Reverse gear, only at walking pace.
    if (!crashed && hub.reverse && bikeSpeed <= 5) {
        hub.reverse = false;
        isReverseOn = !isReverseOn;
        if (gearChanged) gearChanged(isReverseOn);
    }

    // 9. Steering, limited by speed; the handlebar follows the fork.
    tempMaxWheelAngle = wheelbarRestrictCurve.evaluate(bikeSpeed);
    if (crashed) {
        front.steerAngle = 0;
    } else {
        front.steerAngle = tempMaxWheelAngle * hub.Horizontal;
        // The bar turns about the raked steering axis (its own up once raked), as far as points
        // the front wheel's plane `steerAngle` off the frame: tan(wheel) = tan(bar) cos(rake).
        // Turned about the frame's vertical instead, its fork would swing away from the wheel.
        Quat fork = front.object().rotation();
        float rake = static_cast<float>(frontAnge) * kDegToRad;
        float bar = std::atan(std::tan(front.steerAngle * kDegToRad) / std::cos(rake)) * kRadToDeg;
        steeringWheel->setRotation(fork * Quat::euler(static_cast<float>(frontAnge), 0, fork.z) *
                                   Quat::euler(0, bar, 0));
    }

    // 10. The rider's weight: 0.08 fore and aft, 0.025 sideways at full shift.
    float vms = hub.VerticalMassShift, hms = hub.HorizontalMassShift, v = hub.Vertical;
    if (vms != 0) {
        tmpMassShift = vms / 12.5f;
        Vec3 m = marker();
        setMarker({m.x, m.y, tmpMassShift});
        applyMarker();
    }
    if (hms != 0) {
        Vec3 m = marker();
        setMarker({hms / 40.0f, m.y, m.z});
        applyMarker();
    }

    // 11. Coasting, or braking with the front wheel in the air: no torques.
    if ((!crashed && v == 0 && !hub.rearBrakeOn && !stunt()) || (v < 0 && isFrontWheelInAir)) {
        setMarker({marker().x, normalCoM, tmpMassShift});
        front.motorTorque = rear.motorTorque = 0;
        front.brakeTorque = rear.brakeTorque = 0;
        applyMarker();
    }
    // 12, 13: the weight returns to the middle once nobody shifts it.
    if (vms == 0 && v >= 0 && v <= 0.9f && !hub.rearBrakeOn && !stunt()) {
        Vec3 m = marker();
        setMarker({m.x, m.y, 0});
        tmpMassShift = 0;
    }
    if (hms == 0 && v <= 0 && !hub.rearBrakeOn) {
        Vec3 m = marker();
        setMarker({0, m.y, m.z});
    }

    // 14. Back to the last checkpoint.
    if (hub.restartBike) respawn();

    crashTest();

    // 16.
    if (crashed) {
        rear.motorTorque = 0;
        crashedRule();
        if (crashedStep) crashedStep();
    }
}

// Step 5: pedalling, reverse and the full-power push, and the rear spring that goes with them.
void bicycle_code::drive(controlHub& hub) {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    if (crashed) {
        RearSuspensionRestoration();
        return;
    }
    float v = hub.Vertical;
    if (v > 0 && !isReverseOn) {
        front.brakeTorque = 0;
        rear.motorTorque = LegsPower * v;
        setMarker({marker().x, normalCoM, tmpMassShift});
        applyMarker();
    }
    if (v > 0 && isReverseOn) {
        // Against the backward drive, a forward torque that grows with speed.
        rear.motorTorque = 50 * bikeSpeed - 0.5f * v * LegsPower;
        setMarker({marker().x, normalCoM, tmpMassShift});
        applyMarker();
    }
    if (v > 0.9f && !isReverseOn) {
        front.brakeTorque = 0;
        rear.motorTorque = 1.2f * LegsPower;
        body().angularDrag = 20;
        Vec3 m = marker();
        m.z = tmpMassShift - (1.38f - baseDistance / 1.4f);
        // Leaning lowers the weight less than speed does; it only decides when it saturates.
        float r = roll();
        float lean = r < 70 ? std::min(r / 30.0f, 0.5f) : 0.0f;
        if (r > 290) lean = std::min((360 - r) / 30.0f, 0.5f);
        float s = bikeSpeed / 3.0f / 100.0f;
        float drop = s + lean > 0.5f ? 0.5f : s;
        m.y = baseDistance / 2.8f - 0.995f - drop;
        setMarker(m);
        applyMarker();
        rear.suspensionSpring.spring = 200000;
    } else {
        RearSuspensionRestoration();
    }
}

// Steps 6 and 7: the front brake moves the weight forward and up; the rear brake skids.
void bicycle_code::brakes(controlHub& hub) {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    float v = hub.Vertical;
    if (!crashed && v < 0 && !isFrontWheelInAir) {
        front.brakeTorque = -v * frontBrakePower;
        rear.motorTorque = 0;
        Vec3 m = marker();
        if (bikeSpeed > 1) {
            m.y += frontBrakePower / 200000.0f + tmpMassShift / 50.0f -
                   (hub.rearBrakeOn ? 0.0025f : 0.0f);
            m.z += 0.0025f;
        } else if ((roll() < 45 || roll() > 315) && (pitch() < 5 || pitch() > 355)) {
            m.y = normalCoM;
        }
        if (m.y >= -0.2f) m.y = -0.2f;
        float limit = body().mass / 500.0f + 0.2f;
        if (m.z >= limit) m.y = limit;  // the height, not the forward offset, takes the limit
        setMarker(m);
        applyMarker();
        forgeBlocked = true;
        if (AudioSource* s = cycleSound.get(); s && s->isPlaying()) s->Stop();
    } else {
        FrontSuspensionRestoration(0);
    }

    if (!crashed && hub.rearBrakeOn) {
        rear.brakeTorque = 0.5f * frontBrakePower;
        Vec3 m = marker();
        float p = pitch();
        if (p > 180 && p < 350) m.z = tmpMassShift;
        front.forceAppPointDistance = 0.25f;
        stiffPowerGain =
            std::min(stiffPowerGain + 0.025f - bikeSpeed / 10000.0f, 0.9f - bikeSpeed / 300.0f);
        m.z += 0.05f;
        if (m.z >= 0.5f) m.z = 0.5f;
        setMarker(m);
        rear.sidewaysFriction.stiffness = 0.9f - stiffPowerGain;
    } else {
        rear.brakeTorque = 0;
        stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
        rear.sidewaysFriction.stiffness = 1 - stiffPowerGain;
        front.sidewaysFriction.stiffness = 1 - stiffPowerGain;
    }
}

void bicycle_code::respawn() {
    // Back to the last checkpoint; before the first one, back to the start pad.
    SceneObject* at = saveLastCheckPointPos ? saveLastCheckPointPos.get() : startPad.get();
    if (!at) return;
    RigidBody& rb = body();
    SceneObject& self = object();
    self.setPosition(at->position());
    self.setRotation(at->rotation());
    crashed = false;
    self.setPosition(self.position() + Vec3{0, 0.1f, 0});
    self.setRotation(Quat::euler(0, self.eulerAngles().y, 0));
    rb.setVelocity({});
    rb.setAngularVelocity({});
    setMarker({0, normalCoM, 0});
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    front.motorTorque = rear.motorTorque = 0;
    front.brakeTorque = rear.brakeTorque = 0;
    applyMarker();
    cancelInvoke("RveiveCancel");
}

// Step 15: a roll or pitch inside its window is a crash, unless a stunt is running.
void bicycle_code::crashTest() {
    if (stunt()) return;
    float r = roll(), p = pitch();
    bool inWindow =
        (crashAngle01 <= r && r <= crashAngle02) || (crashAngle03 <= p && p <= crashAngle04);
    if (!inWindow) return;
    if (!crashed)
        Log::debug("bike crashed at roll " + std::to_string(r) + ", pitch " + std::to_string(p));
    crash();
    crashRules();
    if (crashOutcome) crashOutcome();
}

void bicycle_code::crash() {
    RigidBody& rb = body();
    rb.drag = 0.1f;
    rb.angularDrag = 0.01f;
    crashed = true;
    setMarker({0, CoMWhenCrahsed, 0});
    applyMarker();
}

void bicycle_code::reflect(TypeBuilder<bicycle_code>& t) {
    t.field("coll_frontWheel", &bicycle_code::coll_frontWheel);
    t.field("coll_rearWheel", &bicycle_code::coll_rearWheel);
    t.field("meshFrontWheel", &bicycle_code::meshFrontWheel);
    t.field("meshRearWheel", &bicycle_code::meshRearWheel);
    t.field("isFrontWheelInAir", &bicycle_code::isFrontWheelInAir);
    t.field("stiffPowerGain", &bicycle_code::stiffPowerGain);
    t.field("tmpMassShift", &bicycle_code::tmpMassShift);
    t.field("crashed", &bicycle_code::crashed);
    t.field("completed", &bicycle_code::completed);
    t.field("crashAngle01", &bicycle_code::crashAngle01).range(0, 360);
    t.field("crashAngle02", &bicycle_code::crashAngle02).range(0, 360);
    t.field("crashAngle03", &bicycle_code::crashAngle03).range(0, 360);
    t.field("crashAngle04", &bicycle_code::crashAngle04).range(0, 360);
    t.field("CoM", &bicycle_code::CoM);
    t.field("normalCoM", &bicycle_code::normalCoM);
    t.field("CoMWhenCrahsed", &bicycle_code::CoMWhenCrahsed);
    t.field("rearPendulumn", &bicycle_code::rearPendulumn);
    t.field("steeringWheel", &bicycle_code::steeringWheel);
    t.field("suspensionFront_down", &bicycle_code::suspensionFront_down);
    t.field("normalFrontSuspSpring", &bicycle_code::normalFrontSuspSpring);
    t.field("normalRearSuspSpring", &bicycle_code::normalRearSuspSpring);
    t.field("forgeBlocked", &bicycle_code::forgeBlocked);
    t.field("baseDistance", &bicycle_code::baseDistance);
    t.field("wheelbarRestrictCurve", &bicycle_code::wheelbarRestrictCurve);
    t.field("tempMaxWheelAngle", &bicycle_code::tempMaxWheelAngle);
    t.field("frontBrakePower", &bicycle_code::frontBrakePower).range(0, 1e6);
    t.field("LegsPower", &bicycle_code::LegsPower).range(0, 1e6);
    t.field("airRes", &bicycle_code::airRes).range(0, 1e6);
    t.field("frontWheelAPD", &bicycle_code::frontWheelAPD);
    t.field("rearPend", &bicycle_code::rearPend);
    t.field("bikeSpeed", &bicycle_code::bikeSpeed);
    t.field("showSpeed", &bicycle_code::showSpeed);
    t.field("isReverseOn", &bicycle_code::isReverseOn);
    t.field("frontAnge", &bicycle_code::frontAnge);
    t.field("reviveLimit", &bicycle_code::reviveLimit);
    t.field("linkToStunt", &bicycle_code::linkToStunt);
    t.field("cycleSound", &bicycle_code::cycleSound);
    t.field("soundplay", &bicycle_code::soundplay);
    t.field("soundBackFlip", &bicycle_code::soundBackFlip);
    t.field("soundFrontFlip", &bicycle_code::soundFrontFlip);
    t.field("saveLastCheckPointPos", &bicycle_code::saveLastCheckPointPos);
    t.field("manager", &bicycle_code::manager);
    t.field("camera", &bicycle_code::camera);
    t.field("flip", &bicycle_code::flip);
    t.field("dead", &bicycle_code::dead);
    t.field("ran", &bicycle_code::ran);
    t.field("randamValue", &bicycle_code::randamValue);
    t.field("longtrailEnter", &bicycle_code::longtrailEnter);
    t.field("longtrailExit", &bicycle_code::longtrailExit);
    t.field("startingPoint", &bicycle_code::startingPoint);
    t.field("coinsanim", &bicycle_code::coinsanim);
    t.operation("RveiveCancel", &bicycle_code::RveiveCancel);
    t.operation("Respawn", &bicycle_code::Respawn);
}

}  // namespace zk
