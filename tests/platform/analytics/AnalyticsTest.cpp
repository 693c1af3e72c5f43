// The process-wide service, the recording backend and the durable outbox with its export.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/OutboxAnalytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

using nlohmann::json;

// Wall-clock milliseconds since the epoch, the unit in which an exported line gives its "time", so
// two readings taken around some logging bracket the stamps of those events.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Exports into memory and parses line by line. json::parse throws on a malformed line, so a raw
// line break inside a name would fail the calling test here. The exporter's own return value goes
// to count, apart from the number of lines parsed, so that a test can compare the two.
std::vector<json> exportLines(const std::filesystem::path& file, std::size_t* count = nullptr) {
    std::stringstream out;
    std::size_t n = exportJsonLines(file, out);
    if (count != nullptr) *count = n;
    std::vector<json> lines;
    for (std::string line; std::getline(out, line);)
        lines.push_back(json::parse(line));
    return lines;
}

class analytics : public ::testing::Test, public test::TestContext {
  protected:
    // Whatever a test installed (an outbox on its directory) goes before the directory does.
    void TearDown() override { Analytics::install(nullptr); }
    test::TempDir dir;
};

TEST_F(analytics, SendReachesTheInstalledServiceInOrder) {
    auto recording = std::make_unique<RecordingAnalytics>();
    // The pointer is taken before the move, since the unique_ptr is empty afterwards; the object
    // itself stays where it is.
    RecordingAnalytics* events = recording.get();
    Analytics::install(std::move(recording));
    Analytics::send("level_select", "offroad_q4n", 3);
    Analytics::send("level_start", "free_q4n", 1);
    EXPECT_EQ(events->events(), (std::vector<AnalyticsEvent>{{"level_select", "offroad_q4n", 3},
                                                             {"level_start", "free_q4n", 1}}));

    // A fresh install replaces it; nothing else receives the old one's events.
    auto previous = Analytics::install(nullptr);
    // Holding the old service in previous also keeps events valid for the size check below. The
    // send in between runs with no service installed and must be harmless.
    EXPECT_EQ(previous.get(), events);
    Analytics::send("level_fail", "mini_q4n", 2);
    EXPECT_EQ(events->events().size(), 2u);
}

TEST_F(analytics, AThrowingBackendNeverReachesTheCaller) {
    struct Throwing : AnalyticsService {
        void logEvent(std::string_view, std::string_view, std::int32_t) override {
            throw std::runtime_error("broken");
        }
    };
    Analytics::install(std::make_unique<Throwing>());
    EXPECT_NO_THROW(Analytics::send("level_start", "stunt_q4n", 1));
    EXPECT_NO_THROW(Analytics::send("level_start", "stunt_q4n", 2));
    // Two events threw but one error is logged: a broken backend reports its first failure and
    // stays silent on the next.
    EXPECT_EQ(Log::errorCount(), 1u);
}

TEST_F(analytics, OutboxPersistsAcrossReopenAndExportsInOrder) {
    double gameTime = 1.5;
    // The clock captures gameTime by reference, so each assignment below shows in the next event
    // logged.
    auto clock = [&] { return gameTime; };
    const std::int64_t before = nowMs();
    {
        // The block's end destroys the outbox, so the second one has to find the first two events
        // on disk.
        OutboxAnalytics outbox(dir.path(), clock);
        ASSERT_TRUE(outbox.isOpen());
        outbox.logEvent("level_start", "offroad_q4n", 5);
        gameTime = 30.25;
        outbox.logEvent("level_complete", "offroad_q4n", 5);
    }
    {
        OutboxAnalytics outbox(dir.path(), clock);
        gameTime = 0.5;  // a new run's clock starts again
        // The two ends of the 32-bit range must come through the store and the JSON unchanged.
        outbox.logEvent("level_fail", "stunt_q4n", std::numeric_limits<std::int32_t>::min());
        outbox.logEvent("level_select", "mini_q4n", std::numeric_limits<std::int32_t>::max());
    }
    const std::int64_t after = nowMs();

    std::size_t count = 0;
    auto lines = exportLines(dir / "analytics.db", &count);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(count, 4u);
    // The doubled braces around a parameter make a JSON object, where a single pair would make a
    // two-element array. The times are exact in binary, so they can be compared with ==.
    const json expected[] = {
        {{"name", "level_start"}, {"params", {{"offroad_q4n", 5}}}, {"game_time", 1.5}},
        {{"name", "level_complete"}, {"params", {{"offroad_q4n", 5}}}, {"game_time", 30.25}},
        {{"name", "level_fail"}, {"params", {{"stunt_q4n", -2147483648LL}}}, {"game_time", 0.5}},
        {{"name", "level_select"}, {"params", {{"mini_q4n", 2147483647}}}, {"game_time", 0.5}},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].dump());
        EXPECT_EQ(lines[i]["name"], expected[i]["name"]);
        EXPECT_EQ(lines[i]["params"], expected[i]["params"]);
        EXPECT_EQ(lines[i]["game_time"], expected[i]["game_time"]);
        EXPECT_GE(lines[i]["time"].get<std::int64_t>(), before);
        EXPECT_LE(lines[i]["time"].get<std::int64_t>(), after);
        if (i > 0) {
            // Order rests on seq, not on game_time, which falls from 30.25 back to 0.5 between the
            // two runs.
            EXPECT_GT(lines[i]["seq"], lines[i - 1]["seq"]);
        }
    }
}

TEST_F(analytics, ExportEscapesEveryNameIntoOneParsableLine) {
    const std::string names[] = {"quote\"d", "back\\slash", "new\nline", "tab\tand\x01", "é✓"};
    {
        OutboxAnalytics outbox(dir.path());
        for (const auto& name : names)
            outbox.logEvent(name, name, 1);
        // The literal is split because a hex escape takes every hex digit after it: joined up, the
        // b of "byte" would become part of \xff.
        outbox.logEvent(
            "bad\xff"
            "byte",
            "k", 2);  // not UTF-8
    }
    auto lines = exportLines(dir / "analytics.db");
    ASSERT_EQ(lines.size(), std::size(names) + 1);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(lines[i]["name"], names[i]);
        EXPECT_EQ(lines[i]["params"][names[i]], 1);
    }
    // The invalid byte comes out as U+FFFD, the replacement character, whose UTF-8 form is EF BF
    // BD; the text around it is kept.
    EXPECT_EQ(lines.back()["name"],
              "bad\xEF\xBF\xBD"
              "byte");
}

TEST_F(analytics, OutboxThatCannotOpenDropsEventsQuietly) {
    const auto blocked = dir / "blocked";
    // The temporary stream closes at the end of this statement, leaving a regular file where the
    // outbox needs a directory.
    std::ofstream(blocked) << "not a directory";
    OutboxAnalytics outbox(blocked);
    EXPECT_FALSE(outbox.isOpen());
    // Opening may log more than one error, so the count is noted here and the five dropped events
    // are held to adding none.
    const std::size_t errorsAtOpen = Log::errorCount();
    EXPECT_GE(errorsAtOpen, 1u);
    EXPECT_TRUE(Log::contains((blocked / "analytics.db").string()));
    for (int i = 0; i < 5; ++i)
        EXPECT_NO_THROW(outbox.logEvent("level_start", "free_q4n", 1));
    EXPECT_EQ(Log::errorCount(), errorsAtOpen);
}

TEST_F(analytics, FailingWritesAreLoggedOnceAndCounted) {
    {
        OutboxAnalytics outbox(dir.path());
        outbox.logEvent("level_start", "offroad_q4n", 1);
        outbox.setFailWritesForTest(true);
        for (int level = 2; level <= 4; ++level) {
            EXPECT_NO_THROW(outbox.logEvent("level_start", "offroad_q4n", level));
        }
        EXPECT_EQ(Log::errorCount(), 1u);
        outbox.setFailWritesForTest(false);
        outbox.logEvent("level_start", "offroad_q4n", 5);
        // Checked while the outbox is still open: the first write that succeeds, level 5, reports
        // the loss of levels 2, 3 and 4, without waiting for the close.
        EXPECT_TRUE(Log::contains("3 events were dropped"));
    }
    auto lines = exportLines(dir / "analytics.db");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["offroad_q4n"], 1);
    EXPECT_EQ(lines[1]["params"]["offroad_q4n"], 5);
}

// Nothing may grow without end on a phone while nothing sends the events: the outbox keeps the
// newest, drops the oldest first and counts what it dropped, across runs, also when an outbox
// of an earlier run (or of a larger bound) holds more than the bound.
TEST_F(analytics, AFullOutboxDropsTheOldestAndCountsThem) {
    auto values = [](const std::vector<json>& lines) {
        std::vector<int> out;
        for (const auto& line : lines)
            out.push_back(line["params"]["k"].get<int>());
        return out;
    };
    // Starts at -1 so that the 0 expected below proves the export wrote it.
    std::int64_t dropped = -1;
    {
        OutboxAnalytics outbox(dir.path(), {}, 100);
        for (int i = 1; i <= 8; ++i)
            outbox.logEvent("e", "k", i);
    }
    auto lines = exportLines(dir / "analytics.db");
    std::stringstream ignored;
    exportJsonLines(dir / "analytics.db", ignored, &dropped);
    EXPECT_EQ(values(lines), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(dropped, 0);
    EXPECT_FALSE(Log::contains("is full"));

    {
        // Reopened with a bound of 5 over 8 stored rows. Event 9 makes 9 rows, so 1 to 4 go; 10,
        // 11 and 12 push out 5, 6 and 7, which leaves 8 to 12.
        OutboxAnalytics outbox(dir.path(), {}, 5);
        outbox.logEvent("e", "k", 9);  // 9 rows: the 4 oldest go
        for (int i = 10; i <= 12; ++i)
            outbox.logEvent("e", "k", i);
    }
    {
        OutboxAnalytics outbox(dir.path(), {}, 5);
        // Event 13 pushes out 8, leaving 9 to 13. The total dropped is 4 + 3 + 1 = 8, so the count
        // has to survive the reopening.
        outbox.logEvent("e", "k", 13);
    }
    lines = exportLines(dir / "analytics.db");
    exportJsonLines(dir / "analytics.db", ignored, &dropped);
    EXPECT_EQ(values(lines), (std::vector<int>{9, 10, 11, 12, 13}));
    EXPECT_EQ(dropped, 8);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GT(lines[i]["seq"], lines[i - 1]["seq"]);
    // Said once a run, when the bound is first reached.
    std::size_t said = 0;
    for (const auto& line : Log::recent())
        said += line.text.find("is full (5 events)") != std::string::npos;
    // One message from each of the two outboxes bounded at 5, although the first of them dropped
    // rows on four separate events.
    EXPECT_EQ(said, 2u);
}

TEST_F(analytics, ExportOfAMissingOutboxThrowsAndCreatesNothing) {
    const auto missing = dir / "nothing.db";
    std::stringstream out;
    // A try block instead of EXPECT_THROW, because the message is examined too: it must name the
    // missing path.
    try {
        exportJsonLines(missing, out);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    // Opening a database for reading can leave an empty file behind, so its absence is checked as
    // well as the exception.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace zk
