/*
 * Turns device and on-screen events into the state the getters answer from. The event methods
 * change the held sets at once and note the press or release in a pending set, which beginFrame()
 * moves into the sets that getKeyDown(), getButtonUp() and their kin read. Raw and virtual axes
 * live in separate maps, so getAxis() does not look at held keys. Digital axes keep a target and a
 * value of their own and reach the virtual map through setVirtualAxis(), at once or as
 * advanceDigitalAxes() ramps them.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk {
namespace {

struct KeyNameEntry {
    Key key;
    const char* name;
};

// F11 and F12 are not in this table: keyFromName() and keyName() test for them separately. An
// entry here serves both directions.
const std::array<KeyNameEntry, 25> kNamedKeys = {{
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Escape, "Escape"},
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Tab, "Tab"},
    {Key::Slash, "Slash"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftCtrl, "LeftCtrl"},
    {Key::RightCtrl, "RightCtrl"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
}};

}  // namespace

// Single letters match in either case and rely on A to Z and Digit0 to Digit9 being consecutive in
// Key: 'c' becomes 'C', which is Key::A + 2. Longer names must match exactly, so "space" gives
// Key::Unknown.
Key keyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9')
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
        if (c == '/') return Key::Slash;
    }
    if (name == "F11") return Key::F11;
    if (name == "F12") return Key::F12;
    for (const auto& e : kNamedKeys) {
        if (name == e.name) return e.key;
    }
    return Key::Unknown;
}

std::string keyName(Key key) {
    int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z)
        return std::string(1, static_cast<char>('A' + k - static_cast<int>(Key::A)));
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Digit0)));
    }
    if (key == Key::F11) return "F11";
    if (key == Key::F12) return "F12";
    for (const auto& e : kNamedKeys) {
        if (e.key == key) return e.name;
    }
    return "Unknown";
}

Input& Input::of(Engine& engine) {
    return engine.ensureService<Input>();
}

Input& Input::current() {
    return of(Engine::current());
}

void Input::beginFrame() {
    down_ = std::move(pendingDown_);
    up_ = std::move(pendingUp_);
    // A moved-from set is valid but its contents are unspecified, so the clear is what guarantees
    // that no edge is reported twice.
    pendingDown_.clear();
    pendingUp_.clear();
    buttonsDown_ = std::move(pendingButtonsDown_);
    buttonsUp_ = std::move(pendingButtonsUp_);
    pendingButtonsDown_.clear();
    pendingButtonsUp_.clear();
    // A pointer lifted last frame has had its frame of "released"; it goes now.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return !p.down && !p.pendingRelease; }),
                    pointers_.end());
    // A tap that starts and ends between two frames has both flags pending, so it reads as pressed
    // and released in the same frame, with down already false.
    for (auto& p : pointers_) {
        p.pressedThisFrame = p.pendingPress;
        p.releasedThisFrame = p.pendingRelease;
        p.pendingPress = p.pendingRelease = false;
    }
}

void Input::setKey(Key key, bool pressed) {
    if (key == Key::Unknown) return;
    if (pressed) {
        // Only a change makes an edge: a repeated press finds the key already in held_, and
        // releasing a key that is not held does nothing.
        if (held_.insert(key).second) pendingDown_.insert(key);
    } else if (held_.erase(key)) {
        pendingUp_.insert(key);
    }
}

bool Input::getKey(Key key) const {
    return held_.count(key) > 0;
}
bool Input::getKeyDown(Key key) const {
    return down_.count(key) > 0;
}
bool Input::getKeyUp(Key key) const {
    return up_.count(key) > 0;
}

float Input::getAxisRaw(std::string_view name) const {
    float keys = 0;
    if (name == "Horizontal") {
        // Two keys for one direction count once and opposite directions cancel: Right with D gives
        // 1, Right with A gives 0.
        keys = static_cast<float>((getKey(Key::Right) || getKey(Key::D)) -
                                  (getKey(Key::Left) || getKey(Key::A)));
    } else if (name == "Vertical") {
        keys = static_cast<float>((getKey(Key::Up) || getKey(Key::W)) -
                                  (getKey(Key::Down) || getKey(Key::S)));
    }
    auto it = rawAxes_.find(name);
    float stick = it == rawAxes_.end() ? 0.0f : it->second;
    // A raw axis reads -1, 0 or 1 from keys; a stick gives its own value and wins when larger.
    return std::abs(stick) > std::abs(keys) ? stick : keys;
}

void Input::setRawAxis(std::string_view name, float value) {
    rawAxes_[std::string(name)] = clampf(value, -1.0f, 1.0f);
}

float Input::getAxis(std::string_view name) const {
    auto it = virtualAxes_.find(name);
    return it == virtualAxes_.end() ? 0.0f : it->second;
}

void Input::setVirtualAxis(std::string_view name, float value) {
    virtualAxes_[std::string(name)] = clampf(value, -1.0f, 1.0f);
}

void Input::setDigitalAxis(std::string_view name, float target) {
    auto it = digitalAxes_.find(name);
    if (it == digitalAxes_.end()) it = digitalAxes_.emplace(std::string(name), DigitalAxis{}).first;
    DigitalAxis& a = it->second;
    a.target = clampf(target, -1.0f, 1.0f);
    // A ramped axis takes only its new target here; advanceDigitalAxes() moves the value.
    if (!ramps_.count(name)) {
        a.value = a.target;
        setVirtualAxis(name, a.value);
    }
}

void Input::setDigitalRamp(std::string_view name, float rise, float fall) {
    if (rise > 0 && fall > 0) {
        ramps_[std::string(name)] = {rise, fall};
    } else if (auto it = ramps_.find(name); it != ramps_.end()) {
        ramps_.erase(it);
    }
}

void Input::advanceDigitalAxes(float dt) {
    dt = std::max(dt, 0.0f);
    for (auto& [name, a] : digitalAxes_) {
        auto ramp = ramps_.find(name);
        if (ramp == ramps_.end()) continue;
        float v = a.value;
        bool reversing = a.target != 0 && v != 0 && (a.target > 0) != (v > 0);
        // With a fall of 10 and a 0.05 s frame, a value of 1 released to 0 goes to 0.5, then 0. A
        // reversal from 0.3 towards -1 stops at 0 in the first frame, and at a rise of 4 reads
        // -0.2 in the next.
        if (v != 0 && (reversing || std::abs(a.target) < std::abs(v))) {
            // Towards centre first, at the faster rate; a reversal then rises from there.
            v = moveTowards(v, reversing ? 0.0f : a.target, ramp->second.fall * dt);
        } else {
            v = moveTowards(v, a.target, ramp->second.rise * dt);
        }
        // The old value is tested too, so that the step landing on 0 is still written before the
        // axis falls silent.
        if (v != 0 || a.value != 0) setVirtualAxis(name, v);
        a.value = v;
    }
}

bool Input::getButton(std::string_view name) const {
    return buttonsHeld_.count(name) > 0;
}
bool Input::getButtonDown(std::string_view name) const {
    return buttonsDown_.count(name) > 0;
}
bool Input::getButtonUp(std::string_view name) const {
    return buttonsUp_.count(name) > 0;
}

void Input::pressButton(std::string_view name) {
    if (buttonsHeld_.emplace(name).second) pendingButtonsDown_.emplace(name);
}

void Input::releaseButton(std::string_view name) {
    auto it = buttonsHeld_.find(name);
    if (it == buttonsHeld_.end()) return;
    buttonsHeld_.erase(it);
    pendingButtonsUp_.emplace(name);
}

void Input::pointerDown(int id, Vec2 position) {
    for (auto& p : pointers_) {
        if (p.id == id) {
            p.position = position;
            // A pointer already down is only moved. One lifted since the last frame is still
            // listed and is taken up again, its pending release kept beside the new press.
            if (!p.down) p.pendingPress = true;
            p.down = true;
            return;
        }
    }
    Pointer p;
    p.id = id;
    p.position = position;
    p.down = true;
    p.pendingPress = true;
    pointers_.push_back(p);
}

void Input::pointerMove(int id, Vec2 position) {
    for (auto& p : pointers_) {
        if (p.id == id) p.position = position;
    }
}

void Input::pointerUp(int id, Vec2 position) {
    for (auto& p : pointers_) {
        if (p.id == id && p.down) {
            p.position = position;
            p.down = false;
            // The pointer stays listed so that the next frame can report the release; the
            // beginFrame() after that erases it.
            p.pendingRelease = true;
        }
    }
}

void Input::reset() {
    // Held keys and buttons leave release edges for the next beginFrame(), so code waiting for
    // getKeyUp() or getButtonUp() still gets its answer.
    for (Key k : held_)
        pendingUp_.insert(k);
    held_.clear();
    for (const auto& b : buttonsHeld_)
        pendingButtonsUp_.insert(b);
    buttonsHeld_.clear();
    virtualAxes_.clear();
    digitalAxes_.clear();
    rawAxes_.clear();
    pointers_.clear();
}

// Unlike reset(), this leaves no release edges behind. A key still physically down reads as up
// until setKey() reports a press again, and its release makes no edge because held_ no longer has
// it.
void Input::dropKeysAndAxes() {
    held_.clear();
    down_.clear();
    up_.clear();
    pendingDown_.clear();
    pendingUp_.clear();
    buttonsHeld_.clear();
    buttonsDown_.clear();
    buttonsUp_.clear();
    pendingButtonsDown_.clear();
    pendingButtonsUp_.clear();
    virtualAxes_.clear();
    rawAxes_.clear();
}

}  // namespace zk
