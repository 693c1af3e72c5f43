/*
 * Turns a progress value in [0, 1] into an eased one. `ease` clamps its input and switches to a
 * curve. For most families only the "in" shape is written out, and `out` and `inOut` derive the
 * other two by mirroring it. Bounce goes the other way: its "out" shape is written and `inBounce`
 * mirrors that. A name table in enum order serves the conversions to and from text.
 */
#include "platform/tween/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1. As n equals d * d, the first reaches exactly 1 at t = 1 /
// d; the second is centred on 1.5 / d and gives 0.25 + 0.75 = 1 at both its edges. Changing one
// constant alone opens a gap between the arcs.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The in-out form of a curve: the "in" half scaled into [0, 0.5], its mirror after.
template <class F>
float inOut(F in, float t) {
    // With inQuad, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inQuart(float t) {
    return t * t * t * t;
}
float inSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float inExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float inBack(float t) {
    // Negative until t reaches about 0.63, which is the pull back: t = 0.5 gives about -0.088.
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float inElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // One swing takes 0.3 of t. The 10.75 sets the phase so that the sine is -1 at t = 1, where
    // the curve meets 1.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float inBounce(float t) {
    return 1 - outBounce(1 - t);
}

template <class F>
float out(F in, float t) {
    return 1 - in(1 - t);
}

// A name's index is its enum value, so a new curve needs its name at the same place here as in
// `Ease`.
constexpr std::array<const char*, static_cast<std::size_t>(Ease::Count)> kNames = {
    "Linear",       "InQuad",    "OutQuad",    "InOutQuad",  "InCubic",   "OutCubic",  "InOutCubic",
    "InQuart",      "OutQuart",  "InOutQuart", "InSine",     "OutSine",   "InOutSine", "InExpo",
    "OutExpo",      "InOutExpo", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic",
    "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

float ease(Ease curve, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return inQuad(t);
        case Ease::OutQuad:
            return out(inQuad, t);
        case Ease::InOutQuad:
            return inOut(inQuad, t);
        case Ease::InCubic:
            return inCubic(t);
        case Ease::OutCubic:
            return out(inCubic, t);
        case Ease::InOutCubic:
            return inOut(inCubic, t);
        case Ease::InQuart:
            return inQuart(t);
        case Ease::OutQuart:
            return out(inQuart, t);
        case Ease::InOutQuart:
            return inOut(inQuart, t);
        case Ease::InSine:
            return inSine(t);
        case Ease::OutSine:
            return out(inSine, t);
        case Ease::InOutSine:
            return inOut(inSine, t);
        case Ease::InExpo:
            return t >= 1 ? 1 : inExpo(t);
        case Ease::OutExpo:
            return t >= 1 ? 1 : out(inExpo, t);
        case Ease::InOutExpo:
            return t >= 1 ? 1 : inOut(inExpo, t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return out(inBack, t);
        case Ease::InOutBack:
            return inOut(inBack, t);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return out(inElastic, t);
        case Ease::InOutElastic:
            return inOut(inElastic, t);
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return inOut(inBounce, t);
        case Ease::Count:
            break;
    }
    // Reached with `Ease::Count`, so the result of an unknown name eases linearly.
    return t;
}

Ease easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<Ease>(i);
    }
    return Ease::Count;
}

std::string easeName(Ease curve) {
    // A negative value turns into a huge index here, so one comparison covers both ends.
    auto i = static_cast<std::size_t>(curve);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

}  // namespace zk
