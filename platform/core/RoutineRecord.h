#pragma once
// The engine's bookkeeping of started routines and delayed calls (engine-internal).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Life.h"
#include "platform/core/Routine.h"

namespace zk {

// Waits and delays come in as float seconds, so 0.1f is a shade over 0.1 s, and game time, a sum
// of frame lengths, may fall a shade short of a round number: a timer of `span` seconds is due
// once game time is within that rounding of `due`. So a wait of 0.1 s at 60 frames a second
// ends on the sixth frame, as 0.1 s of game time has passed, not on the seventh.
inline bool timerDue(double now, double due, double span) {
    return now >= due - (1e-6 + std::abs(span) * FLT_EPSILON);
}

struct RoutineRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    coro::coroutine_handle<> leaf;  // the innermost routine, where the wait was made
    WaitKind kind = WaitKind::None;
    double wake = 0;
    double span = 0;         // the seconds waited for
    std::uint64_t pass = 0;  // the pass during which the wait began
    std::int64_t frame = 0;  // the frame during which the wait began
    bool cancelled = false;
    bool running = false;
};

struct DelayedCall {
    Component* owner = nullptr;
    Life life;
    std::string operation;
    double due = 0;
    double since = 0;  // when it was asked for: a repeat is due on the sum of its periods
    double repeat = 0;
    bool cancelled = false;
};

}  // namespace zk
