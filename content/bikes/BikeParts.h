#pragma once
// The meshes of a bicycle's parts, each in the space of the node that carries it, from a few
// points of the bike measured in the bike body's space.
#include "content/bikes/SolidBuilder.h"

namespace zk {

enum class FrameStyle { Trail = 0, Hardtail = 1, DirtJump = 2, Downhill = 3 };

struct BikePaint {
    Color frame{0.8f, 0.1f, 0.1f, 1};
    Color accent{0.95f, 0.95f, 0.95f, 1};
};

// Points of the bike at rest, in the body's space.
struct BikeLayout {
    FrameStyle style = FrameStyle::Trail;
    Vec3 frontAxle, rearAxle, crank, headTop, headBottom, saddle, seatTop;
    Vec3 pivot, shock, shockMount;  // full suspension only
    bool fullSuspension = false;
    float wheelRadius = 0.36f;
};

// The fixed frame, seat post, saddle and chain.
MeshData makeFrame(const BikeLayout& l, const BikePaint& paint);
// Rim, spokes, hub and brake disc (the tyre is its own mesh: it has its own material).
MeshData makeWheel(float radius, bool disc, const BikePaint& paint);
MeshData makeTyre(float radius, float width);
// A handlebar variant between two grips, in the bar clamp's space: 0 flat, 1 riser,
// 2 braced, 3 swept back. Grip ends sit at (+-halfWidth, gripRise, gripBack).
MeshData makeHandlebar(int variant, float halfWidth, float gripRise, float gripBack,
                       const BikePaint& paint);
// Upper fork (crown and stanchions) from the crown to the tops of the lower legs, both
// given in the carrying node's space.
MeshData makeForkUpper(Vec3 crown, Vec3 lowerTop, float stanchion, bool dualCrown, Vec3 headTop,
                       const BikePaint& paint);
// Lower legs from `legTop` down to the axle, both heights above the carrying node.
MeshData makeForkLower(float legTop, float axle, float stanchion, const BikePaint& paint);
MeshData makeSwingArm(Vec3 axle, Vec3 mount, const BikePaint& paint);
// Damper body and shaft along +z to `length`; the coil along +y over `length`.
MeshData makeShockBody(float length);
MeshData makeCoil(float length, const BikePaint& paint);
MeshData makeCrank(float armLength, const BikePaint& paint);
MeshData makePedal();

}  // namespace zk
