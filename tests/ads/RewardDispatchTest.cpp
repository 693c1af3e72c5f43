// The reward dispatch: each kind lands on the level's or the menu's registered manager, kinds
// outside 0 to 5 grant nothing, and a manager that is gone is never called.
#include "tests/ads/AdsFixture.h"

namespace zk::test {
namespace {

class RewardDispatchTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        level = engine().createObject("Level").addComponent<RewardTarget>();
        menu = engine().createObject("Menu").addComponent<RewardTarget>();
        engine().runFrames(1);
        RewardDispatch::Register(RewardSide::Level, *level);
        RewardDispatch::Register(RewardSide::Menu, *menu);
    }
};

TEST_F(RewardDispatchTest, EachKindCallsOneActionOnItsSide) {
    struct Case {
        int kind;
        const char* side;  // "level", "menu" or ""
        const char* operation;
    };
    const Case cases[] = {
        {-1, "", ""},
        {0, "level", "GameRevive"},
        {1, "level", "CoinsGiven"},
        {2, "menu", "CoinsGiven"},
        {3, "menu", "IapUnlockLevelsCareer"},
        {4, "menu", "IapUnlockLevelsStunt"},
        {5, "menu", "IapUnlockLevelsMini"},
        {6, "", ""},
    };
    for (const Case& c : cases) {
        level->calls.clear();
        menu->calls.clear();
        bool called = RewardDispatch::Dispatch(c.kind);
        EXPECT_EQ(called, *c.side != 0) << c.kind;
        RewardTarget* hit = std::string(c.side) == "level" ? level : menu;
        RewardTarget* other = hit == level ? menu : level;
        if (*c.side) {
            EXPECT_EQ(hit->total(), 1) << c.kind;
            EXPECT_EQ(hit->calls[c.operation], 1) << c.kind;
            EXPECT_EQ(other->total(), 0) << c.kind;
        } else {
            EXPECT_EQ(level->total() + menu->total(), 0) << c.kind;
        }
    }
}

TEST_F(RewardDispatchTest, AManagerThatIsGoneIsNeverCalled) {
    // Cleared as the managers do when destroyed.
    RewardDispatch::Clear(*menu);
    EXPECT_FALSE(RewardDispatch::Dispatch(2));
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Menu), nullptr);
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Level), level);
    // Destroyed without clearing: the dispatch still sees it is gone.
    engine().destroyImmediate(level->object());
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Level), nullptr);
    EXPECT_FALSE(RewardDispatch::Dispatch(0));
    // Clearing one manager leaves the other side's registration alone.
    auto* next = engine().createObject("Next").addComponent<RewardTarget>();
    RewardDispatch::Register(RewardSide::Menu, *next);
    RewardDispatch::Clear(*level);
    EXPECT_EQ(RewardDispatch::registered(RewardSide::Menu), next);
}

TEST_F(RewardDispatchTest, AManagerWithoutTheActionLogsAndGrantsNothing) {
    auto* plain = engine().createObject("Plain").addComponent<AdsManager>();
    RewardDispatch::Register(RewardSide::Level, *plain);
    EXPECT_FALSE(RewardDispatch::Dispatch(0));
    EXPECT_TRUE(Log::contains("GameRevive"));
    RewardDispatch::Clear(*plain);
}

TEST_F(AdsTest, ALateRewardAfterItsSceneIsGoneGrantsNothing) {
    start(ads::LocalAdOptions{.reward = ads::RewardReport::AfterClose});
    run(1.2);
    manager->ShowRewardBasedVideo(2);
    run(0.1);
    net->endFullScreen(ads::AdEnd::Complete);
    // The menu goes before the reward arrives.
    engine().destroyImmediate(menu->object());
    run(0.5);
    EXPECT_EQ(manager->rewardsPaid(), 1);
    EXPECT_EQ(level->total(), 0);
}

TEST_F(AdsTest, AnEarlierKindIsUsedAgainUntilANewRequestSetsOne) {
    start();
    run(1.2);
    manager->ShowRewardBasedVideo(3);
    run(0.1);
    net->endFullScreen(ads::AdEnd::Complete);
    run(1.2);
    // A video shown without a new request (a scene button on the network's own show).
    manager->ShowPrimaryRewardedVideo();
    run(0.1);
    net->endFullScreen(ads::AdEnd::Complete);
    run(0.1);
    EXPECT_EQ(menu->calls["IapUnlockLevelsCareer"], 2);
}

}  // namespace
}  // namespace zk::test
