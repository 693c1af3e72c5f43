// Every kind of prop the level generator places beside a road is solid: it has a collider on the
// props' layer, a bike ridden into it stops there, and a hard blow throws the rider off.
#include <cstdio>
#include <functional>

#include "bike/bicycle_code.h"
#include "content/PropSolids.h"
#include "content/TrackBuilder.h"
#include "platform/input/Input.h"
#include "platform/physics3d/CompoundCollider.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/RigidBody.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

// A point of a prop's face at the height of the bike's front, and the way to ride into it.
struct Target {
    Vec3 at;
    Vec3 heading;  // horizontal, unit
};

constexpr int kLevel = 4;  // a level with fences, a bridge and two checkpoint gates
const char* kTrack = "Levels/Level4/Track";

std::vector<CompoundCollider::Part> partsUnder(SceneObject& holder,
                                               CompoundCollider::Part::Kind kind,
                                               std::vector<Vec3>& worldPositions) {
    std::vector<CompoundCollider::Part> out;
    for (SceneObject* area : holder.children()) {
        auto* c = area->getComponent<CompoundCollider>();
        if (!c) continue;
        EXPECT_EQ(area->layer(), kPropsLayer) << area->path();
        for (const CompoundCollider::Part& p : c->parts()) {
            if (p.kind != kind) continue;
            out.push_back(p);
            Vec3 local = p.position;
            if (kind == CompoundCollider::Part::Kind::Hull) {
                Vec3 mid;
                for (Vec3 q : p.points)
                    mid = mid + q;
                local = mid / float(p.points.size());
            }
            worldPositions.push_back(area->transformPoint(local));
        }
    }
    return out;
}

struct PropCase {
    const char* kind;
    // Finds one prop of the kind in the loaded level, or fails.
    std::function<bool(Engine&, Target&)> find;
};

void PrintTo(const PropCase& c, std::ostream* os) {
    *os << c.kind;
}

const TrackBuilder& track(Engine& e) {
    return *e.findPath(kTrack)->getComponent<TrackBuilder>();
}

// A point of the road's edge fence or bridge rail, `along` metres down the road.
Target besideRoad(Engine& e, float along, float lateral, float height) {
    const TrackBuilder& t = track(e);
    TrackSample s = t.worldPath().at(along);
    Vec3 side = TrackPath::rightOf(s.forward) * (lateral < 0 ? -1.0f : 1.0f);
    return {s.position + side * std::abs(lateral) + Vec3{0, height, 0}, side};
}

// The scattered prop of a kind whose approach from the road's side is clear and flat.
bool scattered(Engine& e, CompoundCollider::Part::Kind kind, float minSize, Target& out) {
    SceneObject* solids = e.findPath("Levels/Level4/Landscape/Props/Solids");
    if (!solids) return false;
    std::vector<Vec3> where;
    std::vector<CompoundCollider::Part> parts = partsUnder(*solids, kind, where);
    PhysicsWorld& world = PhysicsWorld::of(e);
    RaycastQuery groundOnly;
    groundOnly.layerMask = kDefaultRaycastLayers & ~(1 << kPropsLayer);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (kind == CompoundCollider::Part::Kind::Hull) {
            float lo = 1e9f, hi = -1e9f;
            for (Vec3 q : parts[i].points)
                lo = std::min(lo, q.y), hi = std::max(hi, q.y);
            if (hi - lo < minSize) continue;
        }
        for (int k = 0; k < 8; ++k) {
            float a = float(k) * 45 * kDegToRad;
            Vec3 d{std::sin(a), 0, std::cos(a)};
            RaycastHit ground;
            Vec3 base = where[i] - d * 6;
            if (!world.raycast(base + Vec3{0, 8, 0}, -Vec3::up(), 20, ground, groundOnly)) continue;
            RaycastHit here;
            if (!world.raycast(where[i] + Vec3{0, 8, 0}, -Vec3::up(), 20, here, groundOnly))
                continue;
            if (std::abs(here.point.y - ground.point.y) > 0.4f) continue;
            Vec3 eye = ground.point + Vec3{0, 0.5f, 0};
            RaycastHit hit;
            if (!world.raycast(eye, d, 8, hit) || !hit.object() ||
                hit.object()->layer() != kPropsLayer)
                continue;
            Vec3 p = hit.point;
            if (Vec2{p.x - where[i].x, p.z - where[i].z}.length() > 2.5f) continue;
            out = {p, d};  // its face on this side
            return true;
        }
    }
    return false;
}

const PropCase kCases[] = {
    {"tree trunk",
     [](Engine& e, Target& t) {
         return scattered(e, CompoundCollider::Part::Kind::Capsule, 0, t);
     }},
    {"rock", [](Engine& e,
                Target& t) { return scattered(e, CompoundCollider::Part::Kind::Hull, 0.9f, t); }},
    {"fence post",
     [](Engine& e, Target& t) {
         Vec3 f = track(e).fences[0];
         t = besideRoad(e, f.x + 9, f.z * (track(e).width * 0.5f + 1.6f), 0.5f);
         return true;
     }},
    {"fence rail",
     [](Engine& e, Target& t) {
         Vec3 f = track(e).fences[0];
         t = besideRoad(e, f.x + 10.5f, f.z * (track(e).width * 0.5f + 1.6f), 0.5f);
         return true;
     }},
    {"bridge rail",
     [](Engine& e, Target& t) {
         Vec2 b = track(e).bridges[0];
         t = besideRoad(e, (b.x + b.y) * 0.5f + 1, track(e).width * 0.5f - 0.08f, 0.36f);
         return true;
     }},
    {"gate post",
     [](Engine& e, Target& t) {
         SceneObject* post = e.findPath("Levels/Level4/CheckPoints/CheckPoint1/PostR");
         if (!post) return false;
         Vec3 across = post->parent()->right();
         t = {post->position(), Vec3{across.x, 0, across.z}.normalized()};
         t.at.y = post->position().y - 1.6f + 0.5f;
         return true;
     }},
};

class PropColliders : public LevelScene, public ::testing::WithParamInterface<PropCase> {
  protected:
    bicycle_code* bike = nullptr;

    void SetUp() override {
        load("ZUV_bicycle_FullSuspension", 1, "Levels", kLevel);
        SceneObject* b = engine().findPath("Bikes/Trail/rigid_bike");
        ASSERT_TRUE(b && b->activeInHierarchy());
        bike = b->getComponent<bicycle_code>();
        engine().runFor(4.5);  // the countdown
    }
    // Puts the bike `run` metres short of the target, heading into it at `kmh`, and rides on
    // with some throttle for `seconds`. Returns how far it got along the heading.
    float rideInto(const Target& t, float run, float kmh, double seconds) {
        PhysicsWorld& world = PhysicsWorld::of(engine());
        Vec3 start = t.at - t.heading * run;
        RaycastHit ground;
        RaycastQuery q;
        q.ignore = &bike->body();
        EXPECT_TRUE(world.raycast(start + Vec3{0, 4, 0}, -Vec3::up(), 10, ground, q));
        start.y = ground.point.y + 0.6f;
        SceneObject& o = bike->object();
        o.setPosition(start);
        o.setRotation(Quat::lookRotation(t.heading));
        bike->body().setVelocity(t.heading * (kmh / 3.6f));
        bike->body().setAngularVelocity({});
        VirtualInput::setAxis("Vertical", 0.5f);
        engine().runFor(seconds);
        VirtualInput::setAxis("Vertical", 0);
        Vec3 moved = o.position() - start;
        return dot(Vec3{moved.x, 0, moved.z}, t.heading);
    }
};

TEST_P(PropColliders, TheBikeStopsAtTheProp) {
    const PropCase& c = GetParam();
    Target t;
    ASSERT_TRUE(c.find(engine(), t)) << "no " << c.kind << " found in level " << kLevel;

    // The prop answers a ray from the side it is ridden into, on the props' layer.
    RaycastHit hit;
    Vec3 eye = t.at - t.heading * 3;
    ASSERT_TRUE(PhysicsWorld::of(engine()).raycast(eye, t.heading, 4, hit)) << c.kind;
    ASSERT_TRUE(hit.object());
    EXPECT_EQ(hit.object()->layer(), kPropsLayer) << hit.object()->path();
    EXPECT_GT(hit.distance, 2.3f) << c.kind;

    // At a walking pace the bike comes up against it and stays there, rider on board.
    float run = 4;
    float got = rideInto(t, run, 8, 3.0);
    std::printf("%s: %.2f m of the %.1f m run, %.1f km/h, crashed %d\n", c.kind, got, run,
                bike->bikeSpeed, int(bike->crashed));
    EXPECT_GT(got, run - 2.0f) << "the bike never reached the " << c.kind;
    EXPECT_LT(got, run - 0.4f) << "the bike went through the " << c.kind;
    EXPECT_LT(bike->bikeSpeed, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropColliders, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.kind;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

// Riding into a tree at speed is a blow the rider cannot hold: he is thrown off.
TEST_F(LevelScene, AHardBlowOnATreeThrowsTheRiderOff) {
    load("ZUV_bicycle_FullSuspension", 1, "Levels", kLevel);
    SceneObject* b = engine().findPath("Bikes/Trail/rigid_bike");
    ASSERT_TRUE(b);
    auto* bike = b->getComponent<bicycle_code>();
    engine().runFor(4.5);
    Target t;
    ASSERT_TRUE(kCases[0].find(engine(), t));
    PhysicsWorld& world = PhysicsWorld::of(engine());
    Vec3 start = t.at - t.heading * 3;
    RaycastHit ground;
    ASSERT_TRUE(world.raycast(start + Vec3{0, 4, 0}, -Vec3::up(), 10, ground));
    b->setPosition({start.x, ground.point.y + 0.6f, start.z});
    b->setRotation(Quat::lookRotation(t.heading));
    bike->body().setVelocity(t.heading * (25 / 3.6f));
    bike->body().setAngularVelocity({});
    engine().runFor(1.0);
    EXPECT_TRUE(bike->crashed);
    Vec3 moved = b->position() - start;
    EXPECT_LT(dot(Vec3{moved.x, 0, moved.z}, t.heading), 3.0f) << "the bike went through";
}

}  // namespace
}  // namespace zk::test
