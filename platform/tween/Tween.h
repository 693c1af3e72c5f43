#pragma once
// Move and rotate tweens on the game clock. A tween eases an object's position (world or
// local) or its local rotation from where it is when the tween is made to a target over a
// duration in game seconds, then calls its completion callback once. The tweens advance after
// the frame's routines (EngineSystem::animate), so a time scale of 0 freezes them and 0.0001
// slows them ten thousand times. A tween whose object is destroyed ends without its callback.
//
//   tweenMove(coin, target, 0.8f).setEase(Ease::InQuad).setOnComplete([&] { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Life.h"
#include "platform/tween/Easing.h"

namespace zk {

enum class Space { World, Local };

class Tween {
  public:
    enum class Kind { MoveWorld, MoveLocal, RotateLocal };

    Tween& setEase(Ease curve) {
        ease_ = curve;
        return *this;
    }
    // Called once, under the engine's guard, after the object reached the target.
    Tween& setOnComplete(std::function<void()> callback) {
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
    std::function<void()> onComplete_;
};

class TweenSystem : public EngineSystem {
  public:
    // Adds the tween system to the engine (once; later calls return the same one).
    static TweenSystem& install(Engine& engine);
    // The engine's tween system, installed on first use.
    static TweenSystem& of(Engine& engine);

    // The returned tween stays valid until it completes or is cancelled.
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

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::uint64_t nextId_ = 1;
};

inline Tween& tweenMove(SceneObject& object, Vec3 to, float seconds, Space space = Space::World) {
    return TweenSystem::of(object.engine()).move(object, to, seconds, space);
}
inline Tween& tweenRotateLocal(SceneObject& object, Vec3 eulerDegrees, float seconds) {
    return TweenSystem::of(object.engine()).rotateLocal(object, eulerDegrees, seconds);
}

}  // namespace zk
