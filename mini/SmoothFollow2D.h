#pragma once
// The mini level's camera: after every frame it holds the followed object at `position` of the
// screen (viewport units from the bottom-left). The target is the object tagged `targetTag`,
// found after the first frame. On the ground the camera keeps the distance to the track plane it
// had when it found the target; in the air it stands back, up to `zoomOutLimit` times that, far
// enough to show the ground below the target and the ground where it will come down (its flight
// followed ahead at its velocity), and comes back after the landing. The target stays at
// `position` all the while: standing back widens the view around it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class PhysicsWorld2D;

class SmoothFollow2D : public Component {
  public:
    Vec3 velocity;  // state of the smoothing step
    Ref<SceneObject> target;
    float startDelay = 0.03f;
    std::string targetTag = "Car";
    Vec2 position{0.3f, 0.5f};
    float smoothTime = 0;       // 0: the camera arrives within the frame
    float zoomOutLimit = 2.6f;  // the farthest the camera stands back, times its own distance
    float zoomOutTime = 0.3f;   // smoothing time of standing back to the wanted distance
    float zoomBackTime = 0.6f;  // and of coming back in after the landing
    float groundMargin = 2.5f;  // of ground shown beyond the landing point and below it

    // The distance to the track plane the camera keeps on the ground (0 before the target is
    // found) and the one it stands at now.
    float baseDistance() const { return baseDistance_; }
    float distance() const { return distance_; }

    void onStarted() override;
    void onLateUpdate() override;
    static void reflect(TypeBuilder<SmoothFollow2D>& t);

  private:
    Routine findTarget();
    float wantedDistance(SceneObject& target, Vec3 at, float tanHalf, float aspect);
    PhysicsWorld2D* world_ = nullptr;  // the engine's 2D world, looked up once
    float baseDistance_ = 0;
    float distance_ = 0;
    Vec3 zoomVelocity_;
};

// A critically damped step from `current` towards `target` (the usual game-engine smoothing:
// `velocity` carries the state between calls; a smoothing time of 0 arrives at once).
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

}  // namespace zk
