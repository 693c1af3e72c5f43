#pragma once
// One mini level's ground, built when its level root is first shown: a side-view profile of
// rolling hills and bumps generated from a seed, with trenches to jump (water at the bottom),
// plank bridges over some of them, and lines and arcs of coins. The profile becomes one edge
// chain tagged "Ground" (the car rides on it; its roof sensor fails the run on it), a filled
// ground drawn with a grass edge, the water sensors, the finish line tagged "Complete" and the
// walls at both ends. Background hills far behind the track give the side view its depth: the
// camera's perspective moves them slower than the ground (parallax).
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
};

// The built layout, in the level's own axes (x along the track, y up).
struct MiniProfile {
    std::vector<Vec2> ground;  // the whole surface, left to right, trench walls included
    struct Trench {
        float x0 = 0, x1 = 0;  // lips
        float lipY = 0, floorY = 0;
        bool bridge = false;
    };
    std::vector<Trench> trenches;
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
    TemplateRef coinTemplate{"mini_coin"};
    Color grassColor{0.36f, 0.70f, 0.22f, 1};
    Color grassTopColor{0.50f, 0.80f, 0.30f, 1};
    Color dirtColor{0.55f, 0.38f, 0.22f, 1};
    Color deepColor{0.30f, 0.19f, 0.12f, 1};
    Color waterColor{0.20f, 0.50f, 0.85f, 0.8f};
    Color nearHillColor{0.42f, 0.62f, 0.36f, 1};
    Color farHillColor{0.55f, 0.68f, 0.70f, 1};

    MiniTrackParams params() const {
        return {seed,     length, hillHeight, hillLength, bumpHeight,
                maxSlope, jumps,  jumpWidth,  bridges,    coinLines};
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
