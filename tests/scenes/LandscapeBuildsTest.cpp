// A level started again takes its landscape's heights from the build its first start kept, and
// a level over the same hills takes the natural heights: what it shows and what the bike meets
// (the ground, the props placed over it, their solids) are the same, bit for bit, as a build
// from nothing.
#include <cstring>
#include <string>
#include <vector>

#include "content/Landscape.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/CompoundCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

// Everything the landscape made, as bytes, under names that say where a difference lies.
struct Made {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> parts;

    template <class T>
    void add(std::string name, const std::vector<T>& items) {
        std::vector<unsigned char> bytes(items.size() * sizeof(T));
        if (!items.empty()) std::memcpy(bytes.data(), items.data(), bytes.size());
        parts.emplace_back(std::move(name), std::move(bytes));
    }
    void add(const std::string& name, const MeshData& m) {
        add(name + " positions", m.positions);
        add(name + " normals", m.normals);
        add(name + " uvs", m.uvs);
        add(name + " colors", m.colors);
        add(name + " indices", m.indices);
    }
    void addTree(const SceneObject& o, const std::string& path) {
        if (auto* r = o.getComponent<MeshRenderer>(); r && r->mesh) add(path, r->mesh->data());
        if (auto* c = o.getComponent<CompoundCollider>()) {
            int i = 0;
            for (const CompoundCollider::Part& p : c->parts()) {
                std::string at = path + " part " + std::to_string(i++);
                add(at, std::vector<int>{static_cast<int>(p.kind)});
                add(at + " placement", std::vector<Vec3>{p.position, p.size});
                add(at + " rotation", std::vector<Quat>{p.rotation});
                add(at + " points", p.points);
            }
        }
        for (const SceneObject* child : o.children())
            addTree(*child, path + "/" + child->name());
    }
};

// The first difference, or "" when there is none.
std::string firstDifference(const Made& a, const Made& b) {
    if (a.parts.size() != b.parts.size())
        return std::to_string(a.parts.size()) + " parts against " + std::to_string(b.parts.size());
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        if (a.parts[i].first != b.parts[i].first)
            return a.parts[i].first + " against " + b.parts[i].first;
        if (a.parts[i].second != b.parts[i].second) return a.parts[i].first + " differs";
    }
    return "";
}

class LandscapeBuilds : public LevelScene {
  protected:
    void SetUp() override { Landscape::forgetBuilds(); }
    void TearDown() override { Landscape::forgetBuilds(); }

    // Loads the level and takes what its landscape made: the collider's heights, the ground's
    // chunks, the props' chunks and their solids.
    Made ride(const char* scene, int mode, const char* key, int level) {
        load(scene, mode, key, level);
        land = engine().findComponent<Landscape>();
        Made made;
        if (!land) return made;
        auto* field = land->object().getComponent<TerrainCollider>();
        if (field) {
            made.add("heights", field->heights.items());
            made.add("grid", std::vector<float>{float(field->samplesX), float(field->samplesZ),
                                                field->cellSize});
        }
        made.addTree(land->object(), land->object().name());
        // Many parts: the ground's chunks and the props' chunks and solids were all taken.
        EXPECT_GT(made.parts.size(), 100u);
        return made;
    }

    Landscape* land = nullptr;
};

struct Level {
    const char* scene;
    int mode;
    const char* key;
    int level;
    const char* other;  // a level of the same scene over the same hills, with other roads
    int otherLevel;
};

const Level kLevels[] = {
    {"ZUV_bicycle_FullSuspension", 1, "Levels", 20, "Levels", 19},
    {"ZUV_bicycle_FullSuspension", 0, nullptr, 0, "Levels", 3},  // free ride, then a level
    {"Stunt Mode", 2, "LevelsStunt", 10, "LevelsStunt", 4},
};

TEST_F(LandscapeBuilds, ALevelStartedAgainIsItsFirstBuildBitForBit) {
    for (const Level& l : kLevels) {
        SCOPED_TRACE(std::string(l.scene) + " " + std::to_string(l.level));
        Landscape::forgetBuilds();
        Made first = ride(l.scene, l.mode, l.key, l.level);
        ASSERT_TRUE(land);
        EXPECT_FALSE(land->reusedBuild());
        EXPECT_FALSE(land->reusedNaturalHeights());
        Made again = ride(l.scene, l.mode, l.key, l.level);
        ASSERT_TRUE(land);
        EXPECT_TRUE(land->reusedBuild()) << "the second start built its ground again";
        EXPECT_EQ(firstDifference(again, first), "");
    }
}

TEST_F(LandscapeBuilds, AnotherLevelOverTheSameHillsIsBuiltAsFromNothing) {
    for (const Level& l : kLevels) {
        SCOPED_TRACE(std::string(l.scene) + " then " + l.other + " " +
                     std::to_string(l.otherLevel));
        Landscape::forgetBuilds();
        Made first = ride(l.scene, l.mode, l.key, l.level);
        Made next =
            ride(l.scene, l.scene == std::string("Stunt Mode") ? 2 : 1, l.other, l.otherLevel);
        ASSERT_TRUE(land);
        EXPECT_FALSE(land->reusedBuild()) << "other roads, and the ground was taken as kept";
        EXPECT_TRUE(land->reusedNaturalHeights());
        EXPECT_NE(firstDifference(next, first), "") << "the two levels' grounds are the same";
        Landscape::forgetBuilds();
        Made fresh =
            ride(l.scene, l.scene == std::string("Stunt Mode") ? 2 : 1, l.other, l.otherLevel);
        ASSERT_TRUE(land);
        EXPECT_FALSE(land->reusedNaturalHeights());
        EXPECT_EQ(firstDifference(next, fresh), "");
    }
}

}  // namespace
}  // namespace zk::test
