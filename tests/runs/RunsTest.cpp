// The runs of a player: a level finished twice shows the first run's ghost in the second, with
// the time against it at the checkpoint; the completion panel's replay plays the run again and
// pays nothing; SHARE hands the run file to the share path.
#include <algorithm>

#include "level/GameManager.h"
#include "platform/java/DesktopJavaRuntime.h"
#include "platform/physics3d/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "runs/Runs.h"
#include "tests/runs/RunFixture.h"
#include "tests/support/TempDir.h"

namespace zk::test {
namespace {

class RunsScene : public RunScene {
  protected:
    // Career level 1 on `bike`, ridden by the autopilot, with the game's runs in `dir`.
    void startCareer(int bike) {
        restart();
        Random::of(engine()).seed(kSeed);
        set("Mode", 1);
        set("Levels", 1);
        set("Bikes", bike);
        if (ghostOff) set("GhostOff", 1);
        addInput();
        engine().loadScene(kOffRoad);
        autopilot = Autopilot::attach(engine());
        ASSERT_TRUE(autopilot);
        runs = &Runs::install(engine(), dir.path(), kSeed);
    }
    // Frames until the level's outcome (the recorder saw it) or `max`.
    void rideToTheEnd(int max = 60 * 90) {
        for (int i = 0; i < max && !runs->lastRun(); ++i)
            engine().frame(1.0 / 60.0);
        ASSERT_TRUE(runs->lastRun()) << "the level did not end";
    }
    void frameUntil(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max && !done(); ++i)
            engine().frame(1.0 / 60.0);
    }

    TempDir dir;
    Runs* runs = nullptr;
    bool ghostOff = false;
};

// The first run on the quicker Hardtail, the second on the Trail: the ghost rides ahead.
TEST_F(RunsScene, ALevelFinishedTwiceShowsTheFirstRunsGhostAndTheTimeAgainstIt) {
    startCareer(1);
    rideToTheEnd();
    const zk::Run first = *runs->lastRun();
    ASSERT_EQ(first.outcome.end, RunEnd::Complete);
    ASSERT_FALSE(first.checkpoints.empty());
    ASSERT_TRUE(BestRuns(BestRuns::folderIn(dir.path())).best(1, 1)) << "no best run was kept";

    startCareer(0);
    engine().frame(1.0 / 60.0);
    RunGhost& ghost = runs->ghost();
    ASSERT_TRUE(ghost.best());
    EXPECT_EQ(ghost.best()->outcome.seconds, first.outcome.seconds);
    frameUntil([&] { return ghost.root() != nullptr; }, 600);
    ASSERT_TRUE(ghost.root()) << "no ghost when the bike showed";
    frameUntil([] { return false; }, 120);

    // See-through copies of the bike's meshes, casting no shadow, touching nothing.
    auto parts = ghost.root()->getComponentsInChildren<MeshRenderer>();
    EXPECT_GT(parts.size(), 5u);
    for (MeshRenderer* part : parts) {
        EXPECT_TRUE(part->drawMaterial().transparent()) << part->object().name();
        EXPECT_LE(part->drawMaterial().color().a, RunGhost::kAlpha) << part->object().name();
        EXPECT_FALSE(part->castShadows);
    }
    EXPECT_TRUE(ghost.root()->getComponentsInChildren<Collider>(true).empty());
    // Where the best run was at this moment of the level.
    auto pose =
        RunGhost::poseAt(*ghost.best(), double(ghost.steps()) + engine().clock().interpolation());
    ASSERT_TRUE(pose);
    EXPECT_LT((ghost.root()->position() - pose->position).length(), 1e-3f);
    EXPECT_TRUE(ghost.shown());

    // The checkpoint: the split against the first run, behind it, and the ghost ahead.
    frameUntil([&] { return ghost.lastSplit().has_value(); }, 60 * 30);
    RunWatch live(engine(), 0);
    EXPECT_GT((ghost.root()->position() - live.pose().position).length(), 2.0f)
        << "the ghost rides with the slower live bike";
    ASSERT_TRUE(ghost.lastSplit()) << "no split at the checkpoint";
    EXPECT_GT(*ghost.lastSplit(), 0.0f);
    SceneObject* label = engine().findPath("Canvas/GamePlay/GhostSplit");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->activeInHierarchy());
    EXPECT_EQ(label->getComponent<Text>()->text, RunGhost::splitText(*ghost.lastSplit()));
    rideToTheEnd();
    // The Trail is slower: the Hardtail's run stays the best.
    EXPECT_EQ(BestRuns(BestRuns::folderIn(dir.path())).best(1, 1)->outcome.seconds,
              first.outcome.seconds);
}

TEST_F(RunsScene, TheGhostHidesUnderACameraAndStaysAwayWhenSwitchedOff) {
    startCareer(1);
    rideToTheEnd();
    startCareer(0);
    RunGhost& ghost = runs->ghost();
    frameUntil([&] { return ghost.root() != nullptr; }, 600);
    ASSERT_TRUE(ghost.root());
    frameUntil([] { return false; }, 60);
    ASSERT_TRUE(ghost.shown());
    // A camera that rides on the ghost's pose.
    SceneObject& eye = engine().createObject("Eye");
    eye.addComponent<Camera>()->depth = -5;
    eye.setPosition(ghost.root()->position());
    engine().frame(1.0 / 60.0);
    EXPECT_FALSE(ghost.shown()) << "a camera inside the ghost sees it";
    eye.setPosition(ghost.root()->position() + Vec3{0, 30, 0});
    engine().frame(1.0 / 60.0);
    EXPECT_TRUE(ghost.shown());

    // The settings' switch, through its buttons, once the ride is on.
    frameUntil([&] { return engine().findPath("Canvas/GamePlay")->activeInHierarchy(); }, 600);
    ASSERT_TRUE(clickAt(engine(), "Canvas/GamePlay/Settings"));
    ASSERT_TRUE(clickAt(engine(), "Canvas/Settings/Card/GhostOn")) << "no ghost switch";
    EXPECT_EQ(get("GhostOff"), 1);
    engine().frame(1.0 / 60.0);
    EXPECT_FALSE(ghost.shown());
    EXPECT_TRUE(engine().findPath("Canvas/Settings/Card/GhostOff")->activeSelf());
    EXPECT_FALSE(engine().findPath("Canvas/Settings/Card/GhostOn")->activeSelf());

    ghostOff = true;
    startCareer(0);
    frameUntil([] { return false; }, 600);
    EXPECT_EQ(runs->ghost().root(), nullptr) << "a ghost switched off was built";
}

// The ride stops in the settings for a while: clicked between frames, as a script clicks, the
// panel must open and close at the same moments of the replay.
TEST_F(RunsScene, ReplayFromThePanelRidesTheRunAgainAndPaysNothing) {
    startCareer(0);
    // After the countdown, on the way.
    frameUntil([] { return false; }, 6 * 60);
    ASSERT_TRUE(clickAt(engine(), "Canvas/GamePlay/Settings"));
    frameUntil([] { return false; }, 30);
    ASSERT_TRUE(clickAt(engine(), "Canvas/Settings/Card/Close"));
    rideToTheEnd();
    EXPECT_EQ(runs->lastRun()->clicks.size(), 2u);
    frameUntil([] { return false; }, 30);
    const int cash = get("Cash");
    ASSERT_GT(cash, 0);
    ASSERT_TRUE(engine().findPath("Canvas/Complete")->activeInHierarchy());
    // A best time from an earlier session, better than this run's.
    set("BestTime1", 100);
    ASSERT_TRUE(clickAt(engine(), "Canvas/Complete/Card/Replay"));
    runs->betweenFrames();
    ASSERT_TRUE(runs->replaying());
    EXPECT_FALSE(engine().findPath("Canvas/Complete")->activeInHierarchy());
    // Double speed for a while: two of the run's frames to each drawn frame.
    runs->setSpeed(2);
    EXPECT_EQ(runs->framesPerWallFrame(), 2);
    for (int i = 0; i < 100000 && runs->replaying(); ++i) {
        runs->betweenFrames();
        engine().frame(runs->nextFrameSeconds(1.0 / 60.0));
    }
    EXPECT_FALSE(runs->replaying());
    EXPECT_NE(runs->lastReplayVerdict().find("as recorded"), std::string::npos)
        << runs->lastReplayVerdict();
    EXPECT_EQ(get("Cash"), cash) << "the replay paid the level again";
    EXPECT_TRUE(engine().findPath("Canvas/Complete")->activeInHierarchy());
    // The panel shows the level's best time as stored, and no second double-coins offer.
    EXPECT_EQ(engine().findPath("Canvas/Complete/Card/BestTime")->getComponent<Text>()->text,
              GameManager::tenthsText(100));
    EXPECT_FALSE(engine().findPath("Canvas/Complete/Card/DoubleCoins")->activeSelf());
}

TEST_F(RunsScene, ShareWritesTheRunFileAndHandsItsPathToTheSharePath) {
    startCareer(0);
    rideToTheEnd();
    const auto file = runs->share();
    ASSERT_FALSE(file.empty());
    std::string error;
    auto back = readRunFile(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->outcome, runs->lastRun()->outcome);
    auto& java = dynamic_cast<DesktopJavaRuntime&>(JavaRuntime::of(engine()));
    EXPECT_NE(java.clipboard().find(file.string()), std::string::npos) << java.clipboard();
    EXPECT_NE(java.clipboard().find("career level 1"), std::string::npos) << java.clipboard();
}

TEST(RunGhostText, SplitsReadAheadOrBehindToATenth) {
    const std::vector<std::pair<float, std::string>> cases = {{-1.44f, "-1.4 s"},
                                                              {0.8f, "+0.8 s"},
                                                              {0.04f, "\u00b10.0 s"},
                                                              {-0.06f, "-0.1 s"},
                                                              {12.25f, "+12.3 s"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(RunGhost::splitText(seconds), text) << seconds;
}

TEST(RunGhostPoses, TheGhostMovesBetweenRecordedPosesAndEndsWithThem) {
    zk::Run run;
    run.start.fixedStep = 0.02;  // a pose every 5 steps, the first after step 1
    run.poses = {{{0, 0, 0}, {}}, {{10, 0, 0}, {}}, {{10, 0, 20}, {}}};
    struct Case {
        double steps;
        std::optional<Vec3> at;
    };
    const std::vector<Case> cases = {
        {0, Vec3{0, 0, 0}},     {1, Vec3{0, 0, 0}},    {3.5, Vec3{5, 0, 0}}, {6, Vec3{10, 0, 0}},
        {8.5, Vec3{10, 0, 10}}, {11, Vec3{10, 0, 20}}, {11.5, std::nullopt}, {400, std::nullopt}};
    for (const Case& c : cases) {
        auto pose = RunGhost::poseAt(run, c.steps);
        ASSERT_EQ(pose.has_value(), c.at.has_value()) << c.steps;
        if (pose) {
            EXPECT_LT((pose->position - *c.at).length(), 1e-5f) << c.steps;
        }
    }
    EXPECT_FALSE(RunGhost::poseAt(zk::Run{}, 3));
}

}  // namespace
}  // namespace zk::test
