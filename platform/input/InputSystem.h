#pragma once
// First in every frame: a device backend (the window's event pump) reads its events, then
// the edges they made become this frame's.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace zk {

class InputSystem : public EngineSystem {
  public:
    void pollInput() override {
        pollDevices();
        Input::current().beginFrame();
    }

  protected:
    virtual void pollDevices() {}
};

}  // namespace zk
