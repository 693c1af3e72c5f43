/*
 * Converts the followed object's drawn position, plus the offset, to screen coordinates; with no
 * camera or target, the widget stays where it was.
 */
#include "ui/ScreenFollow.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace zk {

void ScreenFollow::reflect(TypeBuilder<ScreenFollow>& t) {
    t.field("followName", &ScreenFollow::followName);
    t.field("offset", &ScreenFollow::offset);
}

void ScreenFollow::onLateUpdate() {
    // The name is searched again only when the held object is gone or inactive.
    if (!followed_ || !followed_->activeInHierarchy()) followed_ = engine().find(followName);
    Camera* camera = Camera::main();
    SceneObject* target = followed_.get();
    if (!camera || !target) return;
    Vec3 p;
    Quat r;
    target->drawnPose(p, r);
    Vec3 screen = camera->worldToScreenPoint(p + offset);
    // Behind the camera there is no place on screen to stand.
    if (screen.z <= 0) return;
    object().setPosition({screen.x, screen.y, 0});
}

}  // namespace zk
