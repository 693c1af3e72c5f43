/*
 * Places the rig once a frame: onLateUpdate eases heading and height toward cameraTarget, sets the
 * position from dist, then builds the rotation from pitch, heading and roll. Heading and height
 * have no fields of their own but are read back from the object's transform, so anything else that
 * moves the rig changes where the next step starts. ChangeCamera and ChangeCameraCompleted only
 * set values that the next late update picks up.
 */
#include "bike/camSwitcher.h"

#include "bike/controlHub.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/render/Camera.h"

namespace zk {

namespace {

// The orbit camera is never used, so a rig without one is complete.
void keepOrbitOff(Ref<Camera>& orbit) {
    if (Camera* c = orbit.get()) {
        c->setEnabled(false);
        c->object().setActive(false);
    }
}

}  // namespace

// The back camera, its target and a "gameScenario" object must exist by now, as they are used
// without a test; the orbit camera and the RigidBody may be absent.
void camSwitcher::onStarted() {
    ctrlHub = engine().find("gameScenario");
    outsideControls = ctrlHub->getComponent<controlHub>();
    backCamera->setEnabled(true);
    if (Camera* c = aroundCamera.get()) c->setEnabled(false);
    currentCamera = backCamera;
    // Physics must not turn the rig, since onLateUpdate sets its rotation itself.
    if (auto* body = object().getComponent<RigidBody>()) body->setFreezeRotation(true);
    currentTargetAngle = cameraTarget->eulerAngles().z;
}

void camSwitcher::onLateUpdate() {
    float dt = Time::deltaTime();
    Camera& back = *backCamera;
    back.setEnabled(true);
    back.object().setActive(true);
    keepOrbitOff(aroundCamera);
    currentCamera = backCamera;

    if (!camerachange) {
        // Full throttle adds 20 degrees a second and the pull back to 60 takes off 10, so the view
        // widens from 60 to nearly 70 in about a second.
        float fov = back.fieldOfView + outsideControls->Vertical * 20 * dt;
        if (fov > 70) fov = 70;
        if (fov < 50) fov = 50;
        if (fov < 60) fov += 10 * dt;
        if (fov > 60) fov -= 10 * dt;
        back.fieldOfView = fov;
    }

    SceneObject& self = object();
    SceneObject& followed = *cameraTarget;
    Vec3 aim = followed.position();
    Vec3 targetAngles = followed.eulerAngles();
    float heading = self.eulerAngles().y;
    // deltaAngle goes the short way round: from 350 to 10 it gives 20, not -340. The clamp keeps a
    // long frame from turning past the target.
    heading += deltaAngle(heading, targetAngles.y) * clampf(3 * dt, 0, 1);
    float newHeight = lerpf(self.position().y, aim.y + height, 2 * dt);

    // The close view's negative dist puts the camera just ahead of the target instead of behind
    // it.
    Vec3 place = aim - Quat::euler(0, heading, 0) * Vec3::forward() * dist;
    place.y = newHeight;
    self.setPosition(place);
    self.lookAt(aim);

    // A roll of 20 gives 2; the same lean to the other side reads as 340 and gives (360 - 340) /
    // -10 = -2.
    float r = targetAngles.z;
    if (r > 0 && r < 180) {
        currentTargetAngle = r / 10;
    } else if (r > 180) {
        currentTargetAngle = (360 - r) / -10;
    }
    self.setRotation(Quat::euler(rotation, heading, currentTargetAngle));
}

void camSwitcher::ChangeCamera() {
    // The close view looks from the rider's eyes (the bike's "eyes" node is its target): it
    // leaves his own body out and widens to take in the bars below and the trail ahead.
    Camera* cam = backCamera.get();
    if (!camerachange) {
        dist = -0.1f;
        height = 0.4f;
        if (cam) {
            cam->cullingMask &= ~(1 << kRiderLayer);
            // This is above the zoom's limit of 70 and holds only because camerachange keeps
            // onLateUpdate from clamping it.
            cam->fieldOfView = kCloseViewFieldOfView;
        }
    } else {
        dist = 3;
        height = 1;
        if (cam) {
            cam->cullingMask |= 1 << kRiderLayer;
            cam->fieldOfView = 60;
        }
    }
    rotation = 10;
    camerachange = !camerachange;
}

void camSwitcher::ChangeCameraCompleted() {
    rotation = 15;
    dist = 5;
    height = 2;
}

void camSwitcher::reflect(TypeBuilder<camSwitcher>& t) {
    t.field("backCamera", &camSwitcher::backCamera);
    t.field("aroundCamera", &camSwitcher::aroundCamera);
    t.field("cameraTarget", &camSwitcher::cameraTarget);
    t.field("currentCamera", &camSwitcher::currentCamera);
    t.field("dist", &camSwitcher::dist);
    t.field("height", &camSwitcher::height);
    t.field("rotation", &camSwitcher::rotation);
    t.field("distance", &camSwitcher::distance);
    t.field("xSpeed", &camSwitcher::xSpeed);
    t.field("ySpeed", &camSwitcher::ySpeed);
    t.field("yMinLimit", &camSwitcher::yMinLimit);
    t.field("yMaxLimit", &camSwitcher::yMaxLimit);
    t.field("distanceMin", &camSwitcher::distanceMin);
    t.field("distanceMax", &camSwitcher::distanceMax);
    t.field("x", &camSwitcher::x);
    t.field("y", &camSwitcher::y);
    t.field("smoothTime", &camSwitcher::smoothTime);
    t.field("xSmooth", &camSwitcher::xSmooth);
    t.field("ySmooth", &camSwitcher::ySmooth);
    t.field("xVelocity", &camSwitcher::xVelocity);
    t.field("yVelocity", &camSwitcher::yVelocity);
    t.field("currentTargetAngle", &camSwitcher::currentTargetAngle);
    t.field("ctrlHub", &camSwitcher::ctrlHub);
    t.field("outsideControls", &camSwitcher::outsideControls);
    t.field("camerachange", &camSwitcher::camerachange);
    t.operation("ChangeCamera", &camSwitcher::ChangeCamera);
    t.operation("ChangeCameraCompleted", &camSwitcher::ChangeCameraCompleted);
}

}  // namespace zk
