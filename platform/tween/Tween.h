#pragma once
// Move and rotate tweens on the game clock. A tween eases an object's position (world or
// local) or its local rotation from where it is when the tween is made to a target over a
// duration in game seconds, then calls its completion callback once. The tweens advance after
// the frame's routines (EngineSystem::animate), so a time scale of 0 freezes them and 0.0001
// slows them ten thousand times. A tween whose object is destroyed ends without its callback.
//
//   tweenMove(coin, target, 0.8f).setEase(Ease::InQuad).setOnComplete([&] { ... });
//
// Starting a tween makes nothing on the heap once the system has as many records as tweens run
// at once: an ended tween's record is kept and handed to a later tween, and the completion
// callback is held inside the record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Life.h"
#include "platform/tween/Easing.h"

namespace zk {

enum class Space { World, Local };

// A tween's completion callback, held inline: a lambda capturing up to four pointers' worth
// (capture a pointer to anything larger). Move-only.
class TweenCallback {
  public:
    static constexpr std::size_t kCapacity = 4 * sizeof(void*);

    TweenCallback() = default;
    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, TweenCallback> && std::is_invocable_v<D&>)
        TweenCallback(F&& f) {  // not explicit: setOnComplete takes a lambda as it stands
        static_assert(sizeof(D) <= kCapacity,
                      "a tween callback captures at most four pointers' worth; capture a "
                      "pointer to the rest");
        static_assert(alignof(D) <= alignof(std::max_align_t));
        static_assert(std::is_nothrow_move_constructible_v<D>);
        if constexpr (std::is_pointer_v<D>) {
            if (!f) return;  // a null function pointer: no callback
        }
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }
    TweenCallback(TweenCallback&& other) noexcept { take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(storage_); }
    void reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

  private:
    struct Ops {
        void (*call)(void*);
        void (*move)(void* from, void* to);  // constructs at `to`, destroys `from`
        void (*destroy)(void*);
    };
    template <class D>
    static constexpr Ops kOps = {[](void* p) { (*static_cast<D*>(p))(); },
                                 [](void* from, void* to) {
                                     D& source = *static_cast<D*>(from);
                                     ::new (to) D(std::move(source));
                                     source.~D();
                                 },
                                 [](void* p) { static_cast<D*>(p)->~D(); }};

    void take(TweenCallback& other) {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    alignas(std::max_align_t) unsigned char storage_[kCapacity];
    const Ops* ops_ = nullptr;
};

class Tween {
  public:
    enum class Kind { MoveWorld, MoveLocal, RotateLocal };

    Tween& setEase(Ease curve) {
        ease_ = curve;
        return *this;
    }
    // Called once, under the engine's guard, after the object reached the target.
    Tween& setOnComplete(TweenCallback callback) {
        onComplete_ = std::move(callback);
        return *this;
    }
    // Game seconds to wait before starting; the start value is read when it starts.
    Tween& setDelay(float seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    std::uint64_t id() const { return id_; }
    Kind kind() const { return kind_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }

  private:
    friend class TweenSystem;
    std::uint64_t id_ = 0;
    Kind kind_ = Kind::MoveWorld;
    SceneObject* object_ = nullptr;
    Life life_;
    Vec3 from_, to_;
    Quat fromRotation_, toRotation_;
    float duration_ = 0, elapsed_ = 0, delay_ = 0;
    bool started_ = false;
    bool done_ = false;
    Ease ease_ = kDefaultEase;
    TweenCallback onComplete_;
};

class TweenSystem : public EngineSystem {
  public:
    // Adds the tween system to the engine (once; later calls return the same one).
    static TweenSystem& install(Engine& engine);
    // The engine's tween system, installed on first use.
    static TweenSystem& of(Engine& engine);

    // The returned tween stays valid until it completes or is cancelled; after that its record
    // may carry a later tween, so hold its id, not the reference, past that.
    Tween& move(SceneObject& object, Vec3 to, float seconds, Space space = Space::World);
    // To local Euler angles (degrees), turning the shortest way.
    Tween& rotateLocal(SceneObject& object, Vec3 eulerDegrees, float seconds);

    // Ends tweens without their callbacks.
    void cancel(std::uint64_t id);
    void cancel(const SceneObject& object);
    void cancelAll();
    bool isTweening(const SceneObject& object) const;
    std::size_t activeCount() const;

    void animate(double dt) override;

  private:
    Tween& add(SceneObject& object, Tween::Kind kind, float seconds);
    void start(Tween& t);
    void apply(Tween& t, float fraction);

    std::vector<std::unique_ptr<Tween>> records_;  // every record made, running or idle
    std::vector<Tween*> tweens_;                   // running (or ended this frame)
    std::vector<Tween*> idle_;                     // ended, waiting for a later tween
    std::uint64_t nextId_ = 1;
};

inline Tween& tweenMove(SceneObject& object, Vec3 to, float seconds, Space space = Space::World) {
    return TweenSystem::of(object.engine()).move(object, to, seconds, space);
}
inline Tween& tweenRotateLocal(SceneObject& object, Vec3 eulerDegrees, float seconds) {
    return TweenSystem::of(object.engine()).rotateLocal(object, eulerDegrees, seconds);
}

}  // namespace zk
