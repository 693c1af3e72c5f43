// What the SQLite store does with files it cannot use and with writes that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/core/Log.h"
#include "platform/store/MemoryIntStore.h"
#include "platform/store/SqliteIntStore.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Gives the SQLite store files it can't use, a directory it can't have and writes that fail, then
// checks what is left on disk, what can still be read and what was logged. The helpers read and
// write raw bytes, so a file can be damaged at a chosen place and compared exactly afterwards. The
// fixtures give each test its own directory and the path where the store keeps its database. Tests
// that count error lines after earlier store work clear the recent log first, and a later open
// shows what really landed.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites bytes from the given offset and leaves the rest of an existing file alone, so one
// page can be damaged inside a whole database.
void writeFile(const fs::path& path, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    // Opening for both reading and writing does not create a missing file; opening for writing
    // alone does.
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937, so the same size and seed give the same bytes again.
// Tests can rebuild the expected contents instead of keeping a copy.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng());
    return bytes;
}

// Error lines that contain every one of the fragments.
std::size_t errorLinesWith(std::initializer_list<std::string_view> fragments) {
    std::size_t count = 0;
    for (const LogLine& line : Log::recent()) {
        // Starts false for lines of other levels, and the && below can't make it true again.
        bool all = line.level == LogLevel::Error;
        for (auto f : fragments)
            all = all && line.text.find(f) != std::string::npos;
        count += all ? 1 : 0;
    }
    return count;
}

class storeRecovery : public ::testing::Test {
  protected:
    test::QuietLog quiet;
    test::TempDir dir;
    // Built from dir, so it must stay declared after it.
    fs::path db = dir / "progress.db";
};

// One way to spoil the database path: make puts something there that the store can't use.
struct Unusable {
    const char* name;
    std::function<void(const fs::path& db)> make;
};
void PrintTo(const Unusable& u, std::ostream* os) {
    *os << u.name;
}

// storeRecovery is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class storeUnusableFile : public storeRecovery, public ::testing::WithParamInterface<Unusable> {};

TEST_P(storeUnusableFile, IsMovedAsideUntouchedAndAFreshStoreTakesOver) {
    GetParam().make(db);
    // Noted before the store opens, because by then the path holds the new database instead.
    const bool wasDirectory = fs::is_directory(db);
    const std::string before = wasDirectory ? "" : readFile(db);
    const fs::path wal = dir / "progress.db-wal";
    const std::string walBefore = fs::exists(wal) ? readFile(wal) : "";
    // Making the damaged file may itself open a store; the count of error lines below is for the
    // next open alone.
    Log::clearRecent();

    {
        auto store = SqliteIntStore::open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->hasKey("key-1"));
        store->writeInt("Cash", 42);
    }

    const fs::path aside = dir / "progress.db.corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    if (wasDirectory) {
        EXPECT_EQ(readFile(aside / "note"), "kept");
    } else {
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of random bytes.
        EXPECT_TRUE(readFile(aside) == before) << "the aside file differs from the original";
    }
    // The stale journal goes with its file; left behind it would be replayed into the new one.
    if (!walBefore.empty()) {
        EXPECT_TRUE(readFile(dir / "progress.db.corrupt-1-wal") == walBefore) << "the -wal differs";
    }
    EXPECT_EQ(errorLinesWith({db.string(), aside.string()}), 1u);

    // The second open must accept the new file as it is: the value is there and nothing more is
    // moved aside.
    auto reopened = SqliteIntStore::open(dir.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->readInt("Cash"), 42);
    EXPECT_FALSE(fs::exists(dir / "progress.db.corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(
    store, storeUnusableFile,
    ::testing::Values(Unusable{"garbage",
                               [](const fs::path& db) {
                                   writeFile(db, randomBytes(8192, 1));
                                   // The path is copied first because += changes it in place. It
                                   // adds no separator, so the result is progress.db-wal beside
                                   // the database.
                                   writeFile(fs::path(db) += "-wal", randomBytes(4096, 2));
                               }},
                      Unusable{"damagedPage",
                               [](const fs::path& db) {
                                   {
                                       // The block closes the store before the file is measured
                                       // and damaged.
                                       auto store = SqliteIntStore::open(db.parent_path());
                                       // Many long keys make the file span many pages, which
                                       // leaves a middle page to damage.
                                       for (int n = 0; n < 1500; ++n) {
                                           store->writeInt(
                                               "key-" + std::to_string(n) + "-padded-to-span-pages",
                                               n);
                                       }
                                   }
                                   // Page 1 stays intact, so SQLite takes the file for a database;
                                   // only the check at open can tell.
                                   auto size = static_cast<std::streamoff>(fs::file_size(db));
                                   // Integer division rounds down to a multiple of 4096 near the
                                   // middle. A file of 81920 bytes has 20 such blocks, so the
                                   // damage starts at 10 * 4096 = 40960, well past the first page.
                                   writeFile(db, randomBytes(4096, 3), (size / 4096 / 2) * 4096);
                               }},
                      Unusable{"directoryInItsPlace",
                               [](const fs::path& db) {
                                   fs::create_directories(db);
                                   writeFile(db / "note", "kept");
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(storeRecovery, EachCorruptionKeepsEarlierAsides) {
    writeFile(db, randomBytes(4096, 1));
    ASSERT_NE(SqliteIntStore::open(dir.path()), nullptr);
    // Removes the fresh database the first open left. writeFile does not shorten an existing file,
    // so old bytes could remain after the new ones and spoil the comparison.
    fs::remove(db);
    writeFile(db, randomBytes(4096, 2));
    ASSERT_NE(SqliteIntStore::open(dir.path()), nullptr);

    EXPECT_TRUE(readFile(dir / "progress.db.corrupt-1") == randomBytes(4096, 1));
    EXPECT_TRUE(readFile(dir / "progress.db.corrupt-2") == randomBytes(4096, 2));
}

// No permission is no sign of damage: the file stays, and the run goes on in memory.
TEST_F(storeRecovery, UnreadableFileIsKept) {
    // The temporary store is closed at the end of this statement, before the file's mode changes.
    SqliteIntStore::open(dir.path())->writeInt("Cash", 1);
    ASSERT_EQ(::chmod(db.c_str(), 0), 0);
    if (::access(db.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads files whatever their mode (root); the fewDescriptors "
                        "case covers a file that cannot be opened";
    }
    auto store = openIntStore(dir.path());
    EXPECT_FALSE(store->hasKey("Cash"));
    EXPECT_FALSE(fs::exists(dir / "progress.db.corrupt-1"));
    EXPECT_EQ(errorLinesWith({db.string(), "left as it is"}), 1u);
    // Access is given back so that the original value can be read, which shows the file was not
    // replaced.
    ASSERT_EQ(::chmod(db.c_str(), 0644), 0);
    EXPECT_EQ(SqliteIntStore::open(dir.path())->readInt("Cash"), 1);
}

TEST_F(storeRecovery, NoUsableDirectoryFallsBackToMemory) {
    const fs::path blocked = dir / "blocked";
    // A plain file stands where the directory should be, so no database can be made under that
    // path.
    writeFile(blocked, "not a directory");

    auto store = openIntStore(blocked);
    ASSERT_NE(store, nullptr);
    // The cast tells which backend was chosen; a non-null store alone would not show the fallback.
    EXPECT_NE(dynamic_cast<MemoryIntStore*>(store.get()), nullptr);
    store->writeInt("Cash", 5);
    EXPECT_EQ(store->readInt("Cash"), 5);
    EXPECT_GE(errorLinesWith({blocked.string()}), 1u);
    EXPECT_EQ(readFile(blocked), "not a directory");
}

TEST_F(storeRecovery, FailedWritesStayReadableAreLoggedOnceAndLandWithALaterWrite) {
    auto store = SqliteIntStore::open(dir.path());
    ASSERT_NE(store, nullptr);
    store->writeInt("Cash", 5);
    Log::clearRecent();

    store->setFailWritesForTest(true);
    store->writeInt("Cash", 10);
    store->writeInt("Timer3", 2);
    store->writeInt("Cash", 15);
    EXPECT_EQ(store->readInt("Cash"), 15);
    EXPECT_EQ(store->readInt("Timer3"), 2);
    // Three writes failed but two keys are held: the later Cash, 15, took the place of 10.
    EXPECT_EQ(store->heldWrites(), 2u);
    EXPECT_EQ(errorLinesWith({db.string(), "\"Cash\""}), 1u);
    EXPECT_EQ(Log::errorCount(), 1u);
    {
        // The failure is real: the file still holds the state before it.
        auto other = SqliteIntStore::open(dir.path());
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->readInt("Cash"), 5);
        EXPECT_FALSE(other->hasKey("Timer3"));
    }

    // Retried once as many writes as there are held values have come in.
    store->setFailWritesForTest(false);
    // Cash and Timer3 are held, so three writes are one more than the number of held values.
    for (int i = 0; i < 3; ++i)
        store->writeInt("Bikes", 1);
    // Checked before the store closes, so the held values landed with a write and not at the
    // close.
    EXPECT_EQ(store->heldWrites(), 0u);
    EXPECT_TRUE(Log::contains("works again"));
    store.reset();

    auto reopened = SqliteIntStore::open(dir.path());
    EXPECT_EQ(reopened->readInt("Cash"), 15);
    EXPECT_EQ(reopened->readInt("Timer3"), 2);
    EXPECT_EQ(reopened->readInt("Bikes"), 1);
}

TEST_F(storeRecovery, HeldWritesGetALastChanceAtClose) {
    for (bool stillFailing : {false, true}) {
        SCOPED_TRACE(stillFailing ? "still failing at close" : "recovered before close");
        // A directory for each turn, so the Cash saved in the first can't be found in the second.
        test::TempDir here;
        Log::clearRecent();
        {
            auto store = SqliteIntStore::open(here.path());
            store->setFailWritesForTest(true);
            store->writeInt("Cash", 7);
            // No write follows this, so the held value has only the close at the end of the block
            // to reach the disk.
            if (!stillFailing) store->setFailWritesForTest(false);
        }
        // Cash is on disk only if writing worked again before the close; otherwise one error line
        // must name it as lost.
        EXPECT_EQ(SqliteIntStore::open(here.path())->hasKey("Cash"), !stillFailing);
        EXPECT_EQ(errorLinesWith({"lost", "\"Cash\""}), stillFailing ? 1u : 0u);
    }
}

}  // namespace
}  // namespace zk
