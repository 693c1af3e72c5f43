#pragma once
// Easing curves: f(0) = 0, f(1) = 1, shaped in between. Back and elastic curves overshoot.
#include <string>
#include <string_view>

namespace zk {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// A tween that names no curve uses this one.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of t (clamped to [0, 1]).
float ease(Ease curve, float t);
// "OutQuad" and so on; Ease::Count for an unknown name.
Ease easeFromName(std::string_view name);
std::string easeName(Ease curve);

}  // namespace zk
