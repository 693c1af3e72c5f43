// The stunt scene: each level has its start trigger and ramps of all three stunt kinds, and the
// intro flies to its end and hands over to the level with the bike at the level's start.
#include <set>

#include "content/IntroPath.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

// The first levels ask for flips only; from level 4 a half turn, which lands the bike facing
// back, and from level 12 a second one.
TEST_F(LevelScene, EveryStuntLevelHasAStartTriggerAndRampsOfEachKind) {
    struct Case {
        int level;
        std::size_t kinds, halfTurns;
    } cases[] = {{1, 1, 0}, {2, 1, 0}, {3, 2, 0}, {4, 1, 1}, {10, 3, 1}, {12, 3, 2}, {20, 3, 2}};
    for (const Case& c : cases) {
        int n = c.level;
        load("Stunt Mode", 2, "LevelsStunt", n);
        SceneObject* root = engine().findPath("Levels/StuntLevel" + std::to_string(n));
        ASSERT_TRUE(root && root->activeInHierarchy());
        std::set<std::string> kinds;
        for (const char* tag : {"BackFlip", "FrontFlip", "RightFlip"})
            if (!engine().findAllWithTag(tag).empty()) kinds.insert(tag);
        EXPECT_EQ(kinds.size(), c.kinds) << "level " << n;
        EXPECT_EQ(engine().findAllWithTag("RightFlip").size(), c.halfTurns) << "level " << n;
        EXPECT_EQ(engine().findAllWithTag("StartingPoint").size(), 1u);
        EXPECT_EQ(engine().findAllWithTag("Complete").size(), 1u);
    }
}

TEST_F(LevelScene, TheIntroEndsAndTheBikeAppearsAtTheStart) {
    load("Stunt Mode", 2, "LevelsStunt", 4);
    SceneObject* bike = engine().findPath("Bikes/Trail/rigid_bike");
    ASSERT_TRUE(bike);
    EXPECT_FALSE(bike->activeSelf());
    auto* intro = engine().findPath("CutScene/IntroCamera")->getComponent<IntroPath>();
    ASSERT_TRUE(intro);
    engine().runFor(intro->duration - 0.5);
    EXPECT_FALSE(bike->activeSelf()) << "the bike shows only when the intro ends";
    engine().runFor(1.0);
    EXPECT_TRUE(intro->done());
    EXPECT_TRUE(bike->activeSelf());
    EXPECT_TRUE(engine().findPath("Canvas/CountDown")->activeSelf());
    Vec3 start = engine().findPath("Levels/StuntLevel4/Start")->position();
    EXPECT_LT(distance(bike->position(), start), 1.5f);
}

}  // namespace
}  // namespace zk::test
