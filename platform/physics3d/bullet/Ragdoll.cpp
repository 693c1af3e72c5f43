/*
 * Lets a jointed set of bodies come to rest once it has been slow for long enough, and wakes it on
 * demand. Each physics step connects the joints, moves the bodies into their own collision group
 * and times how long the fastest stays under both speed limits. At rest the joints are detached
 * and the bodies kinematic, and the step returns early until wake. Bodies and joints are collected
 * once, at the first step, and held as Refs that are tested before use.
 */
#include "platform/physics3d/Ragdoll.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics3d/Joint.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/bullet/BulletObjects.h"

namespace zk {

std::vector<Joint*> Ragdoll::joints() const {
    return object().getComponentsInChildren<Joint>(true);
}

std::vector<RigidBody*> Ragdoll::bodies() const {
    return object().getComponentsInChildren<RigidBody>(true);
}

void Ragdoll::reflect(TypeBuilder<Ragdoll>& t) {
    t.field("restSpeed", &Ragdoll::restSpeed).range(0, 100);
    t.field("restAngularSpeed", &Ragdoll::restAngularSpeed).range(0, 100);
    t.field("restTime", &Ragdoll::restTime).range(0, 100);
    t.operation("wake", &Ragdoll::wake);
}

namespace {
constexpr int kRagdollGroup = btBroadphaseProxy::DebrisFilter;
// Bullet pairs two proxies only if each one's mask accepts the other's group. Ordinary bodies join
// as DefaultFilter, which is absent here, so these bones meet still colliders and ragdoll bones
// but pass through the rest.
constexpr int kRagdollMask = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DebrisFilter;
}  // namespace

// The bodies add themselves to the world colliding with everything (again after each change
// of their flags): move them into the ragdoll's own group.
void Ragdoll::filterCollisions() {
    btDiscreteDynamicsWorld& world = detail::bulletWorld(PhysicsWorld::of(engine()));
    for (const Ref<RigidBody>& ref : bodies_) {
        RigidBody* b = ref.get();
        if (!b || !b->built() || !b->handle()->inWorld) continue;
        btRigidBody* rb = b->handle()->body;
        btBroadphaseProxy* proxy = rb->getBroadphaseHandle();
        // Leaving and rejoining the world discards the proxy with its overlapping pairs, so a body
        // already filed correctly is left alone.
        if (proxy && proxy->m_collisionFilterGroup == kRagdollGroup &&
            proxy->m_collisionFilterMask == kRagdollMask)
            continue;
        world.removeRigidBody(rb);
        world.addRigidBody(rb, kRagdollGroup, kRagdollMask);
        PhysicsWorld::of(engine()).noteChange();
    }
}

void Ragdoll::rest(bool on) {
    resting_ = on;
    slowFor_ = 0;
    // Bones that do not move need no joints; they come back with the wake.
    for (const Ref<Joint>& j : joints_)
        if (Joint* joint = j.get(); joint && on) joint->detach();
    // setKinematic puts a built body back into the world with the default filter, hence
    // filterCollisions after this loop.
    for (const Ref<RigidBody>& b : bodies_)
        if (RigidBody* body = b.get()) body->setKinematic(on);
    filterCollisions();
}

void Ragdoll::wake() {
    if (resting_) rest(false);
}

void Ragdoll::gather() {
    gathered_ = true;
    for (RigidBody* b : bodies())
        bodies_.push_back(b);
    for (Joint* j : joints())
        joints_.push_back(j);
}

void Ragdoll::onPhysicsStep() {
    if (!gathered_) gather();
    if (resting_) return;
    for (const Ref<Joint>& j : joints_)
        if (Joint* joint = j.get()) joint->connect();
    filterCollisions();
    float v = 0, w = 0;
    for (const Ref<RigidBody>& ref : bodies_) {
        RigidBody* b = ref.get();
        if (!b || !b->activeAndEnabled()) continue;
        v = std::max(v, b->velocity().length());
        w = std::max(w, b->angularVelocity().length());
    }
    // One faster step restarts the count. With restTime 0.5 and steps of 0.02, rest comes after
    // about 25 slow steps in a row.
    slowFor_ = v < restSpeed && w < restAngularSpeed ? slowFor_ + Time::fixedDeltaTime() : 0;
    if (slowFor_ >= restTime) rest(true);
}

void Ragdoll::onDisabled() {
    for (Joint* j : joints())
        j->detach();
}

void Ragdoll::onDestroyed() {
    for (Joint* j : joints())
        j->detach();
}

int Ragdoll::connectAll() {
    int n = 0;
    for (Joint* j : joints())
        n += j->connect() ? 1 : 0;
    return n;
}

float Ragdoll::maxSpeed() const {
    float m = 0;
    for (RigidBody* b : bodies()) {
        if (b->activeAndEnabled()) m = std::max(m, b->velocity().length());
    }
    return m;
}

}  // namespace zk
