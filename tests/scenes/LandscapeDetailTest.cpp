// The landscape draws its far ground with fewer grid points than the ground near the roads, and
// still the bike meets the ground that is drawn: every point of the collider's height field
// lies on the drawn surface, which has no cracks where coarse and fine blocks meet, nor where
// the chunks it is drawn in meet.
#include <cstdio>

#include "content/Landscape.h"
#include "platform/physics3d/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

struct Scene {
    const char* name;
    int mode;
    const char* levelKey;
    int level;
};

void PrintTo(const Scene& s, std::ostream* os) {
    *os << s.name << " mode " << s.mode << " level " << s.level;
}

// The collider's surface at a local point: each cell splits along the diagonal from its
// (x, z + 1) corner to its (x + 1, z) corner.
float fieldHeight(const TerrainCollider& f, float x, float z) {
    int ix = std::min(int(x / f.cellSize), f.samplesX - 2);
    int iz = std::min(int(z / f.cellSize), f.samplesZ - 2);
    float u = x / f.cellSize - float(ix), v = z / f.cellSize - float(iz);
    auto h = [&](int i, int j) { return f.heights[std::size_t(j * f.samplesX + i)]; };
    if (u + v <= 1)
        return h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * u + (h(ix, iz + 1) - h(ix, iz)) * v;
    return h(ix + 1, iz + 1) + (h(ix, iz + 1) - h(ix + 1, iz + 1)) * (1 - u) +
           (h(ix + 1, iz) - h(ix + 1, iz + 1)) * (1 - v);
}

class LandscapeDetail : public LevelScene, public ::testing::WithParamInterface<Scene> {};

TEST_P(LandscapeDetail, TheDrawnGroundIsTheColliderWithNoCracks) {
    const Scene& s = GetParam();
    load(s.name, s.mode, s.levelKey, s.level);
    auto* land = engine().findComponent<Landscape>();
    ASSERT_TRUE(land);
    auto* field = land->object().getComponent<TerrainCollider>();
    ASSERT_TRUE(field);
    // The drawn ground: the landscape's chunks, children in its own space, taken together.
    MeshData mesh;
    int chunks = 0;
    for (SceneObject* child : land->object().children()) {
        auto* r = child->getComponent<MeshRenderer>();
        if (!r || !r->mesh || child->name().find(" ground ") == std::string::npos) continue;
        EXPECT_EQ(child->localPosition(), Vec3{}) << child->name();
        const MeshData& part = r->mesh->data();
        auto base = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), part.positions.begin(), part.positions.end());
        for (std::uint32_t i : part.indices)
            mesh.indices.push_back(base + i);
        ++chunks;
    }
    EXPECT_GT(chunks, 16) << "the ground is drawn in chunks the view can leave out";
    const float cell = field->cellSize;
    const int cells = field->samplesX - 1;
    ASSERT_EQ(field->samplesZ - 1, cells);

    // Every drawn triangle, filed under each grid cell its bounds touch.
    std::vector<std::vector<std::uint32_t>> byCell(std::size_t(cells * cells));
    for (std::uint32_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (int k = 0; k < 3; ++k) {
            Vec3 p = mesh.positions[mesh.indices[t + std::uint32_t(k)]];
            EXPECT_NEAR(p.y, fieldHeight(*field, p.x, p.z), 1e-3f);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
        }
        for (int j = int(z0 / cell + 0.01f); j < std::min(cells, int(z1 / cell - 0.01f) + 1); ++j)
            for (int i = int(x0 / cell + 0.01f); i < std::min(cells, int(x1 / cell - 0.01f) + 1);
                 ++i)
                byCell[std::size_t(j * cells + i)].push_back(t);
    }
    // Two points inside each collider triangle must fall on a drawn triangle at the same height.
    int uncovered = 0, off = 0;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            for (Vec2 q : {Vec2{0.3f, 0.3f}, Vec2{0.7f, 0.7f}}) {
                float x = (float(i) + q.x) * cell, z = (float(j) + q.y) * cell;
                bool found = false;
                for (std::uint32_t t : byCell[std::size_t(j * cells + i)]) {
                    Vec3 a = mesh.positions[mesh.indices[t]],
                         b = mesh.positions[mesh.indices[t + 1]],
                         c = mesh.positions[mesh.indices[t + 2]];
                    float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
                    float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
                    float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
                    float wc = 1 - wa - wb;
                    if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
                    found = true;
                    float y = wa * a.y + wb * b.y + wc * c.y;
                    if (std::abs(y - fieldHeight(*field, x, z)) > 1e-3f) ++off;
                    break;
                }
                uncovered += found ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(uncovered, 0) << "points of the ground with nothing drawn over them";
    EXPECT_EQ(off, 0) << "points where the drawn ground leaves the collider";

    // The far ground really is coarser: well under the full grid's point count.
    std::size_t full = std::size_t(field->samplesX * field->samplesZ);
    std::printf("%s: %zu of %zu grid points drawn, in %d chunks\n", s.name, mesh.positions.size(),
                full, chunks);
    EXPECT_LT(mesh.positions.size(), full * 6 / 10);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LandscapeDetail,
                         ::testing::Values(Scene{"ZUV_bicycle_FullSuspension", 0, nullptr, 0},
                                           Scene{"ZUV_bicycle_FullSuspension", 1, "Levels", 20},
                                           Scene{"Stunt Mode", 2, "LevelsStunt", 10}));

}  // namespace
}  // namespace zk::test
