// Every career track of the off-road scene is ridden by the autopilot from its start through its
// finish line, the ground never rises through the road, and the levels get harder in order.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bike/bicycle_code.h"
#include "content/Landscape.h"
#include "content/TrackBuilder.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "tests/scenes/SceneFixture.h"
#include "tools/Autopilot.h"

namespace zk::test {
namespace {

const char* kScene = "ZUV_bicycle_FullSuspension";

// Inside a box trigger, in the trigger's own frame.
bool inside(const SceneObject& box, Vec3 world) {
    auto* c = box.getComponent<BoxCollider>();
    Vec3 p = box.inverseTransformPoint(world) - c->center;
    return std::abs(p.x) <= c->size.x / 2 && std::abs(p.y) <= c->size.y / 2 &&
           std::abs(p.z) <= c->size.z / 2;
}

class CareerTrack : public LevelScene, public ::testing::WithParamInterface<int> {};

TEST_P(CareerTrack, AutopilotRidesFromTheStartThroughTheFinishLine) {
    int n = GetParam();
    load(kScene, 1, "Levels", n);
    std::string root = "Levels/Level" + std::to_string(n);
    ASSERT_TRUE(engine().findPath(root)->activeInHierarchy());
    SceneObject* line = engine().findPath(root + "/Finish/Line");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tag(), "Complete");
    // The route the pilot finds is this level's: the other levels are hidden.
    ASSERT_EQ(engine().find("Route"), engine().findPath(root + "/Route"));

    auto pilot = Autopilot::attach(engine());
    ASSERT_TRUE(pilot);
    auto* bike = engine().find("rigid_bike")->getComponent<bicycle_code>();
    while (!pilot->finished())
        engine().frame(1.0 / 60.0);
    RideResult r = pilot->result();
    std::printf("level %d: %s\n", n, pilot->summary().c_str());
    EXPECT_TRUE(r.ok()) << pilot->summary();
    // The finish line stopped the bike in it.
    EXPECT_TRUE(bike->completed);
    EXPECT_TRUE(inside(*line, bike->object().position() + Vec3{0, 0.35f, 0}) ||
                distance(bike->object().position(), line->position()) < 4)
        << "the bike stopped away from the finish line";
    // The pilot rides for stars: never fewer than two.
    EXPECT_GE(r.stars, 2) << pilot->summary();
}

INSTANTIATE_TEST_SUITE_P(Levels, CareerTrack, ::testing::Range(1, 21));

TEST_F(LevelScene, GroundStaysUnderEveryRoadAndLevelsGetHarder) {
    float lastWidth = 1e9f, lastLength = 0;
    for (int n = 1; n <= 20; ++n) {
        load(kScene, 1, "Levels", n);
        std::string root = "Levels/Level" + std::to_string(n);
        auto* track = engine().findPath(root + "/Track")->getComponent<TrackBuilder>();
        auto* land = engine().findComponent<Landscape>();
        ASSERT_TRUE(track && land);
        const TrackPath& path = track->worldPath();
        float worst = -1e9f;
        for (const TrackSample& s : path.samples()) {
            Vec3 right = TrackPath::rightOf(s.forward);
            for (float k : {-0.5f, 0.0f, 0.5f}) {
                Vec3 p = s.position + right * (k * track->width);
                worst = std::max(worst, land->heightAt(p.x, p.z) - p.y);
            }
        }
        EXPECT_LT(worst, 0.0f) << "level " << n << ": the ground rises " << worst
                               << " m through the road";
        EXPECT_LE(track->width, lastWidth) << "level " << n;
        EXPECT_GT(path.length(), lastLength) << "level " << n;
        lastWidth = track->width;
        lastLength = path.length();
        // From level 4 rivers and bends with a drop on their outside, each with its dead zone
        // and chevrons before it.
        int dead = 0;
        for (SceneObject* o : engine().findAllWithTag("DeadZone"))
            dead += o->isDescendantOf(*engine().findPath(root)) ? 1 : 0;
        EXPECT_EQ(dead > 0, n >= 4) << "level " << n;
        EXPECT_EQ(track->cliffs.empty(), n < 4) << "level " << n;
        EXPECT_EQ(engine().findPath(root + "/Signs") != nullptr, n >= 4) << "level " << n;
        EXPECT_FALSE(engine().findAllWithTag("checkPoints").empty());
        EXPECT_FALSE(engine().findAllWithTag("Coins").empty());
    }
}

// What the wheels roll on, as the riding sounds hear it: the road's dirt, a bridge's planks,
// and the grass of the open ground.
TEST_F(LevelScene, TheRoadIsDirtItsBridgesWoodAndTheOpenGroundGrass) {
    load(kScene, 1, "Levels", 4);
    auto* track = engine().findPath("Levels/Level4/Track")->getComponent<TrackBuilder>();
    ASSERT_TRUE(track && !track->bridges.empty());
    const TrackPath& path = track->worldPath();
    PhysicsWorld& world = PhysicsWorld::of(engine());
    RaycastQuery ground;
    ground.layerMask = 1 << 0;  // the road, its decks and the landscape, no props
    auto surfaceAt = [&](Vec3 p) -> std::string {
        RaycastHit hit;
        if (!world.raycast(p + Vec3{0, 5, 0}, -Vec3::up(), 20, hit, ground)) return "nothing";
        return hit.collider->surface;
    };
    Vec2 bridge = track->bridges[0];
    TrackSample mid = path.at((bridge.x + bridge.y) * 0.5f);
    TrackSample before = path.at(bridge.x - 15);
    Vec3 right = TrackPath::rightOf(before.forward);
    EXPECT_EQ(surfaceAt(mid.position), "wood");
    EXPECT_EQ(surfaceAt(mid.position + TrackPath::rightOf(mid.forward) * (track->width * 0.4f)),
              "wood");
    EXPECT_EQ(surfaceAt(before.position), "dirt");
    EXPECT_EQ(surfaceAt(path.at(path.length() * 0.1f).position), "dirt");
    EXPECT_EQ(surfaceAt(before.position + right * (track->width * 0.5f + 12)), "grass");
}

// The finish counts across the road and its flat verge both sides: a bike passing beside the
// banner, on the verge, is inside the line too; the gate's posts stand beyond the verge.
TEST_F(LevelScene, TheFinishLineSpansTheRoadAndItsVerge) {
    struct Case {
        const char* scene;
        int mode;
        const char* key;
        const char* root;
    };
    for (const Case& c : {Case{kScene, 1, "Levels", "Levels/Level"},
                          Case{"Stunt Mode", 2, "LevelsStunt", "Levels/StuntLevel"}}) {
        for (int n : {1, 9, 20}) {
            load(c.scene, c.mode, c.key, n);
            std::string root = c.root + std::to_string(n);
            SceneObject* line = engine().findPath(root + "/Finish/Line");
            auto* track = engine().findPath(root + "/Track")->getComponent<TrackBuilder>();
            ASSERT_TRUE(line && track) << root;
            const TrackPath& path = track->worldPath();
            TrackPath::Nearest near = path.nearest({line->position().x, line->position().z}, 10);
            ASSERT_TRUE(near.found) << root << ": the line is off the road";
            TrackSample at = path.at(near.along);
            Vec3 right = TrackPath::rightOf(at.forward);
            float verge = track->width * 0.5f + TrackBuilder::kFlat;
            for (float lateral : {0.0f, verge - 0.3f, -(verge - 0.3f)})
                EXPECT_TRUE(inside(*line, at.position + right * lateral + Vec3{0, 0.8f, 0}))
                    << root << ": " << lateral << " m beside the road's middle is not in the line";
            for (const char* post : {"/Finish/Gate/PostL", "/Finish/Gate/PostR"}) {
                SceneObject* p = engine().findPath(root + post);
                ASSERT_TRUE(p) << root << post;
                Vec3 d = p->position() - at.position;
                EXPECT_GT(std::abs(dot(d, right)), verge) << root << post << " stands on the verge";
            }
        }
    }
}

// Every level is ridden in its own place: the sky, the sun and the landscape shown are the ones
// under the level's root. The career climbs through six places, the stunt park through four
// schemes: levels of one place share its sky and ground, and no two places look alike.
TEST_F(LevelScene, EachLevelShowsThePlaceOfItsTable) {
    struct Mode {
        const char* scene;
        int mode;
        const char* key;
        const char* root;
        int levels;
        std::vector<int> firsts;  // the first level of each place
    };
    for (const Mode& m :
         {Mode{kScene, 1, "Levels", "Levels/Level", 20, {1, 4, 7, 10, 13, 17}},
          Mode{"Stunt Mode", 2, "LevelsStunt", "Levels/StuntLevel", 20, {1, 6, 11, 16}}}) {
        struct Look {
            Color sky, ground;
        };
        std::vector<Look> places;
        for (int n = 1; n <= m.levels; ++n) {
            load(m.scene, m.mode, m.key, n);
            SceneObject* root = engine().findPath(m.root + std::to_string(n));
            ASSERT_TRUE(root);
            const RenderEnvironment& env = RenderEnvironment::active(engine());
            auto* land = engine().findComponent<Landscape>();
            Light* sun = Light::sun(engine());
            ASSERT_TRUE(land && sun);
            EXPECT_TRUE(env.object().isDescendantOf(*root)) << "level " << n << "'s sky";
            EXPECT_TRUE(land->object().isDescendantOf(*root)) << "level " << n << "'s ground";
            EXPECT_TRUE(sun->object().isDescendantOf(*root)) << "level " << n << "'s sun";
            Look look{env.skyTop, land->grassLow};
            bool first = std::find(m.firsts.begin(), m.firsts.end(), n) != m.firsts.end();
            if (first) {
                for (const Look& other : places)
                    EXPECT_FALSE(other.sky == look.sky && other.ground == look.ground)
                        << m.scene << " level " << n << " looks like an earlier place";
                places.push_back(look);
            } else {
                ASSERT_FALSE(places.empty());
                EXPECT_TRUE(places.back().sky == look.sky && places.back().ground == look.ground)
                    << m.scene << " level " << n << " is not in the place of the level before";
            }
        }
        EXPECT_EQ(places.size(), m.firsts.size());
    }
}

TEST_F(LevelScene, FreeRideShowsItsLoopAndNoLevel) {
    load(kScene, 0, nullptr, 0);
    EXPECT_TRUE(engine().findPath("FreeRide")->activeInHierarchy());
    for (int n = 1; n <= 20; ++n)
        EXPECT_FALSE(engine().findPath("Levels/Level" + std::to_string(n))->activeSelf());
    auto pilot = Autopilot::attach(engine());
    ASSERT_TRUE(pilot);
    while (!pilot->finished())
        engine().frame(1.0 / 60.0);
    EXPECT_TRUE(pilot->result().ok()) << pilot->summary();
}

}  // namespace
}  // namespace zk::test
