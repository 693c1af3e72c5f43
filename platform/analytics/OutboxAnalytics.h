#pragma once
// The durable analytics backend: every event becomes one row of an outbox file (analytics.db in
// the data directory), table outbox(seq, name, key, value, game_time, wall_time_ms), where a
// later sender will pick it up. seq only grows, also after rows have been sent and removed.
// The outbox holds at most `maxEvents` rows, as an outbox on a phone must while nothing sends
// them: once full, each new event drops the oldest, and the count of events dropped that way
// is kept beside them (table outbox_meta, key "dropped"), where the export reports it.
//
// Implements: durable recording, the bound, and export (exportJsonLines). Does not yet: deliver
// anything over the network.
// Fire and forget: an outbox that cannot be opened or written logs that once per streak of
// failures and drops the events; it never throws and never delays the caller beyond one local
// write. Not thread-safe.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "platform/analytics/AnalyticsService.h"

namespace zk {

class SqliteDatabase;
class SqliteStatement;

class OutboxAnalytics final : public AnalyticsService {
  public:
    static constexpr std::string_view fileName = "analytics.db";
    // Seconds of game time, recorded with each event. Without one, the seconds since the outbox
    // was made are used.
    using GameClock = std::function<double()>;

    // About a day of play at the rate a player's runs send events.
    static constexpr std::int64_t defaultMaxEvents = 10'000;

    explicit OutboxAnalytics(const std::filesystem::path& dataDir, GameClock gameClock = {},
                             std::int64_t maxEvents = defaultMaxEvents);
    ~OutboxAnalytics() override;

    void logEvent(std::string_view name, std::string_view key, std::int32_t value) override;

    bool isOpen() const { return insert_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // Makes SQLite refuse every write, the way a full disk would.
    void setFailWritesForTest(bool fail);

  private:
    // After an insert: drops the oldest rows past the bound and counts them; "" when done (or
    // there was nothing to drop), else SQLite's reason.
    std::string trim();

    std::filesystem::path file_;
    GameClock gameClock_;
    std::int64_t maxEvents_;
    std::unique_ptr<SqliteDatabase> db_;
    // After db_: finalized before it closes.
    std::unique_ptr<SqliteStatement> insert_;
    std::unique_ptr<SqliteStatement> overflow_;  // rows past the bound, counted
    std::unique_ptr<SqliteStatement> trim_;      // ... and dropped
    std::unique_ptr<SqliteStatement> count_;     // ... and added to outbox_meta's "dropped"
    bool failing_ = false;
    bool full_ = false;  // the bound was reached in this run (said once)
    long dropped_ = 0;   // events lost in the current streak of failures
};

// Writes the outbox as JSON Lines, oldest first, one object per event:
//   {"seq":1,"name":"level_start","params":{"offroad_q4n":5},"time":1718000000000,"game_time":3.5}
// with "time" in milliseconds since the Unix epoch and "game_time" in seconds. Returns the number
// of lines; `dropped`, when given, gets the count of older events the full outbox dropped (0 for
// an outbox made before it kept one). Reads a running game's outbox safely. Throws
// std::runtime_error naming the file when it cannot be read (a missing file is not created).
std::size_t exportJsonLines(const std::filesystem::path& outboxFile, std::ostream& out,
                            std::int64_t* dropped = nullptr);

}  // namespace zk
