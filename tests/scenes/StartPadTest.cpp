// Every start of the level scenes stands on level ground: a bike left alone through the 4 s
// countdown stays where it was put instead of rolling off down a slope.
#include <cstdio>

#include "bike/bicycle_code.h"
#include "platform/input/Input.h"
#include "platform/physics3d/RigidBody.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

struct StartCase {
    const char* scene;
    int mode;
    const char* levelKey;
    int level;
    const char* start;  // the placement the manager puts the bike on
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.start;
}

class StartPad : public LevelScene, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPad, ABikeLeftAloneThroughTheCountdownStaysPut) {
    const StartCase& c = GetParam();
    load(c.scene, c.mode, c.levelKey, c.level);
    SceneObject* bikeObject = engine().findPath("Bikes/Trail/rigid_bike");
    ASSERT_TRUE(bikeObject);
    // The stunt levels fly their intro first; the countdown starts when the bike shows.
    for (int i = 0; i < 60 * 15 && !bikeObject->activeSelf(); ++i)
        engine().frame(1.0 / 60.0);
    ASSERT_TRUE(bikeObject->activeInHierarchy());
    auto* bike = bikeObject->getComponent<bicycle_code>();
    SceneObject* start = engine().findPath(c.start);
    ASSERT_TRUE(bike && start);

    // The bike is dropped a hand's breadth above the pad; it settles within the first second.
    engine().runFor(1.0);
    Vec3 settled = bikeObject->position();
    float fastest = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        engine().frame(1.0 / 60.0);
        Vec3 v = bike->body().velocity();
        fastest = std::max(fastest, Vec2{v.x, v.z}.length() * 3.6f);
    }
    Vec3 end = bikeObject->position();
    Vec2 travel{end.x - settled.x, end.z - settled.z};
    Vec2 fromStart{end.x - start->position().x, end.z - start->position().z};
    std::printf("%s: fastest %.2f km/h, travel %.3f m, from start %.3f m, speed %.2f km/h\n",
                c.start, fastest, travel.length(), fromStart.length(), bike->bikeSpeed);
    EXPECT_FALSE(bike->crashed);
    EXPECT_LT(fastest, 0.5f) << "the bike rolls off its start";
    EXPECT_LT(bike->bikeSpeed, 0.5f);
    EXPECT_LT(travel.length(), 0.05f);
    EXPECT_LT(fromStart.length(), 0.5f);
}

// R (and the on-screen respawn, the same button) before the first checkpoint takes the bike back
// to its start pad, at rest; it does not count as a checkpoint reached.
TEST_P(StartPad, RespawnBeforeTheFirstCheckpointGoesBackToTheStart) {
    const StartCase& c = GetParam();
    load(c.scene, c.mode, c.levelKey, c.level);
    SceneObject* bikeObject = engine().findPath("Bikes/Trail/rigid_bike");
    ASSERT_TRUE(bikeObject);
    for (int i = 0; i < 60 * 15 && !bikeObject->activeSelf(); ++i)
        engine().frame(1.0 / 60.0);
    auto* bike = bikeObject->getComponent<bicycle_code>();
    SceneObject* start = engine().findPath(c.start);
    ASSERT_TRUE(bike && start);
    engine().runFor(4.5);  // the countdown
    VirtualInput::setAxis("Vertical", 1);
    engine().runFor(2.5);
    VirtualInput::setAxis("Vertical", 0);
    auto away = [&] {
        Vec3 p = bikeObject->position(), s = start->position();
        return Vec2{p.x - s.x, p.z - s.z}.length();
    };
    ASSERT_GT(away(), 4.0f) << "the bike rode off its pad";
    ASSERT_FALSE(bike->saveLastCheckPointPos) << "no checkpoint reached yet";
    VirtualInput::pressButton("r");
    engine().frame(1.0 / 60.0);
    VirtualInput::releaseButton("r");
    engine().frame(1.0 / 60.0);
    EXPECT_LT(away(), 0.3f);
    EXPECT_LT(bike->body().velocity().length(), 0.5f);
    EXPECT_FALSE(bike->crashed);
    EXPECT_FALSE(bike->saveLastCheckPointPos);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartPad,
    ::testing::Values(
        StartCase{"ZUV_bicycle_FullSuspension", 0, nullptr, 0, "FreeRide/Start"},
        StartCase{"ZUV_bicycle_FullSuspension", 1, "Levels", 1, "Levels/Level1/Start"},
        StartCase{"ZUV_bicycle_FullSuspension", 1, "Levels", 5, "Levels/Level5/Start"},
        StartCase{"ZUV_bicycle_FullSuspension", 1, "Levels", 12, "Levels/Level12/Start"},
        StartCase{"ZUV_bicycle_FullSuspension", 1, "Levels", 20, "Levels/Level20/Start"},
        StartCase{"Stunt Mode", 2, "LevelsStunt", 1, "Levels/StuntLevel1/Start"},
        StartCase{"Stunt Mode", 2, "LevelsStunt", 10, "Levels/StuntLevel10/Start"},
        StartCase{"Stunt Mode", 2, "LevelsStunt", 20, "Levels/StuntLevel20/Start"}));

}  // namespace
}  // namespace zk::test
