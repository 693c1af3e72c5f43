// The best run of each level: only a faster completed run takes its place, and a kill while it
// is written leaves the old best run or the new one, whole.
//
// The kill test forks a child that offers ever faster runs of one level and acknowledges each
// one kept over a pipe once the offer returned; the parent SIGKILLs it at a random moment and
// demands a best run that reads whole and is the last acknowledged one or the one after it.
// Rounds and seed: ZEMBRIK_KILL_ROUNDS (default 200, of which a fifth here) and
// ZEMBRIK_KILL_SEED (default 1).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>

#include "runs/BestRuns.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

namespace zk::test {
namespace {

long envOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// A completed run of `level` in `seconds`, with some frames and poses so that a file takes a
// few writes of the disk.
zk::Run completed(int mode, int level, float seconds, int frames = 3000) {
    zk::Run run;
    run.start.scene = mode == 2 ? "Stunt Mode" : "ZUV_bicycle_FullSuspension";
    run.start.mode = mode;
    run.start.level = level;
    run.outcome.end = RunEnd::Complete;
    run.outcome.seconds = seconds;
    run.outcome.stars = 3;
    for (int i = 0; i < frames; ++i) {
        RunFrame f{1.0 / 60.0, {}};
        f.input.axes[0] = float(i % 50) / 50.0f;
        run.frames.push_back(f);
        if (i % 6 == 0) run.poses.push_back({{i * 0.1f, 0, 0}, {}});
    }
    run.outcome.frames = static_cast<std::uint32_t>(frames);
    return run;
}

TEST(BestRuns, OnlyAFasterCompletedRunTakesTheBestRunsPlace) {
    QuietLog quiet;
    TempDir dir;
    BestRuns best(dir.path());
    zk::Run failed = completed(1, 4, 9.0f);
    failed.outcome.end = RunEnd::Failed;
    struct Offer {
        zk::Run run;
        bool kept;
        const char* why;
    };
    const std::vector<Offer> offers = {
        {failed, false, "a failed run is no best run, however short"},
        {completed(1, 4, 30.5f), true, "the first completed run of a level"},
        {completed(1, 4, 31.0f), false, "a slower one"},
        {completed(1, 4, 30.5f), false, "an equal one"},
        {completed(1, 4, 29.25f), true, "a faster one"},
        {completed(2, 4, 40.0f), true, "stunt level 4 is another level"},
        {completed(1, 5, 45.0f), true, "and so is career level 5"},
        {completed(1, 4, 29.0f), true, "faster again"},
    };
    for (const Offer& o : offers)
        EXPECT_EQ(best.offer(o.run), o.kept) << o.why;
    ASSERT_TRUE(best.best(1, 4));
    EXPECT_EQ(best.best(1, 4)->outcome.seconds, 29.0f);
    EXPECT_EQ(best.best(2, 4)->outcome.seconds, 40.0f);
    EXPECT_EQ(best.best(1, 5)->outcome.seconds, 45.0f);
    EXPECT_FALSE(best.best(1, 6));
    EXPECT_NE(best.fileFor(1, 4), best.fileFor(2, 4));
}

TEST(BestRuns, ADamagedBestRunGivesWayToTheNextCompletedRun) {
    QuietLog quiet;
    TempDir dir;
    BestRuns best(dir.path());
    ASSERT_TRUE(best.offer(completed(1, 2, 20.0f)));
    {
        std::fstream f(best.fileFor(1, 2), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put('\x7f');
    }
    EXPECT_FALSE(best.best(1, 2)) << "a damaged file must not be played";
    EXPECT_TRUE(best.offer(completed(1, 2, 25.0f)));
    EXPECT_EQ(best.best(1, 2)->outcome.seconds, 25.0f);
}

constexpr int kOffers = 100000;

float secondsOf(int i) {
    return 5000.0f - 0.04f * float(i);
}

// Runs in the child; never returns.
[[noreturn]] void offerAndAcknowledge(const std::filesystem::path& dir, int ackFd) {
    QuietLog quiet;
    BestRuns best(dir);
    for (int i = 0; i < kOffers; ++i) {
        if (!best.offer(completed(1, 1, secondsOf(i), 600 + i % 400))) ::_exit(3);
        if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    ::_exit(0);
}

TEST(BestRuns, AKillWhileTheBestRunIsWrittenLeavesTheOldOrTheNewWhole) {
    QuietLog quiet;
    const long rounds = envOr("ZEMBRIK_KILL_ROUNDS", 200) / 5 + 1;
    const auto seed = static_cast<unsigned>(envOr("ZEMBRIK_KILL_SEED", 1));
    SCOPED_TRACE("ZEMBRIK_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    long killedAmongWrites = 0;
    for (long round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            offerAndAcknowledge(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int last = -1;
        for (int i; ::read(fds[0], &i, sizeof i) == sizeof i;)
            last = i;
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);

        BestRuns best(dir.path());
        auto kept = best.best(1, 1);
        if (last < 0) {
            // Killed before the first offer returned: no file, or the first one whole.
            if (kept) {
                EXPECT_EQ(kept->outcome.seconds, secondsOf(0));
            }
            continue;
        }
        ++killedAmongWrites;
        ASSERT_TRUE(kept) << "the best run after offer " << last << " is gone or damaged";
        const float s = kept->outcome.seconds;
        EXPECT_TRUE(s == secondsOf(last) || s == secondsOf(last + 1))
            << "kept " << s << " s; acknowledged " << secondsOf(last) << " s";
        EXPECT_EQ(kept->frames.size(),
                  std::size_t(600 + (s == secondsOf(last) ? last : last + 1) % 400));
        // A kill may leave the half-written file beside it; the next offer writes over it.
        EXPECT_TRUE(best.offer(completed(1, 1, 1.0f)));
        EXPECT_EQ(best.best(1, 1)->outcome.seconds, 1.0f);
    }
    EXPECT_GT(killedAmongWrites, 0) << "no kill landed among the writes";
}

}  // namespace
}  // namespace zk::test
