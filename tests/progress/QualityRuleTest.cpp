// The graphics quality a device gets from its memory size until its player picks one.
#include <gtest/gtest.h>

#include <utility>

#include "platform/render/Quality.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/QualityRule.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

TEST(QualityRule, MemorySizesMapToLowMediumHighWithoutGaps) {
    const std::pair<int, int> cases[] = {{512, 0},  {1024, 0}, {1500, 0}, {1501, 2}, {1599, 2},
                                         {1600, 2}, {2500, 2}, {2501, 4}, {8192, 4}};
    for (auto [mb, quality] : cases)
        EXPECT_EQ(qualityForMemory(mb), quality) << mb << " MB";
}

TEST(QualityRule, DetectionStoresUntilThePlayerHasChosen) {
    TestContext context;
    detectQuality(1024);
    EXPECT_EQ(ProgressStore::ReadInt(keys::Quality), 0);
    detectQuality(2048);
    EXPECT_EQ(ProgressStore::ReadInt(keys::Quality), 2);

    ProgressStore::WriteInt(keys::Quality, 2);
    ProgressStore::WriteInt(keys::Memory, 1);
    detectQuality(4096);
    EXPECT_EQ(ProgressStore::ReadInt(keys::Quality), 2);
}

// The app's first guess: the player's stored choice when there is one, else the memory rule,
// stored; either is put in force only when it is a level the game offers (0, 2 or 4).
TEST(QualityRule, TheStartPutsTheChoiceOrTheGuessInForce) {
    constexpr int kNone = -1;
    struct Case {
        int stored, chosen;  // kNone: never written
        int memoryMB;
        int storedAfter, inForce;
    };
    const Case cases[] = {
        {kNone, kNone, 1024, 0, 0},
        {kNone, kNone, 2048, 2, 2},
        {kNone, kNone, 8192, 4, 4},
        {4, kNone, 1024, 0, 0},  // a guess is not a choice: the next start guesses again
        {0, 1, 8192, 0, 0},
        {4, 1, 1024, 4, 4},
        {3, 1, 8192, 3, 5},  // a stored level the game does not offer is left out of force
        {kNone, 1, 8192, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", chosen " << c.chosen
                                          << ", " << c.memoryMB << " MB");
        TestContext context;
        context.setQuality(5);  // none of the game's levels: what the start puts in force shows
        if (c.stored != kNone) context.set(keys::Quality, c.stored);
        if (c.chosen != kNone) context.set(keys::Memory, c.chosen);
        startQuality(c.memoryMB);
        EXPECT_EQ(context.get(keys::Quality), c.storedAfter);
        EXPECT_EQ(QualitySettings::current(), c.inForce);
    }
}

}  // namespace
}  // namespace zk::test
