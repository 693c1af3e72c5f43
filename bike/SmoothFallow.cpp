/*
 * Moves the camera once per frame from the followed object's drawn pose. The smoothing keeps no
 * state of its own: each update starts from the camera's current heading and height, so anything
 * else that moves the camera shifts the next frame too.
 */
#include "bike/SmoothFallow.h"

#include "level/GameManager.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

void SmoothFallow::onStarted() {
    // Replaces any target set beforehand with the bike whose saved number indexes the manager's
    // list.
    target = manager->bike[ProgressStore::ReadInt(keys::Bikes)].get();
    fallow = true;
}

void SmoothFallow::onUpdate() {
    SceneObject* followed = target.get();
    if (!followed) return;
    float dt = Time::deltaTime();
    SceneObject& self = object();
    // The bike as drawn this frame, so the camera moves with what the player sees.
    Vec3 aim;
    Quat drawnRotation;
    followed->drawnPose(aim, drawnRotation);

    float wantedHeading = fallow ? drawnRotation.eulerAngles().y : 90.0f;
    float heading = self.eulerAngles().y;
    // Capping the share at 1 stops a long frame from swinging past the wanted heading; at 3 per
    // second, a 0.02 s frame closes 6% of the gap.
    heading += deltaAngle(heading, wantedHeading) * clampf(rotationDamping * dt, 0, 1);
    float newHeight = lerpf(self.position().y, aim.y + height, heightDamping * dt);

    Vec3 place = aim - Quat::euler(0, heading, 0) * Vec3::forward() * distance;
    // Only the height lags here; the horizontal distance to the bike is exact.
    place.y = newHeight;
    self.setPosition(place);
    self.lookAt(aim);
}

void SmoothFallow::reflect(TypeBuilder<SmoothFallow>& t) {
    t.field("target", &SmoothFallow::target);
    t.field("distance", &SmoothFallow::distance);
    t.field("height", &SmoothFallow::height);
    t.field("heightDamping", &SmoothFallow::heightDamping);
    t.field("rotationDamping", &SmoothFallow::rotationDamping);
    t.field("manager", &SmoothFallow::manager);
    t.field("fallow", &SmoothFallow::fallow);
}

}  // namespace zk
