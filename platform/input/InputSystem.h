#pragma once
// First in every frame: a device backend (the window's event pump) reads its events, then
// the edges they made become this frame's and the digital axes ramp by the frame's time.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace zk {

class InputSystem : public EngineSystem {
  public:
    void pollInput() override {
        pollDevices();
        Input& input = Input::of(engine());
        input.beginFrame();
        input.advanceDigitalAxes(static_cast<float>(engine().frameTime().unscaledDelta));
    }

  protected:
    virtual void pollDevices() {}
};

}  // namespace zk
