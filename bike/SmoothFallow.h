#pragma once
// The level's follow camera: stays `distance` behind the bike and `height` above it, turning
// and rising smoothly. While `fallow` is off (a back flip, a long slope) it swings to the fixed
// world heading of 90 degrees instead of the bike's.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class GameManager;

class SmoothFallow : public Component {
  public:
    Ref<SceneObject> target;  // the bike followed; the selected bike from the start on
    float distance = 15;
    float height = 5;
    float heightDamping = 3;    // per second
    float rotationDamping = 3;  // per second
    Ref<GameManager> manager;
    bool fallow = false;  // true from the start on

    void onStarted() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<SmoothFallow>& t);
};

}  // namespace zk
