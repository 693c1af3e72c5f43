// Trigger contacts and ray casts: reading Bullet's results back into our objects.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/PhysicsWorldImpl.h"
#include "platform/physics3d/RigidBody.h"

namespace zk {

PhysicsWorld::Impl::Impl() = default;
// The statics go first, while the world they were made for still exists; the world itself is
// released after them.
PhysicsWorld::Impl::~Impl() {
    statics.clear();
    world.reset();
}

// Drops the pairs that involve either side. A dropped pair gets no exit event, because exits are
// found by comparing `touching` with the pairs of the current step.
void PhysicsWorld::Impl::forgetPairs(const Collider* c, const RigidBody* b) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [&](const Pair& p) { return p.first == c || p.second == b; }),
                   touching.end());
}

// Collects the trigger/body pairs that overlap now, compares them with the pairs kept from the
// step before, and reports only the differences: a pair in both lists is silent.
void PhysicsWorld::reportTriggers() {
    Impl& m = *impl_;
    std::vector<Impl::Pair> now;
    btDispatcher* d = m.world->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = d->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // Bullet may list the two objects in either order; after the swap the trigger is `a`. Two
        // triggers still leave a trigger in `b`, so that pair is skipped.
        if (b->getUserIndex() == detail::kTriggerObject) std::swap(a, b);
        if (a->getUserIndex() != detail::kTriggerObject || b->getUserIndex() != detail::kBodyObject)
            continue;
        // A manifold can hold points that are still a small gap apart, so its existence is not
        // enough: one point at distance zero or below counts as inside.
        bool inside = false;
        for (int k = 0; k < manifold->getNumContacts() && !inside; ++k) {
            inside = manifold->getContactPoint(k).getDistance() <= 0;
        }
        if (!inside) continue;
        Impl::Pair p{static_cast<Collider*>(a->getUserPointer()),
                     static_cast<RigidBody*>(b->getUserPointer())};
        // A pair met through several manifolds is kept once, so it gives one event.
        if (std::find(now.begin(), now.end(), p) == now.end()) now.push_back(p);
    }

    std::vector<std::pair<Impl::Pair, bool>> events;
    for (const auto& p : now) {
        if (std::find(m.touching.begin(), m.touching.end(), p) == m.touching.end())
            events.push_back({p, true});
    }
    for (const auto& p : m.touching) {
        if (std::find(now.begin(), now.end(), p) == now.end()) events.push_back({p, false});
    }
    // Replaced before any handler runs: a handler that leads to forgetPairs then edits the new
    // list, while the loop below walks the local `events`.
    m.touching = std::move(now);
    if (events.empty()) return;

    // Handlers may destroy either side; the engine checks each object is still alive.
    Engine& engine = Engine::current();
    for (const auto& [p, enter] : events) {
        // An earlier handler in this loop may have taken the collider or body out. The pointers
        // are only compared here, and followed once both are found.
        if (std::find(m.colliders.begin(), m.colliders.end(), p.first) == m.colliders.end() ||
            std::find(m.bodies.begin(), m.bodies.end(), p.second) == m.bodies.end())
            continue;
        SceneObject& volume = p.first->object();
        SceneObject& body = p.second->object();
        // Fetched before the first dispatch, so that the check after it need not touch an object
        // the handler may have destroyed.
        Life v = volume.life(), bl = body.life();
        engine.dispatchTrigger(volume, body, enter);
        if (v->alive && bl->alive) engine.dispatchTrigger(body, volume, enter);
    }
}

namespace {

// Closest hit that passes our layer, trigger and ignored-body rules.
struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    // `query` is held by reference, so the caller's query must outlive the ray.
    FilteredRay(const btVector3& from, const btVector3& to, const RaycastQuery& q)
        : ClosestRayResultCallback(from, to), query(q) {
        // The default cast against convex shapes loses millimetres on large boxes, which a
        // stiff suspension turns into hopping.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const RaycastQuery& query;
    Collider* collider = nullptr;
    RigidBody* body = nullptr;

    // Decides by object, before the exact shape test. Layers have to wait for addSingleResult,
    // since one body can carry colliders on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int kind = o->getUserIndex();
        if (kind == detail::kTriggerObject && !query.hitTriggers) return false;
        if (kind == detail::kBodyObject && o->getUserPointer() == query.ignore) return false;
        return kind != 0;
    }
    // Returning the unchanged closest fraction discards a hit and lets the search go on behind it;
    // only an accepted hit shortens the ray through the base class.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = nullptr;
        RigidBody* b = nullptr;
        if (o->getUserIndex() == detail::kBodyObject) {
            b = static_cast<RigidBody*>(o->getUserPointer());
            // For a compound shape Bullet reports the child's index here, and the body's collider
            // list is read in the same order: with three colliders, index 2 is the last and index
            // 3 matches none.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            const auto& list = b->handle()->colliders;
            if (child >= 0 && child < static_cast<int>(list.size())) c = list[child];
            if (!c) return m_closestHitFraction;  // the placeholder of a body without colliders
        } else {
            c = static_cast<Collider*>(o->getUserPointer());
        }
        // With the default mask, ~(1 << 2), an object on layer 2 gives zero here and is passed
        // through.
        if (!(query.layerMask & (1 << c->object().layer()))) return m_closestHitFraction;
        collider = c;
        body = b;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RaycastQuery& query) {
    // Builds pending changes first, so the ray meets the scene as it is now.
    refresh();
    Vec3 dir = direction.normalized();
    if (dir.lengthSquared() == 0 || maxDistance <= 0) return false;
    Vec3 end = origin + dir * maxDistance;
    btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    FilteredRay ray(from, to, query);
    impl_->world->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    const btVector3& p = ray.m_hitPointWorld;
    btVector3 n = ray.m_hitNormalWorld.normalized();
    hit.point = {p.x(), p.y(), p.z()};
    hit.normal = {n.x(), n.y(), n.z()};
    // `dir` has unit length, so the fraction scales straight to distance: 0.25 of an 8 m ray is 2
    // m.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = ray.collider;
    hit.rigidbody = ray.body;
    return true;
}

}  // namespace zk
