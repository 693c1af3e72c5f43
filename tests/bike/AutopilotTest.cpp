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

// The naive rider pedals all the way round the loop, turns included, where the skilled one holds
// its cruising speed and slows before the sharp turns: it is faster and never eases off.
TEST_F(BikeTest, TheNaiveRiderNeverLetsUpThePedals) {
    struct Ride {
        float least = 1e9f, most = -1e9f, top = 0;
        double seconds = 0;
        bool end = false, crashed = false;
    };
    auto ride = [&](bool naive) {
        Autopilot::Options options;
        options.naive = naive;
        auto pilot = Autopilot::attach(engine(), options);
        Ride r;
        if (!pilot) return r;
        for (int frame = 0; !pilot->finished(); ++frame) {
            engine().frame(1.0 / 60.0);
            if (frame < 30 || pilot->finished()) continue;
            r.least = std::min(r.least, hub->Vertical);
            r.most = std::max(r.most, hub->Vertical);
        }
        RideResult result = pilot->result();
        r.top = result.topSpeedKmh;
        r.seconds = result.seconds;
        r.end = result.reachedEnd;
        r.crashed = result.crashed;
        return r;
    };
    Ride skilled = ride(false);
    SetUp();
    Ride naive = ride(true);
    ASSERT_TRUE(skilled.end && naive.end);
    EXPECT_FALSE(naive.crashed);
    EXPECT_LT(skilled.least, skilled.most) << "the skilled rider eases off";
    EXPECT_GT(naive.least, 0.0f);
    EXPECT_EQ(naive.least, naive.most) << "the naive rider pedals the same all the way";
    EXPECT_GE(naive.most, skilled.most);
    EXPECT_GE(naive.top, skilled.top);
    EXPECT_LT(naive.seconds, skilled.seconds - 2) << "the naive rider is round sooner";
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
