// The track's trigger volumes on the real level scenes: what each tag does, and only in its
// state; the checkpoint bonus and its pop-up; coins; ramps; the slope camera and the start.
#include <limits>
#include <map>
#include <set>

#include "platform/ui/Text.h"
#include "tests/scenes/OutcomeFixture.h"

namespace zk::test {
namespace {

TEST_F(Outcome, CheckpointsSaveAndPayTheirBonusOnlyWhenNoPopUpShows) {
    career(5);
    ASSERT_TRUE(bike);
    SceneObject& first = volume("CheckPoints/CheckPoint1/Volume");
    SceneObject& second = volume("CheckPoints/CheckPoint2/Volume");

    // Crashed: ignored, and the volume stays for the ride after the respawn.
    bike->crashed = true;
    bike->onTriggerEnter(first);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(bike->saveLastCheckPointPos);
    EXPECT_TRUE(manager->failed);
    bike->crashed = false;

    bike->onTriggerEnter(first);
    EXPECT_EQ(bike->saveLastCheckPointPos.get(), &first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(manager->failed) << "from now on a crash offers a revive";
    const std::map<std::string, int> bonus{{"GOOD", 5}, {"NICE", 10}, {"EXCELLENT", 15}};
    ASSERT_TRUE(bonus.count(joy(0))) << joy(0);
    int paid = bonus.at(joy(0));
    EXPECT_EQ(joy(1), "+" + std::to_string(paid));
    EXPECT_EQ(get(keys::Val), paid);
    EXPECT_TRUE(joyShown(0) && joyShown(1) && bike->randamValue);

    // Within the first pop-up's second: saved and hidden, no bonus.
    run(0.5f);
    bike->onTriggerEnter(second);
    EXPECT_EQ(bike->saveLastCheckPointPos.get(), &second);
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(get(keys::Val), paid);
    run(0.55f);
    EXPECT_FALSE(joyShown(0) || joyShown(1) || bike->randamValue);

    // The draw: every word with its own bonus, all three of them over a run of draws.
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        second.setActive(true);
        int before = get(keys::Val);
        bike->onTriggerEnter(second);
        ASSERT_TRUE(bonus.count(joy(0))) << joy(0);
        EXPECT_EQ(get(keys::Val) - before, bonus.at(joy(0)));
        EXPECT_EQ(joy(1), "+" + std::to_string(bonus.at(joy(0))));
        drawn.insert(bike->ran);
        bike->randamValue = false;
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

TEST_F(Outcome, OverlappingPopUpsEndWithTheFirstRoutine) {
    career(5);
    bike->onTriggerEnter(volume("CheckPoints/CheckPoint1/Volume"));
    run(0.6f);
    SceneObject* coin = engine().findWithTag("Coins");
    ASSERT_TRUE(coin);
    bike->onTriggerEnter(*coin);
    EXPECT_EQ(joy(0), "+5");
    run(0.5f);
    // The checkpoint's routine ended both texts, the coin's among them, 0.6 s early.
    EXPECT_FALSE(joyShown(0) || joyShown(1));
}

TEST_F(Outcome, CoinsPayInEveryStateAndGo) {
    career(3);
    std::vector<SceneObject*> coins = engine().findAllWithTag("Coins");
    ASSERT_GE(coins.size(), 3u);
    at("Canvas/GamePlay").setActive(true);  // the in-ride panel, as after the countdown
    int cash = get(keys::Cash);
    struct Row {
        const char* state;
        bool crashed, completed;
    };
    std::size_t i = 0;
    for (Row r : {Row{"riding", false, false}, Row{"crashed", true, false},
                  Row{"after the finish", false, true}}) {
        bike->crashed = r.crashed;
        bike->completed = r.completed;
        Life coin = coins[i]->life();
        bike->onTriggerEnter(*coins[i++]);
        EXPECT_EQ(get(keys::Cash), cash += 5) << r.state;
        EXPECT_EQ(joy(0), "+5") << r.state;
        run(1.0f / 60);
        EXPECT_FALSE(coin->alive) << r.state << ": the coin is destroyed";
        // The in-ride counter shows the player's coins as they are now.
        Text* count = at("Canvas/GamePlay/CoinCounter/Count").getComponent<Text>();
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text, std::to_string(cash)) << r.state;
    }
}

// The coins of the ride stop at the 32-bit limit: a coin, a checkpoint's bonus or a stunt
// ramp's on a count near the top leaves the top, never a wrapped, negative count.
TEST_F(Outcome, PickUpsNearTheLimitLeaveTheLimit) {
    constexpr int top = std::numeric_limits<std::int32_t>::max();
    career(5);
    ASSERT_TRUE(bike);
    set(keys::Cash, top - 2);
    bike->onTriggerEnter(*engine().findWithTag("Coins"));
    EXPECT_EQ(get(keys::Cash), top) << "a coin";
    set(keys::Val, top - 1);
    bike->onTriggerEnter(volume("CheckPoints/CheckPoint1/Volume"));
    EXPECT_EQ(get(keys::Val), top) << "a checkpoint";

    stunt(10);
    ASSERT_TRUE(bike);
    set(keys::Cash, top - 5);
    bike->bikeSpeed = 30;
    bike->onTriggerEnter(*engine().findWithTag("BackFlip"));
    EXPECT_EQ(get(keys::Cash), top) << "a stunt ramp";
}

TEST_F(Outcome, StuntRampsFireOnceFromThirtyKmhWithNoStuntRunning) {
    stunt(10);  // a level with ramps of all three kinds
    ASSERT_TRUE(bike);
    ASSERT_TRUE(bike->linkToStunt) << "the bike's pedals carry the stunts";
    std::vector<SceneObject*> ramps;
    for (const char* tag : {"BackFlip", "FrontFlip", "RightFlip"})
        ramps.push_back(engine().findWithTag(tag));
    for (SceneObject* r : ramps)
        ASSERT_TRUE(r);
    int cash = get(keys::Cash);
    for (SceneObject* ramp : ramps) {
        std::string tag = ramp->tag();
        struct Row {
            const char* state;
            float kmh;
            bool flip, fires;
        };
        for (Row r : {Row{"below 30", 29.9f, false, false}, Row{"a stunt runs", 45, true, false},
                      Row{"at 30", 30, false, true}}) {
            bike->bikeSpeed = r.kmh;
            bike->flip = r.flip;
            follow().fallow = true;
            Life life = ramp->life();
            bike->onTriggerEnter(*ramp);
            run(1.0f / 60);
            EXPECT_EQ(!life->alive, r.fires) << tag << ", " << r.state;
            EXPECT_EQ(get(keys::Cash), cash += r.fires ? 10 : 0) << tag << ", " << r.state;
            if (!r.fires) continue;
            EXPECT_TRUE(bike->flip);
            EXPECT_TRUE(bike->linkToStunt->inStunt) << tag << ": the ramp's stunt runs";
            bike->linkToStunt->stopAllRoutines();
            EXPECT_EQ(joy(0), "+10");
            EXPECT_EQ(follow().fallow, tag != "BackFlip") << tag;
        }
    }
}

TEST_F(Outcome, SlopesAlternateAndBringTheFollowCameraBack) {
    career(5);
    SceneObject& enter = volume("LongSlope/SlopeEnter");
    SceneObject& exit = volume("LongSlope/SlopeExit");
    SmoothFallow& f = follow();
    // The first exit of a run acts without an enter.
    bike->onTriggerEnter(exit);
    EXPECT_EQ(f.distance, 3);
    EXPECT_EQ(f.height, 2);
    EXPECT_TRUE(f.fallow);
    EXPECT_TRUE(bike->longtrailExit);
    // Watching from the bike's front camera: the slope brings the follow camera back.
    manager->ChangeCamera();
    SceneObject& front = *manager->cycle[0].cameraFront;
    ASSERT_TRUE(front.activeSelf());
    bike->onTriggerEnter(enter);
    EXPECT_FALSE(front.activeSelf());
    EXPECT_TRUE(manager->mainCamera->activeSelf());
    EXPECT_EQ(f.distance, 6);
    EXPECT_EQ(f.height, 10);
    EXPECT_FALSE(f.fallow);
    // A second enter before an exit does nothing.
    f.distance = 42;
    bike->onTriggerEnter(enter);
    EXPECT_EQ(f.distance, 42);
    bike->onTriggerEnter(exit);
    EXPECT_EQ(f.distance, 3);
    EXPECT_TRUE(bike->longtrailExit && !bike->longtrailEnter);
}

TEST_F(Outcome, TheStartTriggerHidesTheIntroOnce) {
    stunt(1);
    SceneObject* start = engine().findWithTag("StartingPoint");
    ASSERT_TRUE(start);
    manager->cutScene->setActive(true);
    Life life = start->life();
    bike->onTriggerEnter(*start);
    EXPECT_TRUE(bike->startingPoint);
    EXPECT_FALSE(manager->cutScene->activeSelf());
    EXPECT_EQ(follow().distance, 3);
    EXPECT_EQ(follow().height, 2);
    run(1.0f / 60);
    EXPECT_FALSE(life->alive);
}

TEST_F(Outcome, OtherTagsAndABareBikeScoreNothing) {
    career(1);
    int cash = get(keys::Cash);
    SceneObject& other = at(root + "/Start");
    bike->onTriggerEnter(other);
    Ref<GameManager> keep = bike->manager;
    bike->manager = nullptr;
    bike->onTriggerEnter(*engine().findWithTag("Coins"));
    bike->manager = keep;
    EXPECT_EQ(get(keys::Cash), cash);
    EXPECT_FALSE(Log::contains("failed"));
}

}  // namespace
}  // namespace zk::test
