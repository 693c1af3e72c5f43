// The writes of an outcome gathered into one batch, and the sums of stored counts that stop at
// the 32-bit limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "progress/ProgressBatch.h"
#include "progress/ProgressStore.h"
#include "progress/Saturating.h"
#include "tests/support/KillableStore.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

// Checks that sums of stored counts stop at the 32-bit limits, and that a batch holds its changes
// in memory until commit passes them to the store together. The batch test counts the store's
// writes to tell one grouped write from several single ones.
constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();

TEST(saturatingAdd, StopsAtEitherLimitAndIsExactInBetween) {
    struct Row {
        std::int32_t a, b, sum;
    };
    // Opposite limits cannot overflow: bottom + top is exactly -1 in either order.
    for (Row r : {Row{top - 5, 3, top - 2}, Row{top - 5, 5, top}, Row{top - 5, 6, top},
                  Row{top, top, top}, Row{bottom + 5, -5, bottom}, Row{bottom + 5, -6, bottom},
                  Row{bottom, bottom, bottom}, Row{bottom, top, -1}, Row{top, bottom, -1},
                  Row{bottom, 100, bottom + 100}, Row{-40, 100, 60}})
        EXPECT_EQ(saturatingAdd(r.a, r.b), r.sum) << r.a << " + " << r.b;
}

class progressBatch : public ::testing::Test, public test::TestContext {};

TEST_F(progressBatch, ReadsItsOwnValuesFirstAndLandsAsOneWrite) {
    set("Cash", top - 100);
    set("Timer3", 2);
    // Installed after the two sets, so the write count starts at zero while their values can still
    // be read.
    test::KillableStore& store = test::installKillable(engine(), 0);
    ProgressBatch changes;
    changes.add("Cash", 60);
    // The first add gives top - 40; the second would pass the limit by 20, so it stops at top.
    changes.add("Cash", 60);
    EXPECT_EQ(changes.read("Cash"), top) << "the second payout stops at the limit";
    EXPECT_EQ(changes.read("Timer3"), 2) << "a key the batch does not hold reads the store";
    changes.set("Timer3", 3);
    changes.set("UnlockLevels", 4);
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), top - 100) << "nothing is written before commit";
    EXPECT_EQ(store.writes(), 0);

    changes.commit();
    EXPECT_EQ(store.writes(), 1) << "one batch, one transaction on the device";
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), top);
    EXPECT_EQ(ProgressStore::ReadInt("Timer3"), 3);
    EXPECT_EQ(ProgressStore::ReadInt("UnlockLevels"), 4);
    // Commit empties the batch, which is why the second commit has nothing to write.
    EXPECT_TRUE(changes.values().empty());

    changes.commit();
    EXPECT_EQ(store.writes(), 1) << "an empty batch writes nothing";
}

}  // namespace
}  // namespace zk
