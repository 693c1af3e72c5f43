// The game as a process: what it refuses before it starts, and how it ends on a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/OutboxAnalytics.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteIntStore.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    // Stays -1 when no pipe could be made; an end by a signal is given as 128 plus its number, as
    // shells do.
    int code = -1;
    std::string output;  // standard output and error together
};

// Starts the game with `args`; once its output contains `ready` (when given), sends `signal`.
GameRun runGame(const std::vector<std::string>& args, const std::string& ready = "",
                int signal = 0) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // execv wants non-const pointers and a closing null; the strings belong to args, which the
        // child keeps until the exec replaces it.
        std::vector<char*> argv{const_cast<char*>(ZEMBRIK_BINARY)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ZEMBRIK_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    GameRun run;
    // Signal 0 means none is wanted, so it counts as sent from the start.
    bool signalled = signal == 0;
    char buffer[4096];
    // Reads until every write end is closed, which is why the parent closed its own copy above.
    // Draining the pipe also keeps the game from blocking when it is full.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(n));
        // Searches all the output so far, since one read may end in the middle of the ready text.
        if (!signalled && run.output.find(ready) != std::string::npos) {
            ::kill(child, signal);
            signalled = true;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A game that catches SIGTERM and exits with 143 gives the same code as one killed by it (128
    // + 15), so the signal test also looks at the output and the files left behind.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TEST(appProcess, RefusesWhatItCannotUseBeforeItStarts) {
    test::TempDir dir;
    std::ofstream(dir / "huge.zs") << std::string(5u << 20, '#');
    std::ofstream(dir / "bad.zs") << "set Cash 5\nwait soon\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {"a device as the script", {"--script", "/dev/zero"}, "is not a regular file"},
        {"a folder as the script", {"--script", dir.path().string()}, "is not a regular file"},
        {"a huge script", {"--script", (dir / "huge.zs").string()}, "is larger than 4 MB"},
        {"a screenshot into no folder",
         {"--screenshot", (dir / "no" / "such" / "x.png").string()},
         "does not exist"},
        {"an empty scene name", {"--scene", ""}, "--scene wants a scene name"},
        {"an empty script name", {"--script", ""}, "--script wants a script file"},
        {"a bad number in the script",
         {"--script", (dir / "bad.zs").string()},
         "bad.zs:2: wait soon: wants a number of seconds"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir",
                                      (dir / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameRun run = runGame(args);
        EXPECT_EQ(run.code, 2) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.name << ": " << run.output;
    }
    EXPECT_FALSE(fs::exists(dir / "no"));
    // Nothing ran: the script's first line wrote no store.
    test::QuietLog quiet;
    auto store = SqliteIntStore::open(dir / "data");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->hasKey("Cash"));
}

// The export writes the events the outbox holds and says how many older ones a full outbox
// dropped.
TEST(appProcess, ExportSaysWhatAFullOutboxDropped) {
    test::TempDir dir;
    {
        test::QuietLog quiet;
        OutboxAnalytics outbox(dir.path(), {}, 3);
        for (int level = 1; level <= 5; ++level)
            outbox.logEvent("level_start", "offroad_q4n", level);
    }
    GameRun run = runGame({"--data-dir", dir.path().string(), "--export-analytics", "-"});
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("exported 3 events"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 older events were dropped when the outbox was full"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("\"offroad_q4n\":2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"offroad_q4n\":5"), std::string::npos) << run.output;
}

// Ended by a signal, the game closes the store and the outbox as on a quit (their journals are
// folded back and removed) and says which signal in its exit code.
TEST(appProcess, EndsCleanlyOnASignal) {
    // 200,000 `set` lines run for seconds without a frame; the signal comes early in them.
    std::string sets = "set Bikes 3\necho script-started\n";
    for (int i = 0; i < 200'000; ++i)
        sets += "set Cash 100\n";
    sets += "set Done 1\nwait 100000\n";
    struct Case {
        const char* name;
        int signal;
        int code;
        bool script;
        std::string text;
    } cases[] = {
        {"SIGTERM while frames run", SIGTERM, 143, false, ""},
        {"SIGINT during a script's wait", SIGINT, 130, true,
         "set Bikes 3\necho script-started\nwait 100000\n"},
        {"SIGTERM during a long run of frame-less commands", SIGTERM, 143, true, sets},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::ofstream(dir / "long.zs") << c.text;
        std::vector<std::string> args{"--headless",        "--scene", "hello",   "--data-dir",
                                      dir.path().string(), "--set",   "Cash=100"};
        if (c.script) {
            args.insert(args.end(), {"--script", (dir / "long.zs").string()});
        }
        // A script's signal comes once its first line has run.
        GameRun run =
            runGame(args, c.script ? "script-started" : "scene 'hello' is running", c.signal);
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(dir / "progress.db-wal")) << "the store was not closed";
        EXPECT_FALSE(fs::exists(dir / "analytics.db-wal")) << "the outbox was not closed";
        test::QuietLog quiet;
        auto store = SqliteIntStore::open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->readInt("Cash"), 100);
        EXPECT_EQ(store->readInt("Bikes"), c.script ? 3 : 0);
        // Stopped between two commands, long before the last `set`.
        EXPECT_FALSE(store->hasKey("Done"));
    }
}

// The menu's Quit button ends a scripted run as it ends any other: the game stops after the
// frame that asked, closes the store and exits 0; the rest of the script does not run.
TEST(appProcess, TheMenusQuitButtonEndsAScriptedRun) {
    test::TempDir dir;
    std::ofstream(dir / "quit.zs") << "wait 1\nclick Canvas/Main/Column/Exit\n"
                                      "click Canvas/Exit/Card/Yes\nset Cash 7\nwait 100000\n";
    GameRun run = runGame({"--headless", "--scene", "Menu", "--data-dir", dir.path().string(),
                           "--script-timeout", "30", "--script", (dir / "quit.zs").string()});
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("the app was asked to quit"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("stopped after"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "progress.db-wal")) << "the store was not closed";
    test::QuietLog quiet;
    auto store = SqliteIntStore::open(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->readInt("Cash"), 7) << "the script went on after the quit";
}

}  // namespace
}  // namespace zk
