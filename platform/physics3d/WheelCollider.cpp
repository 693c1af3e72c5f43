/*
 * Simulates a wheel as a ray, a spring and a spinning mass, in three passes per step. cast() finds
 * the ground and sets the contact axes, applyForces() turns the body's motion into one impulse in
 * `pending_`, and applyImpulses() hands that to the body. Wheels of one body share its state, so
 * the passes must run in this order, each finished for all wheels before the next begins.
 * groundRay() and cast() share one kept ray, so asking for the ground early need not cost a second
 * cast.
 */
#include "platform/physics3d/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/physics3d/RigidBody.h"

namespace zk {

namespace {
constexpr float kMinSlipSpeed = 0.5f;  // m/s: slips are read against at least this speed
constexpr int kSpinSubsteps = 8;
constexpr float kBumpStopRecovery = 0.2f;  // of the overshoot, per step
}  // namespace

void WheelCollider::onEnabled() {
    world_ = &PhysicsWorld::of(engine());
    world_->addWheel(*this);
}
void WheelCollider::onDisabled() {
    PhysicsWorld::of(engine()).removeWheel(*this);
    grounded_ = false;
}

void WheelCollider::reflect(TypeBuilder<WheelCollider>& t) {
    t.field("center", &WheelCollider::center);
    t.field("radius", &WheelCollider::radius).range(0.001, 100);
    t.field("suspensionDistance", &WheelCollider::suspensionDistance).range(0, 100);
    t.field("suspensionSpring", &WheelCollider::suspensionSpring);
    t.field("forwardFriction", &WheelCollider::forwardFriction);
    t.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    t.field("mass", &WheelCollider::mass).range(0.0001, 1e6);
    t.field("wheelDampingRate", &WheelCollider::wheelDampingRate).range(0, 1e6);
    t.field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    t.field("rollingResistance", &WheelCollider::rollingResistance).range(0, 1);
    t.field("motorTorque", &WheelCollider::motorTorque);
    t.field("brakeTorque", &WheelCollider::brakeTorque).range(0, 1e9);
    t.field("steerAngle", &WheelCollider::steerAngle);
}

// Radians per second to turns per minute: a spin of 10.47 gives about 100.
float WheelCollider::rpm() const {
    return spin_ * 60.0f / (2.0f * std::numbers::pi_v<float>);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

// Only the body that the lookup returns is considered; if it is inactive the wheel has none, and
// no search goes on above it.
RigidBody* WheelCollider::attachedRigidbody() const {
    RigidBody* b = object().getComponentInParent<RigidBody>();
    return b && b->activeAndEnabled() ? b : nullptr;
}

namespace {
// Exact on purpose, with no tolerance: a false mismatch, such as 0 against -0, costs only another
// cast.
bool sameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// Stays the same while only `body` moves: 40 changes with 12 its own leave 28, and after one more
// push of its pose 41 less 13 is still 28.
std::uint64_t othersChanges(const PhysicsWorld& world, const RigidBody& body) {
    return world.changes() - body.ownChanges();
}
}  // namespace

// Misses are kept as well as hits, and `hit` is written only on a hit. `body` must not be null,
// since its change count is read.
bool WheelCollider::castRay(PhysicsWorld& world, RigidBody* body, Vec3 top, Vec3 up,
                            RaycastHit& hit) {
    float length = suspensionDistance + radius;
    KeptRay& k = kept_;
    // The ray leaves its own body out, so that body's own moves do not change what it meets.
    if (k.valid && k.body == body && k.length == length && sameBits(k.top, top) &&
        sameBits(k.up, up) && k.othersChanges == othersChanges(world, *body)) {
        if (k.hit) hit = k.ray;
        return k.hit;
    }
    RaycastQuery query;
    query.ignore = body;
    RaycastHit ray;
    k.hit = world.raycast(top, -up, length, ray, query);
    // Read after the cast: the cast itself builds whatever changed.
    k = {true, k.hit, ray, top, up, length, body, othersChanges(world, *body)};
    if (k.hit) hit = ray;
    return k.hit;
}

bool WheelCollider::groundRay(RaycastHit& hit) {
    RigidBody* body = attachedRigidbody();
    if (!body) return false;
    // Kept from onEnabled: the engine's lookup of its world walks all its systems.
    PhysicsWorld& world = world_ ? *world_ : PhysicsWorld::of(engine());
    SceneObject& o = object();
    // Derives top and up just as cast() does; the kept ray is reused only if their bits match.
    return castRay(world, body, o.transformPoint(center), o.up(), hit);
}

// First pass. Looks the body up afresh and clears the last impulse; a wheel in the air finishes
// its spin here, as applyForces() skips it.
void WheelCollider::cast(PhysicsWorld& world, float h) {
    body_ = attachedRigidbody();
    pending_ = {};
    SceneObject& o = object();
    Vec3 up = o.up();
    Vec3 top = o.transformPoint(center);
    float inertia = 0.5f * mass * radius * radius;
    grounded_ = false;

    RaycastHit ray;
    if (!body_ || !castRay(world, body_, top, up, ray)) {
        wheelCenter_ = top - up * suspensionDistance;
        // In the air the wheel only answers to its own torques.
        spin_ += h * (motorTorque - wheelDampingRate * spin_) / inertia;
        // The most spin the brake can remove this step: mass 20 and radius 0.5 give inertia 2.5,
        // so 25 N m over 0.02 s takes off 0.2 rad/s, stopping at zero.
        float brake = brakeTorque * h / inertia;
        spin_ = moveTowards(spin_, 0, brake);
        hit_ = WheelHit{};
        return;
    }
    grounded_ = true;
    ray_ = ray;
    // With radius 0.5, a hit at 0.6 means 0.1 of extension; a hit nearer than the radius clamps to
    // 0 and is handled as overshoot in applyForces().
    float travel = clampf(ray.distance - radius, 0, suspensionDistance);
    wheelCenter_ = top - up * travel;
    forcePoint_ = wheelCenter_ - up * (radius - forceAppPointDistance);
    Vec3 n = ray.normal;
    Vec3 rolling = o.rotation() * (Quat::angleAxis(steerAngle, Vec3::up()) * Vec3::forward());
    // The rolling direction laid into the ground plane, so that drive and brake push along the
    // slope and not into it.
    Vec3 f = (rolling - n * dot(rolling, n)).normalized();
    hit_ = WheelHit{};
    hit_.point = ray.point;
    hit_.normal = n;
    hit_.forwardDir = f;
    hit_.sidewaysDir = cross(n, f);
    hit_.collider = ray.collider;
}

// Second pass. Reads the body but changes only the wheel's own state, so the order of the wheels
// does not affect what each one sees.
void WheelCollider::applyForces(float h, int groundedOnBody) {
    if (!grounded_ || !body_) return;
    float inertia = 0.5f * mass * radius * radius;
    // Each grounded wheel may stop only its part of the body's motion; with two on the ground each
    // answers for half the effective mass.
    float share = 1.0f / std::max(groundedOnBody, 1);

    Vec3 up = object().up();
    float compression = suspensionDistance - clampf(ray_.distance - radius, 0, suspensionDistance);
    Vec3 ground = ray_.rigidbody && ray_.rigidbody != body_
                      ? ray_.rigidbody->pointVelocity(ray_.point)
                      : Vec3{};
    // Positive while the suspension extends, negative while it compresses.
    float alongUp = dot(body_->pointVelocity(forcePoint_) - ground, up);
    float massUp = body_->effectiveMass(forcePoint_, up) * share;
    // The damper may stop the suspension's motion within the step, never reverse it.
    float damping = std::min(suspensionSpring.damper * h, massUp) * -alongUp;
    float spring = suspensionSpring.spring *
                   (compression - suspensionSpring.targetPosition * suspensionDistance) * h;
    // The spring term turns negative when the wheel hangs below its target position; the floor at
    // zero keeps the wheel from pulling the body down.
    float load = std::max(spring + damping, 0.0f);  // impulse this step
    float overshoot = radius - ray_.distance;
    // An overshoot of 0.01 m at h = 0.02 asks for 0.2 * 0.01 / 0.02 = 0.1 m/s of separation. A
    // body already leaving faster than that gets no extra push.
    if (overshoot > 0) {
        // Past full compression the body meets the wheel as a hard stop.
        load += massUp * std::max(0.0f, -alongUp + kBumpStopRecovery * overshoot / h);
    }
    pending_ = up * load;
    // From impulse to force, after `pending_` took the impulse: 60 N s over 0.02 s is 3000 N.
    load /= h;
    hit_.force = load;
    Vec3 f = hit_.forwardDir, s = hit_.sidewaysDir;
    // Read the slip where the push goes, so that stopping it is what the push does.
    Vec3 v = body_->pointVelocity(forcePoint_);
    float vLong = dot(v, f), vSide = dot(v, s);
    float massLong = body_->effectiveMass(forcePoint_, f) * share;
    float massSide = body_->effectiveMass(forcePoint_, s) * share;

    // Spin and road reaction in sub-steps: the spin alone is far stiffer than the body.
    float hm = h / kSpinSubsteps;
    float rolling = rollingResistance * load * radius;
    float impulseLong = 0, slipLong = 0;
    for (int i = 0; i < kSpinSubsteps; ++i) {
        spin_ += hm * (motorTorque - wheelDampingRate * spin_) / inertia;
        spin_ = moveTowards(spin_, 0, (brakeTorque + rolling) * hm / inertia);
        float u = spin_ * radius - vLong;
        slipLong = u / std::max(std::abs(vLong), kMinSlipSpeed);
        float limit = forwardFriction.evaluate(slipLong) * load * hm;
        // The impulse that would end the slip in this sub-step, as it slows the spin and speeds up
        // the body together. With radius 0.5, inertia 2.5 and massLong 50 the divisor is 0.1 +
        // 0.02, so a slip of 1.2 m/s needs 10 N s.
        float stop = u / (radius * radius / inertia + 1.0f / massLong);
        float j = std::copysign(std::min(limit, std::abs(stop)), u);
        spin_ -= j * radius / inertia;
        // Only a local forecast of the body's speed, so later sub-steps see the push already made;
        // the body itself is not touched yet.
        vLong += j / massLong;
        impulseLong += j;
    }

    // Takes the forward speed from `v` again, because `vLong` was advanced by the sub-steps.
    float slipSide = vSide / std::max(std::abs(dot(v, f)), kMinSlipSpeed);
    float limitSide = sidewaysFriction.evaluate(slipSide) * load * h;
    // Against the sideways motion, and at most what brings this wheel's share of it to rest.
    float impulseSide = -std::copysign(std::min(limitSide, std::abs(vSide) * massSide), vSide);

    pending_ += f * impulseLong + s * impulseSide;
    hit_.forwardSlip = slipLong;
    hit_.sidewaysSlip = slipSide;
}

// Last pass, run once the body's wheels have computed their forces: pushing earlier would change
// the velocities the others still have to read.
void WheelCollider::applyImpulses() {
    if (grounded_ && body_) body_->addForceAtPosition(pending_, forcePoint_, ForceMode::Impulse);
}

}  // namespace zk
