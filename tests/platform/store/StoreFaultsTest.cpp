// The store under faults of the phone rather than of the file: no descriptors left, a read-only
// folder, a file of another program's making, a full disk, values the game never writes. In every
// case the saved progress ("Cash" 100) survives the run, and nothing sound is moved aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/MemoryIntStore.h"
#include "platform/store/SqliteIntStore.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::size_t linesWith(LogLevel level, std::string_view fragment) {
    std::size_t count = 0;
    for (const LogLine& line : Log::recent())
        count += line.level == level && line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

std::vector<std::string> asides(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
        if (!journal && (name.find(".corrupt-") != std::string::npos ||
                         name.find(".foreign-") != std::string::npos)) {
            names.push_back(name);
        }
    }
    return names;
}

void saveCash(const fs::path& dir) {
    SqliteIntStore::open(dir)->writeInt("Cash", 100);
}

// The game's own table, as the store makes it.
constexpr std::string_view gameTable =
    "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// "Cash" 100 saved in DIR/card/progress.db, and DIR/progress.db a link to it.
void saveCashBehindLink(const fs::path& dir) {
    saveCash(dir / "card");
    fs::create_symlink(fs::path("card") / "progress.db", dir / "progress.db");
}

// Makes progress.db the way some other program (or hand) left it: `sql` runs on an open file.
void makeFile(const fs::path& dir, std::string sql) {
    static std::vector<std::string> keep;  // SqliteSchema holds views
    keep.push_back(std::move(sql));
    SqliteDatabase::open(dir / "progress.db", {keep.back(), "SELECT 1", "SELECT 1"}, "test");
}

// Holds every free descriptor (under a lowered limit) for as long as it lives.
class NoDescriptors {
  public:
    NoDescriptors() {
        checkStoreTypesOnce();
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = 64;
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            held_.push_back(fd);
    }
    ~NoDescriptors() {
        for (int fd : held_)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }

  private:
    // The undefined-behaviour checker verifies the object of a virtual call by reading the
    // process's memory map, which takes a descriptor; with none left it would report a sound
    // store as broken. It remembers each type it has checked, so each store type is used once
    // while descriptors are still there.
    static void checkStoreTypesOnce() {
        test::TempDir dir;
        std::unique_ptr<IntStore> stores[] = {std::make_unique<MemoryIntStore>(),
                                              SqliteIntStore::open(dir.path())};
        for (auto& store : stores) {
            if (!store) continue;
            store->writeInt("warm", store->readInt("warm") + (store->hasKey("warm") ? 1 : 0));
            store->writeInts({{"warm", 1}});
        }
    }

    rlimit saved_{};
    std::vector<int> held_;
};

// Files of this process cannot grow while it lives: a write past their end fails in the
// kernel, the way it fails on a full disk (late, when a commit reaches the journal).
class FullDisk {
  public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// A folder this process may not write to. Root writes through any mode, so for root the folder
// is made immutable instead, which binds root too. false when neither can be had.
bool setReadOnly(const fs::path& dir, bool on) {
    if (::geteuid() != 0) return ::chmod(dir.c_str(), on ? 0555 : 0755) == 0;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The common run: the game reads "Cash" and writes "Bikes". Returns what "Cash" read, or
// nothing when the fault cannot be made here.
std::optional<std::int32_t> readAndWrite(const fs::path& dir) {
    auto store = openIntStore(dir);
    std::int32_t cash = store->readInt("Cash");
    store->writeInt("Bikes", 2);
    return cash;
}

struct Fault {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    // What the store reads for "Cash" while the fault lasts, and after it at the next start.
    std::int32_t cashSeen, cashAfter;
    bool writesLand;     // this run's writes are on disk at the next start
    const char* aside;   // the name the file is moved to, or "" when it must stay
    const char* logged;  // what an error or warning says, or "" when none may be logged
    std::function<std::optional<std::int32_t>(const fs::path& dir)> run = readAndWrite;
};
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class storeFault : public ::testing::TestWithParam<Fault> {
  protected:
    test::QuietLog quiet;
    test::TempDir dir;
};

TEST_P(storeFault, KeepsTheSavedProgress) {
    const Fault& fault = GetParam();
    fault.make(dir.path());
    Log::clearRecent();
    std::optional<std::int32_t> cash = fault.run(dir.path());
    if (!cash) {
        GTEST_SKIP() << "this fault cannot be made here for this user (a folder's mode does not "
                        "bind root)";
    }
    EXPECT_EQ(*cash, fault.cashSeen);
    if (*fault.logged) {
        EXPECT_GE(
            linesWith(LogLevel::Error, fault.logged) + linesWith(LogLevel::Warning, fault.logged),
            1u)
            << "no log line says: " << fault.logged;
    } else {
        EXPECT_EQ(linesWith(LogLevel::Error, "") + linesWith(LogLevel::Warning, ""), 0u)
            << "a sound file opens without a word";
    }

    // The next, healthy start.
    auto store = SqliteIntStore::open(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->readInt("Cash"), fault.cashAfter);
    EXPECT_EQ(store->hasKey("Bikes"), fault.writesLand);
    const std::vector<std::string> expected =
        *fault.aside ? std::vector<std::string>{fault.aside} : std::vector<std::string>{};
    EXPECT_EQ(asides(dir.path()), expected);
}

constexpr int fullDiskWrites = 2000;

INSTANTIATE_TEST_SUITE_P(
    store, storeFault,
    ::testing::Values(
        Fault{"fewDescriptors", saveCash, 0, 100, false, "", "left as it is",
              [](const fs::path& dir) -> std::optional<std::int32_t> {
                  NoDescriptors none;
                  return readAndWrite(dir);
              }},
        Fault{"readOnlyFolder", saveCash, 100, 100, false, "", "is read-only",
              [](const fs::path& dir) -> std::optional<std::int32_t> {
                  if (!setReadOnly(dir, true) || ::access(dir.c_str(), W_OK) == 0) {
                      setReadOnly(dir, false);
                      return std::nullopt;
                  }
                  auto cash = readAndWrite(dir);  // closes while the folder is still read-only
                  EXPECT_TRUE(setReadOnly(dir, false));
                  EXPECT_EQ(linesWith(LogLevel::Error, "cannot save \"Bikes\""), 1u);
                  return cash;
              }},
        Fault{"tableWithoutUniqueKey",
              [](const fs::path& dir) {
                  makeFile(dir,
                           "CREATE TABLE progress(key TEXT, value INTEGER);"
                           "INSERT INTO progress VALUES('Cash', 7), ('Cash', 100)");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"viewOfThatName",
              [](const fs::path& dir) {
                  makeFile(dir, "CREATE VIEW progress AS SELECT 'Cash' AS key, 100 AS value");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"otherColumns",
              [](const fs::path& dir) { makeFile(dir, "CREATE TABLE progress(name TEXT)"); }, 0, 0,
              true, "progress.db.foreign-1", "another shape"},
        // Tables of our name that are not the game's, though our statements prepare on them:
        // each would lose writes or read them back wrong, so each is foreign.
        Fault{"valueText",
              [](const fs::path& dir) {
                  makeFile(dir,
                           "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
                           "INSERT INTO progress VALUES('Cash', 100)");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"valueTextStrict",
              [](const fs::path& dir) {
                  makeFile(dir,
                           "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
                           " STRICT; INSERT INTO progress VALUES('Cash', 100)");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"triggerIgnoringUpdates",
              [](const fs::path& dir) {
                  makeFile(dir, std::string(gameTable) +
                                    "; INSERT INTO progress VALUES('Cash', 100), ('Bikes', 0);"
                                    "CREATE TRIGGER keep BEFORE UPDATE ON progress"
                                    " BEGIN SELECT RAISE(IGNORE); END");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"triggerDeletingInserts",
              [](const fs::path& dir) {
                  makeFile(dir, std::string(gameTable) +
                                    "; INSERT INTO progress VALUES('Cash', 100);"
                                    "CREATE TRIGGER gone AFTER INSERT ON progress"
                                    " BEGIN DELETE FROM progress WHERE key = NEW.key; END");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"extraNotNullColumn",
              [](const fs::path& dir) {
                  makeFile(dir,
                           "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL,"
                           " value INTEGER NOT NULL, since INTEGER NOT NULL);"
                           "INSERT INTO progress VALUES('Cash', 100, 0)");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"checkConstraint",
              [](const fs::path& dir) {
                  makeFile(dir,
                           "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL,"
                           " value INTEGER NOT NULL CHECK(value >= 100));"
                           "INSERT INTO progress VALUES('Cash', 100)");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        Fault{"integerKey",
              [](const fs::path& dir) {
                  makeFile(dir,
                           "CREATE TABLE progress(key INTEGER PRIMARY KEY, value INTEGER NOT NULL);"
                           "INSERT INTO progress VALUES(1, 100)");
              },
              0, 0, true, "progress.db.foreign-1", "another shape"},
        Fault{"uniqueIndexOnValue",
              [](const fs::path& dir) {
                  makeFile(dir, std::string(gameTable) +
                                    "; INSERT INTO progress VALUES('Cash', 100), ('Rider', 2);"
                                    "CREATE UNIQUE INDEX once ON progress(value)");
              },
              100, 100, true, "progress.db.foreign-1", "another shape"},
        // The game's own table, beside another program's table with its own index and trigger.
        Fault{"gamesOwnTable",
              [](const fs::path& dir) {
                  makeFile(dir, std::string(gameTable) +
                                    "; INSERT INTO progress VALUES('Cash', 100);"
                                    "CREATE TABLE notes(line TEXT); CREATE INDEX byLine ON notes(line);"
                                    "CREATE TRIGGER stamp AFTER INSERT ON notes BEGIN SELECT 1; END");
              },
              100, 100, true, "", ""},
        // A link to the file whose target cannot be reached now (a card taken out, a folder the
        // user may not enter) stays as it is; the run goes on in memory, and the next start with
        // the target back reads the saved progress through it.
        Fault{"danglingLink", saveCashBehindLink, 0, 100, false, "", "left as it is",
              [](const fs::path& dir) -> std::optional<std::int32_t> {
                  fs::rename(dir / "card", dir / "card-out");
                  auto cash = readAndWrite(dir);
                  EXPECT_TRUE(fs::is_symlink(dir / "progress.db"));
                  fs::rename(dir / "card-out", dir / "card");
                  return cash;
              }},
        Fault{"linkToAMissingFile", saveCashBehindLink, 0, 100, false, "", "left as it is",
              [](const fs::path& dir) -> std::optional<std::int32_t> {
                  fs::rename(dir / "card" / "progress.db", dir / "progress.away");
                  auto cash = readAndWrite(dir);
                  EXPECT_FALSE(fs::exists(dir / "card" / "progress.db"))
                      << "a file was made through the link";
                  fs::rename(dir / "progress.away", dir / "card" / "progress.db");
                  return cash;
              }},
        Fault{"linkIntoAClosedFolder", saveCashBehindLink, 0, 100, false, "", "left as it is",
              [](const fs::path& dir) -> std::optional<std::int32_t> {
                  const fs::path card = dir / "card";
                  EXPECT_EQ(::chmod(card.c_str(), 0600), 0);
                  std::optional<std::int32_t> cash;
                  // Root enters any folder whatever its mode: the row is skipped for root.
                  if (::access((card / "progress.db").c_str(), R_OK) != 0) cash = readAndWrite(dir);
                  EXPECT_EQ(::chmod(card.c_str(), 0755), 0);
                  return cash;
              }},
        Fault{"oddValues",
              [](const fs::path& dir) {
                  makeFile(dir,
                           "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL,"
                           " value INTEGER NOT NULL);"
                           "INSERT INTO progress VALUES('Cash', 100), ('text', 'seven'),"
                           " ('real', 3.7), ('wide', 1099511627781), ('blob', x'0102')");
              },
              100, 100, true, "", "reads as 0",
              [](const fs::path& dir) -> std::optional<std::int32_t> {
                  auto store = openIntStore(dir);
                  for (const char* key : {"text", "real", "wide", "blob"}) {
                      EXPECT_EQ(store->readInt(key), 0) << key;
                      EXPECT_EQ(linesWith(LogLevel::Warning, "\"" + std::string(key) + "\""), 1u)
                          << key;
                  }
                  store->writeInt("Bikes", 2);
                  return store->readInt("Cash");
              }},
        Fault{"fullDisk", saveCash, 100, 100, false, "", " more",
              [](const fs::path& dir) -> std::optional<std::int32_t> {
                  auto store = SqliteIntStore::open(dir);
                  FullDisk full;
                  for (int i = 0; i < fullDiskWrites; ++i)
                      store->writeInt("key" + std::to_string(i), i);
                  store->writeInt("Bikes", 2);
                  EXPECT_EQ(store->readInt("key1234"), 1234);
                  EXPECT_GT(store->heldWrites(), fullDiskWrites / 2u);
                  // One batch retried at a bounded rate: a constant per write, not a backlog.
                  EXPECT_LE(store->retriedValues(), 4u * fullDiskWrites);
                  EXPECT_EQ(Log::errorCount(), 1u);
                  std::int32_t cash = store->readInt("Cash");
                  store.reset();  // the last try at close fails too
                  for (const LogLine& line : Log::recent()) {
                      if (line.text.find("are lost") != std::string::npos) {
                          EXPECT_LT(line.text.size(), 400u) << line.text;
                      }
                  }
                  return cash;
              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Read back from the connection: a store opened without a WAL journal or with synchronous=OFF
// would pass every kill test (the page cache survives SIGKILL) and still lose a power cut.
TEST(storeSettings, WalJournalAndNormalSync) {
    test::QuietLog quiet;
    test::TempDir dir;
    auto store = SqliteIntStore::open(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->setting("journal_mode"), "wal");
    EXPECT_EQ(store->setting("synchronous"), "1");  // NORMAL
}

}  // namespace
}  // namespace zk
