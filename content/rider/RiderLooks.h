#pragma once
// The rider's looks: textures for the shared material "rider", one per rider the garage sells
// ("rider_look_0" ... "rider_look_3"). Each is an atlas of bands that the body parts map onto.
#include <memory>

#include "platform/render/Texture.h"

namespace zk {

// The texture rows each part of the body uses (v from first to second).
struct RiderBand {
    float v0, v1;
};
inline constexpr RiderBand kJerseyBand{0.01f, 0.29f};
inline constexpr RiderBand kShortsBand{0.31f, 0.49f};
inline constexpr RiderBand kSkinBand{0.51f, 0.61f};
inline constexpr RiderBand kHelmetBand{0.63f, 0.77f};
inline constexpr RiderBand kShoeBand{0.79f, 0.89f};
inline constexpr RiderBand kGloveBand{0.91f, 0.99f};

inline constexpr int kRiderLookCount = 4;
std::shared_ptr<Texture> makeRiderLook(int look);

}  // namespace zk
