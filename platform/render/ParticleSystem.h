#pragma once
// A CPU particle system: emits camera-facing quads from its object at `rateOverTime` while
// its emission is switched on, moves them under gravity and fades them from the start to the
// end colour and size over their life. Particles live in world space, so moving the emitter
// leaves a trail. It runs on the game clock; its random stream is its own (seeded), so a run
// repeats.
//
// The quality level's particle budget caps live particles per system, over `maxParticles`.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace zk {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
  public:
    bool emitting = true;  // the emission switch
    float rateOverTime = 20;
    float startLifetime = 1.5f;
    float startSpeed = 2;
    Vec3 direction{0, 1, 0};  // local emission axis
    float spreadAngle = 25;   // half-angle of the emission cone, degrees
    float emitRadius = 0;     // emission from a disc of this radius around the object
    float startSize = 0.3f;
    float endSize = 0.6f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    Vec3 gravity{0, -2, 0};
    int maxParticles = 200;
    int seed = 0;  // 0: drawn from the game's random stream when the system starts
    std::shared_ptr<Material> material;

    void setEmitting(bool on) { emitting = on; }
    bool isEmitting() const { return emitting; }
    // Emits `count` particles now, whatever the switch (bursts), within the cap.
    void emit(int count);
    void clear();
    // Advances by dt game seconds (the engine calls this every frame).
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The cap in force: min(maxParticles, the quality level's budget).
    int capacity() const;

    void onEnabled() override;
    void onDisabled() override;
    void onStarted() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<ParticleSystem>& t);

  private:
    void spawn();
    void seedIfNeeded();
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    float emitDebt_ = 0;
};

}  // namespace zk
