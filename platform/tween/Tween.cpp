/*
 * Runs tweens from creation to reuse. `move` and `rotateLocal` take a record from `add`, which
 * puts it on the running list; `animate` then counts down its delay, reads the start value,
 * applies the eased value and fires the callback. Cancelling only sets `done_`, and the pass at
 * the end of `animate` is what takes records off the list, so callbacks may cancel or add tweens
 * while the list is being walked. Records are held by unique_ptr, so pointers to them survive
 * growth of the vectors.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace zk {

TweenSystem& TweenSystem::install(Engine& engine) {
    if (auto* existing = engine.service<TweenSystem>()) return *existing;
    auto system = std::make_shared<TweenSystem>();
    // Registered twice: as a service so the lookup above finds it next time, and as a system so
    // the engine drives it.
    engine.setService<TweenSystem>(system);
    engine.addSystem(system);
    return *system;
}

TweenSystem& TweenSystem::of(Engine& engine) {
    return install(engine);
}

Tween& TweenSystem::add(SceneObject& object, Tween::Kind kind, float seconds) {
    Tween* t = nullptr;
    if (idle_.empty()) {
        records_.push_back(std::make_unique<Tween>());
        t = records_.back().get();
        // Room for every record to wait idle, so that ending tweens makes nothing.
        idle_.reserve(records_.capacity());
    } else {
        // The whole record is reset below, so no delay, curve or flag of the ended tween carries
        // over.
        t = idle_.back();
        idle_.pop_back();
        *t = Tween();
    }
    // A new id for a reused record: the ended tween's id no longer reaches it.
    t->id_ = nextId_++;
    t->kind_ = kind;
    t->object_ = &object;
    t->life_ = object.life();
    // A zero or negative duration becomes 0, which `animate` treats as finished on the first step
    // after any delay.
    t->duration_ = seconds > 0 ? seconds : 0;
    tweens_.push_back(t);
    return *t;
}

Tween& TweenSystem::move(SceneObject& object, Vec3 to, float seconds, Space space) {
    Tween& t = add(object, space == Space::World ? Tween::Kind::MoveWorld : Tween::Kind::MoveLocal,
                   seconds);
    t.to_ = to;
    return t;
}

// The target is kept in two forms: the quaternion for `slerp` on the way, the Euler angles for the
// exact landing in `apply`.
Tween& TweenSystem::rotateLocal(SceneObject& object, Vec3 eulerDegrees, float seconds) {
    Tween& t = add(object, Tween::Kind::RotateLocal, seconds);
    t.to_ = eulerDegrees;
    t.toRotation_ = Quat::euler(eulerDegrees);
    return t;
}

void TweenSystem::start(Tween& t) {
    t.started_ = true;
    switch (t.kind_) {
        case Tween::Kind::MoveWorld:
            t.from_ = t.object_->position();
            break;
        case Tween::Kind::MoveLocal:
            t.from_ = t.object_->localPosition();
            break;
        case Tween::Kind::RotateLocal:
            t.fromRotation_ = t.object_->localRotation();
            // The shortest way round: q and -q are the same rotation.
            if (dot(t.fromRotation_, t.toRotation_) < 0) {
                Quat& q = t.toRotation_;
                q = {-q.x, -q.y, -q.z, -q.w};
            }
            break;
    }
}

void TweenSystem::apply(Tween& t, float fraction) {
    SceneObject& o = *t.object_;
    if (fraction >= 1) {
        // Land exactly on the target, whatever the curve's rounding.
        switch (t.kind_) {
            case Tween::Kind::MoveWorld:
                o.setPosition(t.to_);
                break;
            case Tween::Kind::MoveLocal:
                o.setLocalPosition(t.to_);
                break;
            case Tween::Kind::RotateLocal:
                o.setLocalEulerAngles(t.to_);
                break;
        }
        return;
    }
    // Back and elastic curves take k below 0 or above 1.
    float k = ease(t.ease_, fraction);
    switch (t.kind_) {
        case Tween::Kind::MoveWorld:
            o.setPosition(lerp(t.from_, t.to_, k));
            break;
        case Tween::Kind::MoveLocal:
            o.setLocalPosition(lerp(t.from_, t.to_, k));
            break;
        case Tween::Kind::RotateLocal:
            o.setLocalRotation(slerp(t.fromRotation_, t.toRotation_, k));
            break;
    }
}

void TweenSystem::animate(double dt) {
    auto step = static_cast<float>(dt);
    // Callbacks may start tweens; those begin with the next frame.
    std::size_t count = tweens_.size();
    // Walks by index because a callback that adds a tween may reallocate `tweens_`.
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.done_) continue;
        // Tested before `object_` is used, since that pointer dangles once the object is
        // destroyed.
        if (!t.life_->alive) {
            t.done_ = true;
            continue;
        }
        float remaining = step;
        if (t.delay_ > 0) {
            // Time left over from the delay counts toward the motion: a 0.1 step against a delay
            // of 0.04 moves the tween on by 0.06.
            float used = std::min(t.delay_, remaining);
            t.delay_ -= used;
            remaining -= used;
            if (t.delay_ > 0) continue;
        }
        if (!t.started_) start(t);
        t.elapsed_ += remaining;
        float fraction = t.duration_ > 0 ? t.elapsed_ / t.duration_ : 1.0f;
        apply(t, fraction);
        if (fraction >= 1) {
            // Set before the callback runs, so `isTweening` called from inside it no longer counts
            // this tween.
            t.done_ = true;
            if (t.onComplete_) {
                // Moved to a local so that the running callable isn't destroyed if it sets a new
                // callback on this same tween.
                auto callback = std::move(t.onComplete_);
                t.object_->engine().guard(nullptr, "tween completion", callback);
            }
        }
    }
    // Ended tweens give their records back, with what their callbacks and objects held let go.
    std::size_t kept = 0;
    // Compacts in place and keeps the order: A (done), B, C (done), D becomes B, D. Records turn
    // idle only here, so `add` can't hand one out again while the loop above still walks the list.
    for (Tween* t : tweens_) {
        if (!t->done_) {
            tweens_[kept++] = t;
            continue;
        }
        t->onComplete_.reset();
        t->life_.reset();
        t->object_ = nullptr;
        idle_.push_back(t);
    }
    tweens_.resize(kept);
}

// The object stays where the last step left it. Ids start at 1, so 0 matches no tween.
void TweenSystem::cancel(std::uint64_t id) {
    for (Tween* t : tweens_) {
        if (t->id_ == id) t->done_ = true;
    }
}

void TweenSystem::cancel(const SceneObject& object) {
    for (Tween* t : tweens_) {
        if (t->object_ == &object) t->done_ = true;
    }
}

void TweenSystem::cancelAll() {
    for (Tween* t : tweens_)
        t->done_ = true;
}

bool TweenSystem::isTweening(const SceneObject& object) const {
    // The life check matters because a new object may sit at the address of a destroyed one.
    // Tweens still waiting out a delay count as well.
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween* t) {
        return !t->done_ && t->object_ == &object && t->life_->alive;
    });
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const Tween* t) { return !t->done_ && t->life_->alive; }));
}

}  // namespace zk
