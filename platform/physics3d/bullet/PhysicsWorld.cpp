#include "platform/physics3d/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/physics3d/Collider.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/WheelCollider.h"
#include "platform/physics3d/bullet/BulletObjects.h"
#include "platform/physics3d/bullet/PhysicsWorldImpl.h"

namespace zk {

namespace detail {
StaticObject::~StaticObject() {
    delete object;
}

btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world) {
    return *world.impl().world;
}
const std::vector<Collider*>& registeredColliders(PhysicsWorld& world) {
    return world.impl().colliders;
}
}  // namespace detail

SceneObject* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    // A level touches a few dozen pairs at a time. Bullet's default pools (4096 contact
    // manifolds, 4096 pair algorithms) would hold over 4 MB for ever; past these smaller pools it
    // allocates from the heap, so nothing but the reserve changes.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    m.configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    m.dispatcher = std::make_unique<btCollisionDispatcher>(m.configuration.get());
    m.broadphase = std::make_unique<btDbvtBroadphase>();
    m.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m.world = std::make_unique<btDiscreteDynamicsWorld>(m.dispatcher.get(), m.broadphase.get(),
                                                        m.solver.get(), m.configuration.get());
    m.world->setGravity(btVector3(gravity_.x, gravity_.y, gravity_.z));
    // Only moving things get their bounds worked out again each step. Standalone colliders
    // sleep, as Bullet puts its own static bodies to sleep, and are re-bounded by syncIn when
    // their object moves; every body is kept awake.
    m.world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first; whatever is still here goes before the Bullet world.
    for (RigidBody* b : impl_->bodies)
        b->release();
    for (auto& [c, s] : impl_->statics) {
        s->watched->removeMoveWatcher();
        impl_->dropProxy(*s->object);
    }
    impl_->statics.clear();
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (auto* w = engine.system<PhysicsWorld>()) return *w;
    auto w = std::make_shared<PhysicsWorld>();
    engine.addSystem(w);
    return *w;
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->world->setGravity(btVector3(g.x, g.y, g.z));
    for (RigidBody* b : impl_->bodies)
        b->markShapeDirty();
    impl_->dirty = true;
}

void PhysicsWorld::addBody(RigidBody& body) {
    auto& v = impl_->bodies;
    if (std::find(v.begin(), v.end(), &body) == v.end()) v.push_back(&body);
    body.markShapeDirty();
    impl_->dirty = true;
}

void PhysicsWorld::removeBody(RigidBody& body) {
    auto& v = impl_->bodies;
    v.erase(std::remove(v.begin(), v.end(), &body), v.end());
    body.release();
    impl_->forgetPairs(nullptr, &body);
    impl_->dirty = true;
}

void PhysicsWorld::addCollider(Collider& collider) {
    auto& v = impl_->colliders;
    if (std::find(v.begin(), v.end(), &collider) == v.end()) v.push_back(&collider);
    impl_->dirty = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    auto& v = impl_->colliders;
    v.erase(std::remove(v.begin(), v.end(), &collider), v.end());
    impl_->removeStatic(&collider);
    impl_->broken.erase(&collider);
    impl_->forgetPairs(&collider, nullptr);
    impl_->dirty = true;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    impl_->removeStatic(&collider);
    impl_->broken.erase(&collider);
    if (RigidBody* b = collider.attachedRigidbody()) b->markShapeDirty();
    impl_->dirty = true;
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
    auto& v = impl_->wheels;
    if (std::find(v.begin(), v.end(), &wheel) == v.end()) v.push_back(&wheel);
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
    auto& v = impl_->wheels;
    v.erase(std::remove(v.begin(), v.end(), &wheel), v.end());
}

void PhysicsWorld::Impl::removeStatic(Collider* c) {
    auto it = statics.find(c);
    if (it == statics.end()) return;
    SceneObject* node = it->second->watched;
    node->removeMoveWatcher();
    if (!node->watched())
        std::replace(moved.begin(), moved.end(), node, static_cast<SceneObject*>(nullptr));
    dropProxy(*it->second->object);
    statics.erase(it);
}

// Still colliders and trigger volumes go into the broadphase alone, not into the Bullet world's
// list of objects: that list is walked several times a step (bounds, islands, kinematic state)
// and a level's hundred prop areas would only be skipped there. Contacts come from the broadphase
// pairs, so these collide as before; they are re-bounded only when their node moves (syncIn).
void PhysicsWorld::Impl::addProxy(btCollisionObject& o, int group, int mask) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(broadphase->createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                  group, mask, dispatcher.get()));
    settle = kSettleSteps;
}

void PhysicsWorld::Impl::dropProxy(btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    broadphase->destroyProxy(proxy, dispatcher.get());
    o.setBroadphaseHandle(nullptr);
}

namespace {
constexpr int kBottomUpLeaves = 16;  // below this a tree is built pair by pair, in cubic time
}  // namespace

void PhysicsWorld::Impl::settleBroadphase() {
    // The broadphase files a proxy that stopped moving into its tree of still ones by inserting
    // it, which after a level's worth of props leaves that tree deep and lopsided, and every ray
    // cast walks it. Once the new proxies have settled there, the trees are built again top
    // down (split by halves down to a few leaves each: a small one-off cost), and the
    // broadphase's own re-insertions of what it had just filed are called off.
    if (settle == 0 || --settle > 0) return;
    auto& tree = static_cast<btDbvtBroadphase&>(*broadphase);
    tree.m_sets[0].optimizeTopDown(kBottomUpLeaves);
    tree.m_sets[1].optimizeTopDown(kBottomUpLeaves);
    tree.m_fixedleft = 0;
}

void PhysicsWorld::Impl::placeStatic(Collider& c, detail::StaticObject& s) {
    SceneObject& o = c.object();
    s.position = o.position();
    s.rotation = o.rotation();
    Quat r = s.rotation;
    Vec3 p = o.transformPoint(c.center) + r * s.shape->offset;
    btTransform t;
    t.setOrigin(btVector3(p.x, p.y, p.z));
    t.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
    s.object->setWorldTransform(t);
}

void PhysicsWorld::Impl::createStatic(Collider& c) {
    auto s = std::make_unique<detail::StaticObject>();
    s->shape = detail::shapeOrNothing(c);
    if (!s->shape) {
        broken.insert(&c);
        return;
    }
    s->object = new btCollisionObject();
    s->object->setCollisionShape(s->shape->shape);
    s->object->setFriction(c.friction);
    s->object->setRestitution(c.bounciness);
    s->object->setUserPointer(&c);
    s->object->setActivationState(ISLAND_SLEEPING);
    s->watched = &c.object();
    s->watched->addMoveWatcher(moved);
    placeStatic(c, *s);
    int group, mask;
    if (c.isTrigger) {
        s->object->setUserIndex(detail::kTriggerObject);
        s->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        group = btBroadphaseProxy::SensorTrigger;
        mask = btBroadphaseProxy::DefaultFilter;
    } else {
        s->object->setUserIndex(detail::kStaticObject);
        s->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        group = btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    }
    addProxy(*s->object, group, mask);
    statics[&c] = std::move(s);
}

void PhysicsWorld::refresh() {
    Impl& m = *impl_;
    bool anyBodyDirty = std::any_of(m.bodies.begin(), m.bodies.end(),
                                    [](RigidBody* b) { return b->shapeDirty() || !b->built(); });
    if (!m.dirty && !anyBodyDirty) return;
    m.dirty = false;
    noteChange();
    // Colliders on a body belong to its compound; the rest stand alone.
    for (Collider* c : m.colliders) {
        if (!c->activeAndEnabled()) continue;
        if (c->attachedRigidbody()) {
            m.removeStatic(c);
        } else if (!m.statics.count(c) && !m.broken.count(c)) {
            m.createStatic(*c);
        }
    }
    for (RigidBody* b : m.bodies)
        b->build(*this);
}

void PhysicsWorld::syncIn() {
    Impl& m = *impl_;
    for (RigidBody* b : m.bodies)
        b->pushPose();
    // Still colliders are re-placed only when their node moved, in the order of a walk over
    // all of them, so that the broadphase sees the same updates in the same order.
    if (m.moved.empty()) return;
    std::vector<Collider*>& colliders = m.movedColliders;
    colliders.clear();
    for (SceneObject* o : m.moved) {
        if (!o) continue;
        for (const auto& comp : o->components()) {
            auto* c = componentCast<Collider>(comp.get());
            if (c && m.statics.count(c)) colliders.push_back(c);
        }
    }
    m.moved.clear();
    std::sort(colliders.begin(), colliders.end(), std::less<Collider*>());
    colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
    for (Collider* c : colliders) {
        detail::StaticObject& s = *m.statics[c];
        SceneObject& o = c->object();
        if (o.position() == s.position && o.rotation() == s.rotation) continue;
        m.placeStatic(*c, s);
        m.world->updateSingleAabb(s.object);
        // A turning coin's volume is no change to a ray that passes trigger volumes by.
        if (!c->isTrigger) noteChange();
    }
}

void PhysicsWorld::syncOut() {
    for (RigidBody* b : impl_->bodies) {
        b->pullPose();
        b->recordPose();
    }
}

void PhysicsWorld::stepWorld(double dt) {
    Impl& m = *impl_;
    refresh();
    syncIn();
    float h = static_cast<float>(dt);
    for (RigidBody* b : m.bodies)
        b->applyDrag(h);

    // Wheels: every ray first, so each body knows how many grounded wheels share its stop;
    // every force from the same state of the body; then all the pushes.
    std::vector<WheelCollider*> wheels = m.wheels;
    std::map<RigidBody*, int> grounded;
    for (WheelCollider* w : wheels) {
        w->cast(*this, h);
        if (w->isGrounded()) ++grounded[w->attachedRigidbody()];
    }
    for (WheelCollider* w : wheels)
        w->applyForces(h, grounded[w->attachedRigidbody()]);
    for (WheelCollider* w : wheels)
        w->applyImpulses();
    for (RigidBody* b : m.bodies)
        b->limitSpin(h);

    m.world->stepSimulation(h, 0, h);
    noteChange();
    m.settleBroadphase();
    syncOut();
    gatherContactImpulses();
    ++steps_;
    reportTriggers();
}

void PhysicsWorld::stepBackendOnly(double dt) {
    impl_->world->stepSimulation(static_cast<float>(dt), 0, static_cast<float>(dt));
    noteChange();
}

}  // namespace zk
