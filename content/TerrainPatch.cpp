/*
 * Sums three seeded sine octaves into a height function and hangs a coloured mesh of it on the
 * owning object. onCreated() samples heightAt() while building the mesh, so a later change to a
 * field alters what heightAt() returns but not the mesh already made.
 */
#include "content/TerrainPatch.h"

#include <random>

#include "content/Primitives.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

float TerrainPatch::heightAt(float x, float z) const {
    // Reseeding on each call makes the height depend on the fields and the point alone. The draws
    // must keep their order, or the same seed gives other hills.
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> u(0, 6.2831853f);
    float h = 0, weight = 0, k = 6.2831853f / std::max(1e-3f, wavelength);
    for (int octave = 0; octave < 3; ++octave) {
        float w = 1.0f / float(1 << octave), f = k * float(1 << octave);
        float a = u(rng), b = u(rng), angle = u(rng);
        float rx = x * std::cos(angle) - z * std::sin(angle),
              rz = x * std::sin(angle) + z * std::cos(angle);
        h += w * std::sin(rx * f + a) * std::cos(rz * f * 0.8f + b);
        weight += w;
    }
    // Dividing by the summed weights, 1 + 0.5 + 0.25 = 1.75, keeps h within plus or minus
    // amplitude.
    h = h / weight * amplitude;
    if (flatRadius > 0) {
        float d = std::sqrt(x * x + z * z);
        // With flatRadius 10, t is 0 up to 10 metres out, 0.5 at 15 (half height) and 1 from 20.
        float t = clampf((d - flatRadius) / flatRadius, 0, 1);
        h *= t * t * (3 - 2 * t);
    }
    return h;
}

void TerrainPatch::onCreated() {
    auto* renderer = object().getComponent<MeshRenderer>();
    if (!renderer) renderer = object().addComponent<MeshRenderer>();
    MeshData data = makeTerrainPatch(
        size, size, resolution, [this](float x, float z) { return heightAt(x, z); },
        [this](float, float, float y) {
            // Height -amplitude gives lowColor, 0 the midpoint and +amplitude highColor; the floor
            // avoids 0 / 0 at zero amplitude.
            return lerp(lowColor, highColor,
                        clampf((y / std::max(1e-3f, amplitude) + 1) * 0.5f, 0, 1));
        });
    renderer->mesh = std::make_shared<Mesh>(std::move(data), object().name() + " terrain");
    renderer->mesh->gpuOnly = true;
}

void TerrainPatch::reflect(TypeBuilder<TerrainPatch>& t) {
    t.field("size", &TerrainPatch::size).range(1, 100000);
    t.field("resolution", &TerrainPatch::resolution).range(1, 1024);
    t.field("amplitude", &TerrainPatch::amplitude).range(0, 10000);
    t.field("wavelength", &TerrainPatch::wavelength).range(0.01, 100000);
    t.field("seed", &TerrainPatch::seed);
    t.field("flatRadius", &TerrainPatch::flatRadius).range(0, 100000);
    t.field("lowColor", &TerrainPatch::lowColor);
    t.field("highColor", &TerrainPatch::highColor);
}

}  // namespace zk
