// The store under other processes: killed writers and a second writer on the same file.
//
// The kill test forks a child that writes and acknowledges each write over a pipe once the
// write call returned; the parent SIGKILLs it at a random moment (also during its open),
// reopens the store and demands every acknowledged value and a sound file. Rounds and seed:
// ZEMBRIK_KILL_ROUNDS (default 200) and ZEMBRIK_KILL_SEED (default 1); a soak run sets a few
// thousand rounds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <random>

#include "platform/core/Log.h"
#include "platform/store/SqliteIntStore.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

long envOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// Rotating over a prime number of keys mixes inserts (first rounds) with updates.
std::string keyFor(int i) {
    return "k" + std::to_string(i % 97);
}

bool hasAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

constexpr int writesPerChild = 20000;

// Forks a child that writes and acknowledges through a pipe (`work`, given the pipe's write
// end; it never returns), kills it after `delayUs` microseconds and puts in `last` the last
// acknowledgement it sent before the kill (-1: none).
template <class Work>
void killAfter(Work&& work, int delayUs, int& last) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        work(fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(delayUs));
    ::kill(child, SIGKILL);
    // Acks sent before the kill are still in the pipe; read to end of file.
    last = -1;
    for (int i; ::read(fds[0], &i, sizeof i) == sizeof i;)
        last = i;
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "child exit status " << WEXITSTATUS(status);
}

// Runs in the child; never returns. Exit codes other than 0 are failures the parent reports.
[[noreturn]] void writeAndAcknowledge(const fs::path& dir, int ackFd, std::int32_t base) {
    test::QuietLog quiet;
    auto store = SqliteIntStore::open(dir);
    if (store == nullptr) ::_exit(2);
    for (int i = 0; i < writesPerChild; ++i) {
        store->writeInt(keyFor(i), base + i);
        // A write that is only held in memory has not reached the file: not acknowledged.
        if (store->heldWrites() != 0) ::_exit(3);
        if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    ::_exit(0);
}

TEST(storeProcess, KilledWriterLosesNoAcknowledgedWrite) {
    test::QuietLog quiet;
    const long rounds = envOr("ZEMBRIK_KILL_ROUNDS", 200);
    const auto seed = static_cast<unsigned>(envOr("ZEMBRIK_KILL_SEED", 1));
    ASSERT_LE(rounds, std::numeric_limits<std::int32_t>::max() / writesPerChild);
    SCOPED_TRACE("ZEMBRIK_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    // Up to a few milliseconds: a child's open takes about one, so some kills land in it.
    std::uniform_int_distribution<int> delayUs(0, 8000);

    test::TempDir dir;
    std::map<std::string, std::int32_t> acknowledged;  // key -> last acknowledged value
    long killedBeforeFirstAck = 0;
    long totalAcks = 0;

    for (long round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto base = static_cast<std::int32_t>(round * writesPerChild);
        int last = -1;
        ASSERT_NO_FATAL_FAILURE(killAfter(
            [&](int ackFd) { writeAndAcknowledge(dir.path(), ackFd, base); }, delayUs(rng), last));

        for (int i = 0; i <= last; ++i)
            acknowledged[keyFor(i)] = base + i;
        killedBeforeFirstAck += last < 0 ? 1 : 0;
        totalAcks += last + 1;

        auto store = SqliteIntStore::open(dir.path());
        ASSERT_NE(store, nullptr);
        ASSERT_FALSE(hasAside(dir.path())) << "a kill left a file the store could not use";
        ASSERT_EQ(store->integrityCheck(), "ok");
        // At most one write can have committed without its ack reaching the pipe.
        const std::int32_t newestPossible = base + last + 1;
        for (const auto& [key, value] : acknowledged) {
            ASSERT_TRUE(store->hasKey(key)) << key;
            const std::int32_t stored = store->readInt(key);
            ASSERT_GE(stored, value) << key;
            ASSERT_LE(stored, newestPossible) << key;
        }
    }
    std::cout << rounds << " rounds, " << totalAcks << " acknowledged writes, "
              << killedBeforeFirstAck << " kills before the first ack\n";
    EXPECT_GT(killedBeforeFirstAck, 0) << "no kill landed during open";
    EXPECT_LT(killedBeforeFirstAck, rounds) << "no kill landed among the writes";
}

// The kill test's rounds for batches, as one outcome of the game writes them (an unlock, the
// stars, the best time and the coins): the child writes batches of the same value under every
// key and acknowledges each; after each kill every key holds the same value, at least the last
// acknowledged one. A batch cut in two would leave two values.
[[noreturn]] void writeBatchesAndAcknowledge(const fs::path& dir, int ackFd, std::int32_t base) {
    test::QuietLog quiet;
    auto store = SqliteIntStore::open(dir);
    if (store == nullptr) ::_exit(2);
    for (int i = 0; i < writesPerChild; ++i) {
        store->writeInts({{"UnlockLevels", base + i},
                          {"Timer" + std::to_string(i % 20), base + i},
                          {"BestTime", base + i},
                          {"Cash", base + i}});
        if (store->heldWrites() != 0) ::_exit(3);
        if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    ::_exit(0);
}

TEST(storeProcess, KilledWriterLeavesEveryBatchWholeOrAbsent) {
    test::QuietLog quiet;
    const long rounds = envOr("ZEMBRIK_KILL_ROUNDS", 200) / 4 + 1;
    const auto seed = static_cast<unsigned>(envOr("ZEMBRIK_KILL_SEED", 1));
    ASSERT_LE(rounds, std::numeric_limits<std::int32_t>::max() / writesPerChild);
    SCOPED_TRACE("ZEMBRIK_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    test::TempDir dir;
    std::int32_t acknowledged = -1;
    long killedAmongWrites = 0;

    for (long round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto base = static_cast<std::int32_t>(round * writesPerChild);
        int last = -1;
        ASSERT_NO_FATAL_FAILURE(
            killAfter([&](int ackFd) { writeBatchesAndAcknowledge(dir.path(), ackFd, base); },
                      delayUs(rng), last));
        if (last >= 0) acknowledged = base + last;
        killedAmongWrites += last >= 0 ? 1 : 0;

        auto store = SqliteIntStore::open(dir.path());
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->integrityCheck(), "ok");
        if (acknowledged < 0) continue;
        const std::int32_t cash = store->readInt("Cash");
        ASSERT_GE(cash, acknowledged);
        ASSERT_LE(cash, base + last + 1) << "at most one batch past the last acknowledgement";
        EXPECT_EQ(store->readInt("UnlockLevels"), cash);
        EXPECT_EQ(store->readInt("BestTime"), cash);
        const int i = static_cast<int>(cash % writesPerChild);
        EXPECT_EQ(store->readInt("Timer" + std::to_string(i % 20)), cash)
            << "the batch with Cash " << cash;
    }
    EXPECT_GT(killedAmongWrites, 0) << "no kill landed among the writes";
}

// Both processes write their own keys and one shared key at the same time; every write must
// reach the file (the busy timeout absorbs the lock contention) and both sets must persist.
TEST(storeProcess, TwoProcessesWriteTheSameStore) {
    test::QuietLog quiet;
    test::TempDir dir;
    constexpr int count = 400;
    auto writeSet = [&](SqliteIntStore& store, const std::string& prefix) {
        for (int i = 0; i < count; ++i) {
            store.writeInt(prefix + std::to_string(i), i);
            store.writeInt("shared", i);
        }
    };

    auto parent = SqliteIntStore::open(dir.path());
    ASSERT_NE(parent, nullptr);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        char start;
        if (::read(go[0], &start, 1) != 1) ::_exit(2);
        auto store = SqliteIntStore::open(dir.path());
        if (store == nullptr) ::_exit(3);
        writeSet(*store, "child");
        ::_exit(store->heldWrites() == 0 ? 0 : 4);
    }
    ::close(go[0]);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    writeSet(*parent, "parent");
    EXPECT_EQ(parent->heldWrites(), 0u);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    parent.reset();

    auto store = SqliteIntStore::open(dir.path());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(store->readInt("parent" + std::to_string(i)), i);
        ASSERT_EQ(store->readInt("child" + std::to_string(i)), i);
    }
    EXPECT_EQ(store->readInt("shared"), count - 1);
    EXPECT_EQ(store->integrityCheck(), "ok");
}

}  // namespace
}  // namespace zk
