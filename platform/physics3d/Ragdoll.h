#pragma once
// The root of a ragdoll: a tree of bones, each bone with a RigidBody and a Joint to the body
// above it. Put it first on the root object. It takes every joint of its tree out before any
// of the tree's bodies leaves (hiding the tree reaches the root first), and can connect all
// joints at once (right after the bones were posed), so the first step already holds them.
//
// The world never lets bodies sleep, and a chain of bodies on the ground keeps creeping at
// its contacts and limits. So the ragdoll rests by itself: once every bone has stayed slow
// for `restTime` seconds, its bones stop where they lie (kinematic) until `wake`.
//
// The bones collide with the static world and with each other, not with other moving bodies:
// the ragdoll is made where the rider sat, inside the bike's frame, and must fall off it
// rather than be thrown out of it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class Joint;
class RigidBody;

class Ragdoll : public Component {
  public:
    float restSpeed = 0.25f;        // m/s, every bone's centre
    float restAngularSpeed = 1.5f;  // radians per second
    float restTime = 0.5f;

    void onPhysicsStep() override;
    void onDisabled() override;
    void onDestroyed() override;
    static void reflect(TypeBuilder<Ragdoll>& t);

    std::vector<Joint*> joints() const;
    std::vector<RigidBody*> bodies() const;
    // Connects every joint whose bodies exist; returns how many are connected.
    int connectAll();
    // The fastest linear speed of any bone (m/s): how far the ragdoll is from rest.
    float maxSpeed() const;
    bool resting() const { return resting_; }
    // Lets the bones move again (they rest again once slow).
    void wake();

  private:
    void rest(bool on);
    void filterCollisions();
    // The tree's bodies and joints, gathered at the first step (the tree does not change).
    void gather();
    std::vector<Ref<RigidBody>> bodies_;
    std::vector<Ref<Joint>> joints_;
    bool gathered_ = false;
    float slowFor_ = 0;
    bool resting_ = false;
};

}  // namespace zk
