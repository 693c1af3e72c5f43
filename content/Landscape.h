#pragma once
// The ground of an outdoor scene, built when the scene starts: a square height field of rolling
// hills that rise into a ring of ridges at its border, carved to fit every track that is shown
// then (each TrackBuilder shapes the ground near its road), coloured by height, slope and what
// the tracks made of it (dirt, river bed, cliff face), with trees and rocks scattered from a
// seed away from the roads. The same heights feed its TerrainCollider, so the ground the bike
// meets is the ground that is drawn.
//
// It builds at start rather than at creation because the level's manager shows the level's
// track during creation; only tracks shown by then carve the ground.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class MeshRenderer;

class Landscape : public Component {
  public:
    float size = 640;      // metres along each side; the object sits at the south-west corner
    int resolution = 200;  // cells along each side
    float amplitude = 6;   // metres, of the rolling hills
    float wavelength = 120;
    float ridgeHeight = 30;  // of the border ridges
    int seed = 1;
    int trees = 400;
    int rocks = 160;
    float clearance = 6;  // metres kept free of props beside each road
    Ref<MeshRenderer> propsRenderer;
    Color grassLow{0.33f, 0.50f, 0.22f, 1};
    Color grassHigh{0.52f, 0.58f, 0.30f, 1};
    Color dirtColor{0.50f, 0.40f, 0.27f, 1};
    Color sandColor{0.62f, 0.57f, 0.45f, 1};
    Color rockColor{0.48f, 0.46f, 0.43f, 1};
    Color leafColor{0.18f, 0.38f, 0.16f, 1};
    Color barkColor{0.36f, 0.25f, 0.16f, 1};

    // The natural ground before any track carves it, at a point of the object's x-z plane.
    float naturalHeight(float x, float z) const;
    // The built ground at a world point (after start; the natural height before).
    float heightAt(float worldX, float worldZ) const;

    void onStarted() override;
    static void reflect(TypeBuilder<Landscape>& t);

  private:
    struct Wave {
        float kx, kz, phase, weight;
    };
    static std::vector<Wave> wavesFor(int seed, float wavelength);
    void scatterProps();
    mutable std::vector<Wave> waves_;
    mutable int waveSeed_ = -1;
    mutable float waveLength_ = -1;
    std::vector<float> heights_;
    float cell_ = 1;
};

}  // namespace zk
