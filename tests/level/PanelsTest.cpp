// The level stopwatch and the in-ride panels that stop and restart it: pause and resume, the
// settings panel opened from the ride.
#include "LevelFixture.h"

namespace zk::test {
namespace {

// The cases fit adding one second and then dropping the fraction: 58.9 becomes 59.9 and reads
// 00:59, while 59.2 becomes 60.2 and reads 01:00. Minutes are not carried into hours, so 6000 s
// reads 100:01.
TEST(TimerReadout, IsOneSecondAheadOfTheRidingTime) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{0.0f, "00:01"},  {0.5f, "00:01"},   {58.9f, "00:59"},   {59.2f, "01:00"},
                 {75.3f, "01:16"}, {599.5f, "10:00"}, {3599.0f, "60:00"}, {6000.0f, "100:01"}};
    for (const Case& c : cases)
        EXPECT_EQ(Timer::format(c.seconds), c.shown) << c.seconds << " s";
}

// Rides to the end of the countdown (5 s in this scene) with the timer running.
class RideTest : public LevelTest {
  protected:
    void ride() {
        set(keys::Mode, 1);
        set(keys::Levels, 2);
        load();
        engine().runFor(5.2);
        ASSERT_TRUE(timerRunning());
    }
    Timer& timer() { return component<Timer>("Manager"); }
    std::string readout() { return component<Text>("UI/GamePlay/time").text; }
};

TEST_F(RideTest, TheTimerCountsGameTimeFromTheEndOfTheCountdown) {
    set(keys::Mode, 1);
    set(keys::Levels, 2);
    load();
    engine().runFor(4.5);
    EXPECT_FLOAT_EQ(timer().timeRemaining, 1) << "no time passes during the countdown";
    engine().runFor(0.7);
    ASSERT_TRUE(timerRunning());
    float before = timer().timeRemaining;
    engine().runFor(10.0);
    EXPECT_NEAR(timer().timeRemaining - before, 10.0, 0.05);
    EXPECT_EQ(readout(), Timer::format(timer().timeRemaining));

    Time::setTimeScale(0.5f);
    before = timer().timeRemaining;
    engine().runFrames(240);  // four seconds of the wall clock
    EXPECT_NEAR(timer().timeRemaining - before, 2.0, 0.05) << "game time, scaled";
    Time::setTimeScale(1);
}

TEST_F(RideTest, ATimerStartingAtZeroStopsAtOnceWithItsLogLine) {
    scene["objects"][0]["components"][1]["fields"]["timeRemaining"] = 0;
    engine().registerScene("level", scene);
    set(keys::Mode, 1);
    set(keys::Levels, 2);
    load();
    engine().runFor(5.2);
    EXPECT_TRUE(shown("UI/GamePlay")) << "the ride started";
    EXPECT_FALSE(timerRunning());
    EXPECT_EQ(timer().timeRemaining, 0);
    EXPECT_TRUE(Log::contains("Time has run out!"));
    engine().runFor(2.0);
    EXPECT_EQ(timer().timeRemaining, 0) << "a stopped timer stays stopped";
}

TEST_F(RideTest, PauseStopsTheTimerAndNearlyStopsTimeUntilResume) {
    ride();
    auto& clicks = component<AudioSource>("Sound");
    auto& music = component<AudioSource>("Music");
    int clicksBefore = clicks.playOnceCount();
    manager->ToPause();
    EXPECT_TRUE(shown("UI/Pause"));
    EXPECT_TRUE(music.mute);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_EQ(clicks.playOnceCount(), clicksBefore + 1);
    EXPECT_EQ(clicks.lastClipPlayed(), "click");
    float paused = timer().timeRemaining;
    engine().runFrames(600);
    EXPECT_EQ(timer().timeRemaining, paused) << "the timer is stopped, not only slowed";

    manager->ToResume();
    EXPECT_FALSE(shown("UI/Pause"));
    EXPECT_FALSE(music.mute);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(timerRunning());
    engine().runFor(1.0);
    EXPECT_NEAR(timer().timeRemaining - paused, 1.0, 0.05);
}

TEST_F(RideTest, ClosingTheSettingsResumesAndLaysOutTheChosenSteering) {
    set(keys::Controls, 0);
    ride();
    EXPECT_TRUE(shown("UI/GamePlay/left"));
    manager->ToSetting();
    EXPECT_TRUE(shown("UI/Setting"));
    EXPECT_FALSE(timerRunning());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_TRUE(component<AudioSource>("Music").mute);

    manager->TiltControl();
    EXPECT_EQ(get(keys::Controls), 1);
    manager->FromSetting();
    EXPECT_FALSE(shown("UI/Setting"));
    EXPECT_TRUE(timerRunning());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(component<AudioSource>("Music").mute);
    EXPECT_FALSE(shown("UI/GamePlay/left")) << "tilt steering has no arrow buttons";
    EXPECT_FALSE(shown("UI/GamePlay/right"));
    EXPECT_EQ(at("UI/GamePlay/race").position(), at("UI/Marks/raceTilt").position());
}

TEST_F(RideTest, APanelOperationThatFailsLogsAndSkipsItsRemainingSteps) {
    ride();
    engine().destroy(at("UI/Pause"));
    engine().frame(1.0 / 60.0);
    Log::clearRecent();
    manager->ToPause();
    EXPECT_TRUE(Log::contains("ToPause"));
    EXPECT_FALSE(component<AudioSource>("Music").mute) << "the steps after the failure did not run";
    EXPECT_TRUE(timerRunning());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f) << "the steps before it stay done";
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace zk::test
