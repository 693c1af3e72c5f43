// Sensor events and ray casts of the 2D world.
#include <algorithm>
#include <cmath>

#include "platform/physics2d/box2d/Box2dRecords.h"

namespace zk {

using detail::b2;
using detail::vec;

namespace {
// Returns the record that buildFixture stored in the fixture's user data, or null where the
// pointer is zero. Callers test for null before reading it.
detail::Fixture2D* recordOf(b2Fixture* f) {
    return reinterpret_cast<detail::Fixture2D*>(f->GetUserData().pointer);
}
}  // namespace

// Drops the pairs without sending Exit. releaseFixture calls this so that the next reportTriggers
// does not follow a pointer to a released collider; one rebuilt while it still overlaps therefore
// gets Enter again.
void PhysicsWorld2D::Impl::forgetPairs(const Collider2D* c) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [c](const Pair& p) { return p.first == c || p.second == c; }),
                   touching.end());
}

// A chain touches a sensor once per edge: pairs are counted per collider, so a sensor sliding
// from one edge of the ground to the next neither leaves nor enters it.
void PhysicsWorld2D::Impl::reportTriggers(Engine& engine) {
    std::vector<Pair> now;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        detail::Fixture2D* ra = recordOf(fa);
        detail::Fixture2D* rb = recordOf(fb);
        if (!ra || !rb) continue;
        // Box2D may report the two fixtures either way round. Sorting by build order gives one
        // form: orders 7 and 3 are stored as (3, 7), so the searches below can compare pairs
        // directly.
        if (ra->order > rb->order) std::swap(ra, rb);
        Pair p{ra->owner, rb->owner};
        if (std::find(now.begin(), now.end(), p) == now.end()) now.push_back(p);
    }
    std::vector<Pair> before;
    // The member list is replaced before any event goes out, so a handler that removes a collider
    // makes forgetPairs work on the new list.
    before.swap(touching);
    touching = now;
    auto contains = [](const std::vector<Pair>& v, const Pair& p) {
        return std::find(v.begin(), v.end(), p) != v.end();
    };
    // The events may hide, move or destroy anything: the pairs are copied, and each side is
    // looked at afresh (Engine::dispatchTrigger skips objects that are gone).
    auto send = [&engine](const Pair& p, TriggerPhase phase) {
        SceneObject& a = p.first->object();
        SceneObject& b = p.second->object();
        // Taken before the first dispatch, because its handler may destroy either object; the
        // second side is told only if both survived.
        Life la = a.life(), lb = b.life();
        engine.dispatchTrigger(a, b, phase);
        if (la->alive && lb->alive) engine.dispatchTrigger(b, a, phase);
    };
    // With P and Q touching before and Q and R now, the loops send Exit for P, Enter for R and
    // then Stay for Q.
    for (const Pair& p : before)
        if (!contains(now, p)) send(p, TriggerPhase::Exit);
    for (const Pair& p : now)
        if (!contains(before, p)) send(p, TriggerPhase::Enter);
    for (const Pair& p : now)
        if (contains(before, p)) send(p, TriggerPhase::Stay);
}

namespace {
class ClosestHit : public b2RayCastCallback {
  public:
    ClosestHit(const RaycastQuery2D& q) : query_(q) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        detail::Fixture2D* r = recordOf(fixture);
        if (!r) return -1;
        if (fixture->IsSensor() && !query_.hitTriggers) return -1;
        // The range is tested before the shift, which is undefined for a negative or too large
        // layer. A mask of 5 lets layers 0 and 2 through.
        if (r->layer < 0 || r->layer >= kLayerCount2D || !((query_.layerMask >> r->layer) & 1u))
            return -1;
        if (query_.ignore && r->body == query_.ignore) return -1;
        found = r;
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        return fraction;  // only closer hits from here on
    }
    detail::Fixture2D* found = nullptr;
    b2Vec2 hitPoint, hitNormal;
    float hitFraction = 0;

  private:
    const RaycastQuery2D& query_;
};
}  // namespace

bool PhysicsWorld2D::raycast(Vec2 origin, Vec2 direction, float maxDistance, RaycastHit2D& hit,
                             const RaycastQuery2D& query) {
    float len = direction.length();
    // Written as negated comparisons so that NaN fails too. An infinite maxDistance passes and is
    // cut to 1e6 below.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y))
        return false;
    // Builds colliders added since the last step. Objects that already have a fixture are hit
    // where the last step left them.
    refresh();
    Vec2 d = direction * (1.0f / len);
    float reach = std::min(maxDistance, 1e6f);
    ClosestHit cb(query);
    b2Vec2 from = b2(origin);
    b2Vec2 to = b2(origin + d * reach);
    impl_->world.RayCast(&cb, from, to);
    if (!cb.found) return false;
    hit.point = vec(cb.hitPoint);
    hit.normal = vec(cb.hitNormal);
    // The fraction runs along the shortened ray: 0.25 of a reach of 10 is a distance of 2.5.
    hit.distance = cb.hitFraction * reach;
    hit.collider = cb.found->owner;
    hit.rigidbody = cb.found->body;
    return true;
}

void PhysicsWorld2D::stepBox2dOnly(double dt) {
    impl_->world.Step(static_cast<float>(dt), 8, 3);
}

}  // namespace zk
