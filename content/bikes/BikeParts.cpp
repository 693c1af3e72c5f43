/*
 * Turns a few measured points and sizes into the meshes of a bicycle, one function for each part.
 * A function fills its own SolidBuilder, setting a colour before the solids that take it, and
 * hands the mesh over with take(), so no state passes between calls. Solids simply overlap where
 * they meet. x runs across the bike, with the chain on the +x side. Some fixed sizes, such as the
 * chainring's radius and the spacing of the fork legs, are repeated in separate functions and have
 * to change together.
 */
#include "content/bikes/BikeParts.h"

#include <cmath>

namespace zk {

namespace {
constexpr Color kBlack{0.07f, 0.07f, 0.08f, 1};
constexpr Color kDark{0.18f, 0.18f, 0.2f, 1};
constexpr Color kSilver{0.72f, 0.73f, 0.75f, 1};
constexpr Color kGold{0.85f, 0.65f, 0.2f, 1};
constexpr float kTau = 6.28318530718f;

Vec3 side(Vec3 p, float x) {
    return {x, p.y, p.z};
}
}  // namespace

MeshData makeFrame(const BikeLayout& l, const BikePaint& paint) {
    SolidBuilder m;
    bool dj = l.style == FrameStyle::DirtJump, dh = l.style == FrameStyle::Downhill;
    float main = dh ? 0.03f : (dj ? 0.024f : 0.022f);
    m.color(paint.frame);
    // Head tube, top tube into the seat tube, down tube into the bottom bracket.
    m.tube(l.headBottom, l.headTop, 0.03f, 0.03f, 14);
    // The seat stays further down start from this same joint, so they keep meeting the top tube
    // when it moves. Dirt jump takes 78% of the seat tube instead of 86%, which lowers it.
    Vec3 topAtSeat = lerp(l.crank, l.seatTop, dj ? 0.78f : 0.86f);
    Vec3 topAtHead = lerp(l.headBottom, l.headTop, 0.8f);
    m.tube(topAtHead, topAtSeat, main * 0.9f, main * 0.8f);
    Vec3 downAtHead = lerp(l.headBottom, l.headTop, 0.15f);
    m.tube(downAtHead, l.crank, main * 1.15f, main);
    m.tube(l.crank, l.seatTop, main * 0.9f, main * 0.85f);
    // Bottom bracket shell.
    m.color(kDark).tube(side(l.crank, -0.045f), side(l.crank, 0.045f), 0.028f, 0.028f, 12);
    m.color(paint.frame);
    // With full suspension the rear end moves, so makeSwingArm builds it as a separate mesh and
    // only its fixed mounts belong here. Otherwise the stays are part of the frame.
    if (l.fullSuspension) {
        // Pivot lugs and the shock's front mount on the seat tube.
        m.tube(l.crank, l.pivot, main * 0.8f, main * 0.7f);
        m.tube(side(l.pivot, -0.05f), side(l.pivot, 0.05f), 0.02f, 0.02f);
        Vec3 onSeatTube = lerp(l.crank, l.seatTop, 0.5f);
        m.tube(onSeatTube, l.shock, main * 0.7f, main * 0.6f);
        m.tube(side(l.shock, -0.03f), side(l.shock, 0.03f), 0.016f, 0.016f);
        if (dh) m.color(paint.accent).tube(topAtHead, onSeatTube, 0.012f, 0.012f);
    } else {
        // Rear triangle: chain stays and seat stays meet at the dropouts.
        for (float x : {-0.055f, 0.055f}) {
            // The chain stays leave the crank at 0.6 of x, 0.033, and the seat stays at 0.35,
            // about 0.019, so both pairs spread out to 0.055 and pass either side of the wheel.
            Vec3 drop = side(l.rearAxle, x);
            m.color(paint.frame);
            m.tube(side(l.crank, x * 0.6f), drop, 0.014f, 0.011f);
            m.tube(side(topAtSeat, x * 0.35f), drop, 0.012f, 0.01f);
            m.color(kDark).box(drop, {0.008f, 0.04f, 0.04f});
        }
        m.color(paint.accent)
            .tube(side(l.crank, -0.06f) + Vec3{0, 0.02f, -0.14f},
                  side(l.crank, 0.06f) + Vec3{0, 0.02f, -0.14f}, 0.008f, 0.008f);
    }
    // Decal band on the down tube.
    m.color(paint.accent)
        .tube(lerp(downAtHead, l.crank, 0.35f), lerp(downAtHead, l.crank, 0.6f), main * 1.2f,
              main * 1.08f);
    // Seat post and saddle.
    m.color(kSilver).tube(l.seatTop, l.saddle, 0.015f, 0.015f);
    m.color(kBlack);
    m.ellipsoid(l.saddle + Vec3{0, 0.025f, -0.02f}, {0.075f, 0.025f, 0.1f});
    m.ellipsoid(l.saddle + Vec3{0, 0.02f, 0.1f}, {0.03f, 0.02f, 0.08f});
    // Chain: top and bottom runs from the ring to the rear cog.
    Vec3 ring = side(l.crank, 0.05f), cog = side(l.rearAxle, 0.05f);
    m.color(kDark);
    // 0.09 and 0.04 lie just inside the 0.095 chainring of makeCrank and the 0.045 cog below, and
    // x = 0.05 passes through both. Resizing either means moving these runs too.
    m.tube(ring + Vec3{0, 0.09f, 0}, cog + Vec3{0, 0.04f, 0}, 0.004f, 0.004f, 5);
    m.tube(ring - Vec3{0, 0.09f, 0}, cog - Vec3{0, 0.04f, 0}, 0.004f, 0.004f, 5);
    m.color(kSilver).tube(side(l.rearAxle, 0.04f), side(l.rearAxle, 0.06f), 0.045f, 0.045f, 16);
    return m.take();
}

MeshData makeWheel(float radius, bool disc, const BikePaint& paint) {
    SolidBuilder m;
    float rim = radius - 0.04f;
    m.color(kDark).torus({}, Vec3::right(), rim, 0.014f, 40, 6);
    m.color(paint.accent).torus({}, Vec3::right(), rim - 0.012f, 0.006f, 40, 4);
    m.color(kSilver).tube({-0.055f, 0, 0}, {0.055f, 0, 0}, 0.018f, 0.018f, 10);
    const int spokes = 28;
    for (int i = 0; i < spokes; ++i) {
        // Odd spokes start on the +x side of the hub and lead by 0.35 radians, even ones start on
        // -x and trail by as much, so neighbours cross. Spoke 7 meets the rim at 7 / 28 of a turn,
        // 90 degrees, and leaves the hub near 110.
        float a = static_cast<float>(i) / spokes * kTau;
        float b = a + (i % 2 ? 0.35f : -0.35f);
        float x = i % 2 ? 0.035f : -0.035f;
        Vec3 hub{x, 0.028f * std::cos(b), 0.028f * std::sin(b)};
        Vec3 out{0, (rim - 0.01f) * std::cos(a), (rim - 0.01f) * std::sin(a)};
        m.tube(hub, out, 0.0022f, 0.0022f, 4);
    }
    if (disc) {
        m.color(kSilver).tube({-0.066f, 0, 0}, {-0.062f, 0, 0}, 0.08f, 0.08f, 24);
        m.color(kDark).tube({-0.068f, 0, 0}, {-0.06f, 0, 0}, 0.03f, 0.03f, 12);
    }
    return m.take();
}

// width is the radius of the tyre's tube, half its full breadth. Taking it off the ring radius
// keeps the tread at radius: 0.36 and 0.03 give a ring of 0.33 that reaches out to 0.36.
MeshData makeTyre(float radius, float width) {
    SolidBuilder m;
    m.torus({}, Vec3::right(), radius - width, width, 48, 10);
    return m.take();
}

MeshData makeHandlebar(int variant, float hw, float rise, float back, const BikePaint& paint) {
    SolidBuilder m;
    std::vector<Vec3> path;
    // Inner end of the grip: hw = 0.34 puts it at 0.23. It has to lie beyond the last bend of the
    // shapes below, so the braced bar, bending at 0.16, needs hw above 0.27 or its path folds
    // back.
    float gripIn = hw - 0.11f;
    // Takes the +x half from the clamp outwards and returns the whole bar from -x to +x. The
    // second loop starts at 1 because the centre point is already in: 4 points become 7.
    auto mirror = [&](std::vector<Vec3> half) {
        std::vector<Vec3> full;
        for (auto it = half.rbegin(); it != half.rend(); ++it)
            full.push_back({-it->x, it->y, it->z});
        for (std::size_t i = 1; i < half.size(); ++i)
            full.push_back(half[i]);
        return full;
    };
    switch (variant) {
        case 0:  // flat, the grips swept back a little
            path = mirror({{0, 0, 0},
                           {0.12f, rise * 0.3f, back * 0.3f},
                           {gripIn, rise, back},
                           {hw, rise, back}});
            break;
        case 1:  // riser: climbs from the clamp, then runs out level
            path = mirror({{0, 0, 0},
                           {0.06f, 0.005f, 0},
                           {0.14f, rise + 0.035f, back * 0.5f},
                           {gripIn, rise, back},
                           {hw, rise, back}});
            break;
        case 2:  // braced: tall wings with a cross bar
            path = mirror({{0, 0, 0},
                           {0.1f, 0, 0},
                           {0.16f, rise + 0.12f, back * 0.4f},
                           {gripIn, rise, back},
                           {hw, rise, back}});
            m.color(paint.frame)
                .tube({-0.15f, rise + 0.1f, back * 0.35f}, {0.15f, rise + 0.1f, back * 0.35f},
                      0.01f, 0.01f);
            break;
        default:  // swept: the ends pulled well back
            path = mirror({{0, 0, 0},
                           {0.1f, 0.01f, 0.03f},
                           {gripIn - 0.04f, rise, back + 0.03f},
                           {hw, rise, back - 0.01f}});
            break;
    }
    m.color(variant == 2 ? paint.frame : kSilver).sweep(path, 0.0115f, 10, false);
    for (float s : {-1.0f, 1.0f}) {
        Vec3 a{s * gripIn, rise, back}, b{s * (hw + 0.01f), rise, back};
        m.color(kBlack).tube(a, b, 0.017f, 0.017f, 12);
        m.color(paint.accent).tube(b, b + Vec3{s * 0.006f, 0, 0}, 0.018f, 0.018f, 12);
        // Brake lever, reaching forward and down from inside the grip.
        Vec3 lever{s * (gripIn - 0.02f), rise, back};
        m.color(kDark).tube(lever, lever + Vec3{s * 0.08f, -0.025f, 0.06f}, 0.006f, 0.004f, 6);
    }
    // Stem clamp.
    m.color(kDark).tube({-0.03f, 0, 0}, {0.03f, 0, 0}, 0.02f, 0.02f, 12);
    return m.take();
}

MeshData makeForkUpper(Vec3 crown, Vec3 lowerTop, float st, bool dualCrown, Vec3 headTop,
                       const BikePaint& paint) {
    SolidBuilder m;
    for (float x : {-0.06f, 0.06f}) {
        // Stepping along the line from lowerTop to crown makes the tubes follow the fork's own
        // slope. A dual crown runs 0.2 past the crown towards its second clamp, and the 0.06 below
        // lowerTop buries the ends in the lower legs.
        Vec3 top = side(crown, x) + (crown - lowerTop).normalized() * (dualCrown ? 0.2f : 0.03f);
        m.color(kSilver).tube(top, side(lowerTop, x) - (crown - lowerTop).normalized() * 0.06f, st,
                              st, 12);
    }
    m.color(kDark).box(crown, {0.16f, 0.035f, 0.06f});
    if (dualCrown) m.color(kDark).box(side(headTop, 0), {0.15f, 0.03f, 0.055f});
    m.color(paint.accent)
        .tube(crown - Vec3{0, 0.02f, 0}, crown + Vec3{0, 0.02f, 0}, 0.03f, 0.03f, 12);
    return m.take();
}

MeshData makeForkLower(float legTop, float axle, float st, const BikePaint& paint) {
    SolidBuilder m;
    for (float x : {-0.06f, 0.06f}) {
        // The leg is 0.008 thicker than the stanchion at the top, so the upper fork can slide
        // inside it. The x of 0.06 has to match makeForkUpper.
        m.color(paint.frame)
            .tube({x, legTop, 0}, {x, axle - 0.01f, 0}, st + 0.008f, st + 0.005f, 12);
        m.color(kDark).box({x, axle, 0}, {0.02f, 0.05f, 0.035f});
    }
    // Brace arching over the tyre, in front of the stanchions.
    m.color(paint.frame)
        .sweep({{-0.06f, legTop - 0.08f, 0.025f},
                {0, legTop - 0.03f, 0.05f},
                {0.06f, legTop - 0.08f, 0.025f}},
               0.01f, 8, false);
    return m.take();
}

// The pivot is the origin, and axle and mount are measured from it. Each side runs from pivot to
// axle to mount, narrowing from 0.055 at the axle to 0.0275 at the mount.
MeshData makeSwingArm(Vec3 axle, Vec3 mount, const BikePaint& paint) {
    SolidBuilder m;
    m.color(paint.frame);
    m.tube({-0.05f, 0, 0}, {0.05f, 0, 0}, 0.022f, 0.022f, 12);
    for (float x : {-0.055f, 0.055f}) {
        m.tube({x * 0.8f, 0, 0}, side(axle, x), 0.018f, 0.013f);
        m.tube(side(axle, x), side(mount, x * 0.5f), 0.014f, 0.012f);
        m.color(kDark).box(side(axle, x), {0.008f, 0.045f, 0.045f});
        // Back to the frame colour for the other side and for the mount's cross tube after the
        // loop.
        m.color(paint.frame);
    }
    m.tube(side(mount, -0.03f), side(mount, 0.03f), 0.014f, 0.014f);
    m.color(paint.accent)
        .tube(side(lerp(Vec3{}, axle, 0.3f), -0.06f), side(lerp(Vec3{}, axle, 0.3f), 0.06f), 0.01f,
              0.01f);
    return m.take();
}

MeshData makeShockBody(float length) {
    SolidBuilder m;
    m.color(kDark).tube({0, 0, 0}, {0, 0, length * 0.55f}, 0.02f, 0.02f, 12);
    m.color(kSilver).tube({0, 0, length * 0.5f}, {0, 0, length}, 0.008f, 0.008f, 8);
    m.color(kDark).tube({0, 0, length * 0.85f}, {0, 0, length}, 0.014f, 0.014f, 10);
    m.color(kGold).tube({0, 0, length * 0.05f}, {0, 0, length * 0.12f}, 0.03f, 0.03f, 14);
    return m.take();
}

MeshData makeCoil(float length, const BikePaint& paint) {
    SolidBuilder m;
    // The coil's inner radius, 0.028 less 0.0045 of wire, is 0.0235 and so clears the 0.02 body of
    // makeShockBody.
    m.color(paint.accent).helix({0, 0, 0}, {0, length, 0}, 0.028f, 0.0045f, 8, 12);
    return m.take();
}

MeshData makeCrank(float arm, const BikePaint& paint) {
    SolidBuilder m;
    m.color(kSilver).tube({-0.07f, 0, 0}, {0.07f, 0, 0}, 0.012f, 0.012f, 10);
    m.color(kDark).tube({0.045f, 0, 0}, {0.052f, 0, 0}, 0.095f, 0.095f, 32);
    m.color(kSilver).torus({0.05f, 0, 0}, Vec3::right(), 0.095f, 0.004f, 40, 4);
    m.color(paint.accent).tube({0.053f, 0, 0}, {0.056f, 0, 0}, 0.03f, 0.03f, 12);
    m.color(kDark);
    // The arms point opposite ways, half a turn apart, and end at (0.07, 0, arm) and (-0.07, 0,
    // -arm).
    m.tube({0.07f, 0, 0}, {0.07f, 0, arm}, 0.013f, 0.011f, 8);
    m.tube({-0.07f, 0, 0}, {-0.07f, 0, -arm}, 0.013f, 0.011f, 8);
    return m.take();
}

MeshData makePedal() {
    SolidBuilder m;
    m.color(kDark).box({0, 0, 0}, {0.09f, 0.018f, 0.095f});
    // The plate rests exactly on the body, whose top is at 0.009: it spans 0.009 to 0.013.
    m.color(kSilver).box({0, 0.011f, 0}, {0.08f, 0.004f, 0.085f});
    return m.take();
}

}  // namespace zk
