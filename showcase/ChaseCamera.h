#pragma once
// A plain chase view for the rider's show scenes: stays behind and above `target`, swinging
// round with the target's heading and looking at a point just above it. Level scenes use the
// game's own follow cameras instead.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class ChaseCamera : public Component {
  public:
    Ref<SceneObject> target;
    float distance = 4.5f;
    float height = 1.6f;
    float side = 0;           // metres to the target's right (a three-quarter view)
    float lookHeight = 0.6f;  // above the target's origin
    float damping = 4;        // per second; 0 follows at once

    void onStarted() override;
    void onLateUpdate() override;
    static void reflect(TypeBuilder<ChaseCamera>& t);

  private:
    void place(float blend);
    float heading_ = 0;
};

}  // namespace zk
