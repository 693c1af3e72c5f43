// The graphics quality a device gets from its memory size until its player picks one.
#include <gtest/gtest.h>

#include <utility>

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

}  // namespace
}  // namespace zk::test
