#include "bike/pedalControls.h"

#include <cmath>

#include "bike/bicycle_code.h"
#include "bike/biker_logic_mecanim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/input/Input.h"

namespace zk {

void pedalControls::reflect(TypeBuilder<pedalControls>& t) {
    t.field("linkToBike", &pedalControls::linkToBike);
    t.field("linkToRider", &pedalControls::linkToRider);
    t.field("pedalLeft", &pedalControls::pedalLeft);
    t.field("pedalRight", &pedalControls::pedalRight);
    t.field("outsideControls", &pedalControls::outsideControls);
    t.field("energy", &pedalControls::energy);
    t.field("CoM", &pedalControls::CoM);
    t.field("veloMan", &pedalControls::veloMan);
    t.field("stuntBike", &pedalControls::stuntBike);
    t.field("stuntIsOn", &pedalControls::stuntIsOn);
    t.field("inStunt", &pedalControls::inStunt);
    t.field("abc", &pedalControls::abc);
    t.operation("StuntManual", &pedalControls::StuntManual);
    t.operation("EnergyWaste", &pedalControls::EnergyWaste);
}

// The bike is the one these pedals are on, the rider the one on that bike: in a level those
// are "rigid_bike" and its "char_anim" (of the hidden garage bikes, the one being ridden); the
// garage and the showroom hold several bikes under other names.
void pedalControls::onStarted() {
    auto* bike = object().getComponentInParent<bicycle_code>();
    // Both links are used later without a test, so a missing bike or rider has to stop the set-up
    // here.
    if (!bike) throw SceneError(describe() + ": not on a bike (no bicycle_code above it)");
    linkToBike = bike;
    auto* rider = bike->object().getComponentInChildren<biker_logic_mecanim>(true);
    if (!rider)
        throw SceneError(describe() + ": the bike '" + bike->object().path() +
                         "' carries no rider (biker_logic_mecanim)");
    linkToRider = rider;
}

void pedalControls::onUpdate() {
    Input& input = Input::of(engine());
    // A phone has no keys: the stunt levels' trick buttons press virtual buttons of the same
    // names, so a key and its button start the same stunt. The front flip has a button only.
    auto pressed = [&](Key key, std::string_view button) {
        return input.getKeyDown(key) || input.getButtonDown(button);
    };
    if (VirtualInput::getButtonDown("Jump")) startRoutine(StuntBunnyHope());
    if (pressed(Key::N, kBackFlipButton)) startRoutine(StuntBackFlip360());
    if (input.getButtonDown(kFrontFlipButton)) startRoutine(StuntFrontFlip360());
    if (pressed(Key::M, kHalfTurnButton)) startRoutine(StuntTurnLeft180());
    if (input.getKeyDown(Key::B)) startRoutine(StuntBunnyShiftRight());
    if (input.getKeyDown(Key::Slash)) startRoutine(StuntHoldForOneSecond());
    if (pressed(Key::Digit2, kManualButton)) StuntManual();
}

void pedalControls::turnCrank(float degrees) {
    object().rotate({degrees, 0, 0});
    pedalRight->rotate({degrees, 0, 0});
    pedalLeft->rotate({-degrees, 0, 0});
}

void pedalControls::onPhysicsStep() {
    controlHub& hub = *outsideControls;
    bicycle_code& bike = *linkToBike;
    if (hub.Vertical > 0) {
        // The angle is per physics step: a bikeSpeed of 20 turns the crank 5 degrees. Energy takes
        // about 1000 steps to fill and about 100 to run out.
        turnCrank(bike.bikeSpeed * 0.25f);
        if (energy < 10) energy += 0.01f;
        float x = CoM->localPosition().x;
        // An offset of 0.05 rolls the carrier 10 degrees; from 0.1 on, the last roll is kept.
        if (std::fabs(x) < 0.1f) {
            Vec3 e = veloMan->localEulerAngles();
            veloMan->setLocalEulerAngles({e.x, e.y, x * 200});
        }
        AudioSource& sound = *bike.cycleSound;
        if (!sound.isPlaying()) {
            // The clip is set before each start because stuntLanding leaves its own on this
            // source. The isPlaying test keeps the sound from restarting every step.
            sound.clip = bike.soundplay;
            sound.Play();
        }
    } else {
        EnergyWaste();
    }
    Vec3 p = veloMan->localPosition();
    veloMan->setLocalPosition({hub.Horizontal / 10, p.y, p.z});
}

void pedalControls::EnergyWaste() {
    bicycle_code& bike = *linkToBike;
    // With speed 20 and energy 9 the crank turns (20 - 1) * 0.25 = 4.75 degrees; with speed 2 and
    // energy 5 it turns -0.75.
    if (energy > 0) {
        // The spin runs down with the energy; at a low speed it turns backwards.
        turnCrank((bike.bikeSpeed - (10 - energy)) * 0.25f);
        energy -= 0.1f;
    }
    bike.cycleSound->Stop();
}

}  // namespace zk
