// The game's store front and its key list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/store/SqliteIntStore.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

// Checks the store front on a fresh context, the spelling of composed keys, survival of values on
// disk, and the key list itself. A composed key is a prefix followed by a plain decimal number, so
// the tests also make sure that no two keys can end up sharing one stored value. The restart test
// swaps stores through install, where a null store stands for the app having ended.
class progressStore : public ::testing::Test, public test::TestContext {};

TEST_F(progressStore, ANewPlayerReadsZeroUnderEveryKey) {
    for (const KeyInfo& info : allKeys) {
        for (int n : {0, 1, 10, 20}) {
            const std::string key =
                info.composed ? composedKey(info.key, n) : std::string(info.key);
            SCOPED_TRACE(key);
            EXPECT_EQ(ProgressStore::ReadInt(key), 0);
            EXPECT_FALSE(ProgressStore::HasKey(key));
            // A plain key does not depend on n, so one pass is enough.
            if (!info.composed) break;
        }
    }
}

TEST_F(progressStore, ComposedKeysArePlainDecimal) {
    struct Case {
        std::string_view prefix;
        int number;
        const char* expected;
    };
    const Case cases[] = {
        {keys::Timer, 12, "Timer12"},
        {keys::Timer, 10, "Timer10"},
        {keys::Handles, 0, "Handles0"},
        {keys::TimerStunt, 1, "TimerStunt1"},
        {keys::BuyBikes, 2147483647, "BuyBikes2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composedKey(c.prefix, c.number), c.expected);
    // Zero is the lowest number a key accepts; a negative one throws instead of producing a key.
    EXPECT_THROW(composedKey(keys::Timer, -1), std::invalid_argument);

    // Level 1's rating is not level 10's.
    ProgressStore::WriteInt(composedKey(keys::Timer, 1), 3);
    EXPECT_EQ(ProgressStore::ReadInt(composedKey(keys::Timer, 10)), 0);
    EXPECT_FALSE(ProgressStore::HasKey(composedKey(keys::Timer, 10)));
}

TEST_F(progressStore, ChoicesSurviveARestartOnTheDeviceStore) {
    test::TempDir dir;
    ProgressStore::install(openIntStore(dir.path()));
    ProgressStore::WriteInt(keys::Cash, 250);
    ProgressStore::WriteInt(keys::music, 0);
    ProgressStore::install(nullptr);  // the app ends
    // With the device store gone the key is missing, so the values read after reopening can only
    // have come from the directory.
    EXPECT_FALSE(ProgressStore::HasKey(keys::Cash));

    ProgressStore::install(openIntStore(dir.path()));
    EXPECT_EQ(ProgressStore::ReadInt(keys::Cash), 250);
    // Music turned off stays off: the first-run write only happens while the key is missing.
    EXPECT_TRUE(ProgressStore::HasKey(keys::music));
    EXPECT_EQ(ProgressStore::ReadInt(keys::music), 0);
    ProgressStore::install(nullptr);  // closed before its directory goes
}

TEST(progressKeys, EveryKeyIsDistinctAndNoPlainKeyLooksComposed) {
    std::set<std::string_view> seen;
    for (const KeyInfo& info : allKeys)
        EXPECT_TRUE(seen.insert(info.key).second) << info.key;

    // A plain key spelled prefix + digits would share its storage with a composed one.
    for (const KeyInfo& plain : allKeys) {
        if (plain.composed) continue;
        for (const KeyInfo& prefix : allKeys) {
            // Only a plain key that begins with a composed prefix could collide, so other pairs
            // are passed over.
            if (!prefix.composed || !plain.key.starts_with(prefix.key)) continue;
            auto rest = plain.key.substr(prefix.key.size());
            // With the prefix "Timer", a plain key "Timer12" would leave "12" and fail, while one
            // leaving any non-digit passes. An empty rest means equal keys, which the set above
            // already reports.
            EXPECT_FALSE(!rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) {
                // isdigit is undefined for negative values other than EOF, hence the cast.
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            })) << plain.key;
        }
    }
}

}  // namespace
}  // namespace zk
