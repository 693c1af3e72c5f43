/*
 * Polls the bike's rear sideways grip and front brake torque each frame and plays a skid clip
 * through a source added at start. One flag per wheel records that its skid has begun, so the clip
 * is not restarted on every frame of the same slide.
 */
#include "bike/bike_sound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

namespace zk {

void bike_sound::reflect(TypeBuilder<bike_sound>& t) {
    t.field("linkToBike", &bike_sound::linkToBike);
    t.field("skid", &bike_sound::skid);
    t.field("isSkidingFront", &bike_sound::isSkidingFront);
    t.field("isSkidingRear", &bike_sound::isSkidingRear);
    t.field("outsideControls", &bike_sound::outsideControls);
}

void bike_sound::onStarted() {
    AudioSource* source = object().addComponent<AudioSource>();
    source->loop = false;
    source->playOnAwake = false;
    source->clip = skid;
    source->pitch = 1;
    source->volume = 1;
    skidSound = source;
    // This replaces whatever the reflected field held, so the bike must sit on the same object.
    linkToBike = object().getComponent<bicycle_code>();
    linkToBike.require();
}

void bike_sound::onUpdate() {
    bicycle_code& bike = *linkToBike;
    AudioSource& sound = *skidSound;
    float stiffness = bike.coll_rearWheel->sidewaysFriction.stiffness;
    float brake = bike.coll_frontWheel->brakeTorque;
    // A stiffness of 0.4 at 12 km/h starts the skid; a rise to 0.5 or a drop to 1 km/h ends it.
    if (stiffness < 0.5f && !isSkidingRear && bike.bikeSpeed > 1) {
        sound.clip = skid;
        sound.Play();
        isSkidingRear = true;
    } else if ((stiffness >= 0.5f && isSkidingRear) || bike.bikeSpeed <= 1) {
        sound.Stop();
        isSkidingRear = false;
    }
    if (brake >= bike.frontBrakePower - 10 && !isSkidingFront && bike.bikeSpeed > 1) {
        sound.clip = skid;
        sound.Play();
        isSkidingFront = true;
    } else if ((brake < bike.frontBrakePower && isSkidingFront) || bike.bikeSpeed <= 1) {
        sound.Stop();
        isSkidingFront = false;
    }
}

}  // namespace zk
