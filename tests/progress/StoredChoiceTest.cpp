// Stored numbers read as choices from a scene's lists: the boundaries of each list, the ends of
// the 32-bit range, what the log says and what the store keeps; and the unlock rule the career,
// the stunt levels and the mini game share.
#include "progress/StoredChoice.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/core/Log.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

// Writes raw numbers to the store, reads them back through the choice readers, and compares the
// result, the log and what the store holds afterwards. Indices run from 0 to count - 1 and levels
// from 1 to count; anything else gives the caller's fallback and a warning. Unlocked counts are
// instead pulled to the nearest allowed value. The last test covers the pure rule that works out
// the new unlocked count after a level is finished.
TEST(StoredChoice, IndicesAndLevelsOutsideTheListFallBackWithAWarning) {
    TestContext context;
    struct Case {
        bool level;  // a level number (1 to count) rather than an index (0 to count - 1)
        int stored, count, fallback, read;
    } cases[] = {
        {false, 0, 4, 0, 0},           {false, 3, 4, 0, 3},       {false, 4, 4, 0, 0},
        {false, -1, 4, 2, 2},          {false, 99, 4, 1, 1},      {false, INT_MIN, 4, 0, 0},
        {false, INT_MAX, 4, 0, 0},     {false, 0, 0, 0, 0},       {true, 1, 20, 1, 1},
        {true, 20, 20, 1, 20},         {true, 0, 20, 1, 1},       {true, 21, 20, 1, 1},
        {true, -1, 20, 1, 1},          {true, INT_MIN, 20, 1, 1}, {true, INT_MAX, 20, 1, 1},
        {true, INT_MIN + 1, 20, 1, 1},
    };
    for (const Case& c : cases) {
        for (StoredFallback onFallback : {StoredFallback::Show, StoredFallback::Store}) {
            bool store = onFallback == StoredFallback::Store;
            SCOPED_TRACE(std::string(c.level ? "level " : "index ") + std::to_string(c.stored) +
                         " of " + std::to_string(c.count) + (store ? ", stored" : ", shown"));
            // Each pass must see only its own log lines, since the next check also expects the
            // warning to be absent for values in the list.
            Log::clearRecent();
            ProgressStore::WriteInt("Choice", c.stored);
            int read = c.level ? storedLevel("reader", "Choice", c.count, c.fallback, onFallback)
                               : storedIndex("reader", "Choice", c.count, c.fallback, onFallback);
            EXPECT_EQ(read, c.read);
            // Worked out from the bounds and not from the value read, because the two can agree by
            // chance: index 0 of an empty list reads 0, yet it is outside and must warn.
            bool inList = c.level ? c.stored >= 1 && c.stored <= c.count
                                  : c.stored >= 0 && c.stored < c.count;
            std::string said = "reader: stored \"Choice\" = " + std::to_string(c.stored);
            EXPECT_EQ(Log::contains(said), !inList);
            // Index 4 of 4 with fallback 0 leaves 4 in the store under Show and 0 under Store.
            EXPECT_EQ(ProgressStore::ReadInt("Choice"), store && !inList ? c.fallback : c.stored)
                << "a value in the list is never rewritten; one outside only when played";
            // A number outside the list is logged below error level.
            EXPECT_EQ(Log::errorCount(), 0u);
        }
    }
}

// Values below 1 read as 1 and values above the limit read as the limit, each with a warning: 0 of
// 20 gives 1, and 21 of 20 gives 20. A limit of 0 wins over the minimum of one, so 5 of 0 reads 0,
// and without a warning.
TEST(StoredChoice, CountsOfUnlockedLevelsAreAtLeastOne) {
    TestContext context;
    struct Case {
        int stored, limit, read;
        bool warns;
    } cases[] = {{1, 20, 1, false},  {20, 20, 20, false},     {15, 20, 15, false},
                 {0, 20, 1, true},   {-3, 20, 1, true},       {INT_MIN, 20, 1, true},
                 {21, 20, 20, true}, {INT_MAX, 15, 15, true}, {5, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.limit));
        Log::clearRecent();
        ProgressStore::WriteInt("Unlocked", c.stored);
        EXPECT_EQ(storedCount("reader", "Unlocked", c.limit), c.read);
        EXPECT_EQ(Log::contains("reader: stored \"Unlocked\" = " + std::to_string(c.stored)),
                  c.warns);
        EXPECT_EQ(ProgressStore::ReadInt("Unlocked"), c.stored) << "the store keeps its value";
    }
}

// Finishing level 5 with 5 stored opens 6, but with 9 stored the count stays 9. The last level has
// no next one, so 20 of 20 stays 20, and finishing 15 of 15 with 0 stored gives just the minimum
// of 1. A stored count above the last level is kept as it is, as with 25 of 15, and INT_MAX must
// come through without overflowing.
TEST(StoredChoice, FinishingALevelOpensTheNextAndNeverLowersTheCount) {
    struct Case {
        int completed, stored, last, after;
    } cases[] = {
        {1, 1, 20, 2},
        {1, 0, 15, 2},
        {1, -3, 20, 2},
        {1, INT_MIN, 20, 2},
        {5, 5, 20, 6},
        {5, 9, 20, 9},
        {7, 3, 20, 8},
        {19, 19, 20, 20},
        {20, 20, 20, 20},
        {15, 0, 15, 1},
        {20, INT_MAX, 20, INT_MAX},
        {14, 25, 15, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unlockedAfter(c.completed, c.stored, c.last), c.after)
            << "level " << c.completed << " of " << c.last << " with " << c.stored << " stored";
}

}  // namespace
}  // namespace zk::test
