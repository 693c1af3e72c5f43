// The stunt routines of pedalControls. Every push acts over one physics step (ForceMode::Force);
// how far it turns or lifts the bike is the body's mass, inertia and top spin, set with each
// bike. A routine's waits are game seconds, so a paused game holds it.
#include "bike/SmoothFallow.h"
#include "bike/bicycle_code.h"
#include "bike/biker_logic_mecanim.h"
#include "bike/pedalControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneError.h"
#include "platform/physics3d/RigidBody.h"

namespace zk {

namespace {
// The sign sets the direction: StuntBackFlip360 passes it negated, StuntFrontFlip360 as it is.
constexpr float kFlipTorque = 250000000.0f;
constexpr float kYawNudge = 10000.0f;
constexpr float kPulse = 0.1f;
}  // namespace

RigidBody& pedalControls::stuntBody() const {
    RigidBody* rb = stuntBike->getComponent<RigidBody>();
    if (!rb) throw SceneError(describe() + ": 'stuntBike' has no RigidBody");
    return *rb;
}

// The flip torque is given in world axes along the crank's right, the nudge in the body's own
// axes.
void pedalControls::flipPulse(float torque) {
    stuntBody().addTorque(object().right() * torque);
    yawNudge();
}

void pedalControls::yawNudge() {
    stuntBody().addRelativeTorque({0, kYawNudge, 0});
}

// A camera without SmoothFallow is accepted and simply gets no flag.
void pedalControls::stuntLanding(const std::string& clip) {
    bicycle_code& bike = *linkToBike;
    AudioSource& sound = *bike.cycleSound;
    sound.clip = clip;
    sound.PlayOneShot(clip);
    if (auto* cam = bike.camera->getComponent<SmoothFallow>()) cam->fallow = true;
}

// The crash test stays off until this runs, 0.7 seconds after the last pulse.
void pedalControls::stuntEnd() {
    stuntIsOn = inStunt = false;
    linkToBike->flip = false;
}

// One pulse at once, ten in the loop and one after it make 12 pulses over 1.1 seconds, and the
// flags drop at about 1.8. `back` only picks the sound. The parameters are taken by value because
// the routine outlives the call that made it.
Routine pedalControls::flip360(float torque, bool back) {
    linkToRider->PlayA("backflip360");
    stuntIsOn = inStunt = true;
    Vec3 c = CoM->localPosition();
    CoM->setLocalPosition({c.x, 0, c.z});
    flipPulse(torque);
    for (int i = 0; i < 10; ++i) {
        co_await WaitSeconds{kPulse};
        flipPulse(torque);
    }
    co_await WaitSeconds{kPulse};
    flipPulse(torque);
    stuntLanding(back ? linkToBike->soundBackFlip : linkToBike->soundFrontFlip);
    co_await WaitSeconds{0.7f};
    stuntEnd();
}

Routine pedalControls::StuntBackFlip360() {
    return flip360(-kFlipTorque, true);
}

Routine pedalControls::StuntFrontFlip360() {
    return flip360(kFlipTorque, false);
}

// Works like flip360 but with the yaw nudge alone: 1 + 12 + 1 = 14 pulses over 1.3 seconds, ending
// at about 2.0.
Routine pedalControls::StuntTurnLeft180() {
    linkToRider->PlayA("rightflip180");
    stuntIsOn = inStunt = true;
    Vec3 c = CoM->localPosition();
    CoM->setLocalPosition({c.x, 0, c.z});
    yawNudge();
    for (int i = 0; i < 12; ++i) {
        co_await WaitSeconds{kPulse};
        yawNudge();
    }
    co_await WaitSeconds{kPulse};
    yawNudge();
    stuntLanding(linkToBike->soundFrontFlip);
    co_await WaitSeconds{0.7f};
    stuntEnd();
}

Routine pedalControls::StuntBunnyHope() {
    // While the lock is on, the routine ends before it touches the clip or the body. The lock goes
    // on 0.3 seconds after the push and off 2 seconds later.
    if (abc) co_return;
    linkToRider->PlayA("bannyhope");
    stuntBody().addForce({0, 40000, 0});
    co_await WaitSeconds{0.1f};
    co_await WaitSeconds{0.2f};
    abc = true;
    co_await WaitSeconds{2.0f};
    abc = false;
}

// Lifts the bike along the world's up, then pitches, yaws and pushes it sideways in its own axes,
// with an opposite yaw at 0.5 seconds. It sets neither stuntIsOn nor abc, so it does not hold off
// the crash test or lock the hop.
Routine pedalControls::StuntBunnyShiftRight() {
    linkToRider->PlayA("bannyhope");
    stuntBody().addForce({0, 45000, 0});
    co_await WaitSeconds{0.1f};
    stuntBody().addRelativeTorque({-4000, 0, 0});
    co_await WaitSeconds{0.1f};
    stuntBody().addRelativeTorque({0, 1000, 0});
    co_await WaitSeconds{0.1f};
    stuntBody().addRelativeForce({24000, 0, 0});
    co_await WaitSeconds{0.2f};
    stuntBody().addRelativeTorque({0, -3000, 0});
}

// Holds off the crash test for half a second, with no push and no clip.
Routine pedalControls::StuntHoldForOneSecond() {
    stuntIsOn = true;
    co_await WaitSeconds{0.5f};
    // A flip or the turn that is running clears the flag at its own end.
    if (!inStunt) stuntIsOn = false;
}

void pedalControls::StuntManual() {
    linkToRider->PlayA("manual");
}

}  // namespace zk
