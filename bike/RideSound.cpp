#include "bike/RideSound.h"

#include <algorithm>
#include <cmath>

#include "bike/bicycle_code.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/WheelCollider.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

namespace {

// How each surface sounds by speed. Loudness is the volume at `fullKmh`; below it the volume
// falls off as the square root of the speed above walking pace, so slow riding is still heard.
// The pitch goes from `pitchSlow` at rest to `pitchFull` at `fullKmh`, on up to half as much
// again beyond. The planks of a bridge pass at the speed itself: "roll_wood_loop" knocks twelve
// times a second, the rate of 0.4 m planks at 17.3 km/h, so its pitch is the speed over that.
struct RollingRow {
    float loudness;
    float fullKmh;
    float pitchSlow;
    float pitchFull;
    float plankKmh;  // > 0: the pitch is the speed over this
};

constexpr RollingRow kRolling[kRideSurfaces] = {
    /* Dirt  */ {0.75f, 30, 0.7f, 1.35f, 0},
    /* Grass */ {0.45f, 30, 0.8f, 1.2f, 0},
    /* Wood  */ {0.85f, 25, 0, 0, 17.28f},
};

constexpr float kSilentBelowKmh = 1;

}  // namespace

RideSurface rideSurface(std::string_view name) {
    if (name == "grass") return RideSurface::Grass;
    if (name == "wood") return RideSurface::Wood;
    return RideSurface::Dirt;
}

RollingVoice rollingVoice(RideSurface surface, float kmh) {
    const RollingRow& row = kRolling[static_cast<int>(surface)];
    RollingVoice v;
    if (!(kmh > kSilentBelowKmh)) return v;  // also a NaN speed
    float s = std::clamp((kmh - kSilentBelowKmh) / (row.fullKmh - kSilentBelowKmh), 0.0f, 1.0f);
    v.volume = row.loudness * std::sqrt(s);
    if (row.plankKmh > 0) {
        v.pitch = std::clamp(kmh / row.plankKmh, 0.3f, 2.5f);
    } else {
        float beyond = std::clamp(kmh / row.fullKmh, 0.0f, 1.5f);
        v.pitch = row.pitchSlow + (row.pitchFull - row.pitchSlow) * beyond;
    }
    return v;
}

ThumpVoice thumpVoice(float impact, float from) {
    ThumpVoice t;
    if (!(impact >= from)) return t;
    // Full at 4 m/s above the softest thump: a fall of 2.5 m for the default.
    float k = std::clamp((impact - from) / 4.0f, 0.0f, 1.0f);
    t.volume = 0.35f + 0.65f * k;
    t.pitch = 1.1f - 0.25f * k;
    return t;
}

void RideSound::onStarted() {
    // The sources sit on a child of their own: the bike's own first source is its pedalling
    // sound (`cycleSound`), which must stay the first.
    SceneObject& speaker = engine().createObject("RideSound", &object());
    const std::string* clips[kRideSurfaces] = {&dirtClip, &grassClip, &woodClip};
    for (int i = 0; i < kRideSurfaces; ++i) {
        AudioSource* s = speaker.addComponent<AudioSource>();
        s->clip = *clips[i];
        s->loop = true;
        s->volume = 0;
        loops_[static_cast<std::size_t>(i)] = s;
    }
    thump_ = speaker.addComponent<AudioSource>();
    thump_->clip = thumpClip;
    thump_->volume = volume;
}

bool RideSound::muted() const {
    return ProgressStore::HasKey(keys::Sound) && ProgressStore::ReadInt(keys::Sound) == 0;
}

void RideSound::onPhysicsStep() {
    auto* bike = object().getComponent<bicycle_code>();
    auto* body = object().getComponent<RigidBody>();
    if (!bike || !body) return;
    // The rear wheel's ground first; while it is in the air the front one's.
    WheelHit hit;
    WheelCollider* rear = bike->coll_rearWheel.get();
    WheelCollider* front = bike->coll_frontWheel.get();
    bool grounded = (rear && rear->getGroundHit(hit)) || (front && front->getGroundHit(hit));
    if (grounded) {
        if (airTime_ >= minAirTime) {
            lastImpact_ = std::max(0.0f, -dot(lastVelocity_, hit.normal));
            ThumpVoice t = thumpVoice(lastImpact_, thumpFrom);
            if (t.volume > 0) {
                ++thumps_;
                if (thump_ && !muted()) {
                    thump_->pitch = t.pitch;
                    thump_->volume = volume;
                    thump_->playOneShot(AudioSystem::of(engine()).clip(thumpClip), t.volume);
                }
            }
        }
        airTime_ = 0;
        surface_ = rideSurface(hit.collider ? std::string_view(hit.collider->surface) : "");
    } else {
        airTime_ += Time::fixedDeltaTime();
    }
    grounded_ = grounded;
    lastVelocity_ = body->velocity();
}

void RideSound::onUpdate() {
    if (!thump_) return;
    auto* bike = object().getComponent<bicycle_code>();
    // Game time standing still (a pause) stops the wheels, and so their sound; the fades run on
    // real time so that the pause is silent at once.
    bool still = Time::timeScale() < 0.01f;
    bool mute = muted();
    RollingVoice v;
    if (bike && grounded_ && !still && !mute) v = rollingVoice(surface_, bike->bikeSpeed);
    float step = fadeTime > 0 ? std::min(1.0f, Time::unscaledDeltaTime() / fadeTime) : 1.0f;
    for (int i = 0; i < kRideSurfaces; ++i) {
        AudioSource& s = *loops_[static_cast<std::size_t>(i)];
        bool mine = i == static_cast<int>(surface_);
        float target = mine ? v.volume * volume : 0.0f;
        s.volume += (target - s.volume) * step;
        if (target > 0) {
            s.pitch = v.pitch;
            if (!s.isPlaying()) s.Play();
        } else if (s.volume < 0.005f) {
            s.volume = 0;
            if (s.isPlaying()) s.Stop();
        }
    }
}

void RideSound::reflect(TypeBuilder<RideSound>& t) {
    t.field("dirtClip", &RideSound::dirtClip);
    t.field("grassClip", &RideSound::grassClip);
    t.field("woodClip", &RideSound::woodClip);
    t.field("thumpClip", &RideSound::thumpClip);
    t.field("volume", &RideSound::volume).range(0, 1);
    t.field("thumpFrom", &RideSound::thumpFrom).range(0, 100);
    t.field("minAirTime", &RideSound::minAirTime).range(0, 10);
    t.field("fadeTime", &RideSound::fadeTime).range(0, 10);
}

}  // namespace zk
