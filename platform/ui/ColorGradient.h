#pragma once
// A colour gradient: colour keys and alpha keys along [0, 1], blended linearly between keys
// (or, in Fixed mode, each key's colour held up to its time). Times outside [0, 1] are
// clamped, so the ends hold the first and last keys' colours. Scene files write it as
//   {"colorKeys": [{"color": [0, 0, 0], "time": 0}, {"color": "#ffffff", "time": 1}],
//    "alphaKeys": [{"alpha": 1, "time": 0}], "mode": 0}
#include "platform/core/Codec.h"
#include "platform/core/Math.h"

namespace zk {

struct GradientColorKey {
    Color color;
    float time = 0;
    static void reflect(StructBuilder<GradientColorKey>& b);
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    static void reflect(StructBuilder<GradientAlphaKey>& b);
};

struct ColorGradient {
    enum class Mode { Blend, Fixed };

    // Keys need not be in time order. No colour keys reads as white, no alpha keys as opaque.
    List<GradientColorKey> colorKeys;
    List<GradientAlphaKey> alphaKeys;
    Mode mode = Mode::Blend;

    Color evaluate(float t) const;

    static ColorGradient twoColors(Color from, Color to);
    static void reflect(StructBuilder<ColorGradient>& b);
};

}  // namespace zk
