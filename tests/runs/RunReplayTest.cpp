// A recorded ride played again on a new engine comes to the same end: the same frame, level
// time, stars, coins and final pose of the bike, to the bit. A recording that no longer rides
// the same way says so, and one for a level or bike the scene lacks is refused.
#include <cstring>

#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"
#include "tests/runs/RunFixture.h"

namespace zk::test {
namespace {

bool sameBits(const RunOutcome& a, const RunOutcome& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

TEST_F(RunScene, AnAutopilotRideOfCareerLevelOneReplaysToTheSameOutcome) {
    startLevel(kOffRoad, 1, 1, true);
    ride(60 * 120);
    ASSERT_TRUE(recorder->run());
    const zk::Run recorded = *recorder->run();
    ASSERT_EQ(recorded.outcome.end, RunEnd::Complete) << describe(recorded.outcome);
    EXPECT_GT(recorded.outcome.stars, 0);
    EXPECT_GT(recorded.outcome.coins, 0);
    EXPECT_FALSE(recorded.checkpoints.empty()) << "the ride passed no checkpoint";
    // Ten poses a second of the run's game time, the first at its start.
    const double seconds = recorded.outcome.frames / 60.0;
    EXPECT_NEAR(double(recorded.poses.size()), seconds * 10, 2.0);

    auto player = replay(recorded);
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->diverged()) << player->verdict();
    const RunOutcome& again = player->replayed().outcome;
    EXPECT_EQ(again.end, recorded.outcome.end);
    EXPECT_EQ(again.frames, recorded.outcome.frames);
    EXPECT_EQ(again.seconds, recorded.outcome.seconds);
    EXPECT_EQ(again.stars, recorded.outcome.stars);
    EXPECT_EQ(again.coins, recorded.outcome.coins);
    EXPECT_TRUE(sameBits(again, recorded.outcome))
        << "final pose " << again.position.x << " " << again.position.y << " " << again.position.z
        << ", recorded " << recorded.outcome.position.x << " " << recorded.outcome.position.y << " "
        << recorded.outcome.position.z;
    EXPECT_EQ(player->replayed().checkpoints, recorded.checkpoints);
    EXPECT_NE(player->verdict().find("as recorded"), std::string::npos) << player->verdict();
}

// A ride from a script of inputs on career level 2: pedalling, steering both ways, the jump and
// reverse buttons, a stunt key, and a pause and resume through the panel's buttons. It ends
// with the script, not with an outcome: the replay must put the bike where the ride left it.
TEST_F(RunScene, AScriptedRideWithButtonsKeysAndClicksReplaysToTheSamePose) {
    startLevel(kOffRoad, 1, 2, false);
    struct Step {
        int frame;
        std::function<void(Engine&)> act;
    };
    Input& in = Input::of(engine());
    const std::vector<Step> script = {
        {400, [&](Engine&) { in.setVirtualAxis("Vertical", 1); }},
        {520, [&](Engine&) { in.setDigitalAxis("Horizontal", 1); }},
        {560, [&](Engine&) { in.setDigitalAxis("Horizontal", 0); }},
        {600, [&](Engine&) { in.pressButton("Jump"); }},
        {602, [&](Engine&) { in.releaseButton("Jump"); }},
        {640, [&](Engine&) { in.setDigitalAxis("Horizontal", -1); }},
        {660, [&](Engine&) { in.setKey(Key::F, true); }},
        {700, [&](Engine&) { in.setKey(Key::F, false); }},
        {700, [&](Engine&) { in.setDigitalAxis("Horizontal", 0); }},
        {720, [&](Engine& e) { ASSERT_TRUE(clickAt(e, "Canvas/GamePlay/Pause")); }},
        {760, [&](Engine& e) { ASSERT_TRUE(clickAt(e, "Canvas/Pause/Card/Resume")); }},
        {800, [&](Engine&) { in.setVirtualAxis("Vertical", -1); }},
        {830, [&](Engine&) { in.setVirtualAxis("Vertical", 0); }},
    };
    ride(900, [&](int frame) {
        for (const Step& s : script) {
            if (s.frame == frame) s.act(engine());
        }
    });
    ASSERT_TRUE(recorder->recording()) << describe(recorder->run()->outcome);
    zk::Run recorded = *recorder->runToKeep();
    ASSERT_EQ(recorded.frames.size(), 900u);
    EXPECT_EQ(recorded.outcome.frames, 900u);
    EXPECT_EQ(recorded.clicks.size(), 2u);
    const RunPose where = RunWatch(engine(), recorded.start.bike).pose();
    EXPECT_EQ(recorded.outcome.position, where.position);
    const float moved = (where.position - recorded.poses.front().position).length();
    EXPECT_GT(moved, 5.0f) << "the scripted ride hardly moved the bike";

    auto player = replay(recorded);
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->diverged()) << player->verdict();
    EXPECT_TRUE(sameBits(player->replayed().outcome, recorded.outcome))
        << "the replay left the bike "
        << (player->replayed().outcome.position - where.position).length()
        << " m from the ride's end";

    // Without its pedalling the same frames end elsewhere, and the replay says so.
    zk::Run changed = recorded;
    for (RunFrame& f : changed.frames)
        f.input.axes[1] = 0;
    auto other = replay(changed);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->diverged());
    EXPECT_NE(other->verdict().find("from where the run left it"), std::string::npos)
        << other->verdict();
}

// The stunt level's on-screen trick buttons hold virtual buttons of their own, as a thumb on a
// phone does: a ride that pedals and holds BACK FLIP and then HALF TURN replays to the same
// pose, and without those presses it ends elsewhere.
TEST_F(RunScene, ARideOnTheTrickButtonsReplaysToTheSamePose) {
    startLevel(kStunt, 2, 1, false);
    Input& in = Input::of(engine());
    auto trick = [&](const char* name) -> Selectable& {
        SceneObject* o = engine().findPath(std::string("Canvas/GamePlay/Tricks/") + name);
        EXPECT_TRUE(o) << name;
        return *o->getComponent<Selectable>();
    };
    ride(1500, [&](int frame) {
        if (frame == 600) in.setVirtualAxis("Vertical", 1);
        if (frame == 1000) trick("BackFlip").pointerDown(5, {});
        if (frame == 1060) trick("BackFlip").pointerUp(5, {}, true);
        if (frame == 1200) trick("HalfTurn").pointerDown(6, {});
        if (frame == 1240) trick("HalfTurn").pointerUp(6, {}, true);
    });
    ASSERT_TRUE(recorder->recording()) << describe(recorder->run()->outcome);
    const zk::Run recorded = *recorder->runToKeep();
    auto player = replay(recorded);
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->diverged()) << player->verdict();
    EXPECT_TRUE(sameBits(player->replayed().outcome, recorded.outcome))
        << "the replay left the bike "
        << (player->replayed().outcome.position - recorded.outcome.position).length()
        << " m from the ride's end";

    // The tricks moved the bike: without their presses the same frames end elsewhere.
    zk::Run untricked = recorded;
    std::erase_if(untricked.clicks,
                  [](const RunClick& c) { return c.path.find("/Tricks/") != std::string::npos; });
    ASSERT_LT(untricked.clicks.size(), recorded.clicks.size()) << "no trick press was recorded";
    for (RunFrame& f : untricked.frames)
        f.input.buttonsHeld = f.input.buttonsDown = f.input.buttonsUp = 0;
    auto other = replay(untricked);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->diverged()) << other->verdict();
}

// The side-view car's levels are runs too. Its pedals are held on-screen buttons: the ride holds
// GAS with a pointer, lets go, brakes, and holds GAS again; the replay presses and lets go of them
// at the same moments and leaves the car where the ride left it.
TEST_F(RunScene, AMiniRunOnTheHeldPedalsReplaysToTheSamePlace) {
    restart();
    Random::of(engine()).seed(kSeed);
    set("SelectedLevel", 1);
    addInput();
    engine().loadScene("Mini");
    recorder = RunRecorder::install(engine(), kSeed);
    auto pedal = [&](const char* path) -> Selectable& {
        SceneObject* o = engine().findPath(path);
        EXPECT_TRUE(o) << path;
        return *o->getComponent<Selectable>();
    };
    ride(900, [&](int frame) {
        if (frame == 60) pedal("Canvas/Hud/Gas").pointerDown(3, {});
        if (frame == 400) pedal("Canvas/Hud/Gas").pointerUp(3, {}, true);
        if (frame == 420) pedal("Canvas/Hud/Brake").pointerDown(4, {});
        if (frame == 480) pedal("Canvas/Hud/Brake").pointerUp(4, {}, false);
        if (frame == 500) pedal("Canvas/Hud/Gas").pointerDown(3, {});
    });
    ASSERT_TRUE(recorder->run());
    const zk::Run recorded = *recorder->runToKeep();
    EXPECT_EQ(recorded.start.mode, 3);
    // Two presses and lets go of GAS (the first let go over it, a click), one of BRAKE.
    EXPECT_GE(recorded.clicks.size(), 6u);
    const float moved = (recorded.outcome.position - recorded.poses.front().position).length();
    EXPECT_GT(moved, 20.0f) << "the car hardly moved";
    auto player = replay(recorded);
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->diverged()) << player->verdict();
    EXPECT_EQ(player->replayed().outcome.end, recorded.outcome.end);
    EXPECT_TRUE(sameBits(player->replayed().outcome, recorded.outcome))
        << (player->replayed().outcome.position - recorded.outcome.position).length() << " m apart";
}

TEST_F(RunScene, ARecordingWhoseInputsNoLongerFinishTheLevelSaysItDiverged) {
    startLevel(kOffRoad, 1, 1, true);
    ride(60 * 120);
    ASSERT_TRUE(recorder->run());
    zk::Run changed = *recorder->run();
    ASSERT_EQ(changed.outcome.end, RunEnd::Complete);
    // No pedalling after the first seconds: the bike cannot reach the finish.
    for (std::size_t i = 400; i < changed.frames.size(); ++i)
        changed.frames[i].input.axes[1] = 0;
    auto player = replay(changed);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->diverged());
    EXPECT_NE(player->verdict().find("diverged"), std::string::npos) << player->verdict();
    EXPECT_NE(player->verdict().find("recorded level complete"), std::string::npos)
        << player->verdict();
}

TEST_F(RunScene, ARunForALevelOrBikeTheSceneLacksIsRefused) {
    startLevel(kOffRoad, 1, 1, false);
    ride(5);
    const zk::Run base = *recorder->run();
    struct Case {
        const char* what;
        std::function<void(zk::Run&)> change;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"level", [](zk::Run& r) { r.start.level = 40; }, "level 40"},
        {"bike", [](zk::Run& r) { r.start.bike = 9; }, "bike 9"},
        {"handlebar", [](zk::Run& r) { r.start.handlebar = 30; }, "handlebar 30"},
        {"scene", [](zk::Run& r) { r.start.scene = "Menu"; }, "no career, stunt or mini level"},
    };
    for (const Case& c : cases) {
        zk::Run run = base;
        c.change(run);
        std::string why;
        EXPECT_FALSE(replay(run, &why)) << c.what;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    }
}

}  // namespace
}  // namespace zk::test
