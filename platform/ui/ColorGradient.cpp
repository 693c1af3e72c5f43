/*
 * Evaluates a gradient by sampling its colour keys and alpha keys separately with one shared
 * search, then joining the two results.
 */
#include "platform/ui/ColorGradient.h"

namespace zk {
namespace {

// Overloaded for float and Color so that `sample` can blend either kind.
float lerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
Color lerpValue(Color a, Color b, float t) {
    return lerp(a, b, t);
}

// Interpolates a value keyed along [0, 1]: the keys below and above t, however ordered.
template <class Keys, class Value, class Get>
Value sample(const Keys& keys, float t, bool fixed, Value none, Get get) {
    const auto* below = static_cast<const typename Keys::value_type*>(nullptr);
    const auto* above = below;
    for (const auto& k : keys) {
        // The strict comparison means that, of keys with equal times, the first listed wins.
        if (k.time <= t && (!below || k.time > below->time)) below = &k;
        if (k.time >= t && (!above || k.time < above->time)) above = &k;
    }
    if (!below && !above) return none;
    // Outside the keyed range the nearest key's value holds.
    if (!below) return get(*above);
    if (!above) return get(*below);
    // With keys at 0.5 and 1, t = 0.7 takes the key at 1.
    if (fixed) return get(*above);
    float span = above->time - below->time;
    // When t falls exactly on a key, both pointers name that key and the span is 0; this avoids
    // the division.
    if (span <= 0) return get(*below);
    // Keys at 0.2 and 0.6 with t = 0.3 blend by 0.25.
    return lerpValue(get(*below), get(*above), (t - below->time) / span);
}

}  // namespace

Color ColorGradient::evaluate(float t) const {
    t = clampf(t, 0, 1);
    bool fixed = mode == Mode::Fixed;
    Color rgb = sample(colorKeys, t, fixed, Color::white(),
                       [](const GradientColorKey& k) { return k.color; });
    float alpha =
        sample(alphaKeys, t, fixed, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    // Alpha stored in a colour key is dropped, which is why `twoColors` copies it into alpha keys.
    return {rgb.r, rgb.g, rgb.b, alpha};
}

ColorGradient ColorGradient::twoColors(Color from, Color to) {
    ColorGradient g;
    g.colorKeys = {{from, 0}, {to, 1}};
    g.alphaKeys = {{from.a, 0}, {to.a, 1}};
    return g;
}

void GradientColorKey::reflect(StructBuilder<GradientColorKey>& b) {
    b.field("color", &GradientColorKey::color);
    b.field("time", &GradientColorKey::time);
}

void GradientAlphaKey::reflect(StructBuilder<GradientAlphaKey>& b) {
    b.field("alpha", &GradientAlphaKey::alpha);
    b.field("time", &GradientAlphaKey::time);
}

void ColorGradient::reflect(StructBuilder<ColorGradient>& b) {
    b.field("colorKeys", &ColorGradient::colorKeys);
    b.field("alphaKeys", &ColorGradient::alphaKeys);
    b.field("mode", &ColorGradient::mode);
}

}  // namespace zk
