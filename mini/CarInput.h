#pragma once
// Links the on-screen gas and brake buttons (press and release) to the scene's car. The link
// is made 0.3 s into the scene; a button pressed before that does nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class CarController;

class CarInput : public Component {
  public:
    Ref<CarController> carController;  // found at run time

    void onStarted() override;
    void Gas();
    void Brake();
    void ReleaseGasBrake();
    static void reflect(TypeBuilder<CarInput>& t);

  private:
    Routine link();
};

}  // namespace zk
