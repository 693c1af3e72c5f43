/*
 * Keeps a Box2D world in step with scene components. Bodies, colliders and wheel joints only
 * register here; their Box2D objects are made later, when a refresh finds the dirty flag set. Each
 * object has a record owned by a list in the world, while the component holds a raw handle to it,
 * and a null handle means "not built". Building goes bodies, fixtures, masses, joints, because
 * each stage reads what earlier ones made. A step refreshes, pushes changed fields and poses into
 * Box2D, re-places moved still colliders, simulates, writes poses back to the scene and then
 * reports triggers.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneError.h"
#include "platform/physics2d/box2d/Box2dRecords.h"

namespace zk {

namespace detail {
// A turn t about z is stored as z = sin(t/2), w = cos(t/2), so twice the atan2 gives t. For a
// quarter turn z = w = 0.707, atan2 gives pi/4 and the result is pi/2.
float planeAngle(Quat r) {
    // The rotation's angle about z, for nodes turned about z alone (what this world writes).
    return 2.0f * std::atan2(r.z, r.w);
}
// Box2D's angle is in radians and counts whole turns; the quaternion keeps only the orientation,
// so planeAngle does not give those turns back.
Quat planeRotation(float radians) {
    return Quat::angleAxis(radians * kRadToDeg, Vec3{0, 0, 1});
}
}  // namespace detail

using detail::b2;
using detail::vec;

namespace {
// The list owns the record, so this also frees it: the component's handle must be cleared first,
// and r must not be used afterwards.
template <class R>
void eraseRecord(std::vector<std::unique_ptr<R>>& records, const R* r) {
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [r](const std::unique_ptr<R>& p) { return p.get() == r; }),
                  records.end());
}
// Only drops the pointer from the list; a pointer that is not there changes nothing.
template <class T>
void eraseFrom(std::vector<T*>& v, const T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

SceneObject* RaycastHit2D::object() const {
    return collider ? &collider->object() : nullptr;
}

// Box2D asks this before it lets two fixtures meet. The layers come from the records, where
// buildFixture stored them, not from the objects; a fixture without a record meets everything.
bool ContactFilter2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    auto* ra = reinterpret_cast<detail::Fixture2D*>(a->GetUserData().pointer);
    auto* rb = reinterpret_cast<detail::Fixture2D*>(b->GetUserData().pointer);
    if (!ra || !rb) return true;
    return world_.layersCollide(ra->layer, rb->layer);
}

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>(*this)) {
    collides_.fill(kAllLayers2D);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components normally leave first; whatever is still here forgets its Box2D handle before
    // the Box2D world goes.
    for (auto& r : impl_->bodyRecords)
        r->owner->setHandle(nullptr);
    for (auto& r : impl_->fixtureRecords) {
        // Balances the addMoveWatcher in buildFixture, which was given this world's moved list.
        // The list goes away with the world, so the object must stop reporting to it.
        if (r->still) r->owner->object().removeMoveWatcher();
        r->owner->setHandle(nullptr);
    }
    for (auto& r : impl_->jointRecords)
        r->owner->setHandle(nullptr);
}

// Makes the world on first use. The local shared pointer ends here, so the returned reference
// relies on the engine holding the system.
PhysicsWorld2D& PhysicsWorld2D::of(Engine& engine) {
    if (auto* w = engine.system<PhysicsWorld2D>()) return *w;
    auto w = std::make_shared<PhysicsWorld2D>();
    engine.addSystem(w);
    return *w;
}

void PhysicsWorld2D::setGravity(Vec2 g) {
    gravity_ = g;
    impl_->world.SetGravity(b2(g));
}

void PhysicsWorld2D::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount2D || b >= kLayerCount2D)
        throw SceneError("physics2d: layers run from 0 to 31, got " + std::to_string(a) + " and " +
                         std::to_string(b));
    // Changes one bit of row a and lets setLayerMeets mirror it. With a = 2 and b = 5, bitB is 32,
    // so switching the pair off clears bit 5 of row 2 here and bit 2 of row 5 there. The 1 is
    // unsigned because b can be 31.
    auto bitB = std::uint32_t{1} << b;
    setLayerMeets(a, collide ? collides_[a] | bitB : collides_[a] & ~bitB);
}

// Replaces a layer's whole row while keeping the table symmetric: bit b of row a equals bit a of
// row b. For layer 3 and layers 0b10001, rows 0 and 4 gain bit 3 and the other rows lose it, then
// row 3 becomes 0b10001. The symmetry is also why an unchanged row means there is nothing to do.
void PhysicsWorld2D::setLayerMeets(int layer, std::uint32_t layers) {
    if (layer < 0 || layer >= kLayerCount2D)
        throw SceneError("physics2d: layers run from 0 to 31, got " + std::to_string(layer));
    if (collides_[layer] == layers) return;
    auto bit = std::uint32_t{1} << layer;
    for (int other = 0; other < kLayerCount2D; ++other) {
        if ((layers >> other) & 1u) {
            collides_[other] |= bit;
        } else {
            collides_[other] &= ~bit;
        }
    }
    collides_[layer] = layers;
    // Pairs already touching are filtered again at the next step.
    for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            f->Refilter();
}

int PhysicsWorld2D::box2dBodyCount() const {
    return impl_->world.GetBodyCount();
}

bool PhysicsWorld2D::layersCollide(int a, int b) const {
    // Unlike the setters, a layer out of range is no error here: it collides with everything.
    if (a < 0 || b < 0 || a >= kLayerCount2D || b >= kLayerCount2D) return true;
    return (collides_[a] >> b) & 1u;
}

// --- Registration ---

void PhysicsWorld2D::addBody(RigidBody2D& body) {
    Impl& m = *impl_;
    if (std::find(m.bodies.begin(), m.bodies.end(), &body) == m.bodies.end())
        m.bodies.push_back(&body);
    // Colliders that stood alone until now become part of it.
    for (Collider2D* c : m.colliders)
        if (c->handle() && c->attachedRigidbody() == &body) m.releaseFixture(*c);
    // Has the next refresh build the body and then the fixtures released above, this time as part
    // of it.
    m.dirty = true;
}

void PhysicsWorld2D::removeBody(RigidBody2D& body) {
    Impl& m = *impl_;
    eraseFrom(m.bodies, &body);
    m.releaseBody(body);
    // Colliders that lost their fixtures with the body get another chance at the next refresh,
    // under whatever body attachedRigidbody then gives.
    m.dirty = true;
}

void PhysicsWorld2D::addCollider(Collider2D& collider) {
    Impl& m = *impl_;
    if (std::find(m.colliders.begin(), m.colliders.end(), &collider) == m.colliders.end())
        m.colliders.push_back(&collider);
    m.dirty = true;
}

void PhysicsWorld2D::removeCollider(Collider2D& collider) {
    Impl& m = *impl_;
    eraseFrom(m.colliders, &collider);
    m.releaseFixture(collider);
    // The set holds bare addresses: a stale one would make refresh skip a later collider created
    // at the same address.
    m.broken.erase(&collider);
    m.dirty = true;
}

// Drops both the fixture and any earlier refusal, so the next refresh tries again with the new
// data. The collider's pairs are forgotten too, unlike when a still collider merely moves.
void PhysicsWorld2D::colliderChanged(Collider2D& collider) {
    impl_->releaseFixture(collider);
    impl_->broken.erase(&collider);
    impl_->dirty = true;
}

void PhysicsWorld2D::addJoint(WheelJoint2D& joint) {
    Impl& m = *impl_;
    if (std::find(m.joints.begin(), m.joints.end(), &joint) == m.joints.end())
        m.joints.push_back(&joint);
    m.dirty = true;
}

// Nothing else is built from a joint, so no refresh is asked for.
void PhysicsWorld2D::removeJoint(WheelJoint2D& joint) {
    eraseFrom(impl_->joints, &joint);
    impl_->releaseJoint(joint);
}

// --- Building ---

void PhysicsWorld2D::Impl::buildBody(RigidBody2D& b) {
    SceneObject& o = b.object();
    Vec3 p = o.position();
    Quat r = o.rotation();
    // A refused body has no handle and is not put in the broken set, so each refresh that finds
    // the world dirty tries it again.
    if (!finite(p)) {
        Log::error("physics2d: " + b.describe() + ": the object's position is not finite; " +
                   "the body is left out");
        return;
    }
    if (!std::isfinite(b.mass) || b.mass <= 0) {
        Log::error("physics2d: " + b.describe() + ": mass: must be a finite number above 0, got " +
                   std::to_string(b.mass) + "; the body is left out");
        return;
    }
    b2BodyDef def;
    def.type = b.bodyType == BodyType2D::Static      ? b2_staticBody
               : b.bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                     : b2_dynamicBody;
    def.position = b2Vec2(p.x, p.y);
    def.angle = detail::planeAngle(r);
    // Box2D's setters for damping and gravity scale do not wake a sleeping body; with sleep off,
    // the values stepWorld writes always act.
    def.allowSleep = false;
    auto rec = std::make_unique<detail::Body2D>();
    rec->owner = &b;
    rec->builtType = b.bodyType;
    // The pose on which scene and Box2D last agreed. stepWorld compares the object with it to
    // notice a move made from outside.
    rec->writtenPosition = p;
    rec->writtenRotation = r;
    // The record sits on the heap behind a unique_ptr, so this address stays good when bodyRecords
    // grows.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec.get());
    rec->body = world.CreateBody(&def);
    b.setHandle(rec.get());
    b.recordPose(true);
    bodyRecords.push_back(std::move(rec));
}

void PhysicsWorld2D::Impl::releaseBody(RigidBody2D& b) {
    detail::Body2D* rec = b.handle();
    if (!rec) return;
    // Joints and fixtures on it go with it in Box2D: forget them first.
    for (WheelJoint2D* j : joints) {
        // The releases below shrink the record lists, not the joints and colliders lists being
        // walked, so these loops stay valid.
        if (!j->handle()) continue;
        b2Joint* bj = j->handle()->joint;
        if (bj->GetBodyA() == rec->body || bj->GetBodyB() == rec->body) releaseJoint(*j);
    }
    for (Collider2D* c : colliders) {
        // Asks for the body the fixture was built on, not the collider's present one, which may
        // differ if the object was moved to another parent.
        if (c->handle() && c->handle()->body == &b) releaseFixture(*c);
    }
    world.DestroyBody(rec->body);
    b.setHandle(nullptr);
    eraseRecord(bodyRecords, rec);
}

namespace {
// The Box2D fixture of a checked shape, placed in its body's axes by `local`.
b2Fixture* createFixture(b2Body& target, const Collider2D& c, const ShapeSpec2D& shapeSpec,
                         b2Vec2 shift, float turn, detail::Fixture2D* rec) {
    b2Transform local(shift, b2Rot(turn));
    auto place = [&](Vec2 v) { return b2Mul(local, b2(v)); };
    b2FixtureDef def;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    // A trigger must add no mass to its body, and a negative density counts as 0.
    def.density = c.isTrigger ? 0.0f : std::max(c.density, 0.0f);
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec);
    // All three shapes outlive the switch because def.shape points at one of them. CreateFixture
    // copies the shape, so locals are enough.
    b2PolygonShape poly;
    b2CircleShape circle;
    b2ChainShape chain;
    switch (shapeSpec.kind) {
        case ShapeSpec2D::Kind::Box:
            // The centre is turned by place, but the box's own angle has to be added separately,
            // as SetAsBox takes both in body axes.
            poly.SetAsBox(shapeSpec.half.x, shapeSpec.half.y, place(shapeSpec.offset),
                          turn + shapeSpec.angle * kDegToRad);
            def.shape = &poly;
            break;
        case ShapeSpec2D::Kind::Circle:
            circle.m_p = place(shapeSpec.offset);
            circle.m_radius = shapeSpec.radius;
            def.shape = &circle;
            break;
        case ShapeSpec2D::Kind::Polygon: {
            std::vector<b2Vec2> pts;
            for (Vec2 v : shapeSpec.points)
                pts.push_back(place(v + shapeSpec.offset));
            // Set computes the convex hull itself, so the order of the points does not matter.
            poly.Set(pts.data(), static_cast<int32>(pts.size()));
            def.shape = &poly;
            break;
        }
        case ShapeSpec2D::Kind::Chain: {
            // Box2D's chains hold bodies on the right of their direction: ours run the other
            // way, so they are built reversed.
            std::vector<b2Vec2> pts;
            for (auto it = shapeSpec.points.rbegin(); it != shapeSpec.points.rend(); ++it)
                pts.push_back(place(*it + shapeSpec.offset));
            auto n = static_cast<int32>(pts.size());
            if (shapeSpec.loop) {
                chain.CreateLoop(pts.data(), n);
            } else {
                // An open chain needs a neighbour point beyond each end. Continuing the end edges
                // straight on avoids a false corner: for (0,0), (1,0) the points are (-1,0) and
                // (2,0). This needs at least two points; a loop uses its own points instead.
                b2Vec2 before = pts[0] + (pts[0] - pts[1]);
                b2Vec2 after = pts[n - 1] + (pts[n - 1] - pts[n - 2]);
                chain.CreateChain(pts.data(), n, before, after);
            }
            def.shape = &chain;
            break;
        }
    }
    return target.CreateFixture(&def);
}
}  // namespace

// Made on first need and left at the origin without rotation, so its body axes are the world axes.
b2Body& PhysicsWorld2D::Impl::stillBody() {
    if (!still) {
        b2BodyDef def;
        def.type = b2_staticBody;
        still = world.CreateBody(&def);
    }
    return *still;
}

// Makes a still collider's fixture again at its object's present pose, within the same record, so
// handle and build order survive. False means the position is not finite or the shape was refused;
// the old fixture is then still in place.
bool PhysicsWorld2D::Impl::placeStill(detail::Fixture2D& rec) {
    Collider2D& c = *rec.owner;
    SceneObject& o = c.object();
    Vec3 p = o.position();
    if (!finite(p)) return false;
    Vec3 scale3 = o.lossyScale();
    ShapeSpec2D shapeSpec;
    try {
        // The sign of the scale is dropped: a mirrored object with scale -2 gets a shape of scale
        // 2.
        shapeSpec = c.shape({std::abs(scale3.x), std::abs(scale3.y)});
    } catch (const std::exception& e) {
        Log::error(std::string("physics2d: ") + e.what());
        return false;
    }
    Quat r = o.rotation();
    b2Body& target = stillBody();
    if (rec.fixture) target.DestroyFixture(rec.fixture);
    rec.fixture =
        createFixture(target, c, shapeSpec, b2Vec2(p.x, p.y), detail::planeAngle(r), &rec);
    rec.placedPosition = p;
    rec.placedRotation = r;
    return true;
}

void PhysicsWorld2D::Impl::buildFixture(Collider2D& c) {
    SceneObject& o = c.object();
    Vec3 scale3 = o.lossyScale();
    ShapeSpec2D shapeSpec;
    try {
        shapeSpec = c.shape({std::abs(scale3.x), std::abs(scale3.y)});
    } catch (const std::exception& e) {
        Log::error(std::string("physics2d: ") + e.what());
        // Keeps refresh from trying, and logging, the same bad shape again until the collider
        // changes or is removed.
        broken.insert(&c);
        return;
    }
    RigidBody2D* body = c.attachedRigidbody();
    if (body && !body->handle()) return;  // the body is refused or not built yet
    auto rec = std::make_unique<detail::Fixture2D>();
    rec->owner = &c;
    rec->body = body;
    // A rising build number, by which stepWorld sorts moved colliders.
    rec->order = nextOrder++;
    rec->layer = o.layer();

    Vec3 p = o.position();
    Quat r = o.rotation();
    if (body) {
        // The shape's place in the body's axes.
        SceneObject& bo = body->object();
        Vec3 d = p - bo.position();
        float ba = detail::planeAngle(bo.rotation());
        float cs = std::cos(-ba), sn = std::sin(-ba);
        // Turns the world offset back by the body's angle. For a body at (1,0) turned 90 degrees
        // and a collider at (1,2), d is (0,2), cs = 0 and sn = -1, so shift is (2,0): two units
        // along the body's own x.
        b2Vec2 shift(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
        float turn = detail::planeAngle(r) - ba;
        rec->fixture = createFixture(*body->handle()->body, c, shapeSpec, shift, turn, rec.get());
        // Adding or destroying a fixture can make Box2D recompute the mass from densities, so the
        // component's mass has to be applied again.
        body->handle()->massDirty = true;
    } else {
        // Every collider without a body is a fixture of the one still body, at the origin:
        // its shape is placed in world axes, and placed again when its object moves.
        if (!finite(p)) {
            Log::error("physics2d: " + c.describe() + ": the object's position is not finite");
            broken.insert(&c);
            return;
        }
        rec->still = true;
        rec->fixture = createFixture(stillBody(), c, shapeSpec, b2Vec2(p.x, p.y),
                                     detail::planeAngle(r), rec.get());
        rec->placedPosition = p;
        rec->placedRotation = r;
        o.addMoveWatcher(moved);
    }
    c.setHandle(rec.get());
    fixtureRecords.push_back(std::move(rec));
}

void PhysicsWorld2D::Impl::releaseFixture(Collider2D& c) {
    detail::Fixture2D* rec = c.handle();
    if (!rec) return;
    forgetPairs(&c);
    if (rec->still) {
        SceneObject& o = c.object();
        o.removeMoveWatcher();
        // With no watcher left, the object could be gone before the next step, so its entries in
        // moved are nulled and stepWorld skips them. While something still watches it, for
        // instance a second still collider, the entry must stay.
        if (!o.watched())
            std::replace(moved.begin(), moved.end(), &o, static_cast<SceneObject*>(nullptr));
        if (rec->fixture) stillBody().DestroyFixture(rec->fixture);
    } else if (rec->body && rec->body->handle()) {
        rec->body->handle()->body->DestroyFixture(rec->fixture);
        rec->body->handle()->massDirty = true;
    }
    c.setHandle(nullptr);
    eraseRecord(fixtureRecords, rec);
}

void PhysicsWorld2D::Impl::updateMass(detail::Body2D& r) {
    RigidBody2D& b = *r.owner;
    r.massDirty = false;
    // Noted even for bodies that are not dynamic, whose mass Box2D ignores; otherwise stepWorld
    // would see a difference at every step.
    r.builtMass = b.mass;
    if (r.body->GetType() != b2_dynamicBody) return;
    // Discards the mass set by an earlier call, so that the ratio below is taken against the
    // colliders' own mass.
    r.body->ResetMassData();  // from the colliders' densities
    b2MassData md;
    r.body->GetMassData(&md);
    b2MassData out;
    out.mass = b.mass;
    if (md.mass > 0) {
        float k = b.mass / md.mass;
        // Box2D gives inertia about the body's origin; only the part about the centre scales with
        // mass. With collider mass 2, I = 5 and centre (1,0), that part is 3. For b.mass = 4, k is
        // 2, giving 6 about the centre, and the last step adds 4 * 1 to reach 10 about the origin.
        float aboutCentre = md.I - md.mass * b2Dot(md.center, md.center);
        out.center = md.center;
        out.I = aboutCentre * k;
    } else {
        // No solid collider: a small disc's inertia keeps it turnable.
        out.center = b2Vec2(0, 0);
        // Half of mass times radius squared, with radius 0.5: a mass of 2 gives 0.25.
        out.I = 0.5f * b.mass * 0.25f;
    }
    if (b.fixedRotation) out.I = 0;
    Vec2 com;
    if (PhysicsWorld2DAccess::pendingCom(b, com)) out.center = b2(com);
    // SetMassData expects inertia about the origin, so this must follow the final choice of
    // centre.
    out.I += out.mass * b2Dot(out.center, out.center);
    r.body->SetMassData(&out);
}

void PhysicsWorld2D::Impl::buildJoint(WheelJoint2D& j) {
    RigidBody2D* a = j.body();
    RigidBody2D* b = j.connectedBody.get();
    // A joint whose bodies are not both built stays without a handle and is tried again at the
    // next dirty refresh.
    if (!a || !b || !a->handle() || !b->handle() || a == b) return;
    b2Body* ba = a->handle()->body;
    b2Body* bb = b->handle()->body;
    b2WheelJointDef def;
    float angle = j.suspensionAngle * kDegToRad;
    def.bodyA = ba;
    def.bodyB = bb;
    def.localAnchorA = b2(j.anchor);
    def.localAnchorB = b2(j.connectedAnchor);
    def.localAxisA = b2Vec2(std::cos(angle), std::sin(angle));
    def.enableMotor = j.useMotor;
    def.motorSpeed = j.motor.motorSpeed * kDegToRad;
    def.maxMotorTorque = j.motor.maxMotorTorque;
    if (j.frequency > 0) {
        // Turns frequency and damping ratio into stiffness and damping using the two bodies'
        // masses at this moment. Masses 3 and 1 act as 0.75 together, so 2 Hz gives a stiffness of
        // about 118.
        b2LinearStiffness(def.stiffness, def.damping, j.frequency, j.dampingRatio, ba, bb);
    } else {
        // Rigid: the limit holds the wheel at its anchor.
        def.enableLimit = true;
        def.lowerTranslation = def.upperTranslation = 0;
    }
    // A stop that is not finite means free travel, so the limit is then left off.
    if (j.frequency > 0 && j.useLimits && std::isfinite(j.lowerTranslation) &&
        std::isfinite(j.upperTranslation)) {
        // The spring works between the stops; a travel written the wrong way round is the same
        // travel.
        def.enableLimit = true;
        def.lowerTranslation = std::min(j.lowerTranslation, j.upperTranslation);
        def.upperTranslation = std::max(j.lowerTranslation, j.upperTranslation);
    }
    auto rec = std::make_unique<detail::Joint2D>();
    rec->owner = &j;
    rec->joint = static_cast<b2WheelJoint*>(world.CreateJoint(&def));
    j.setHandle(rec.get());
    jointRecords.push_back(std::move(rec));
}

void PhysicsWorld2D::Impl::releaseJoint(WheelJoint2D& j) {
    detail::Joint2D* rec = j.handle();
    if (!rec) return;
    world.DestroyJoint(rec->joint);
    j.setHandle(nullptr);
    eraseRecord(jointRecords, rec);
}

void PhysicsWorld2D::refresh() {
    Impl& m = *impl_;
    if (m.dirty) {
        // Cleared before building, so that a change flagged during the builds is kept for the next
        // refresh.
        m.dirty = false;
        for (RigidBody2D* b : m.bodies)
            if (!b->handle() && b->activeAndEnabled()) m.buildBody(*b);
        for (Collider2D* c : m.colliders)
            if (!c->handle() && !m.broken.count(c) && c->activeAndEnabled()) m.buildFixture(*c);
        // The springs are tuned from the bodies' masses: those come first.
        for (auto& r : m.bodyRecords)
            if (r->massDirty) m.updateMass(*r);
        for (WheelJoint2D* j : m.joints)
            if (!j->handle() && j->activeAndEnabled()) m.buildJoint(*j);
    }
    for (auto& r : m.bodyRecords)
        if (r->massDirty) m.updateMass(*r);
}

// --- The step ---

void PhysicsWorld2D::stepWorld(double dt) {
    Impl& m = *impl_;
    refresh();
    for (auto& rp : m.bodyRecords) {
        detail::Body2D& r = *rp;
        RigidBody2D& b = *r.owner;
        if (b.bodyType != r.builtType) {
            r.body->SetType(b.bodyType == BodyType2D::Static      ? b2_staticBody
                            : b.bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                                  : b2_dynamicBody);
            r.builtType = b.bodyType;
            // SetType makes Box2D recompute the mass from densities, which would lose the
            // component's value.
            r.massDirty = true;
        }
        // A mass that is not finite or not above 0 is passed over here, and the last one built
        // stays in force.
        if ((b.mass != r.builtMass && std::isfinite(b.mass) && b.mass > 0) || r.massDirty)
            m.updateMass(r);
        r.body->SetLinearDamping(b.linearDrag);
        r.body->SetAngularDamping(b.angularDrag);
        r.body->SetGravityScale(b.gravityScale);
        if (r.body->IsFixedRotation() != b.fixedRotation) r.body->SetFixedRotation(b.fixedRotation);
        SceneObject& o = b.object();
        Vec3 p = o.position();
        Quat q = o.rotation();
        if (p == r.writtenPosition && q == r.writtenRotation) continue;
        if (!finite(p)) continue;  // refused: the body stays where Box2D has it
        // SetTransform leaves the velocity alone, so a body moved by hand keeps its motion.
        r.body->SetTransform(b2Vec2(p.x, p.y), detail::planeAngle(q));
        r.writtenPosition = p;
        r.writtenRotation = q;
        b.recordPose(true);
    }
    // Colliders without a body are re-placed only after their object moved, in the order they
    // were built (the order a walk over all of them would take).
    if (!m.moved.empty()) {
        // A member list used again at each step, so its storage is not allocated anew.
        std::vector<detail::Fixture2D*>& fixtures = m.movedFixtures;
        fixtures.clear();
        for (SceneObject* o : m.moved) {
            if (!o) continue;
            for (const auto& comp : o->components()) {
                auto* c = componentCast<Collider2D>(comp.get());
                if (c && c->handle() && c->handle()->still) fixtures.push_back(c->handle());
            }
        }
        m.moved.clear();
        auto byOrder = [](const detail::Fixture2D* a, const detail::Fixture2D* b) {
            return a->order < b->order;
        };
        // An object may be listed more than once. Build numbers differ between records, so sorting
        // puts repeats of a record side by side, where unique can drop them.
        std::sort(fixtures.begin(), fixtures.end(), byOrder);
        fixtures.erase(std::unique(fixtures.begin(), fixtures.end()), fixtures.end());
        // The fixture is made again at the new place. Its sensor pairs are kept: a sensor that
        // still touches what it touched before the move stays, and reports no second enter.
        for (detail::Fixture2D* f : fixtures) {
            SceneObject& o = f->owner->object();
            Vec3 p = o.position();
            Quat q = o.rotation();
            // An object that moved and came back needs no work; one at a position that is not
            // finite keeps its fixture at the old place.
            if ((p == f->placedPosition && q == f->placedRotation) || !finite(p)) continue;
            if (!m.placeStill(*f)) {
                // Refused at the new place: it leaves the world until it changes.
                Collider2D& c = *f->owner;
                // This frees the record f points to, which is why the collider was taken from it
                // first.
                m.releaseFixture(c);
                m.broken.insert(&c);
            }
        }
    }

    m.world.Step(static_cast<float>(dt), 8, 3);

    for (auto& rp : m.bodyRecords) {
        detail::Body2D& r = *rp;
        if (r.builtType == BodyType2D::Static) continue;
        SceneObject& o = r.owner->object();
        b2Vec2 bp = r.body->GetPosition();
        // Box2D knows nothing of z, so the object keeps its own depth.
        Vec3 p{bp.x, bp.y, o.position().z};
        Quat q = detail::planeRotation(r.body->GetAngle());
        o.setPosition(p);
        o.setRotation(q);
        // Read back from the object instead of copied from p and q: the next step compares
        // exactly, and any rounding in the setters would pass for a move from outside.
        r.writtenPosition = o.position();
        r.writtenRotation = o.rotation();
        r.owner->recordPose(false);
    }
    ++steps_;
    // Comes last, when the objects have their new poses and no loop over the records is running.
    m.reportTriggers(engine());
}

}  // namespace zk
