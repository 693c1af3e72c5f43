// The autopilot rides the test track's road loop from start to end, as --autopilot does.
#include "BikeFixture.h"
#include "tools/Autopilot.h"

#include <optional>
#include <vector>

namespace zk::test {
namespace {

float flatDistanceOf(Vec3 a, Vec3 b) {
    return Vec2{a.x - b.x, a.z - b.z}.length();
}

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

// A player who follows an advising autopilot with two buttons and the steering: the advice
// reaches the controls `lag` frames late, the pedal and the brake only all or nothing.
class AdviceFollower {
  public:
    AdviceFollower(Autopilot& pilot, int lag) : pilot_(pilot), lag_(lag) {}
    // After each frame.
    void follow() {
        wishes_.push_back(pilot_.advice());
        if (int(wishes_.size()) <= lag_) return;
        std::optional<Autopilot::Advice> a = wishes_.front();
        wishes_.erase(wishes_.begin());
        if (!a) return;
        VirtualInput::setAxis("Horizontal", a->steer);
        VirtualInput::setAxis("Vertical", a->brake > 0.2f ? -1.0f : a->pedal > 0.5f ? 1.0f : 0.0f);
    }

  private:
    Autopilot& pilot_;
    int lag_;
    std::vector<std::optional<Autopilot::Advice>> wishes_;
};

// The advice says what the skilled rider would do; the bike stays where it is until someone
// does it.
TEST_F(BikeTest, AnAdvisingAutopilotTouchesNoControl) {
    Autopilot::Options options;
    options.advise = true;
    auto pilot = Autopilot::attach(engine(), options);
    ASSERT_TRUE(pilot);
    Vec3 start = bike->object().position();
    for (int frame = 0; frame < 180; ++frame) {
        engine().frame(1.0 / 60.0);
        ASSERT_EQ(hub->Vertical, 0.0f) << "frame " << frame;
        ASSERT_EQ(hub->Horizontal, 0.0f) << "frame " << frame;
    }
    std::optional<Autopilot::Advice> a = pilot->advice();
    ASSERT_TRUE(a);
    // At a stand on the start line: pedal, no brake.
    EXPECT_EQ(a->pedal, 1.0f);
    EXPECT_EQ(a->brake, 0.0f);
    EXPECT_LT(flatDistanceOf(bike->object().position(), start), 0.5f);
    EXPECT_FALSE(pilot->finished());
}

// Followed late and with buttons only, the advice still rides the loop to its end, about as
// soon as the skilled autopilot itself.
TEST_F(BikeTest, FollowingTheAdviceRidesTheRoadLoopToItsEnd) {
    auto skilled = Autopilot::attach(engine());
    ASSERT_TRUE(skilled);
    while (!skilled->finished())
        engine().frame(1.0 / 60.0);
    const double skilledSeconds = skilled->result().seconds;
    ASSERT_TRUE(skilled->result().reachedEnd);
    skilled.reset();
    // 6 frames: the browser's player hears the advice every tenth of a second.
    for (int lag : {1, 6, 12}) {
        SetUp();
        Autopilot::Options options;
        options.advise = true;
        auto pilot = Autopilot::attach(engine(), options);
        AdviceFollower player(*pilot, lag);
        for (int frame = 0; !pilot->finished() && frame < 60 * 300; ++frame) {
            engine().frame(1.0 / 60.0);
            player.follow();
        }
        RideResult r = pilot->result();
        EXPECT_TRUE(r.reachedEnd) << "lag " << lag << ": " << pilot->summary();
        EXPECT_FALSE(r.crashed) << "lag " << lag;
        EXPECT_EQ(r.waypointsPassed, r.waypointCount) << "lag " << lag;
        EXPECT_LT(r.seconds, skilledSeconds * 1.15) << "lag " << lag;
    }
}

// An advising autopilot waits through a scene with no route, rides the next one, and starts
// again from the route's first waypoint when that scene loads anew.
TEST_F(BikeTest, TheAdviceFollowsTheScenesAsTheyCome) {
    engine().destroyImmediate(*engine().find("Route"));
    Autopilot::Options options;
    options.advise = true;
    auto pilot = Autopilot::attach(engine(), options);
    ASSERT_TRUE(pilot) << "an advising pilot waits for a bike and a route";
    engine().runFrames(30);
    EXPECT_FALSE(pilot->advice());

    auto ride = [&](int frames) {
        AdviceFollower player(*pilot, 6);
        for (int frame = 0; frame < frames && !pilot->finished(); ++frame) {
            engine().frame(1.0 / 60.0);
            player.follow();
        }
    };
    engine().loadScene("test_track");
    ride(60 * 8);
    EXPECT_TRUE(pilot->advice());
    const int passedBefore = pilot->result().waypointsPassed;
    EXPECT_GT(passedBefore, 1);

    engine().loadScene("test_track");
    engine().frame(1.0 / 60.0);
    EXPECT_LE(pilot->result().waypointsPassed, 1) << "the new ride counts from the start";
    ride(60 * 300);
    RideResult r = pilot->result();
    EXPECT_TRUE(r.reachedEnd) << pilot->summary();
    EXPECT_EQ(r.waypointsPassed, r.waypointCount);
    EXPECT_FALSE(r.crashed);
    EXPECT_FALSE(pilot->advice()) << "the ride is over: nothing to advise";
}

}  // namespace
}  // namespace zk::test
