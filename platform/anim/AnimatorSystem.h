#pragma once
// Runs the animators once a frame, after the frame updates and the routines and before the
// after-frame updates (EngineSystem::animate), then moves the bone followers onto the bones
// the animators (and their IK passes) just placed.
#include <vector>

#include "platform/core/Engine.h"

namespace zk {

class Animator;
class BoneFollower;

class AnimatorSystem : public EngineSystem {
  public:
    // The engine's system, added on first use.
    static AnimatorSystem& of(Engine& engine);

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(BoneFollower& follower);
    void remove(BoneFollower& follower);
    std::size_t animatorCount() const { return animators_.size(); }

    // Game seconds of this frame. Each animator runs under the engine's guard.
    void animate(double dt) override;

  private:
    std::vector<Animator*> animators_;
    std::vector<BoneFollower*> followers_;
};

}  // namespace zk
