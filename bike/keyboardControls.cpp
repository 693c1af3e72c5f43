/*
 * Once a frame, touch axes, keys or the tilt sensor are turned into the bike's input record, which
 * the physics steps then read. Most values are simply overwritten each frame, but restart and
 * reverse are held as requests. The frame update raises them and the physics step counts steps, so
 * a press survives frames in which no step runs.
 */
#include "bike/keyboardControls.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "progress/ProgressStore.h"

namespace zk {

namespace {
// The touch throttle stays just under the full-power threshold of the bike (0.9).
constexpr float kTouchThrottleDivisor = 1.112f;

// A one-shot request: set when the button went down, kept until a physics step has run.
void oneShot(bool& flag, bool wentDown, int& stepsSince) {
    if (wentDown) {
        flag = true;
        stepsSince = 0;
    } else if (stepsSince > 0) {
        // Reached in the first frame after a step has run, so one press can span several steps of
        // the same frame.
        flag = false;
    }
}

// Moves by 0.1 per frame, not per second, and snaps to 0 on release. With both keys held the
// changes cancel, except at 1, which drops to 0.9.
float shift(float value, bool more, bool less) {
    if (!more && !less) return 0;
    if (more) value = std::min(value + 0.1f, 1.0f);
    if (less) value = std::max(value - 0.1f, -1.0f);
    return value;
}
}  // namespace

void keyboardControls::onUpdate() {
    controlHub& hub = *outsideControls;
    Input& input = Input::of(engine());
    bool fullThrottleKey = input.getKey(Key::Digit2);

    if (!fullThrottleKey) {
        float axis = VirtualInput::getAxis("Vertical");
        // A full axis of 1 gives about 0.899.
        hub.Vertical = axis / kTouchThrottleDivisor;
        // Dividing and multiplying back: a backward demand passes unscaled, exactly.
        if (VirtualInput::getAxis("Vertical") < 0) hub.Vertical = axis;
    }

    switch (ProgressStore::ReadInt("Controls")) {
        case 0:
            hub.Horizontal = VirtualInput::getAxis("Horizontal");
            if (fullThrottleKey) hub.Vertical = 1;
            break;
        case 1:
            hub.Horizontal = input.acceleration().x;
            break;
        default:
            break;
    }

    hub.VerticalMassShift =
        shift(hub.VerticalMassShift, input.getKey(Key::F), input.getKey(Key::V));
    hub.HorizontalMassShift =
        shift(hub.HorizontalMassShift, input.getKey(Key::E), input.getKey(Key::Q));
    hub.rearBrakeOn = input.getKey(Key::X);
    oneShot(hub.restartBike, VirtualInput::getButtonDown("r"), stepsSinceRestart_);
    hub.fullRestartBike = input.getKey(Key::RightShift);
    oneShot(hub.reverse, VirtualInput::getButtonDown("c"), stepsSinceReverse_);
}

void keyboardControls::onPhysicsStep() {
    // Only zero versus non-zero matters, so the cap just stops the count growing.
    stepsSinceRestart_ = std::min(stepsSinceRestart_ + 1, 2);
    stepsSinceReverse_ = std::min(stepsSinceReverse_ + 1, 2);
}

void keyboardControls::reflect(TypeBuilder<keyboardControls>& t) {
    t.field("outsideControls", &keyboardControls::outsideControls);
}

}  // namespace zk
