#pragma once
// Input state of one frame: keys, pointers, the accelerometer and the virtual input layer
// (named axes and buttons fed by on-screen controls, tilt and key bindings). Devices, the
// script runner and tests all feed the same state, so the game cannot tell them apart.
//
// Edges ("went down this frame") are collected as events arrive and become this frame's edges
// in beginFrame(), which the input system calls first thing in every frame, after the device
// events were read. So a key pressed between two frames counts as pressed in the next one.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace zk {

class Engine;

enum class Key : std::uint16_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Slash,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Delete,
    Count
};

// "F", "2", "Slash", "RightShift", "Escape", "Left", "Delete"...; Key::Unknown for anything else.
Key keyFromName(std::string_view name);
std::string keyName(Key key);

// What the game reads from the input layer in one frame, as plain values: every key held, gone
// down and gone up (one bit per Key), the axes and buttons of the ride, and the accelerometer. A
// run is recorded as one of these per frame and played back by restoring them, so the game
// reads exactly what it read when the run was ridden.
struct InputFrame {
    // Buttons the ride reads, one bit each, in this order: the respawn, the camera, the jump,
    // and the stunt level's trick buttons. New ones go at the end, so recorded bits keep their
    // meaning.
    static constexpr std::array<std::string_view, 7> buttonNames{
        "r", "c", "Jump", "BackFlip", "FrontFlip", "HalfTurn", "Manual"};
    static_assert(buttonNames.size() <= 8, "InputFrame keeps the buttons in one byte each");
    static constexpr std::array<std::string_view, 2> axisNames{"Horizontal", "Vertical"};

    std::uint64_t keysHeld = 0, keysDown = 0, keysUp = 0;
    std::array<float, 2> axes{};     // virtual axes, by axisNames
    std::array<float, 2> rawAxes{};  // raw axes (keys and sticks), by axisNames
    std::uint8_t buttonsHeld = 0, buttonsDown = 0, buttonsUp = 0;
    Vec3 acceleration{0, -1, 0};

    bool operator==(const InputFrame&) const = default;
};
static_assert(static_cast<int>(Key::Count) <= 64, "InputFrame keeps one bit per key");

struct Pointer {
    int id = 0;
    Vec2 position;  // pixels, origin at the bottom left of the window
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool pendingPress = false;
    bool pendingRelease = false;
};

class Input {
  public:
    // An engine's input state, made on first use (a service of the engine).
    static Input& of(Engine& engine);
    // The running engine's.
    static Input& current();

    void beginFrame();

    // --- Keys ---
    void setKey(Key key, bool pressed);
    bool getKey(Key key) const;      // held
    bool getKeyDown(Key key) const;  // went down this frame
    bool getKeyUp(Key key) const;    // went up this frame
    // The back key of a phone; Escape on desktop.
    bool backPressed() const { return getKeyDown(Key::Escape); }

    // --- Raw axes from keys and sticks ("Horizontal": arrows and A/D, "Vertical": arrows
    // and W/S, plus any gamepad stick value fed with setRawAxis) ---
    float getAxisRaw(std::string_view name) const;
    void setRawAxis(std::string_view name, float value);  // a stick; 0 when released

    // --- Virtual input layer ---
    float getAxis(std::string_view name) const;
    void setVirtualAxis(std::string_view name, float value);
    // Digital sources (keys, on-screen buttons) say where an axis should go. An axis with a
    // ramp moves there once a frame, as a thumb on a stick would: the steering axis
    // "Horizontal" reaches full lock in a quarter of a second and returns to centre in a
    // tenth. An axis without one (the throttle) takes the value at once. Analogue sources
    // (sticks, tilt, the autopilot) write axes directly with setVirtualAxis; a digital axis at
    // rest writes nothing, so it leaves the axis to them.
    void setDigitalAxis(std::string_view name, float target);
    void advanceDigitalAxes(float dt);
    // Axis units per second away from centre and back towards it; rise 0 removes the ramp.
    void setDigitalRamp(std::string_view name, float rise, float fall);
    static constexpr float kSteerRise = 4;
    static constexpr float kSteerFall = 10;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);

    // --- Accelerometer: gravity in device units (g), x to the right of a landscape screen ---
    Vec3 acceleration() const { return acceleration_; }
    void setAcceleration(Vec3 a) { acceleration_ = a; }
    // A real sensor's reading. From its first one on the sensor is the tilt: the desktop's
    // emulation stands aside (TiltEmulation).
    void setSensorAcceleration(Vec3 a) {
        acceleration_ = a;
        sensor_ = true;
    }
    bool accelerationFromSensor() const { return sensor_; }

    // --- Pointers (touches; the mouse is pointer 0) ---
    void pointerDown(int id, Vec2 position);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position);
    const std::vector<Pointer>& pointers() const { return pointers_; }

    // --- Recording and playing back ---
    // What the game reads this frame. Stick values enter the raw axes only through what
    // getAxisRaw reports.
    InputFrame capture() const;
    // Makes this frame read as `frame`: keys, their edges, the axes, the ride's buttons and the
    // accelerometer. Whatever waited for the next frame's edges is dropped, so nothing but the
    // recording reaches the game; pointers stay (the UI hands them out).
    void restore(const InputFrame& frame);

    // Releases everything (focus lost, scene tests).
    void reset();
    // Keys, axes and buttons read as untouched this frame, edges included; pointers stay (the
    // UI has already handed them out). Something that covers the game (a full-screen ad) calls
    // it every frame so that only it hears the player.
    void dropKeysAndAxes();

  private:
    std::set<Key> held_, down_, up_, pendingDown_, pendingUp_;
    std::map<std::string, float, std::less<>> rawAxes_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    struct DigitalAxis {
        float target = 0, value = 0;
    };
    struct Ramp {
        float rise = 0, fall = 0;
    };
    std::map<std::string, DigitalAxis, std::less<>> digitalAxes_;
    std::map<std::string, Ramp, std::less<>> ramps_{{"Horizontal", {kSteerRise, kSteerFall}}};
    std::set<std::string, std::less<>> buttonsHeld_, buttonsDown_, buttonsUp_;
    std::set<std::string, std::less<>> pendingButtonsDown_, pendingButtonsUp_;
    Vec3 acceleration_{0, -1, 0};
    bool sensor_ = false;
    std::vector<Pointer> pointers_;
};

// Plain access for game code: VirtualInput::getAxis("Horizontal").
struct VirtualInput {
    static float getAxis(std::string_view name) { return Input::current().getAxis(name); }
    static bool getButton(std::string_view name) { return Input::current().getButton(name); }
    static bool getButtonDown(std::string_view name) {
        return Input::current().getButtonDown(name);
    }
    static bool getButtonUp(std::string_view name) { return Input::current().getButtonUp(name); }
    static void setAxis(std::string_view name, float v) {
        Input::current().setVirtualAxis(name, v);
    }
    static void pressButton(std::string_view name) { Input::current().pressButton(name); }
    static void releaseButton(std::string_view name) { Input::current().releaseButton(name); }
};

}  // namespace zk
