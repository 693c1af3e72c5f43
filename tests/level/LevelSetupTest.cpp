// What each mode sets up when the level scene loads, the stunt intro's hand-over, and the
// manager's registration.
#include "tests/level/LevelFixture.h"

#include <limits>
#include <string>

#include "ads/RewardDispatch.h"
#include "platform/core/Log.h"

namespace zk::test {
namespace {

// Compares with the marker itself, so the expected numbers stay in the scene data. Both checks are
// EXPECT, so a wrong position does not hide a wrong heading.
void expectPlacedAt(SceneObject& bike, SceneObject& start) {
    EXPECT_NEAR(distance(bike.position(), start.position()), 0, 1e-4) << bike.path();
    EXPECT_NEAR(angleBetween(bike.rotation(), start.rotation()), 0, 0.01) << bike.path();
}

// The choices avoid the first entry throughout: level 2, bike 1, handlebar 1. Code that ignored a
// stored key and took the first entry would fail. The handlebar is stored per bike, under a key
// composed with the bike's index.
TEST_F(LevelTest, CareerShowsTheChosenBikeWithItsHandlebarAtTheLevelStart) {
    set(keys::Mode, 1);
    set(keys::Levels, 2);
    set(keys::Bikes, 1);
    set(composedKey(keys::Handles, 1), 1);
    load();

    EXPECT_TRUE(shown("Bikes/Bike1"));
    EXPECT_FALSE(shown("Bikes/Bike0"));
    expectPlacedAt(at("Bikes/Bike1"), at("Starts/S2"));
    EXPECT_TRUE(shown("Bikes/Bike1/Handle1"));
    EXPECT_FALSE(shown("Bikes/Bike1/Handle0"));
    EXPECT_TRUE(shown("Levels/L2"));
    EXPECT_FALSE(shown("Levels/L1"));
    EXPECT_FALSE(shown("Levels/L3"));
    EXPECT_EQ(component<Text>("UI/LevelText").text, "LEVEL NO : 2");
    EXPECT_FALSE(shown("FreeProps"));
    EXPECT_TRUE(shown("UI/Counter"));
    EXPECT_FALSE(shown("UI/GamePlay")) << "the in-ride panel waits for the countdown";
    EXPECT_FALSE(timerRunning());
    EXPECT_EQ(events(), (std::vector<AnalyticsEvent>{{"level_start", "offroad_q4n", 2}}));
}

// Level 7 is beyond the three levels of the scene, so any use of it would show. No bike or
// handlebar is stored, which must give Bike0 with Handle0.
TEST_F(LevelTest, FreeRideReportsOneWhateverTheLevelAndDrawsNoCaption) {
    set(keys::Mode, 0);
    set(keys::Levels, 7);
    load();

    EXPECT_TRUE(shown("Bikes/Bike0"));
    expectPlacedAt(at("Bikes/Bike0"), at("Starts/Free"));
    EXPECT_TRUE(shown("Bikes/Bike0/Handle0"));
    // The caption is switched off through its Text component, while the badge below is checked as
    // a whole object.
    EXPECT_FALSE(component<Text>("UI/LevelText").enabled());
    EXPECT_TRUE(shown("FreeProps"));
    EXPECT_FALSE(shown("UI/LevelBadge"));
    EXPECT_TRUE(shown("UI/Counter"));
    for (const char* level : {"Levels/L1", "Levels/L2", "Levels/L3"})
        EXPECT_FALSE(shown(level)) << level;
    EXPECT_EQ(events(), (std::vector<AnalyticsEvent>{{"level_start", "free_q4n", 1}}));
}

// The stunt level has its own key, LevelsStunt, apart from the career's Levels.
TEST_F(LevelTest, StuntWaitsForTheIntroThenPlacesTheBikeAndStartsTheCountdown) {
    set(keys::Mode, 2);
    set(keys::LevelsStunt, 3);
    set(keys::Bikes, 1);
    load();

    EXPECT_FALSE(shown("Bikes/Bike1"));
    EXPECT_FALSE(shown("MainCamera"));
    EXPECT_TRUE(shown("CutScene"));
    EXPECT_TRUE(shown("Levels/L3"));
    EXPECT_EQ(component<Text>("UI/LevelText").text, "LEVEL NO : 3");
    EXPECT_FALSE(shown("FreeProps"));
    EXPECT_FALSE(shown("UI/Counter"));
    EXPECT_TRUE(events().empty()) << "the stunt level's start is reported when the intro ends";

    // The intro ends at 2 s: 1.5 s stops short of it, and the further 1.0 s brings the run to 2.5
    // s, past the hand-over.
    engine().runFor(1.5);
    EXPECT_FALSE(shown("Bikes/Bike1")) << "the intro is still playing";
    engine().runFor(1.0);

    EXPECT_TRUE(shown("Bikes/Bike1"));
    EXPECT_TRUE(shown("MainCamera"));
    EXPECT_TRUE(shown("UI/Counter"));
    EXPECT_TRUE(shown("CutScene")) << "the start trigger hides the intro, not its end";
    // No handlebar was stored for bike 1, so its first one is shown.
    EXPECT_TRUE(shown("Bikes/Bike1/Handle0"));
    // The scene gives this component only its manager, so the target must have been filled in
    // while running.
    auto& follow = component<SmoothFallow>("MainCamera");
    EXPECT_EQ(follow.distance, 4);
    EXPECT_EQ(follow.height, 2);
    EXPECT_EQ(follow.target.get(), &at("Bikes/Bike1"));
    EXPECT_EQ(events(), (std::vector<AnalyticsEvent>{{"level_start", "stunt_q4n", 3}}));
}

TEST_F(LevelTest, PlacingTheBikeStopsItsBody) {
    set(keys::Mode, 2);
    set(keys::LevelsStunt, 1);
    load();
    // Past the intro's end, so the bike has been placed once before the test sets it moving.
    engine().runFor(2.5);
    SceneObject& bike = at("Bikes/Bike0");
    auto& body = *bike.getComponent<RigidBody>();
    body.setVelocity({6, 0, 3});
    body.setAngularVelocity({0, 2, 0});
    engine().runFor(0.2);

    // Called directly to place the bike a second time, now with speed and spin on its body.
    manager->GamePlay();
    expectPlacedAt(bike, at("Starts/S1"));
    EXPECT_NEAR(body.velocity().length(), 0, 1e-4);
    EXPECT_NEAR(body.angularVelocity().length(), 0, 1e-4);
    // One more short step shows whether the body agrees with the object. At the old speed of about
    // 6.7 m/s it would cover 0.13 m in 0.02 s, well over the 0.05 m allowed.
    engine().runFor(0.02);
    EXPECT_LT(distance(bike.position(), at("Starts/S1").position()), 0.05f)
        << "the physics took the new start, not the old pose";
}

// A mode the scene cannot play falls back to the one it is made for, says so and is stored. This
// scene has the stunt intro, so the stunt level plays; without an intro (the off-road scene's
// bare object) a stunt level could never start, and the career level plays.
TEST_F(LevelTest, AModeTheSceneCannotPlayFallsBackToItsOwn) {
    // Mode 2 is playable with the intro and appears here only without it; 3, -1 and 9 are no mode
    // at all. `played` is the mode expected instead.
    struct Case {
        int mode;
        bool intro;
        int played;
    } cases[] = {{3, true, 2}, {-1, true, 2}, {2, false, 1}, {9, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.intro ? " with the intro" : " without"));
        // Each case expects exactly one event, so the one reported by the case before must be
        // gone. SetUp() then registers the full scene again.
        restart();
        SetUp();
        if (!c.intro) {
            Json bare = scene;
            // Only the components go. The CutScene object stays, so the manager's `cutScene` path
            // still leads somewhere.
            for (Json& o : bare["objects"])
                if (o["name"] == "CutScene") o.erase("components");
            engine().registerScene("level", bare);
        }
        set(keys::Mode, c.mode);
        set(keys::Levels, 2);
        set(keys::LevelsStunt, 3);
        load();
        engine().runFor(2.5);  // past the intro's end
        EXPECT_TRUE(shown("Bikes/Bike0"));
        EXPECT_TRUE(shown(c.played == 2 ? "Levels/L3" : "Levels/L2"));
        // The two keys hold different levels, 2 and 3, so the number in the event tells which key
        // was read as well as which mode was played.
        EXPECT_EQ(events(), (std::vector<AnalyticsEvent>{
                                {"level_start", c.played == 2 ? "stunt_q4n" : "offroad_q4n",
                                 c.played == 2 ? 3 : 2}}));
        EXPECT_EQ(get(keys::Mode), c.played);
        // The log keeps the value that was found, such as 9, although the stored one has been
        // replaced by now.
        EXPECT_TRUE(Log::contains("stored \"Mode\" = " + std::to_string(c.mode)));
        // Falling back is reported without counting as an error.
        EXPECT_EQ(Log::errorCount(), 0u);
    }
}

// A stored level is checked before anything is worked out from it: INT_MIN does not wrap round
// into some other index, and the log names the key and the value it holds.
TEST_F(LevelTest, AStoredLevelIsCheckedBeforeUse) {
    constexpr int low = std::numeric_limits<std::int32_t>::min();
    constexpr int high = std::numeric_limits<std::int32_t>::max();
    struct Row {
        int mode;
        std::string_view key;
        int value;
    };
    // Levels run from 1 to 3, so 0 and 4 are the nearest values outside. The extremes catch
    // arithmetic done before the range check.
    for (Row r : {Row{1, keys::Levels, low}, Row{1, keys::Levels, high}, Row{1, keys::Levels, 0},
                  Row{1, keys::Levels, 4}, Row{2, keys::LevelsStunt, low},
                  Row{2, keys::LevelsStunt, high}, Row{2, keys::LevelsStunt, -1}}) {
        const std::string stored = "\"" + std::string(r.key) + "\" = " + std::to_string(r.value);
        SCOPED_TRACE(stored);
        // Leaves only this row's lines to search, so a message from an earlier row cannot count.
        Log::clearRecent();
        set(keys::Mode, r.mode);
        set(r.key, r.value);
        load();
        engine().runFor(2.5);  // a stunt level's intro hands over to the ride
        bool named = false;
        for (const LogLine& line : Log::recent()) {
            named = named || line.text.find(stored) != std::string::npos;
            // 2147483647 is what INT_MIN - 1 gives when it wraps. The word "index" is part of the
            // search because the rows that store INT_MAX rightly have that number in their log
            // line.
            EXPECT_EQ(line.text.find("index 2147483647"), std::string::npos) << line.text;
        }
        EXPECT_TRUE(named) << "no log line names " << stored;
    }
}

TEST_F(LevelTest, EveryStartResetsTheRunValuesAlsoOnRestart) {
    for (int mode : {0, 1, 2, 9}) {
        SCOPED_TRACE(mode);
        set(keys::Mode, mode);
        set(keys::Levels, 1);
        set(keys::LevelsStunt, 1);
        // The second run loads over a scene that is already running, which is the restart. Both
        // values are made dirty again first, so the first run's reset cannot pass for the
        // second's.
        for (int run = 0; run < 2; ++run) {
            set(keys::Val, 35);
            set(keys::DoubleCoins, 270);
            load();
            EXPECT_EQ(get(keys::Val), 0);
            EXPECT_EQ(get(keys::DoubleCoins), 0);
            // A zero alone could come from a key that is not there; this shows the reset was
            // written.
            EXPECT_TRUE(ProgressStore::HasKey(keys::Val));
        }
    }
}

// Follows Instance through a load, a reload and a change to a scene without a manager.
TEST_F(LevelTest, InstanceIsTheLiveManagerOnly) {
    set(keys::Mode, 0);
    load();
    GameManager* first = GameManager::Instance;
    EXPECT_EQ(first, at("Manager").getComponent<GameManager>());

    load();
    EXPECT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance, at("Manager").getComponent<GameManager>());

    engine().registerScene("empty", Json::parse(R"({"objects": [{"name": "Nothing"}]})"));
    engine().loadScene("empty");
    // The switch gets one frame to finish before Instance is checked.
    engine().frame(1.0 / 60.0);
    EXPECT_EQ(GameManager::Instance, nullptr) << "the manager went with its scene";
}

TEST_F(LevelTest, RewardsReachTheLevelsManagerOnlyWhileItLives) {
    set(keys::Mode, 0);
    load();
    GameManager* first = manager;
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Level), first);
    load();  // a restart: the new scene's manager takes over
    EXPECT_NE(manager, first);
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Level), manager);
    // The level's manager registers for its own side only, so the menu's stays empty.
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Menu), nullptr);

    engine().registerScene("empty", Json::parse(R"({"objects": [{"name": "Nothing"}]})"));
    engine().loadScene("empty");
    // Checked right after the load with no frame between, so the registration must end with the
    // old scene and not at some later update.
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Level), nullptr);
    // A revive or double-coins reward that pays out now grants nothing and fails nothing.
    EXPECT_FALSE(RewardDispatch::Dispatch(0));
    EXPECT_FALSE(RewardDispatch::Dispatch(1));
    EXPECT_FALSE(Log::contains("failed"));
}

TEST_F(LevelTest, CountdownPlaysThreeTwoOneGoThenStartsTheRide) {
    set(keys::Mode, 1);
    set(keys::Levels, 1);
    load();
    auto& voice = component<AudioSource>("UI/Counter");
    std::vector<std::string> heard;
    bool rideBeforeGo = false;
    // The 10 s limit turns a countdown that never ends into failed checks rather than an endless
    // loop.
    while (shown("UI/Counter") && engine().frameTime().gameTime < 10) {
        engine().frame(1.0 / 60.0);
        // Takes at most one clip per frame, which is enough because the calls are a second apart.
        if (voice.playOnceCount() > static_cast<int>(heard.size()))
            heard.push_back(voice.lastClipPlayed());
        // Checked after this frame's clip is noted, so a ride starting before the fourth clip is
        // caught in the frame it happens.
        if (heard.size() < 4 && (timerRunning() || shown("UI/GamePlay"))) rideBeforeGo = true;
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"checkpoint", "coin", "flip", "finish"}));
    EXPECT_EQ(voice.clip, "finish");
    EXPECT_FALSE(rideBeforeGo) << "the ride started before the start call";
    // StartGame is due at 5 s; the tolerance is three frames of 1/60 s.
    EXPECT_NEAR(engine().frameTime().gameTime, 5.0, 0.05);
    EXPECT_FALSE(shown("UI/Counter"));
    EXPECT_TRUE(shown("UI/GamePlay"));
    EXPECT_TRUE(timerRunning());
}

// With bike 1 chosen, the front camera must come from that bike's own `cycle` entry. The second
// call has to undo the first completely.
TEST_F(LevelTest, ChangeCameraSwapsTheFollowAndFrontCamerasAndBack) {
    set(keys::Mode, 0);
    set(keys::Bikes, 1);
    load();
    manager->ChangeCamera();
    EXPECT_FALSE(shown("MainCamera"));
    EXPECT_TRUE(shown("Bikes/Bike1/FrontCam"));
    manager->ChangeCamera();
    EXPECT_TRUE(shown("MainCamera"));
    EXPECT_FALSE(shown("Bikes/Bike1/FrontCam"));
}

}  // namespace
}  // namespace zk::test
