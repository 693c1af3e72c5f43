#pragma once
// The sounds of the ride itself: the tyres rolling over the ground, and a thump when the bike
// lands hard.
//
// The rolling loop is chosen by what the ground under the wheels is made of: the `surface` of
// the collider the rear wheel stands on (the front wheel's while the rear one is in the air):
// "dirt" (the roads), "grass" (the open ground), "wood" (a bridge's deck, a ramp); any other
// name sounds as dirt. Volume and pitch follow the speed by a table per surface
// (rollingVoice); on wood the loop's plank knocks come as fast as the planks pass. Each surface
// has its own source, so a wheel rolling onto a bridge fades the dirt out as the planks come in.
// In the air, below walking pace, while game time stands still (a pause) and with the "Sound"
// setting off, the tyres are silent.
//
// A landing is judged in the physics step: once both wheels have been off the ground for
// `minAirTime`, the first to touch down meets the ground at the speed the body had along the
// ground's normal in the step before. From `thumpFrom` m/s up that is a thump, louder and
// deeper the harder the landing (thumpVolume).
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace zk {

class AudioSource;
class Collider;

enum class RideSurface { Dirt, Grass, Wood };
constexpr int kRideSurfaces = 3;

// The surface a collider's `surface` name stands for.
RideSurface rideSurface(std::string_view name);

struct RollingVoice {
    float volume = 0;  // 0 to 1
    float pitch = 1;
};
// The rolling loop of a surface at a speed in km/h.
RollingVoice rollingVoice(RideSurface surface, float kmh);

// The thump of a touch-down at `impact` m/s into the ground: its volume (0 for no thump, below
// `from`) and pitch.
struct ThumpVoice {
    float volume = 0;
    float pitch = 1;
};
ThumpVoice thumpVoice(float impact, float from);

class RideSound : public Component {
  public:
    // Clip ids of the rolling loops and of the landing.
    std::string dirtClip = "roll_dirt_loop";
    std::string grassClip = "roll_grass_loop";
    std::string woodClip = "roll_wood_loop";
    std::string thumpClip = "land_thump";
    float volume = 1;     // of every riding sound
    float thumpFrom = 3;  // m/s into the ground: the softest landing that thumps (a 0.5 m fall)
    float minAirTime = 0.12f;  // seconds with both wheels off the ground that make a landing
    float fadeTime = 0.08f;    // seconds for a loop to come in or die away (real time)

    // What the last physics step found.
    bool rolling() const { return grounded_; }
    RideSurface surface() const { return surface_; }
    // The speed into the ground of the last touch-down after a flight, m/s; thumps played.
    float lastImpact() const { return lastImpact_; }
    int thumps() const { return thumps_; }
    // The sources (on the child object "RideSound", made at start).
    AudioSource* loopSource(RideSurface s) const { return loops_[static_cast<int>(s)]; }
    AudioSource* thumpSource() const { return thump_; }

    void onStarted() override;
    void onPhysicsStep() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<RideSound>& t);

  private:
    bool muted() const;

    std::array<AudioSource*, kRideSurfaces> loops_{};
    AudioSource* thump_ = nullptr;
    bool grounded_ = false;
    RideSurface surface_ = RideSurface::Dirt;
    float airTime_ = 0;
    Vec3 lastVelocity_;
    float lastImpact_ = 0;
    int thumps_ = 0;
};

}  // namespace zk
