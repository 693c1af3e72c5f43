#pragma once
// One mini level's ground, built when its level root is first shown: a side-view profile of
// rolling hills and bumps generated from a seed, with trenches to jump (water at the bottom),
// plank bridges over some of them, and lines and arcs of coins. The profile becomes one edge
// chain tagged "Ground" (the car rides on it; its roof sensor fails the run on it), a filled
// ground drawn with a grass edge, the water sensors, the finish line tagged "Complete" and the
// walls at both ends. One big kicker early on may throw the car high over a drop to lower
// ground: long enough in the air to turn the car over. Background hills far behind the track give
// the side view its depth: the camera's perspective moves them slower than the ground (parallax).
//
// Level 1 starts at x = 0 with a flat run; the finish stands at x = `length`. The coins face the
// camera and turn about the vertical while they are near it (those out of sight stand still).
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

struct MiniTrackParams {
    int seed = 1;
    float length = 200;      // x of the finish line
    float hillHeight = 1;    // of the rolling hills
    float hillLength = 40;   // their wavelength
    float bumpHeight = 0;    // short bumps on top
    float maxSlope = 0.45f;  // rise over run the car can still climb
    int jumps = 0;           // trenches to jump, each after a ramp
    float jumpWidth = 3;
    int bridges = 0;  // trenches with a plank bridge
    int coinLines = 4;
    // One big kicker early in the level: a curved ramp whose lip throws the car high and sets it
    // turning nose up, over a drop down a landing slope to lower ground. Time enough in the air
    // for the air control to turn the car right over (or onto its roof). kickerAt 0: none.
    float kickerAt = 0;      // x of the kicker's foot
    float kickerRadius = 7;  // of its curve
    float kickerAngle = 45;  // degrees of the lip's slope
    float dropHeight = 11;   // the ground beyond the lip ends this far below the run-up
    float dropLength = 16;   // over this much x, steepest half-way, level at both ends
    // Steep climbs: the ground rises by `climbHeight`, steepest (rise over run `climbSlope`)
    // half-way, to a short flat top. Steep enough that the motor's full pull lifts the nose and
    // turns the car over backwards: the gas must be eased to keep the front wheel down.
    int climbs = 0;
    float climbHeight = 6;
    float climbSlope = 1.2f;
    // Cliffs: the ground ends at a sharp edge and goes on `cliffHeight` lower. The air control
    // pulls the nose up while the gas is held: held all the way down, the car lands on its back.
    int cliffs = 0;
    float cliffHeight = 8;
};

// The built layout, in the level's own axes (x along the track, y up).
struct MiniProfile {
    std::vector<Vec2> ground;  // the whole surface, left to right, trench walls included
    struct Trench {
        float x0 = 0, x1 = 0;  // lips
        float lipY = 0;        // the near lip, where the car takes off
        float farLipY = 0;     // the far lip, where it lands: lower than the near one after a ramp
        float floorY = 0;
        bool bridge = false;
    };
    std::vector<Trench> trenches;
    struct Kicker {
        float foot = 0, lipX = 0, lipY = 0, landingEnd = 0;
    };
    std::vector<Kicker> kickers;
    struct Climb {
        float foot = 0, top = 0;  // x where the rise starts and where it reaches the top
        float height = 0;
    };
    std::vector<Climb> climbs;
    struct Cliff {
        float edge = 0;  // x of the edge
        float topY = 0, bottomY = 0;
    };
    std::vector<Cliff> cliffs;
    std::vector<std::vector<Vec2>> bridges;  // each a chain from lip to lip
    std::vector<Vec2> coins;
    float finishX = 0;
    float endX = 0;
    // The surface height at x (trench floors included).
    float heightAt(float x) const;
};

MiniProfile buildMiniProfile(const MiniTrackParams& p);

class MiniTrack : public Component {
  public:
    int seed = 1;
    float length = 200;
    float hillHeight = 1;
    float hillLength = 40;
    float bumpHeight = 0;
    float maxSlope = 0.45f;
    int jumps = 0;
    float jumpWidth = 3;
    int bridges = 0;
    int coinLines = 4;
    float kickerAt = 0;
    float kickerRadius = 7;
    float kickerAngle = 45;
    float dropHeight = 11;
    float dropLength = 16;
    int climbs = 0;
    float climbHeight = 6;
    float climbSlope = 1.2f;
    int cliffs = 0;
    float cliffHeight = 8;
    TemplateRef coinTemplate{"mini_coin"};
    Color grassColor{0.36f, 0.70f, 0.22f, 1};
    Color grassTopColor{0.50f, 0.80f, 0.30f, 1};
    Color dirtColor{0.55f, 0.38f, 0.22f, 1};
    Color deepColor{0.30f, 0.19f, 0.12f, 1};
    Color waterColor{0.20f, 0.50f, 0.85f, 0.8f};
    Color nearHillColor{0.42f, 0.62f, 0.36f, 1};
    Color farHillColor{0.55f, 0.68f, 0.70f, 1};
    // The setting's props along the back of the track: 0 none, 1 broadleaf trees, 2 cacti and
    // rocks, 3 snowy pines; drawn in `propColor` with `propAccent` (crowns, flowers, snow).
    int props = 0;
    Color propColor{0.40f, 0.28f, 0.16f, 1};
    Color propAccent{0.25f, 0.55f, 0.20f, 1};
    // With `ownSky` the level sets the scene's sky, fog and sun as it is built.
    bool ownSky = false;
    Color skyTop{0.22f, 0.52f, 0.90f, 1};
    Color skyHorizon{0.78f, 0.90f, 0.98f, 1};
    Color ambientSky{0.62f, 0.66f, 0.72f, 1};
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1;

    MiniTrackParams params() const {
        return {seed,       length,  hillHeight,  hillLength, bumpHeight,   maxSlope,    jumps,
                jumpWidth,  bridges, coinLines,   kickerAt,   kickerRadius, kickerAngle, dropHeight,
                dropLength, climbs,  climbHeight, climbSlope, cliffs,       cliffHeight};
    }
    const MiniProfile& profile() const { return profile_; }

    float coinTurnSpeed = 160;  // degrees per second of the coins near the camera

    void onCreated() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<MiniTrack>& t);

  private:
    void buildGround();
    void buildTrenches();
    void buildFinishAndWalls();
    void buildBackdrop();
    void buildProps();
    void applySky();
    void buildCoins();
    MiniProfile profile_;
    struct Spinning {
        Ref<SceneObject> spin;  // the coin's turning part, gone with the coin
        float x = 0;
    };
    std::vector<Spinning> coins_;
    bool built_ = false;
};

void registerMiniContentTypes();

}  // namespace zk
