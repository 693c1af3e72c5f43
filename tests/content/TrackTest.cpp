// The track's centre line and the road built on it: the line runs from the first control point
// to the last through every one of them, in even steps with no gap or kink, and finds its
// nearest point on either side; the road on it is one continuous surface of the asked width,
// dirt, with wooden decks over its bridges, the same down to the last bit when built again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "content/TrackBuilder.h"
#include "content/TrackPath.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/SceneBuilders.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

struct Line {
    const char* id;  // the test's name
    const char* name;
    std::vector<Vec3> points;
    float spacing;
};

void PrintTo(const Line& l, std::ostream* os) {
    *os << l.name << " every " << l.spacing << " m";
}

const Line kLines[] = {
    {"StraightClimb", "straight climb", {{0, 0, 0}, {0, 2, 40}, {0, 4, 80}}, 1.0f},
    {"SBend", "S-bend", {{0, 0, 0}, {10, 0, 30}, {-10, 1, 60}, {0, 2, 90}, {30, 2, 110}}, 1.0f},
    {"SBendCoarse",
     "S-bend, coarse",
     {{0, 0, 0}, {10, 0, 30}, {-10, 1, 60}, {0, 2, 90}, {30, 2, 110}},
     2.5f},
    {"Hairpin", "hairpin", {{0, 0, 0}, {0, 0, 40}, {15, 0, 55}, {30, 0, 40}, {30, 0, 0}}, 1.0f},
};

Vec3 flat(Vec3 v) {
    return Vec3{v.x, 0, v.z};
}

class TrackLine : public ::testing::TestWithParam<Line> {};

TEST_P(TrackLine, RunsThroughItsPointsInEvenStepsWithoutAGapOrAKink) {
    const Line& l = GetParam();
    TrackPath path(l.points, l.spacing);
    const std::vector<TrackSample>& s = path.samples();
    ASSERT_GT(s.size(), 20u);
    EXPECT_EQ(s.front().position, l.points.front());
    EXPECT_LT((s.back().position - l.points.back()).length(), 1e-3f);
    EXPECT_FLOAT_EQ(s.back().distance, path.length());

    const float step = path.length() / float(s.size() - 1);
    EXPECT_NEAR(step, l.spacing, l.spacing * 0.1f);
    for (std::size_t i = 1; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NEAR(s[i].distance - s[i - 1].distance, step, 1e-3f);
        // A chord is never longer than its stretch of the curve, and on a smooth curve not
        // much shorter: no jump, no point bunched on the last.
        float chord = (s[i].position - s[i - 1].position).length();
        ASSERT_LE(chord, step * 1.001f);
        ASSERT_GE(chord, step * 0.95f);
        // Forward is flat, unit, and the way the line goes.
        ASSERT_EQ(s[i].forward.y, 0);
        ASSERT_NEAR(s[i].forward.length(), 1, 1e-4f);
        ASSERT_GT(dot(s[i].forward, flat(s[i].position - s[i - 1].position).normalized()), 0.95f);
    }
    for (Vec3 p : l.points) {
        float closest = 1e9f;
        for (const TrackSample& t : s)
            closest = std::min(closest, (t.position - p).length());
        EXPECT_LE(closest, step * 0.5f + 1e-3f) << "control point " << p.x << ", " << p.z;
    }
}

TEST_P(TrackLine, ItsPointsAndHeadingsAlongTheWayAgreeWithItsSamples) {
    const Line& l = GetParam();
    TrackPath path(l.points, l.spacing);
    EXPECT_EQ(path.at(-5).position, path.samples().front().position);
    EXPECT_EQ(path.at(path.length() + 5).position, path.samples().back().position);
    Vec3 last = path.at(0).position;
    for (float d = 0.1f; d < path.length(); d += 0.1f) {
        TrackSample t = path.at(d);
        ASSERT_FLOAT_EQ(t.distance, d);
        ASSERT_LE((t.position - last).length(), 0.1f * 1.01f) << "at " << d;
        last = t.position;
        float h = path.headingAt(d) * kDegToRad;
        ASSERT_GE(path.headingAt(d), 0);
        ASSERT_LT(path.headingAt(d), 360);
        ASSERT_NEAR(std::sin(h), t.forward.x, 1e-4f) << "at " << d;
        ASSERT_NEAR(std::cos(h), t.forward.z, 1e-4f) << "at " << d;
    }
}

TEST_P(TrackLine, FindsTheNearestPointOnEitherSideWithinItsReach) {
    const Line& l = GetParam();
    TrackPath path(l.points, l.spacing);
    const float reach = 8;
    int checked = 0;
    for (float d = 5; d < path.length() - 5; d += 3.7f) {
        TrackSample t = path.at(d);
        Vec3 right = TrackPath::rightOf(t.forward);
        for (float side : {-3.0f, 2.0f}) {
            SCOPED_TRACE(::testing::Message() << d << " m along, " << side << " m across");
            Vec3 p = t.position + right * side;
            TrackPath::Nearest n = path.nearest({p.x, p.z}, reach);
            ASSERT_TRUE(n.found);
            EXPECT_NEAR(n.lateral, side, 0.05f);
            EXPECT_NEAR(n.offset, std::abs(side), 0.05f);
            EXPECT_NEAR(n.along, d, 0.5f);
            EXPECT_NEAR(n.height, t.position.y, 0.05f);
            ++checked;
        }
        Vec3 far = t.position + right * 12.0f;
        EXPECT_FALSE(path.nearest({far.x, far.z}, reach).found) << d << " m along, 12 m out";
    }
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Lines, TrackLine, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<Line>& info) { return info.param.id; });

struct Road {
    const char* name;
    std::vector<Vec3> points;
    float width;
    std::vector<Vec2> bridges;
};

class TrackRoad : public ::testing::Test, public TestContext {
  protected:
    // A road built as a scene builds it; its centre line in the world.
    const TrackPath& build(const Road& r) {
        Json points = Json::array(), bridges = Json::array();
        for (Vec3 p : r.points)
            points.push_back({p.x, p.y, p.z});
        for (Vec2 b : r.bridges)
            bridges.push_back({b.x, b.y});
        Json fields = {{"points", points}, {"width", r.width}, {"bridges", bridges}};
        engine().registerScene(
            r.name, {{"objects", {doc::with("Road", {doc::component("TrackBuilder", fields)})}}});
        loadScene(r.name);
        return component<TrackBuilder>("Road").worldPath();
    }
    // What a wheel meets straight below `p`: nothing (""), or the surface and its height.
    std::string below(Vec3 p, float& height) {
        RaycastHit hit;
        if (!PhysicsWorld::of(engine()).raycast(p + Vec3{0, 3, 0}, -Vec3::up(), 6, hit)) return "";
        height = hit.point.y;
        return hit.collider->surface;
    }
};

const Road kRoads[] = {
    {"narrow climb", {{0, 0, 0}, {5, 1, 40}, {0, 3, 80}}, 3.5f, {}},
    {"wide bends over a river",
     {{0, 0, 0}, {10, 0, 30}, {-10, 1, 60}, {0, 2, 90}, {30, 2, 110}},
     7,
     {{50, 62}}},
};

TEST_F(TrackRoad, IsOneSurfaceOfItsWidthDirtWithWoodenDecksOverItsBridges) {
    for (const Road& r : kRoads) {
        SCOPED_TRACE(r.name);
        const TrackPath& path = build(r);
        ASSERT_FALSE(path.empty());
        int off = 0, missing = 0, wrongSurface = 0, beyond = 0;
        // Between the cross-sections as much as on them, across the whole width.
        for (float d = 0.5f; d < path.length() - 0.5f; d += 0.4f) {
            TrackSample t = path.at(d);
            Vec3 right = TrackPath::rightOf(t.forward);
            bool deck = false, nearDeck = false;
            for (Vec2 b : r.bridges) {
                deck = deck || (d > b.x && d < b.y);
                nearDeck = nearDeck || (d > b.x - 6 && d < b.y + 6);
            }
            for (float k : {-0.45f, -0.2f, 0.0f, 0.2f, 0.45f}) {
                float y = 0;
                std::string surface = below(t.position + right * (k * r.width), y);
                if (surface.empty()) {
                    ++missing;
                    continue;
                }
                off += std::abs(y - t.position.y) > 0.06f ? 1 : 0;
                if (deck) wrongSurface += surface != "wood" ? 1 : 0;
                if (!nearDeck) wrongSurface += surface != "dirt" ? 1 : 0;
            }
            // Past the shoulders there is no road.
            for (float side : {-1.0f, 1.0f}) {
                float y = 0;
                beyond +=
                    below(t.position + right * (side * (r.width / 2 + 1.3f)), y).empty() ? 0 : 1;
            }
        }
        EXPECT_EQ(missing, 0) << "holes in the road";
        EXPECT_EQ(off, 0) << "points of the road away from its centre line's height";
        EXPECT_EQ(wrongSurface, 0);
        EXPECT_EQ(beyond, 0) << "road found past the shoulders";
    }
}

TEST_F(TrackRoad, TheSameRoadIsBuiltTheSameDownToTheLastBit) {
    auto drawn = [&](const char* scene) {
        Road r = kRoads[1];
        r.name = scene;
        build(r);
        return component<MeshRenderer>("Road").mesh->data();  // a copy: the next scene replaces it
    };
    MeshData a = drawn("first"), b = drawn("again");
    ASSERT_GT(a.positions.size(), 100u);
    ASSERT_EQ(a.positions.size(), b.positions.size());
    ASSERT_EQ(a.indices, b.indices);
    EXPECT_EQ(
        std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(a.normals.data(), b.normals.data(), a.normals.size() * sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(a.colors.data(), b.colors.data(), a.colors.size() * sizeof(Color)), 0);
}

}  // namespace
}  // namespace zk::test
