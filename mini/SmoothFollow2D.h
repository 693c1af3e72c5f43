#pragma once
// The mini level's camera: after every frame it holds the followed object at `position` of the
// screen (viewport units from the bottom-left), keeping its own distance to the track plane.
// The target is the object tagged `targetTag`, found after the first frame.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class SmoothFollow2D : public Component {
  public:
    Vec3 velocity;  // state of the smoothing step
    Ref<SceneObject> target;
    float startDelay = 0.03f;
    std::string targetTag = "Car";
    Vec2 position{0.3f, 0.5f};
    float smoothTime = 0;  // 0: the camera arrives within the frame

    void onStarted() override;
    void onLateUpdate() override;
    static void reflect(TypeBuilder<SmoothFollow2D>& t);

  private:
    Routine findTarget();
};

// A critically damped step from `current` towards `target` (the usual game-engine smoothing:
// `velocity` carries the state between calls; a smoothing time of 0 arrives at once).
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

}  // namespace zk
