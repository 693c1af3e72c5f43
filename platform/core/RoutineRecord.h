#pragma once
// The engine's bookkeeping of started routines and delayed calls (engine-internal).
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Life.h"
#include "platform/core/Routine.h"

namespace zk {

struct RoutineRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, where the wait was made
    WaitKind kind = WaitKind::None;
    double wake = 0;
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
    double repeat = 0;
    bool cancelled = false;
};

}  // namespace zk
