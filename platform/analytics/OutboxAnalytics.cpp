#include "platform/analytics/OutboxAnalytics.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteDatabase.h"

namespace zk {
namespace {

constexpr std::string_view owner = "analytics outbox";

// AUTOINCREMENT, so that a seq is never handed out twice even once sent rows are deleted.
constexpr SqliteSchema schema{
    "CREATE TABLE IF NOT EXISTS outbox("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, key TEXT NOT NULL,"
    " value INTEGER NOT NULL, game_time REAL NOT NULL, wall_time_ms INTEGER NOT NULL)",
    "SELECT seq, name, key, value, game_time, wall_time_ms FROM outbox",
    "INSERT INTO outbox(name, key, value, game_time, wall_time_ms) VALUES(?1, ?2, ?3, ?4, ?5)"};

constexpr std::string_view insertSql =
    "INSERT INTO outbox(name, key, value, game_time, wall_time_ms) VALUES(?1, ?2, ?3, ?4, ?5)";

}  // namespace

OutboxAnalytics::OutboxAnalytics(const std::filesystem::path& dataDir, GameClock gameClock)
    : file_(dataDir / fileName), gameClock_(std::move(gameClock)) {
    if (!gameClock_) {
        gameClock_ = [start = std::chrono::steady_clock::now()] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
    try {
        db_ = SqliteDatabase::open(file_, schema, owner);
        if (db_ != nullptr) {
            auto insert = std::make_unique<SqliteStatement>(*db_, insertSql);
            if (insert->valid()) insert_ = std::move(insert);
        }
    } catch (...) {
        insert_.reset();
        db_.reset();
    }
    if (insert_ == nullptr) {
        Log::error(std::string(owner) + ": " + quoted(file_) +
                   " is not available; the analytics events of this run are dropped");
    }
}

OutboxAnalytics::~OutboxAnalytics() = default;

void OutboxAnalytics::logEvent(std::string_view name, std::string_view key, std::int32_t value) {
    if (insert_ == nullptr) return;
    try {
        SqliteStatement& insert = *insert_;
        auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        insert.bindText(1, name);
        insert.bindText(2, key);
        insert.bindInt(3, value);
        insert.bindDouble(4, gameClock_());
        insert.bindInt64(5, wallMs);
        const bool written = insert.step() == SqliteStatement::Step::Done;
        std::string error = written ? "" : db_->lastError();
        insert.reset();

        if (!written) {
            ++dropped_;
            if (!failing_) {
                failing_ = true;
                Log::error(std::string(owner) + ": cannot write to " + quoted(file_) + " (" +
                           error + "); events are dropped until it works again");
            }
        } else if (failing_) {
            failing_ = false;
            Log::info(std::string(owner) + ": writing to " + quoted(file_) + " works again; " +
                      std::to_string(dropped_) + " events were dropped");
            dropped_ = 0;
        }
    } catch (...) {
        // A throwing game clock or an allocation failure costs one event, never the caller.
        ++dropped_;
    }
}

void OutboxAnalytics::setFailWritesForTest(bool fail) {
    if (db_ != nullptr) db_->exec(fail ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
}

}  // namespace zk
