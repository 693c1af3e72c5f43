/*
 * Holds plain pointers to the registered animators and followers and runs both lists once a frame.
 * It does not own them, so a component must be removed before it is destroyed.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"

namespace zk {

AnimatorSystem& AnimatorSystem::of(Engine& engine) {
    if (auto* s = engine.system<AnimatorSystem>()) return *s;
    auto s = std::make_shared<AnimatorSystem>();
    engine.addSystem(s);
    return *s;
}

namespace {
template <class T>
void addOnce(std::vector<T*>& v, T& item) {
    // Adding an item twice leaves one entry, so it still runs once a frame.
    if (std::find(v.begin(), v.end(), &item) == v.end()) v.push_back(&item);
}
template <class T>
void removeFrom(std::vector<T*>& v, T& item) {
    v.erase(std::remove(v.begin(), v.end(), &item), v.end());
}
}  // namespace

void AnimatorSystem::add(Animator& a) {
    addOnce(animators_, a);
}
void AnimatorSystem::remove(Animator& a) {
    removeFrom(animators_, a);
}
void AnimatorSystem::add(BoneFollower& f) {
    addOnce(followers_, f);
}
void AnimatorSystem::remove(BoneFollower& f) {
    removeFrom(followers_, f);
}

void AnimatorSystem::animate(double dt) {
    // Copies: an IK pass may show or hide objects, which adds or removes entries.
    std::vector<Animator*> animators = animators_;
    for (Animator* a : animators) {
        // An animator removed earlier in this loop is skipped, as its pointer may be dead by now;
        // one added meanwhile waits for the next frame.
        if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
        a->engine().guard(a, "animate", [&] { a->update(static_cast<float>(dt)); });
    }
    // Copied only now, so followers added by the animators above move in this same frame.
    std::vector<BoneFollower*> followers = followers_;
    for (BoneFollower* f : followers) {
        if (std::find(followers_.begin(), followers_.end(), f) == followers_.end()) continue;
        f->engine().guard(f, "follow", [&] { f->follow(); });
    }
}

}  // namespace zk
