#pragma once
// Keyboard and gamepad bindings of the virtual input layer: held keys and gamepad sticks,
// triggers and buttons drive the named axes ("Horizontal", "Vertical") and buttons ("r", "c",
// "Jump") that the game reads, alongside the on-screen controls.
//
// Default table (docs/controls.md lists it for players):
//   Up, W      -> "Vertical" +1 (pedal)      Down, S     -> "Vertical" -1 (brake)
//   Left, A    -> "Horizontal" -1            Right, D    -> "Horizontal" +1
//   R          -> button "r" (back to the last checkpoint)
//   C          -> button "c" (reverse gear)  Space       -> button "Jump"
//   Gamepad: left stick x -> "Horizontal", left stick y -> "Vertical" (up is +), right trigger
//   -> "Vertical" +, left trigger -> "Vertical" -, A -> "Jump", X -> "r", Y -> "c".
// The gamepad reaches us through raw axes the window's event pump feeds with
// Input::setRawAxis: "GamepadLeftX", "GamepadLeftY" (up is +), "GamepadLeftTrigger",
// "GamepadRightTrigger" (0 to 1), and "GamepadA", "GamepadB", "GamepadX", "GamepadY" (1 held,
// 0 released).
//
// Bindings only write what changed: keys set a digital axis's target (Input ramps the axis
// towards it), a stick sets the axis while it gives a value and back to 0 once when it lets
// go, so on-screen buttons that drive the same axis are not overwritten every frame.
// A bound stick also feeds the raw axis of the same name (Input::setRawAxis("Horizontal")),
// so getAxisRaw("Horizontal") reads the keys and the left stick at once, with no ramp and a
// key winning while it is held, as the mini game's car wants.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace zk {

struct AxisKeyBinding {
    Key key;
    std::string axis;
    float value;
};

struct ButtonKeyBinding {
    Key key;
    std::string button;
};

struct GamepadAxisBinding {
    std::string rawAxis;
    std::string axis;
    float scale;  // the axis gets raw value x scale
};

struct GamepadButtonBinding {
    std::string rawAxis;  // held while above one half
    std::string button;
};

class InputBindings {
  public:
    std::vector<AxisKeyBinding> axisKeys;
    std::vector<ButtonKeyBinding> buttonKeys;
    std::vector<GamepadAxisBinding> gamepadAxes;
    std::vector<GamepadButtonBinding> gamepadButtons;
    float deadZone = 0.15f;  // stick values below this read as 0

    // The table above.
    static InputBindings defaults();

    // Once per frame, after the device events were read.
    void apply(Input& input);

    // The value the bindings give an axis now (keys first, then the gamepad).
    float axisValue(const Input& input, const std::string& axis) const;

  private:
    // The bound sticks' part of an axis, dead zone applied.
    float stickValue(const Input& input, const std::string& axis) const;

    std::map<std::string, float> written_;      // by the sticks
    std::map<std::string, float> writtenRaw_;   // by the sticks, to the raw named axes
    std::map<std::string, float> writtenKeys_;  // the keys' digital targets
    std::set<std::string> held_;
};

// Applies the bindings first thing in each frame; add it right after the input system.
class InputBindingsSystem : public EngineSystem {
  public:
    explicit InputBindingsSystem(InputBindings bindings = InputBindings::defaults())
        : bindings_(std::move(bindings)) {}
    void pollInput() override { bindings_.apply(Input::of(engine())); }
    InputBindings& bindings() { return bindings_; }

  private:
    InputBindings bindings_;
};

}  // namespace zk
