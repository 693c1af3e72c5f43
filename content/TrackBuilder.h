#pragma once
// A dirt road built when its object is created: a smooth centre line through `points` (local
// space, y is the road's height), `width` metres wide with sloping shoulders, wooden decks over
// the `bridges` (ranges of distance along the road) and fences beside it. The road surface is
// also its MeshCollider, so the bike rides exactly what is drawn. The Landscape under it asks
// shapeGround() how to carve the ground: flat beside the road, a river bed under each bridge,
// a drop beside each cliff range.
#include <memory>

#include "content/TrackPath.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class TrackBuilder : public Component {
  public:
    List<Vec3> points;
    float width = 5;
    float spacing = 1.5f;  // metres between cross-sections of the mesh
    List<Vec2> bridges;    // (from, to) along the road
    List<Vec3> cliffs;     // (from, to, side): side +1 drops on the right, -1 on the left
    List<Vec3> fences;     // (from, to, side): a post-and-rail fence beside the road
    float riverDepth = 4;
    float cliffDepth = 18;
    float blend = 22;  // metres over which the carved ground meets the landscape
    Color roadColor{0.55f, 0.42f, 0.28f, 1};
    Color rutColor{0.45f, 0.34f, 0.22f, 1};
    Color shoulderColor{0.47f, 0.45f, 0.27f, 1};
    Color deckColor{0.52f, 0.36f, 0.22f, 1};
    Color fenceColor{0.62f, 0.50f, 0.36f, 1};

    // The centre line in world space (built on first use).
    const TrackPath& worldPath() const;
    // The ground height the landscape should have at a world point whose natural height is
    // `ground`. `dirt`, `wet` and `rock` (0 to 1) are raised where the ground is road-side
    // dirt, a river bed or a cliff face.
    float shapeGround(Vec2 xz, float ground, float& dirt, float& wet, float& rock) const;
    // Metres from the road's edge to a world point (negative on the road); large when far.
    float clearance(Vec2 xz) const;
    float reach() const { return width * 0.5f + kFlat + blend; }

    void onCreated() override;
    static void reflect(TypeBuilder<TrackBuilder>& t);

    static constexpr float kFlat = 3.5f;   // flat ground beyond the road's edge
    static constexpr float kSink = 0.12f;  // the ground lies this far below the road

  private:
    bool onBridge(float along) const;
    mutable std::unique_ptr<TrackPath> world_;
};

}  // namespace zk
