#pragma once
// Routines: C++20 coroutines that run across frames on the component that starts them.
//
//   Routine Counter::countDown() {
//       co_await WaitSeconds{1.0f};   // game seconds: a time scale of 0 holds it here
//       co_await NextFrame{};
//       co_await EndOfFrame{};        // after this frame has been drawn
//       co_await other();             // runs another routine to its end
//   }
//   startRoutine(countDown());
//
// A routine is created suspended; its first segment runs inside startRoutine. The engine
// resumes waiting routines after the frame updates (end-of-frame ones after rendering). A
// routine stops for good when its component's object is hidden or destroyed.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Compat.h"

namespace zk {

struct RoutineRecord;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
  public:
    struct promise_type {
        coro::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;
        // The engine's record of the started routine this one runs in (nested ones share their
        // root's); its awaiters record there what it waits for.
        RoutineRecord* record = nullptr;

        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // The awaiting routine, if any, goes on; it may destroy this one on the way.
            coro::Transfer await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                return coro::transferTo(h.promise().continuation);
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    // Awaiting a routine runs it nested; the awaiting one resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::Transfer await_suspend(Handle awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        handle_.promise().record = awaiting.promise().record;
        return coro::transferTo(handle_);
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Records in the routine's record what `leaf` (the innermost routine) waits for.
void setWait(RoutineRecord* record, WaitKind kind, double seconds, coro::coroutine_handle<> leaf);
}  // namespace detail

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::setWait(h.promise().record, WaitKind::Seconds, seconds, h);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::setWait(h.promise().record, WaitKind::NextFrame, 0, h);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::setWait(h.promise().record, WaitKind::EndOfFrame, 0, h);
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine so it can be stopped; 0 is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace zk
