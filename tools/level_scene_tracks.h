#pragma once
// The tracks of the level scenes: a road's centre line planned from a few rules (length, turns,
// grades, where its river, cliff and long slope lie), and the level root built on it with its
// start, route, trigger volumes and props.
#include <string>
#include <utility>
#include <vector>

#include "content/Landscape.h"
#include "content/TrackBuilder.h"
#include "content/TrackPath.h"
#include "tools/level_scene_json.h"

namespace zk::scenegen {

constexpr float kLandSize = 700;

struct Zone {
    float from = -1, to = -1;
    bool contains(float s, float margin = 0) const {
        return from >= 0 && s >= from - margin && s <= to + margin;
    }
};

struct TrackPlan {
    std::vector<Vec3> points;
    float width = 5;
    std::vector<Zone> bridges;
    std::vector<Vec3> cliffs;  // from, to, side (+1 right, -1 left)
    std::vector<Vec3> fences;  // from, to, side
    Zone slope;
    // Stretches ridden downhill at `runUpGrade`: a stunt ramp's run-up, where full pedalling
    // gains the ramp's speed that the flat does not give.
    std::vector<Zone> runUps;
    float runUpGrade = 0;
    // Bends the road must take whatever the wander wishes: over [from, to] it turns by `turn`
    // degrees (positive to the right). A bend with a drop on its outside asks a rider to brake.
    // The wander picks the side that keeps the road clear of itself and the border (the sign
    // of `turn` is the wish); the drop of cliff `cliff` (an index, -1: none) follows it outside.
    struct Bend {
        float from, to, turn;
        int cliff = -1;
    };
    std::vector<Bend> bends;
    // Stretches ridden downhill at `descentGrade`, before a bend or a drop: full pedalling
    // there carries too much speed into what follows.
    std::vector<Zone> descents;
    float descentGrade = 0;
    // The TrackBuilder's colour fields (road, ruts, shoulders, decks, fences) of the setting.
    J look = J::object();
    TrackPath path;
};

struct LandParams {
    int seed;
    float amplitude, wavelength, ridge;
};

// The landscape's natural ground, as the scene's Landscape computes it (the landscape's
// corner sits at -kLandSize / 2 on both axes).
struct Ground {
    Landscape land;
    explicit Ground(const LandParams& p) {
        land.size = kLandSize;
        land.seed = p.seed;
        land.amplitude = p.amplitude;
        land.wavelength = p.wavelength;
        land.ridgeHeight = p.ridge;
    }
    float at(float x, float z) const {
        return land.naturalHeight(x + kLandSize / 2, z + kLandSize / 2);
    }
};

struct WalkRules {
    float length, maxTurn, maxGrade, hill;
    Vec3 start;
    float heading;
    unsigned seed;
};

// Fills plan.points and plan.path; the plan's zones must be set first.
void walk(TrackPlan& plan, const WalkRules& rules, const Ground& ground);
// Walks the plan from a few seeds (rules.seed, then steps of 100) and keeps the best road: one
// inside the border before one that leaves it, then the one clearest of itself; the first
// with `enough` clearance inside the border ends the search.
TrackPlan walkBest(const TrackPlan& plan, WalkRules rules, const Ground& ground, float enough);
// Smallest distance between parts of the road more than 60 m apart along it.
float selfClearance(const TrackPath& path);

struct Marks {
    std::vector<float> checkpoints;
    std::vector<Vec2> coins;                           // distance along, lateral offset
    std::vector<std::pair<float, std::string>> ramps;  // lip distance, stunt tag ("": none)
    bool startingPoint = false;
};

J vecList(const std::vector<Vec3>& v);
// The finish line's width: the road and the flat verge on both sides of it.
inline float finishSpan(float roadWidth) {
    return roadWidth + 2 * TrackBuilder::kFlat + 2;
}
// A gate across the road in its parent's frame (x across the road); `ground` is the road's
// height in that frame.
void addGate(J& parent, float width, const J& bannerMat, float bannerHeight, float ground);
// The level root (hidden) with everything of one level.
J levelRoot(const std::string& name, const TrackPlan& plan, const Marks& marks);

}  // namespace zk::scenegen
