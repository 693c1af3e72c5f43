#include "platform/input/Bindings.h"

#include <cmath>

namespace zk {

InputBindings InputBindings::defaults() {
    InputBindings b;
    b.axisKeys = {
        {Key::Up, "Vertical", 1},      {Key::W, "Vertical", 1},       {Key::Down, "Vertical", -1},
        {Key::S, "Vertical", -1},      {Key::Left, "Horizontal", -1}, {Key::A, "Horizontal", -1},
        {Key::Right, "Horizontal", 1}, {Key::D, "Horizontal", 1},
    };
    b.buttonKeys = {{Key::R, "r"}, {Key::C, "c"}, {Key::Space, "Jump"}};
    b.gamepadAxes = {
        {"GamepadLeftX", "Horizontal", 1},
        {"GamepadLeftY", "Vertical", 1},
        {"GamepadRightTrigger", "Vertical", 1},
        {"GamepadLeftTrigger", "Vertical", -1},
    };
    b.gamepadButtons = {{"GamepadA", "Jump"}, {"GamepadX", "r"}, {"GamepadY", "c"}};
    return b;
}

float InputBindings::axisValue(const Input& input, const std::string& axis) const {
    float keys = 0;
    for (const auto& k : axisKeys) {
        if (k.axis == axis && input.getKey(k.key)) keys += k.value;
    }
    keys = clampf(keys, -1, 1);
    if (keys != 0) return keys;
    return stickValue(input, axis);
}

float InputBindings::stickValue(const Input& input, const std::string& axis) const {
    float pad = 0;
    for (const auto& g : gamepadAxes) {
        if (g.axis != axis) continue;
        float v = input.getAxisRaw(g.rawAxis);
        if (std::abs(v) >= deadZone) pad += v * g.scale;
    }
    return clampf(pad, -1, 1);
}

void InputBindings::apply(Input& input) {
    std::set<std::string> axes;
    for (const auto& k : axisKeys)
        axes.insert(k.axis);
    for (const auto& g : gamepadAxes)
        axes.insert(g.axis);
    for (const std::string& axis : axes) {
        // Keys are a digital source and ramp; a stick writes its value as it stands. Either
        // writes only what changed, or its 0 once on release, and leaves the axis to the
        // on-screen controls otherwise.
        float keys = 0;
        for (const auto& k : axisKeys) {
            if (k.axis == axis && input.getKey(k.key)) keys += k.value;
        }
        keys = clampf(keys, -1, 1);
        float& lastKeys = writtenKeys_[axis];
        if (keys != lastKeys) input.setDigitalAxis(axis, keys);
        lastKeys = keys;
        float pad = keys != 0 ? 0 : axisValue(input, axis);
        float& last = written_[axis];
        if (pad != 0 || last != 0) input.setVirtualAxis(axis, pad);
        last = pad;
        // The named axis's raw reading is the keys and the bound sticks at once, unramped (the
        // keys Input reads itself): the sticks' value goes there as it changes.
        float stick = stickValue(input, axis);
        float& lastRaw = writtenRaw_[axis];
        if (stick != lastRaw) input.setRawAxis(axis, stick);
        lastRaw = stick;
    }

    std::set<std::string> holding;
    for (const auto& k : buttonKeys) {
        if (input.getKey(k.key)) holding.insert(k.button);
    }
    for (const auto& g : gamepadButtons) {
        if (input.getAxisRaw(g.rawAxis) > 0.5f) holding.insert(g.button);
    }
    for (const std::string& b : holding) {
        if (!held_.count(b)) input.pressButton(b);
    }
    for (const std::string& b : held_) {
        if (!holding.count(b)) input.releaseButton(b);
    }
    held_ = std::move(holding);
}

}  // namespace zk
