// The stunt ramps are ridden at stunt speed: the autopilot holds a stunt run-up speed along a
// stunt level, and at every kicker the ramp's stunt starts, the bike leaves the ground over the
// lip, turns as its stunt says (a flip about once over, a half turn to face back), lands upright
// and rides on to the next ramp and the end of the level.
#include <cmath>
#include <cstdio>
#include <string>

#include "bike/bicycle_code.h"
#include "bike/pedalControls.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/WheelCollider.h"
#include "tests/scenes/SceneFixture.h"
#include "tools/Autopilot.h"

namespace zk::test {
namespace {

struct RampRun {
    int level;
    float runUpKmh;  // the pilot's cruise; above the bike's top speed it is full throttle
};

void PrintTo(const RampRun& r, std::ostream* os) {
    *os << "stunt level " << r.level << " at " << r.runUpKmh << " km/h";
}

// What one ramp saw of the bike.
struct RampLog {
    std::string kind;
    SceneObject* ramp = nullptr;
    Life trigger;         // gone once the stunt started
    float entryKmh = -1;  // speed on the run-up, 6.5 m before the lip
    float lipHeight = 0;  // the lip's
    float pitchTurn = 0;  // degrees about the bike's right axis while its stunt ran
    float yawTurn = 0;    // and about its up axis
    bool stuntSeen = false, stuntOver = false;
    float peakHeight = -1e9f;  // highest point between the lip and the landing
    float airSeconds = 0;      // longest stretch with both wheels off the ground
    float runAir = 0;          // the stretch going on
    bool reached = false;      // was over the kicker
    bool passed = false;       // and rode on well away from it (the road may bend after it)
    float worstLean = 0;       // after touching down
};

// Metres past the ramp's lip along its heading (negative on the run-up); far off for a point
// beside its line (the winding road may pass the ramp's line again elsewhere).
float along(const SceneObject& ramp, Vec3 p) {
    Vec3 lip = ramp.transformPoint({0, 0, 0.5f});
    Vec3 f = ramp.rotation() * Vec3::forward();
    Vec3 ahead = Vec3{f.x, 0, f.z}.normalized();
    Vec3 d{p.x - lip.x, 0, p.z - lip.z};
    Vec3 side = d - ahead * dot(d, ahead);
    if (side.length() > 8) return 1e9f;
    return dot(d, ahead);
}

float lean(float eulerDegrees) {
    return std::abs(deltaAngle(0, eulerDegrees));
}

class StuntRamps : public LevelScene, public ::testing::WithParamInterface<RampRun> {};

TEST_P(StuntRamps, EveryKickerIsJumpedAndLandedAtStuntSpeed) {
    RampRun run = GetParam();
    load("Stunt Mode", 2, "LevelsStunt", run.level);
    SceneObject* bikeObject = engine().findPath("Bikes/Trail/rigid_bike");
    ASSERT_TRUE(bikeObject);
    for (int i = 0; i < 60 * 15 && !bikeObject->activeSelf(); ++i)
        engine().frame(1.0 / 60.0);
    ASSERT_TRUE(bikeObject->activeInHierarchy());
    auto* bike = bikeObject->getComponent<bicycle_code>();

    std::string root = "Levels/StuntLevel" + std::to_string(run.level);
    std::vector<RampLog> ramps;
    for (const char* kind : {"BackFlip", "FrontFlip", "RightFlip"}) {
        for (SceneObject* t : engine().findAllWithTag(kind)) {
            std::string index = t->name().substr(std::string(kind).size());
            RampLog log;
            log.kind = kind;
            log.trigger = t->life();
            log.ramp = engine().findPath(root + "/Ramps/Ramp" + index);
            ASSERT_TRUE(log.ramp) << t->name() << " has no ramp";
            log.lipHeight = log.ramp->transformPoint({0, 1, 0.5f}).y;
            ramps.push_back(log);
        }
    }
    ASSERT_GE(ramps.size(), 3u);

    Autopilot::Options options;
    options.cruiseKmh = run.runUpKmh;
    options.cornerKmh = run.runUpKmh - 4;
    auto pilot = Autopilot::attach(engine(), options);
    ASSERT_TRUE(pilot);
    auto* body = bikeObject->getComponent<RigidBody>();
    while (!pilot->finished()) {
        Vec3 w = body->angularVelocity();
        float pitchRate = dot(w, bikeObject->right()) / 60.0f * kRadToDeg;
        float yawRate = dot(w, bikeObject->up()) / 60.0f * kRadToDeg;
        engine().frame(1.0 / 60.0);
        Vec3 p = bikeObject->position();
        bool stunt = bike->linkToStunt->inStunt;
        bool air = !bike->coll_frontWheel->isGrounded() && !bike->coll_rearWheel->isGrounded();
        for (RampLog& r : ramps) {
            Vec3 lip = r.ramp->transformPoint({0, 0, 0.5f});
            if (r.reached && Vec2{p.x - lip.x, p.z - lip.z}.length() > 25) r.passed = true;
            float a = along(*r.ramp, p);
            if (a < -7 || a > 30) continue;
            if (r.entryKmh < 0 && a > -6.5f) r.entryKmh = bike->bikeSpeed;
            // The ramp's own stunt: from its trigger to the stunt's end (not a later turn round).
            if (!r.trigger->alive && stunt && !r.stuntOver && a > -2 && a < 14) {
                r.pitchTurn += pitchRate;
                r.yawTurn += yawRate;
                r.stuntSeen = true;
            }
            if (r.stuntSeen && !stunt) r.stuntOver = true;
            if (a > -2 && a < 14) {
                r.reached = true;
                r.peakHeight = std::max(r.peakHeight, p.y);
                r.runAir = air ? r.runAir + 1.0f / 60.0f : 0;
                r.airSeconds = std::max(r.airSeconds, r.runAir);
            }
            if (a > 8 && !air)
                r.worstLean = std::max({r.worstLean, lean(bike->roll()), lean(bike->pitch())});
        }
    }
    std::printf("stunt %d: %s\n", run.level, pilot->summary().c_str());
    EXPECT_TRUE(pilot->result().ok()) << pilot->summary();
    for (const RampLog& r : ramps) {
        std::printf(
            "  %s %s: in at %.1f km/h, %.2f m over the lip, %.2f s in the air, turned "
            "%.0f deg over and %.0f round, lean %.0f deg\n",
            r.kind.c_str(), r.ramp->name().c_str(), r.entryKmh, r.peakHeight - r.lipHeight,
            r.airSeconds, r.pitchTurn, r.yawTurn, r.worstLean);
        EXPECT_GE(r.entryKmh, 30.0f) << r.ramp->name() << " was not hit at stunt speed";
        EXPECT_FALSE(r.trigger->alive) << r.ramp->name() << ": its stunt never started";
        EXPECT_GT(r.peakHeight - r.lipHeight, 0.1f) << r.ramp->name() << " did not lift the bike";
        // The half-turn kickers are the low ones: their throw is some 0.28 to 0.55 s.
        EXPECT_GT(r.airSeconds, 0.25f) << r.ramp->name() << " did not throw the bike";
        if (r.kind == "RightFlip") {
            EXPECT_NEAR(std::abs(r.yawTurn), 180, 40) << r.ramp->name() << ": not a half turn";
        } else {
            float over = r.kind == "BackFlip" ? -r.pitchTurn : r.pitchTurn;
            EXPECT_NEAR(over, 360, 50) << r.ramp->name() << ": not one flip over";
        }
        EXPECT_LT(r.worstLean, 35.0f) << r.ramp->name() << " landed the bike on its side";
        EXPECT_TRUE(r.passed) << r.ramp->name() << ": the bike never rode on past it";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, StuntRamps,
                         ::testing::Values(RampRun{8, 24}, RampRun{14, 28}, RampRun{20, 40}));

}  // namespace
}  // namespace zk::test
