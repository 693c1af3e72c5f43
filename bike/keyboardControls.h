#pragma once
// Fills the input record every frame from the virtual axes and buttons, the tilt of the phone
// and the keys, by the control scheme the player chose ("Controls": 0 arrows, 1 tilt).
#include "bike/controlHub.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class keyboardControls : public Component {
  public:
    Ref<controlHub> outsideControls;

    void onUpdate() override;
    void onPhysicsStep() override;
    static void reflect(TypeBuilder<keyboardControls>& t);

  private:
    // Physics steps run since each request went into the record.
    int stepsSinceRestart_ = 1;
    int stepsSinceReverse_ = 1;
};

}  // namespace zk
