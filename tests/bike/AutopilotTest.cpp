// The autopilot rides the test track's road loop from start to end, as --autopilot does.
#include "BikeFixture.h"
#include "tools/Autopilot.h"

namespace zk::test {
namespace {

TEST_F(BikeTest, AutopilotRidesTheRoadLoopToItsEndWithoutACrash) {
    auto pilot = Autopilot::attach(engine());
    ASSERT_TRUE(pilot);
    while (!pilot->finished())
        engine().frame(1.0 / 60.0);
    RideResult r = pilot->result();
    std::printf("%s\n", pilot->summary().c_str());
    EXPECT_TRUE(r.reachedEnd) << pilot->summary();
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.waypointsPassed, r.waypointCount);
    EXPECT_GT(r.metres, 200.0);
    EXPECT_GT(r.topSpeedKmh, 18.0f);
}

TEST_F(BikeTest, AutopilotSaysWhatIsMissing) {
    engine().destroyImmediate(*engine().find("Route"));
    std::string error;
    EXPECT_FALSE(Autopilot::attach(engine(), {}, &error));
    EXPECT_NE(error.find("no 'Route'"), std::string::npos) << error;
}

TEST_F(BikeTest, AutopilotReportsACrash) {
    auto pilot = Autopilot::attach(engine());
    ASSERT_TRUE(pilot);
    engine().runFrames(30);
    bike->object().setRotation(bike->object().rotation() * Quat::euler(0, 0, 80));
    engine().runFrames(10);
    EXPECT_TRUE(pilot->finished());
    EXPECT_TRUE(pilot->result().crashed);
    EXPECT_NE(pilot->summary().find("crashed"), std::string::npos);
}

}  // namespace
}  // namespace zk::test
