#pragma once
// The stunt keys for the rider's show scene, which has no stunt controller: each key plays
// the rider's stunt animation through the rider's "PlayA" ("Jump" button: "bannyhope", N:
// "backflip360", M: "rightflip180", 2: "manual"). Only the animation: the bike is not pushed.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class RiderStuntKeys : public Component {
  public:
    Ref<SceneObject> rider;  // the object with the rider's component

    void onUpdate() override;
    static void reflect(TypeBuilder<RiderStuntKeys>& t);
};

}  // namespace zk
