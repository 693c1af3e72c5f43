#pragma once
// The car's roof sensor: a ground contact starts the run's one-second failure check, the
// finish line completes the run (once per car).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class GameManagerMini;

class DeadTrigger : public Component {
  public:
    Ref<GameManagerMini> manager;
    bool enter = false;     // on the ground
    bool complete = false;  // the finish has been reported

    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
    static void reflect(TypeBuilder<DeadTrigger>& t);
};

}  // namespace zk
