#pragma once
// Tilting the phone, on a desktop: while J is held the "phone" leans left, while L is held it
// leans right, easing towards `maxTilt` g at `rate` g per second and back to level when both
// are released; a gamepad's right stick x ("GamepadRightX") tilts it directly. The result
// goes to Input::setAcceleration as a landscape phone would report it: x to the right in g,
// gravity along -y. Once a real sensor has reported (Input::setSensorAcceleration: a phone
// browser's device orientation) the emulation stands aside and the sensor is the tilt.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace zk {

class TiltEmulation {
  public:
    float maxTilt = 0.5f;  // g at full lean
    float rate = 2.0f;     // g per second
    Key leftKey = Key::J;
    Key rightKey = Key::L;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    float tilt() const { return tilt_; }

    // Once per frame after the device events, with the frame's unscaled seconds.
    void update(Input& input, float unscaledSeconds);

  private:
    bool enabled_ = true;
    float tilt_ = 0;
};

// Runs the emulation first thing in each frame; add it after the input system.
class TiltEmulationSystem : public EngineSystem {
  public:
    explicit TiltEmulationSystem(Engine& engine) : engine_(engine) {}
    void pollInput() override {
        tilt_.update(Input::of(engine_), static_cast<float>(engine_.frameTime().unscaledDelta));
    }
    TiltEmulation& emulation() { return tilt_; }

  private:
    Engine& engine_;
    TiltEmulation tilt_;
};

}  // namespace zk
