// The store contract, held by both backends, and the SQLite store's persistence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryIntStore.h"
#include "platform/store/SqliteIntStore.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

// Holds the memory store and the SQLite store to the same rules for reading and writing, then
// tries the SQLite store alone. The parameterised fixture makes a new store for every test and
// backend, and the tests see it only as an IntStore. The SQLite tests open the same directory
// again, after a close or beside a store that is still open, so what they read has come from disk.
// The last test sets environment variables for one case at a time and checks the default data
// directory they lead to.
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// One backend under test. The factory is handed the test's own directory; the memory backend
// ignores it.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<IntStore>(const test::TempDir&)> make;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Backend's namespace;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Backend& b, std::ostream* os) {
    *os << b.name;
}

// Members are destroyed in reverse order, so the store closes before its directory object goes.
// Keep the store declared last.
class storeContract : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        store = GetParam().make(dir);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // store without a null check.
        ASSERT_NE(store, nullptr);
    }
    test::QuietLog quiet;
    test::TempDir dir;
    std::unique_ptr<IntStore> store;
};

TEST_P(storeContract, MissingKeysReadZeroAndNeighboursStayApart) {
    store->writeInt("Timer1", 3);
    store->writeInt("music", 1);
    // Prefixes, longer numbers and other cases are different keys, still never written.
    for (const char* key : {"Cash", "Timer", "Timer10", "Timer01", "TimerStunt1", "Music", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->readInt(key), 0);
        EXPECT_FALSE(store->hasKey(key));
    }
    EXPECT_EQ(store->readInt("Timer1"), 3);
}

TEST_P(storeContract, WritesAreReadBackAtOnceIncludingZeroAndExtremes) {
    // All five values go to one key, so each write after the first must also replace the value
    // before it.
    for (std::int32_t value : {int32Min, -1, 0, 1, int32Max}) {
        SCOPED_TRACE(value);
        store->writeInt("Cash", value);
        EXPECT_EQ(store->readInt("Cash"), value);
        // A written 0 is not a missing key: first-run writes must not redo it.
        EXPECT_TRUE(store->hasKey("Cash"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    store, storeContract,
    ::testing::Values(Backend{"memory",
                              [](const test::TempDir&) -> std::unique_ptr<IntStore> {
                                  return std::make_unique<MemoryIntStore>();
                              }},
                      Backend{"sqlite",
                              [](const test::TempDir& dir) -> std::unique_ptr<IntStore> {
                                  return SqliteIntStore::open(dir.path());
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(store, ValuesSurviveReopenInANewNestedDirectory) {
    test::QuietLog quiet;
    test::TempDir dir;
    // Neither "a" nor "a/b" exists yet: opening the store has to create both levels.
    const auto dataDir = dir / "a" / "b";
    {
        // The inner block closes this store before the second open, so the values below can't come
        // from its memory.
        auto store = SqliteIntStore::open(dataDir);
        ASSERT_NE(store, nullptr);
        store->writeInt("Cash", 250);
        store->writeInt("Cash", 245);  // the last write wins
        store->writeInt("music", 0);
        store->writeInt("Low", int32Min);
        store->writeInt("High", int32Max);
        store->writeInt("Ключ", 7);
        // The values run through 0 to 3, so Timer4, Timer8 and so on up to Timer20 are written
        // zeros among other values.
        for (int n = 1; n <= 20; ++n)
            store->writeInt("Timer" + std::to_string(n), n % 4);
    }
    auto store = SqliteIntStore::open(dataDir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->readInt("Cash"), 245);
    EXPECT_TRUE(store->hasKey("music"));
    EXPECT_EQ(store->readInt("music"), 0);
    EXPECT_EQ(store->readInt("Low"), int32Min);
    EXPECT_EQ(store->readInt("High"), int32Max);
    EXPECT_EQ(store->readInt("Ключ"), 7);
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(store->readInt("Timer" + std::to_string(n)), n % 4);
    EXPECT_FALSE(store->hasKey("Timer21"));
    EXPECT_EQ(store->integrityCheck(), "ok");
}

// Coins spent and the item bought go to disk together: a batch that cannot be written leaves
// neither on disk, and both land in one go once writing works again.
TEST(store, ABatchIsHeldAndLandsTogether) {
    test::QuietLog quiet;
    test::TempDir dir;
    // Looks through a second store on the same directory, which sees only what has reached the
    // file, not what the first store holds in memory.
    auto onDisk = [&](const char* key) {
        auto other = SqliteIntStore::open(dir.path());
        return other->hasKey(key);
    };
    auto store = SqliteIntStore::open(dir.path());
    ASSERT_NE(store, nullptr);
    store->writeInt("Cash", 900);
    store->setFailWritesForTest(true);
    store->writeInts({{"BuyBikes1", 1}, {"Cash", 0}});
    EXPECT_EQ(store->readInt("Cash"), 0) << "the run sees the purchase at once";
    EXPECT_EQ(store->heldWrites(), 2u);
    EXPECT_FALSE(onDisk("BuyBikes1"));
    // The old 900 is still on disk: neither half of the failed purchase was written.
    EXPECT_EQ(SqliteIntStore::open(dir.path())->readInt("Cash"), 900);
    store->setFailWritesForTest(false);
    // This batch does not name BuyBikes1, so finding it on disk below means the held batch was
    // written too.
    store->writeInts({{"BuyRider1", 1}, {"Cash", 0}});
    EXPECT_EQ(store->heldWrites(), 0u);
    auto reopened = SqliteIntStore::open(dir.path());
    EXPECT_EQ(reopened->readInt("BuyBikes1"), 1);
    EXPECT_EQ(reopened->readInt("BuyRider1"), 1);
    EXPECT_EQ(reopened->readInt("Cash"), 0);
}

// Sets or clears an environment variable for the scope, then restores it.
class EnvOverride {
  public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvOverride() { set(old_); }

  private:
    // No value removes the variable, while an empty string sets it to empty. The cases below tell
    // the two apart.
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(store, DefaultDataDirFollowsXdgThenHomeThenCurrentDir) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/data/x", "/home/p", "/data/x/zembrik"},
        {std::nullopt, "/home/p", "/home/p/.local/share/zembrik"},
        {"", "/home/p", "/home/p/.local/share/zembrik"},
        {"relative/dir", "/home/p", "/home/p/.local/share/zembrik"},  // not absolute: ignored
        {std::nullopt, std::nullopt, "./zembrik-data"},
        {std::nullopt, "", "./zembrik-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both overrides end with each turn of the loop, so no case sees the variables of the one
        // before.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), c.expected);
    }
}

}  // namespace
}  // namespace zk
