#pragma once
// The durable analytics backend: every event becomes one row of an outbox file (analytics.db in
// the data directory), table outbox(seq, name, key, value, game_time, wall_time_ms), where a
// later sender will pick it up. seq only grows, also after rows have been sent and removed.
//
// Implements: durable recording and export (exportJsonLines). Does not yet: deliver anything
// over the network, or bound the outbox's size.
// Fire and forget: an outbox that cannot be opened or written logs that once per streak of
// failures and drops the events; it never throws and never delays the caller beyond one local
// write. Not thread-safe.
#include <chrono>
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

    explicit OutboxAnalytics(const std::filesystem::path& dataDir, GameClock gameClock = {});
    ~OutboxAnalytics() override;

    void logEvent(std::string_view name, std::string_view key, std::int32_t value) override;

    bool isOpen() const { return insert_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // Makes SQLite refuse every write, the way a full disk would.
    void setFailWritesForTest(bool fail);

  private:
    std::filesystem::path file_;
    GameClock gameClock_;
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteStatement> insert_;  // after db_: finalized before it closes
    bool failing_ = false;
    long dropped_ = 0;  // events lost in the current streak of failures
};

// Writes the outbox as JSON Lines, oldest first, one object per event:
//   {"seq":1,"name":"level_start","params":{"offroad_q4n":5},"time":1718000000000,"game_time":3.5}
// with "time" in milliseconds since the Unix epoch and "game_time" in seconds. Returns the number
// of lines. Reads a running game's outbox safely. Throws std::runtime_error naming the file when
// it cannot be read (a missing file is not created).
std::size_t exportJsonLines(const std::filesystem::path& outboxFile, std::ostream& out);

}  // namespace zk
