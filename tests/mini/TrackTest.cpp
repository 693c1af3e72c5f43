// The generated mini tracks in their scene: the kicker gives air for a flip or a roof landing,
// and the levels get harder one by one.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MiniFixture.h"
#include "content/MiniTrack.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tools/MiniAutopilot.h"

namespace zk::test {
namespace {

// The meshes of a look drawn in pieces along the track: its children's, in order.
std::vector<const MeshData*> pieces(SceneObject& look) {
    std::vector<const MeshData*> out;
    for (SceneObject* piece : look.children())
        if (auto* r = piece->getComponent<MeshRenderer>()) out.push_back(&r->mesh->data());
    return out;
}

// Level 1's kicker, the gas held from the start: the car is in the air long enough for the air
// control to turn it right over, lands on its wheels and drives on. With the gas let go a second
// after the lip it turns half over, lands on its roof on solid ground, and a second later the
// run fails.
TEST_F(MiniScene, TheKickerGivesAirForAFlipOrARoofLanding) {
    struct Case {
        const char* name;
        double letGoAfter;  // seconds after leaving the ground
        bool fails;
    };
    for (Case c : {Case{"gas held: a flip", 99, false}, Case{"let go: the roof", 1.0, true}}) {
        load(1);
        const MiniProfile::Kicker k =
            engine().findPath("Levels/Level1")->getComponent<MiniTrack>()->profile().kickers.at(0);
        auto& body = *car->object().getComponent<RigidBody2D>();
        seconds(0.4);
        car->HoriTemp = 1;
        double t = 0, takeOff = -1, airTime = 0, roofAt = -1;
        float turned = 0, last = body.rotation();
        while (t < 20 && !shown("Canvas/Failed") && body.position().x < k.landingEnd + 30) {
            seconds(kFrame);
            t += kFrame;
            float angle = body.rotation();
            bool flying = takeOff >= 0 && airTime == 0;
            if (flying) turned += std::remainder(angle - last, 360.0f);
            last = angle;
            if (takeOff < 0 && !car->isGrounded && body.position().x > k.foot) takeOff = t;
            if (takeOff >= 0 && airTime == 0 && car->isGrounded) airTime = t - takeOff;
            if (takeOff >= 0 && t - takeOff >= c.letGoAfter) car->HoriTemp = 0;
            if (manager->isDead && roofAt < 0) roofAt = t;
        }
        EXPECT_GE(airTime, 1.5) << c.name;
        EXPECT_EQ(shown("Canvas/Failed"), c.fails) << c.name;
        if (c.fails) {
            EXPECT_GT(turned, 120) << c.name;
            EXPECT_LT(turned, 250) << c.name;
            EXPECT_GT(roofAt, takeOff) << c.name;
            EXPECT_FALSE(manager->Started) << c.name;
        } else {
            EXPECT_GE(turned, 300) << c.name << ": the ground test ends the flight a little early";
            EXPECT_LT(roofAt, 0) << c.name << ": the roof never touched";
            EXPECT_TRUE(car->isGrounded) << c.name;
            EXPECT_TRUE(manager->Started) << c.name;
            EXPECT_GT(body.position().x, k.landingEnd + 20) << c.name << ": drove on";
        }
    }
}

// Each level of the scene builds, shows no error, and is no easier than the one before.
TEST_F(MiniScene, EveryLevelBuildsAndTheyGetHarder) {
    float lastLength = 0;
    int lastTrenches = 0;
    for (int n = 1; n <= 15; ++n) {
        load(n);
        EXPECT_EQ(Log::errorCount(), 0u) << "level " << n;
        auto* track =
            engine().findPath("Levels/Level" + std::to_string(n))->getComponent<MiniTrack>();
        ASSERT_NE(track, nullptr);
        const MiniProfile& prof = track->profile();
        EXPECT_EQ(static_cast<int>(prof.finishX), manager->levelDistance[n - 1]);
        EXPECT_GT(prof.finishX, lastLength);
        EXPECT_GE(static_cast<int>(prof.trenches.size()), lastTrenches);
        EXPECT_GT(prof.coins.size(), 10u);
        // Every feature lands before the finish's flat run.
        float lastFeature = 0;
        for (const auto& t : prof.trenches)
            lastFeature = std::max(lastFeature, t.x1);
        for (const auto& c : prof.climbs)
            lastFeature = std::max(lastFeature, c.top);
        for (const auto& c : prof.cliffs)
            lastFeature = std::max(lastFeature, c.edge);
        EXPECT_LT(lastFeature, prof.finishX - 20) << "level " << n;
        lastLength = prof.finishX;
        lastTrenches = static_cast<int>(prof.trenches.size());
    }
}

// Every trench of every level, as built in the scene: its water stands 1.6 below the lower of
// its two lips (the landing lip after a ramp), and a wall closes it at the back edge of the
// ground's top, facing the camera from the floor up to the lips over the trench's whole width,
// so nothing behind the track shows through the water or the gap.
TEST_F(MiniScene, EveryTrenchIsClosedAtTheBackWithItsWaterBelowTheLowerLip) {
    int trenches = 0;
    for (int n = 1; n <= 15; ++n) {
        load(n);
        SceneObject& level = *engine().findPath("Levels/Level" + std::to_string(n));
        const MiniProfile& prof = level.getComponent<MiniTrack>()->profile();
        float backEdge = -1e9f;
        for (const MeshData* d :
             pieces(*engine().findPath("Levels/Level" + std::to_string(n) + "/Ground/Look")))
            for (Vec3 p : d->positions)
                backEdge = std::max(backEdge, p.z);
        int index = 0;
        for (const MiniProfile::Trench& t : prof.trenches) {
            const std::string where =
                "level " + std::to_string(n) + ", trench " + std::to_string(++index);
            ++trenches;
            // The lips as the ground has them, each just outside the trench.
            float nearLip = prof.heightAt(t.x0 - 1e-3f), farLip = prof.heightAt(t.x1 + 1e-3f);
            float lower = std::min(nearLip, farLip);
            SceneObject* water = level.findChild("Water" + std::to_string(index));
            ASSERT_NE(water, nullptr) << where;
            auto* box = water->getComponent<BoxCollider2D>();
            EXPECT_NEAR(water->position().y + box->size.y / 2, lower - 1.6f, 1e-3f) << where;
            EXPECT_NEAR(water->position().y - box->size.y / 2, t.floorY, 1e-3f) << where;

            SceneObject* wall = level.findChild("BackWall" + std::to_string(index));
            if (!wall) {
                ADD_FAILURE() << where << ": no back wall";
                continue;
            }
            const MeshData& d = wall->getComponent<MeshRenderer>()->mesh->data();
            ASSERT_FALSE(d.indices.empty()) << where;
            Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (Vec3 p : d.positions) {
                Vec3 w = wall->transformPoint(p);
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
            }
            EXPECT_NEAR(lo.z, backEdge, 1e-3f) << where << ": at the ground's back edge";
            EXPECT_NEAR(hi.z, backEdge, 1e-3f) << where;
            EXPECT_LE(lo.x, t.x0 + 1e-3f) << where;
            EXPECT_GE(hi.x, t.x1 - 1e-3f) << where;
            EXPECT_LE(lo.y, t.floorY + 1e-3f) << where;
            EXPECT_GE(hi.y, std::max(nearLip, farLip) - 1e-3f) << where;
            for (std::size_t k = 0; k + 2 < d.indices.size(); k += 3) {
                Vec3 a = d.positions[d.indices[k]], b = d.positions[d.indices[k + 1]],
                     c = d.positions[d.indices[k + 2]];
                EXPECT_LT(cross(b - a, c - a).z, 0) << where << ": faces the camera";
            }
        }
    }
    EXPECT_GT(trenches, 20);
}

// Every level can be driven to its finish: the autopilot, at 60 frames a second as the headless
// game runs it, completes each of the 15 within its time limit.
TEST_F(MiniScene, TheAutopilotFinishesEveryLevel) {
    for (int n = 1; n <= 15; ++n) {
        load(n);
        auto pilot = MiniAutopilot::attach(engine());
        ASSERT_NE(pilot, nullptr) << "level " << n;
        while (!pilot->finished())
            engine().frame(1.0 / 60.0);
        EXPECT_TRUE(pilot->completed()) << "level " << n << ": " << pilot->summary();
        EXPECT_TRUE(shown("Canvas/Complete")) << "level " << n;
    }
}

// A setting for each five levels, from the level table: the ground, the props and the sky the
// scene shows are the level's own, the same within its five, and no two settings alike.
TEST_F(MiniScene, EachFiveLevelsHaveTheirOwnPlace) {
    struct Look {
        Color grass, dirt, sky;
        int props = 0;
        bool operator==(const Look&) const = default;
    };
    std::vector<Look> looks;
    for (int n = 1; n <= 15; ++n) {
        load(n);
        SceneObject& level = *engine().findPath("Levels/Level" + std::to_string(n));
        const MiniTrack& track = *level.getComponent<MiniTrack>();
        const RenderEnvironment& env = RenderEnvironment::active(engine());
        EXPECT_EQ(env.skyTop, track.skyTop) << "level " << n << ": the scene shows its sky";
        EXPECT_EQ(env.fogColor, track.skyHorizon) << "level " << n;
        EXPECT_GT(track.props, 0) << "level " << n;
        SceneObject* props = level.findChild("Props");
        ASSERT_NE(props, nullptr) << "level " << n;
        std::size_t indices = 0;
        for (const MeshData* d : pieces(*props))
            indices += d->indices.size();
        EXPECT_GT(indices, 30u);
        looks.push_back({track.grassColor, track.dirtColor, track.skyTop, track.props});
    }
    for (int n = 1; n <= 15; ++n) {
        int first = (n - 1) / 5 * 5 + 1;
        EXPECT_EQ(looks[n - 1], looks[first - 1]) << "level " << n << " against " << first;
    }
    for (int a : {1, 6, 11})
        for (int b : {1, 6, 11})
            if (a < b) {
                EXPECT_NE(looks[a - 1].grass, looks[b - 1].grass) << a << " and " << b;
                EXPECT_NE(looks[a - 1].sky, looks[b - 1].sky) << a << " and " << b;
                EXPECT_NE(looks[a - 1].props, looks[b - 1].props) << a << " and " << b;
            }
}

// The finish banner faces the camera squarely, so it never turns edge-on as the view passes it:
// every upright face of the finish's look points at the camera (along -z), stands behind the car
// (its body is 1.1 deep, about z = 0), and the chequers hang over the line, above the car's roof.
// The rest lies flat on the grass.
TEST_F(MiniScene, TheFinishBannerFacesTheCamera) {
    load(1);
    SceneObject& finish = *engine().findPath("Levels/Level1/Finish");
    const MiniProfile& prof =
        engine().findPath("Levels/Level1")->getComponent<MiniTrack>()->profile();
    float groundY = prof.heightAt(prof.finishX);
    const MeshData& d = finish.findChild("Look")->getComponent<MeshRenderer>()->mesh->data();
    int upright = 0, overTheLine = 0;
    for (std::size_t k = 0; k + 2 < d.indices.size(); k += 3) {
        Vec3 a = finish.transformPoint(d.positions[d.indices[k]]);
        Vec3 b = finish.transformPoint(d.positions[d.indices[k + 1]]);
        Vec3 c = finish.transformPoint(d.positions[d.indices[k + 2]]);
        Vec3 n = cross(b - a, c - a).normalized();
        if (std::abs(n.y) > 0.99f) continue;  // on the grass
        ++upright;
        EXPECT_LT(n.z, -0.999f) << "face " << k / 3 << " is turned from the camera";
        for (Vec3 p : {a, b, c})
            EXPECT_GT(p.z, 0.6f) << "face " << k / 3 << " stands in front of the car";
        float lo = std::min({a.x, b.x, c.x}), hi = std::max({a.x, b.x, c.x});
        if (std::min({a.y, b.y, c.y}) > groundY + 3 && lo <= prof.finishX + 0.5f &&
            hi >= prof.finishX - 0.5f)
            ++overTheLine;
    }
    EXPECT_GE(upright, 4) << "two poles and a banner";
    EXPECT_GT(overTheLine, 0) << "the banner hangs over the line";
}

// The ground, the hills and the props run the whole track, so they are drawn in pieces along x
// that the view can leave out: every ground segment's three quads are in one piece, each piece
// holds the triangles whose leftmost corner lies in its 40 m, and the pieces follow the track.
TEST_F(MiniScene, TheLongLooksAreDrawnInPiecesAlongTheTrack) {
    load(15);
    SceneObject& level = *engine().findPath("Levels/Level15");
    const MiniProfile& prof = level.getComponent<MiniTrack>()->profile();
    for (const char* path : {"Ground/Look", "Backdrop/Look", "Props"}) {
        SceneObject* look = level.findChild(path);
        ASSERT_NE(look, nullptr) << path;
        std::vector<const MeshData*> parts = pieces(*look);
        EXPECT_GT(parts.size(), 10u) << path << ": a level of " << prof.endX << " m";
        std::size_t triangles = 0;
        float lastLeft = -1e9f;
        for (const MeshData* d : parts) {
            float lo = 1e9f, hi = -1e9f;
            for (std::size_t t = 0; t + 2 < d->indices.size(); t += 3) {
                float left =
                    std::min({d->positions[d->indices[t]].x, d->positions[d->indices[t + 1]].x,
                              d->positions[d->indices[t + 2]].x});
                lo = std::min(lo, left);
                hi = std::max(hi, left);
            }
            triangles += d->indices.size() / 3;
            EXPECT_EQ(std::floor(lo / 40), std::floor(hi / 40)) << path << " from " << lo;
            EXPECT_GT(lo, lastLeft) << path;
            lastLeft = hi;
        }
        if (std::string(path) == "Ground/Look") {
            EXPECT_EQ(triangles, 6 * (prof.ground.size() - 1));
        }
    }
}

}  // namespace
}  // namespace zk::test
