/*
 * Paints a rider's look into a 64 by 256 RGBA texture, pixel by pixel, from a table of colours.
 * The row decides which band, and so which body part, a pixel belongs to; the column runs around
 * that part. Jersey pixels then go through one of four patterns, and cloth and shoes get a slight
 * grain.
 */
#include "content/rider/RiderLooks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zk {

namespace {
struct Look {
    Color jersey, accent, shorts, skin, helmet, helmetStripe, shoes, gloves;
    int pattern;  // 0 chest stripe, 1 hoops, 2 diagonal sash, 3 dots
};

const Look kLooks[kRiderLookCount] = {
    {{0.78f, 0.1f, 0.12f},
     {0.95f, 0.95f, 0.95f},
     {0.1f, 0.1f, 0.12f},
     {0.93f, 0.76f, 0.62f},
     {0.95f, 0.95f, 0.95f},
     {0.78f, 0.1f, 0.12f},
     {0.15f, 0.15f, 0.15f},
     {0.1f, 0.1f, 0.1f},
     0},
    {{0.1f, 0.3f, 0.75f},
     {0.98f, 0.82f, 0.1f},
     {0.15f, 0.2f, 0.35f},
     {0.72f, 0.53f, 0.4f},
     {0.98f, 0.82f, 0.1f},
     {0.1f, 0.3f, 0.75f},
     {0.9f, 0.9f, 0.9f},
     {0.98f, 0.82f, 0.1f},
     1},
    {{0.15f, 0.55f, 0.2f},
     {0.08f, 0.08f, 0.08f},
     {0.08f, 0.08f, 0.08f},
     {0.48f, 0.33f, 0.24f},
     {0.08f, 0.08f, 0.08f},
     {0.15f, 0.55f, 0.2f},
     {0.2f, 0.45f, 0.2f},
     {0.08f, 0.08f, 0.08f},
     2},
    {{0.95f, 0.5f, 0.08f},
     {0.98f, 0.98f, 0.98f},
     {0.35f, 0.35f, 0.38f},
     {0.98f, 0.84f, 0.72f},
     {0.2f, 0.2f, 0.22f},
     {0.95f, 0.5f, 0.08f},
     {0.95f, 0.5f, 0.08f},
     {0.95f, 0.95f, 0.95f},
     3},
};

Color shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
            std::clamp(c.b * f, 0.0f, 1.0f), 1};
}
// Widens a band by 0.01 on both sides, so neighbours meet in the middle of the 0.02 gap between
// them: the jersey runs on to 0.30, where the shorts begin. Filtering at a band's edge then blends
// with the same part's colour.
bool in(float v, RiderBand b) {
    return v >= b.v0 - 0.01f && v < b.v1 + 0.01f;
}

// u runs around each part, t along it (0..1 within its band).
Color jerseyAt(const Look& l, float u, float t) {
    switch (l.pattern) {
        case 0:
            return (t > 0.45f && t < 0.62f) ? l.accent : l.jersey;
        case 1:
            // Six rings along the part, the odd ones in the accent colour: t = 0.2 gives 1 and is
            // accent, t = 0.4 gives 2 and is jersey.
            return (static_cast<int>(t * 6) % 2) ? l.accent : l.jersey;
        case 2:
            // Two sashes around the part, slanting because t shifts the phase: one is centred at u
            // = 0.25 for t = 0 and at u = 0 for t = 0.5. The whole factor 2 lets the pattern join
            // up where u wraps.
            return std::fabs(std::fmod(u * 2 + t, 1.0f) - 0.5f) < 0.12f ? l.accent : l.jersey;
        default: {
            float du = std::fmod(u * 8, 1.0f) - 0.5f, dt = std::fmod(t * 6, 1.0f) - 0.5f;
            return du * du + dt * dt < 0.06f ? l.accent : l.jersey;
        }
    }
}
}  // namespace

std::shared_ptr<Texture> makeRiderLook(int look) {
    // An index outside the table takes the nearest entry, so 9 draws look 3.
    const Look& l = kLooks[std::clamp(look, 0, kRiderLookCount - 1)];
    const int w = 64, h = 256;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        float v = (static_cast<float>(y) + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / w;
            // A little cloth grain so large parts do not look flat.
            float grain = 0.94f + 0.06f * static_cast<float>(((x * 7 + y * 13) ^ (x * y)) % 5) / 4;
            Color c;
            if (in(v, kJerseyBand)) {
                c = shade(jerseyAt(l, u, (v - kJerseyBand.v0) / (kJerseyBand.v1 - kJerseyBand.v0)),
                          grain);
            } else if (in(v, kShortsBand)) {
                c = shade(l.shorts, grain);
            } else if (in(v, kSkinBand)) {
                c = l.skin;
            } else if (in(v, kHelmetBand)) {
                // Two stripes half a turn apart, each eight columns wide; the first covers x = 12
                // to 19.
                c = std::fabs(u - 0.25f) < 0.06f || std::fabs(u - 0.75f) < 0.06f ? l.helmetStripe
                                                                                 : l.helmet;
            } else if (in(v, kShoeBand)) {
                c = shade(l.shoes, grain);
            } else {
                c = l.gloves;
            }
            std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
            // The cast cuts off fractions and needs a channel in [0, 1], which shade() and the
            // table's values ensure.
            px[i] = static_cast<std::uint8_t>(c.r * 255);
            px[i + 1] = static_cast<std::uint8_t>(c.g * 255);
            px[i + 2] = static_cast<std::uint8_t>(c.b * 255);
            px[i + 3] = 255;
        }
    }
    return std::make_shared<Texture>(w, h, std::move(px), "rider_look_" + std::to_string(look));
}

}  // namespace zk
