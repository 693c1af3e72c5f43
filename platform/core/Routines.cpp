// Routines and delayed calls: both wait on the game clock and both die with their component.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/RoutineRecord.h"

namespace zk {

namespace detail {
// Called by the awaiters from within the leaf.resume() of Engine::resume, which is what sets
// running. The record then holds all that resumeRoutines needs to decide when the routine goes on.
void setWait(RoutineRecord* r, WaitKind kind, double seconds, coro::coroutine_handle<> leaf) {
    if (!r || !r->running) {
        Log::error("a routine waited outside the engine's routine runner; it will never resume");
        return;
    }
    Engine& e = r->owner->engine();
    r->kind = kind;
    r->leaf = leaf;
    // Counted from the moment of the wait, not from the previous wake: a 0.5 s wait begun at game
    // time 2.0 is due at 2.5, even if the wait before it ended late.
    r->wake = e.frameTime().gameTime + seconds;
    r->span = seconds;
    // A wait of no time still lasts until the next frame.
    if (kind == WaitKind::Seconds && seconds <= 0) r->kind = WaitKind::NextFrame;
    // The two phases number their passes separately, so the stamp comes from the phase that will
    // resume the wait. An end-of-frame wait made in a routine pass carries the number of an
    // end-of-frame pass already begun, so the next such pass may take it.
    r->pass = kind == WaitKind::EndOfFrame ? e.endOfFramePass() : e.routinePass();
    r->frame = e.frameTime().frameCount;
}
}  // namespace detail

// Shared by startRoutine and resumeRoutines. kind is cleared first, so that None after the resume
// means no awaiter recorded a new wait; leaf is copied, as setWait overwrites r.leaf while the
// coroutine runs.
void Engine::resume(RoutineRecord& r) {
    r.running = true;
    r.kind = WaitKind::None;
    coro::coroutine_handle<> leaf = r.leaf;
    leaf.resume();
    r.running = false;
    if (r.root.done()) {
        if (auto err = r.root.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                logFailure(r.owner, "routine", e.what());
            } catch (...) {
                logFailure(r.owner, "routine", "unknown exception");
            }
        }
        r.cancelled = true;
    } else if (r.kind == WaitKind::None && !r.cancelled) {
        // Suspended on something that is not ours: it can never be resumed.
        logFailure(r.owner, "routine",
                   "waited on something other than WaitSeconds, NextFrame or EndOfFrame");
        r.cancelled = true;
    }
}

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.destroyed_ || !owner.object_->activeInHierarchy()) {
        Log::warning("routine not started: " + owner.describe() + " is hidden or destroyed");
        return {};
    }
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextRoutineId_++;
    rec->owner = &owner;
    rec->root = routine.release();
    rec->root.promise().record = rec.get();
    rec->leaf = rec->root;
    RoutineRecord& r = *rec;
    // Listed before its first segment runs, so that stopRoutines called from inside that segment
    // finds it. r stays good if routines_ grows meanwhile, as the vector holds pointers to the
    // records.
    routines_.push_back(std::move(rec));
    RoutineHandle handle{r.id};
    resume(r);  // the first segment runs now
    return handle;
}

// Stopping just sets a mark, so a routine may stop itself: it runs on to its next wait and is not
// resumed after that.
void Engine::stopRoutine(Component& owner, RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r && r->id == handle.id && r->owner == &owner) r->cancelled = true;
    }
}

void Engine::stopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r && r->owner == &owner) r->cancelled = true;
    }
}

std::size_t Engine::routineCount() const {
    return static_cast<std::size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const auto& r) { return r && !r->cancelled; }));
}

void Engine::resumeRoutines(WaitKind phase) {
    std::uint64_t pass;
    if (phase == WaitKind::EndOfFrame) {
        pass = ++endOfFramePass_;
    } else {
        pass = ++routinePass_;
    }
    // Routines started while we walk begin their waits in this pass and are left for the next.
    const std::size_t n = routines_.size();
    // Walked by index, as a resumed routine may start others and make the vector reallocate.
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord* r = routines_[i].get();
        if (!r || r->cancelled || r->running || r->pass >= pass) continue;
        bool due = false;
        if (phase == WaitKind::EndOfFrame) {
            due = r->kind == WaitKind::EndOfFrame;
        } else if (r->kind == WaitKind::NextFrame) {
            due = r->frame < time_.frameCount;
        } else if (r->kind == WaitKind::Seconds) {
            due = r->frame < time_.frameCount && timerDue(time_.gameTime, r->wake, r->span);
        }
        if (due) resume(*r);
    }
    reapRoutines();
}

// Finished and stopped routines are destroyed here, never while they run.
void Engine::reapRoutines() {
    for (auto& r : routines_) {
        if (r && r->cancelled && !r->running) {
            // The root's frame owns the Routine it awaits, and that one's frame the next, so
            // destroying the root frees the nested frames too.
            if (r->root) r->root.destroy();
            r.reset();
        }
    }
    routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
}

void Engine::addDelayedCall(Component& owner, std::string_view op, double delay, double repeat) {
    if (!Registry::hasOperation(owner, op)) {
        Log::error("delayed call: " + owner.describe() + " has no operation '" + std::string(op) +
                   "'");
        return;
    }
    auto call = std::make_unique<DelayedCall>();
    call->owner = &owner;
    call->life = owner.life();
    call->operation = std::string(op);
    call->since = time_.gameTime;
    call->due = time_.gameTime + std::max(0.0, delay);
    call->repeat = std::max(0.0, repeat);
    delayedCalls_.push_back(std::move(call));
}

// An empty op matches each of the owner's calls. They are marked, not erased, since an operation
// run by runDelayedCalls may cancel calls while that loop walks the vector.
void Engine::cancelDelayedCalls(const Component& owner, std::string_view op) {
    for (auto& c : delayedCalls_) {
        if (c->owner == &owner && (op.empty() || c->operation == op)) c->cancelled = true;
    }
}

bool Engine::hasDelayedCall(const Component& owner, std::string_view op) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const auto& c) {
        return !c->cancelled && c->life->alive && c->owner == &owner &&
               (op.empty() || c->operation == op);
    });
}

double Engine::delayedCallTimeLeft(const Component& owner, std::string_view op) const {
    // -1 stands for no such call; an overdue one gives 0, and of several the soonest counts.
    double left = -1;
    for (const auto& c : delayedCalls_) {
        if (c->cancelled || !c->life->alive || c->owner != &owner || c->operation != op) continue;
        double d = std::max(0.0, c->due - time_.gameTime);
        if (left < 0 || d < left) left = d;
    }
    return left;
}

void Engine::runDelayedCalls() {
    const std::size_t n = delayedCalls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall* c = delayedCalls_[i].get();
        if (c->cancelled || !c->life->alive) continue;
        if (!timerDue(time_.gameTime, c->due, c->due - c->since)) continue;
        // Settled before the call, so the operation sees its own one-shot call as gone and may ask
        // for it again. A repeat adds to due, not to the current time: with 0.5 s, a call due at
        // 2.0 but run at 2.02 is next due at 2.5.
        if (c->repeat > 0) {
            c->due += c->repeat;
        } else {
            c->cancelled = true;
        }
        Component* owner = c->owner;
        std::string op = c->operation;  // the call may add delayed calls and move this one
        guard(owner, op, [&] { Registry::invoke(*owner, op); });
    }
    delayedCalls_.erase(
        std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                       [](const auto& c) { return c->cancelled || !c->life->alive; }),
        delayedCalls_.end());
}

}  // namespace zk
