/*
 * Simulates particles on the CPU: each update ages and moves them, removes the expired, trims to
 * the current capacity and then emits new ones. Both emission over time and direct bursts go
 * through emit(), which enforces the capacity before spawn() appends. One random generator per
 * system, seeded once before first use, supplies the variation in direction, position, speed and
 * lifetime.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <climits>

#include "platform/core/EnabledList.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Quality.h"

namespace zk {

int ParticleSystem::capacity() const {
    return std::max(0,
                    std::min(maxParticles, QualitySettings::of(engine()).level().particleBudget));
}

void ParticleSystem::seedIfNeeded() {
    if (seeded_) return;
    // A nonzero seed makes the random sequence repeatable; zero draws a fresh one. Changing the
    // field after this point has no effect.
    rng_.seed(static_cast<std::uint32_t>(seed != 0 ? seed : Random::range(1, INT_MAX)));
    seeded_ = true;
}

void ParticleSystem::onEnabled() {
    EnabledList<ParticleSystem>::of(engine()).add(this);
}

void ParticleSystem::onDisabled() {
    EnabledList<ParticleSystem>::of(engine()).remove(this);
}

void ParticleSystem::onStarted() {
    seedIfNeeded();
}

void ParticleSystem::onUpdate() {
    simulate(Time::deltaTime());
}

void ParticleSystem::spawn() {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    Quat rot = object().rotation();
    Vec3 axis = (rot * direction).normalized();
    if (axis.lengthSquared() == 0) axis = Vec3::up();
    // A direction inside the cone: tilt the axis by up to spreadAngle about a random azimuth.
    Vec3 side = std::fabs(axis.y) < 0.99f ? cross(axis, Vec3::up()).normalized()
                                          : cross(axis, Vec3::right()).normalized();
    // The square root spreads directions over the cone instead of crowding them at its axis: a
    // draw of 0.25 gives half the angle. The order of draws matters too, as changing it alters
    // what a fixed seed produces.
    float tilt = spreadAngle * std::sqrt(u(rng_));
    float azimuth = u(rng_) * 360.0f;
    Vec3 dir = Quat::angleAxis(azimuth, axis) * (Quat::angleAxis(tilt, side) * axis);
    Particle p;
    p.position = object().position();
    if (emitRadius > 0) {
        float r = emitRadius * std::sqrt(u(rng_));
        Vec3 offset = Quat::angleAxis(u(rng_) * 360.0f, axis) * side * r;
        p.position += offset;
    }
    p.velocity = dir * startSpeed * (0.8f + 0.4f * u(rng_));
    // Varies from 85% to 115%, so 2 seconds becomes 1.7 to 2.3; the floor keeps every lifetime
    // above zero.
    p.lifetime = std::max(1e-3f, startLifetime * (0.85f + 0.3f * u(rng_)));
    particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
    seedIfNeeded();
    // Taken once, before spawning: with room for 5, a request for 10 makes 5 and drops the rest.
    // Negative room makes none.
    int room = capacity() - particleCount();
    for (int i = 0; i < std::min(count, room); ++i)
        spawn();
}

void ParticleSystem::clear() {
    particles_.clear();
    emitDebt_ = 0;
}

void ParticleSystem::simulate(float dt) {
    seedIfNeeded();
    if (dt < 0) dt = 0;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes first, so this step's movement already includes its gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // A lowered budget takes effect at once: the oldest go first.
    int cap = capacity();
    // Spawning appends and removal keeps order, so the front holds the oldest: 100 particles under
    // a cap of 60 lose the first 40.
    if (particleCount() > cap) particles_.erase(particles_.begin(), particles_.end() - cap);

    if (!emitting) {
        emitDebt_ = 0;
        return;
    }
    // Carries fractions between frames: at 30 per second and 0.016 s steps the debt runs 0.48,
    // 0.96, 1.44, then one particle is due and 0.44 remains.
    emitDebt_ += std::max(0.0f, rateOverTime) * dt;
    int due = static_cast<int>(emitDebt_);
    // Paid off even if emit() finds no room, so a full system builds up no backlog to release
    // later.
    emitDebt_ -= float(due);
    emit(due);
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("emitting", &ParticleSystem::emitting);
    t.field("rateOverTime", &ParticleSystem::rateOverTime).range(0, 1e5);
    t.field("startLifetime", &ParticleSystem::startLifetime).range(1e-3, 1e4);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("direction", &ParticleSystem::direction);
    t.field("spreadAngle", &ParticleSystem::spreadAngle).range(0, 180);
    t.field("emitRadius", &ParticleSystem::emitRadius).range(0, 1e4);
    t.field("startSize", &ParticleSystem::startSize).range(0, 1e4);
    t.field("endSize", &ParticleSystem::endSize).range(0, 1e4);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("endColor", &ParticleSystem::endColor);
    t.field("gravity", &ParticleSystem::gravity);
    t.field("maxParticles", &ParticleSystem::maxParticles).range(0, 100000);
    t.field("seed", &ParticleSystem::seed);
    t.field("material", &ParticleSystem::material);
}

}  // namespace zk
