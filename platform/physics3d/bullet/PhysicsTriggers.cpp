// Contacts, triggers and ray casts: reading Bullet's results back into our objects.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/bullet/PhysicsWorldImpl.h"

namespace zk {

PhysicsWorld::Impl::Impl() = default;
PhysicsWorld::Impl::~Impl() {
    for (auto& [c, s] : statics)
        dropProxy(*s->object);
    statics.clear();
    world.reset();
}

void PhysicsWorld::Impl::forgetPairs(const Collider* c, const RigidBody* b) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [&](const Pair& p) { return p.first == c || p.second == b; }),
                   touching.end());
}

void PhysicsWorld::gatherContactImpulses() {
    Impl& m = *impl_;
    for (RigidBody* b : m.bodies)
        b->setContactImpulse({});
    btDispatcher* d = m.world->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = d->getManifoldByIndexInternal(i);
        btVector3 j(0, 0, 0);
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            const btManifoldPoint& p = manifold->getContactPoint(k);
            j += p.m_normalWorldOnB * p.m_appliedImpulse;
            // The friction directions are only set where the solver used them.
            if (p.m_appliedImpulseLateral1 != 0)
                j += p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1;
            if (p.m_appliedImpulseLateral2 != 0)
                j += p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
        }
        if (j.isZero()) continue;
        // The solver pushes body 0 along the normal and friction directions, body 1 against.
        Vec3 onFirst{j.x(), j.y(), j.z()};
        const btCollisionObject* objects[2] = {manifold->getBody0(), manifold->getBody1()};
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* o = objects[side];
            if (o->getUserIndex() != detail::kBodyObject) continue;
            auto* body = static_cast<RigidBody*>(o->getUserPointer());
            body->setContactImpulse(body->contactImpulse() + (side == 0 ? onFirst : -onFirst));
        }
    }
}

void PhysicsWorld::reportTriggers() {
    Impl& m = *impl_;
    std::vector<Impl::Pair> now;
    btDispatcher* d = m.world->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = d->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (b->getUserIndex() == detail::kTriggerObject) std::swap(a, b);
        if (a->getUserIndex() != detail::kTriggerObject || b->getUserIndex() != detail::kBodyObject)
            continue;
        bool inside = false;
        for (int k = 0; k < manifold->getNumContacts() && !inside; ++k) {
            inside = manifold->getContactPoint(k).getDistance() <= 0;
        }
        if (!inside) continue;
        Impl::Pair p{static_cast<Collider*>(a->getUserPointer()),
                     static_cast<RigidBody*>(b->getUserPointer())};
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
    m.touching = std::move(now);
    if (events.empty()) return;

    // Handlers may destroy either side; the engine checks each object is still alive.
    Engine& engine = this->engine();
    for (const auto& [p, enter] : events) {
        if (std::find(m.colliders.begin(), m.colliders.end(), p.first) == m.colliders.end() ||
            std::find(m.bodies.begin(), m.bodies.end(), p.second) == m.bodies.end())
            continue;
        SceneObject& volume = p.first->object();
        SceneObject& body = p.second->object();
        Life v = volume.life(), bl = body.life();
        engine.dispatchTrigger(volume, body, enter);
        if (v->alive && bl->alive) engine.dispatchTrigger(body, volume, enter);
    }
}

namespace {

// Closest hit that passes our layer, trigger and ignored-body rules.
struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, const RaycastQuery& q)
        : ClosestRayResultCallback(from, to), query(q) {
        // For the convex shapes left to Bullet (boxes are tested by RayWalk), the more exact of
        // its two casts: the default one loses millimetres, which a stiff suspension turns into
        // hopping.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const RaycastQuery& query;
    Collider* collider = nullptr;
    RigidBody* body = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int kind = o->getUserIndex();
        if (kind == detail::kTriggerObject && !query.hitTriggers) return false;
        if (kind == 0) return false;
        // Layers are known before any shape is tested: a body on ignored layers only (a bike
        // casting from inside its own frame) costs nothing.
        if (kind == detail::kBodyObject) {
            auto* b = static_cast<RigidBody*>(o->getUserPointer());
            if (b == query.ignore) return false;
            const auto& list = b->handle()->colliders;
            return std::any_of(list.begin(), list.end(), [&](const Collider* c) {
                return (query.layerMask & (1 << c->object().layer())) != 0;
            });
        }
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        return (query.layerMask & (1 << c->object().layer())) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = nullptr;
        RigidBody* b = nullptr;
        if (o->getUserIndex() == detail::kBodyObject) {
            b = static_cast<RigidBody*>(o->getUserPointer());
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            const auto& list = b->handle()->colliders;
            if (child >= 0 && child < static_cast<int>(list.size())) c = list[child];
            if (!c) return m_closestHitFraction;  // the placeholder of a body without colliders
        } else {
            c = static_cast<Collider*>(o->getUserPointer());
        }
        if (!(query.layerMask & (1 << c->object().layer()))) return m_closestHitFraction;
        collider = c;
        body = b;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// The broadphase's candidates for one ray. Boxes, the usual ground and track pieces, get an exact
// slab test; every other shape goes to Bullet's own test. Bullet's convex cast is slow (it took
// half of a bike's physics step, for four rays) and its default form loses millimetres on large
// boxes.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, FilteredRay& result)
        : from(from), to(to), result(result) {
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            box(*o, static_cast<const btBoxShape&>(*shape));
        } else {
            btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), result);
        }
        return true;
    }

    // Where the ray enters the box, as a fraction of its length. A ray that starts inside meets
    // nothing, as with Bullet's own test.
    void box(const btCollisionObject& o, const btBoxShape& shape) {
        const btTransform& t = o.getWorldTransform();
        btTransform inv = t.inverse();
        btVector3 p = inv * from, d = inv * to - p;
        btVector3 half = shape.getHalfExtentsWithMargin();
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int face = 0;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0) {
                if (p[i] < -half[i] || p[i] > half[i]) return;
                continue;
            }
            btScalar a = (-half[i] - p[i]) / d[i], b = (half[i] - p[i]) / d[i];
            if (a > b) std::swap(a, b);
            if (a > enter) {
                enter = a;
                face = i;
            }
            leave = std::min(leave, b);
        }
        if (enter < 0 || enter > leave || enter >= result.m_closestHitFraction) return;
        btVector3 n(0, 0, 0);
        n[face] = d[face] > 0 ? -1 : 1;
        btCollisionWorld::LocalRayResult hit(&o, nullptr, t.getBasis() * n, enter);
        result.addSingleResult(hit, true);
    }

    btVector3 from, to;
    btTransform fromT, toT;
    FilteredRay& result;
};

// The broadphase's leaves whose bounds the ray crosses, moving then still ones, each tree in the
// order of Bullet's own walk (the second child first). That walk takes a fresh heap stack for
// every ray in the thread-safe builds of Bullet; this one keeps the world's.
void walkBroadphase(btDbvtBroadphase& broadphase, RayWalk& walk,
                    std::vector<const btDbvtNode*>& stack) {
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar enter = 1;
            if (!btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0,
                            walk.m_lambda_max))
                continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                walk.process(static_cast<const btBroadphaseProxy*>(node->data));
            }
        }
    }
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RaycastQuery& query) {
    refresh();
    Vec3 dir = direction.normalized();
    if (dir.lengthSquared() == 0 || maxDistance <= 0) return false;
    Vec3 end = origin + dir * maxDistance;
    btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    FilteredRay ray(from, to, query);
    RayWalk walk(from, to, ray);
    walkBroadphase(static_cast<btDbvtBroadphase&>(*impl_->broadphase), walk, impl_->rayStack);
    if (!ray.hasHit()) return false;
    const btVector3& p = ray.m_hitPointWorld;
    btVector3 n = ray.m_hitNormalWorld.normalized();
    hit.point = {p.x(), p.y(), p.z()};
    hit.normal = {n.x(), n.y(), n.z()};
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = ray.collider;
    hit.rigidbody = ray.body;
    return true;
}

}  // namespace zk
