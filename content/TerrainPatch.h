#pragma once
// Builds its object's MeshRenderer mesh when created: a square patch of rolling ground
// (summed sine waves with seeded phases), coloured from low to high. Physics colliders that
// need the same ground read heightAt().
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class TerrainPatch : public Component {
  public:
    float size = 100;     // metres along each side
    int resolution = 64;  // cells along each side
    float amplitude = 3;  // metres from the mean height to the highest hill
    float wavelength = 40;
    int seed = 1;
    float flatRadius = 0;  // a flat area around the centre, blending into the hills
    Color lowColor{0.36f, 0.52f, 0.24f, 1};
    Color highColor{0.62f, 0.58f, 0.40f, 1};

    float heightAt(float x, float z) const;
    void onCreated() override;
    static void reflect(TypeBuilder<TerrainPatch>& t);
};

}  // namespace zk
