// The terrain patch: the ground it draws is its height function at every grid point, within its
// amplitude, flat around the centre when asked, and the same seed draws the same ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "content/TerrainPatch.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/SceneBuilders.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

struct Patch {
    float size;
    int resolution;
    float amplitude, wavelength;
    int seed;
    float flatRadius;
};

void PrintTo(const Patch& p, std::ostream* os) {
    *os << p.size << " m, " << p.resolution << " cells, seed " << p.seed << ", flat "
        << p.flatRadius << " m";
}

class TerrainPatchTest : public ::testing::Test, public TestContext {
  protected:
    // A patch built as a scene builds it, under the name `name`.
    TerrainPatch& build(const std::string& name, const Patch& p) {
        Json fields = {{"size", p.size},           {"resolution", p.resolution},
                       {"amplitude", p.amplitude}, {"wavelength", p.wavelength},
                       {"seed", p.seed},           {"flatRadius", p.flatRadius}};
        engine().registerScene(
            name, {{"objects", {doc::with(name, {doc::component("TerrainPatch", fields)})}}});
        engine().loadScene(name);
        return component<TerrainPatch>(name);
    }
    const MeshData& ground(const std::string& name) {
        auto& renderer = component<MeshRenderer>(name);
        EXPECT_TRUE(renderer.mesh);
        return renderer.mesh->data();
    }
};

TEST_F(TerrainPatchTest, TheDrawnGroundIsTheHeightFunctionAtEveryGridPoint) {
    const Patch patches[] = {
        {100, 64, 3, 40, 1, 0}, {60, 30, 8, 15, 9, 12}, {250, 50, 0.5f, 120, 4, 40}};
    for (const Patch& p : patches) {
        SCOPED_TRACE(::testing::PrintToString(p));
        TerrainPatch& patch = build("Patch" + std::to_string(p.seed), p);
        const MeshData& m = ground("Patch" + std::to_string(p.seed));
        ASSERT_EQ(m.positions.size(),
                  std::size_t(p.resolution + 1) * std::size_t(p.resolution + 1));
        float lo = 1e9f, hi = -1e9f;
        int flatWrong = 0;
        for (Vec3 v : m.positions) {
            ASSERT_EQ(v.y, patch.heightAt(v.x, v.z)) << "at " << v.x << ", " << v.z;
            ASSERT_LE(std::abs(v.y), p.amplitude + 1e-4f);
            lo = std::min(lo, v.x), hi = std::max(hi, v.x);
            bool inFlat = p.flatRadius > 0 && std::sqrt(v.x * v.x + v.z * v.z) <= p.flatRadius;
            flatWrong += inFlat && v.y != 0 ? 1 : 0;
        }
        // The grid spans the patch's size, centred on its object.
        EXPECT_FLOAT_EQ(lo, -p.size / 2);
        EXPECT_FLOAT_EQ(hi, p.size / 2);
        EXPECT_EQ(flatWrong, 0) << "points inside the flat radius off the flat";
        // Hills, not a plane: over a few wavelengths the highest hill or the deepest hollow
        // comes near the amplitude.
        float top = -1e9f, bottom = 1e9f;
        for (Vec3 v : m.positions)
            top = std::max(top, v.y), bottom = std::min(bottom, v.y);
        EXPECT_GT(std::max(top, -bottom), p.amplitude * 0.7f);
    }
}

TEST_F(TerrainPatchTest, TheSameSeedDrawsTheSameGroundAndAnotherSeedOther) {
    const Patch a{80, 40, 4, 30, 5, 0};
    Patch b = a;
    b.seed = 6;
    auto drawn = [&](const std::string& name, const Patch& p) {
        build(name, p);
        return ground(name);  // a copy: the next scene replaces this one
    };
    MeshData first = drawn("First", a);
    MeshData again = drawn("Again", a);
    MeshData other = drawn("Other", b);
    auto bytes = [](const std::vector<Vec3>& v) { return v.size() * sizeof(Vec3); };
    ASSERT_EQ(first.positions.size(), again.positions.size());
    EXPECT_EQ(std::memcmp(first.positions.data(), again.positions.data(), bytes(first.positions)),
              0);
    EXPECT_EQ(std::memcmp(first.normals.data(), again.normals.data(), bytes(first.normals)), 0);
    ASSERT_EQ(first.positions.size(), other.positions.size());
    EXPECT_NE(std::memcmp(first.positions.data(), other.positions.data(), bytes(first.positions)),
              0);
}

}  // namespace
}  // namespace zk::test
