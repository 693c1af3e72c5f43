#include "platform/analytics/OutboxAnalytics.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/store/SqliteDatabase.h"

namespace zk {
namespace {

constexpr std::string_view owner = "analytics outbox";

// AUTOINCREMENT, so that a seq is never handed out twice even once sent rows are deleted.
// outbox_meta keeps counts about the outbox ("dropped": the events the bound let go).
constexpr SqliteSchema schema{
    "CREATE TABLE IF NOT EXISTS outbox("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, key TEXT NOT NULL,"
    " value INTEGER NOT NULL, game_time REAL NOT NULL, wall_time_ms INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS outbox_meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "SELECT seq, name, key, value, game_time, wall_time_ms FROM outbox",
    "INSERT INTO outbox(name, key, value, game_time, wall_time_ms) VALUES(?1, ?2, ?3, ?4, ?5)"};

constexpr std::string_view insertSql =
    "INSERT INTO outbox(name, key, value, game_time, wall_time_ms) VALUES(?1, ?2, ?3, ?4, ?5)";

// Seqs only grow and each insert takes the next, so the rows kept after an insert are those
// whose seq is within the bound of the new one: a seek on the key, whatever the outbox holds.
// Rows a sender removed leave it holding fewer.
constexpr std::string_view overflowSql =
    "SELECT last_insert_rowid() - ?1, count(*) FROM outbox WHERE seq <= last_insert_rowid() - ?1";
constexpr std::string_view trimSql = "DELETE FROM outbox WHERE seq <= ?1";
// changes(): the rows the delete before it removed, in the same transaction.
constexpr std::string_view countSql =
    "INSERT INTO outbox_meta(key, value) VALUES('dropped', changes())"
    " ON CONFLICT(key) DO UPDATE SET value = value + excluded.value";

std::unique_ptr<SqliteStatement> prepare(SqliteDatabase& db, std::string_view sql) {
    auto statement = std::make_unique<SqliteStatement>(db, sql);
    return statement->valid() ? std::move(statement) : nullptr;
}

}  // namespace

OutboxAnalytics::OutboxAnalytics(const std::filesystem::path& dataDir, GameClock gameClock,
                                 std::int64_t maxEvents)
    : file_(dataDir / fileName),
      gameClock_(std::move(gameClock)),
      maxEvents_(std::max<std::int64_t>(maxEvents, 1)) {
    if (!gameClock_) {
        gameClock_ = [start = std::chrono::steady_clock::now()] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
    try {
        db_ = SqliteDatabase::open(file_, schema, owner);
        if (db_ != nullptr) {
            // An outbox that cannot keep its bound is not used: it would grow without end.
            overflow_ = prepare(*db_, overflowSql);
            trim_ = prepare(*db_, trimSql);
            count_ = prepare(*db_, countSql);
            if (overflow_ && trim_ && count_) insert_ = prepare(*db_, insertSql);
        }
    } catch (...) {
        insert_.reset();
    }
    if (insert_ == nullptr) {
        count_.reset();
        trim_.reset();
        overflow_.reset();
        db_.reset();
        Log::error(std::string(owner) + ": " + quoted(file_) +
                   " is not available; the analytics events of this run are dropped");
    }
}

// Defined here because unique_ptr needs the complete database and statement types, which the
// header only declares.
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
        // A bound that could not be kept now is kept at the next event that can write.
        if (written) error = trim();

        if (!written) ++dropped_;
        if (!error.empty()) {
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

std::string OutboxAnalytics::trim() {
    std::string error;
    // One run of a statement; SQLite's reason is read before the reset clears it.
    auto run = [&](SqliteStatement& statement, SqliteStatement::Step wanted) {
        const bool ok = statement.step() == wanted;
        if (!ok) error = db_->lastError();
        return ok;
    };
    overflow_->bindInt64(1, maxEvents_);
    const bool counted = run(*overflow_, SqliteStatement::Step::Row);
    const std::int64_t limit = counted ? overflow_->columnInt64(0) : 0;
    const std::int64_t over = counted ? overflow_->columnInt64(1) : 0;
    overflow_->reset();
    if (!counted || over == 0) return error;

    // The rows and their count go together, or neither does.
    if (!db_->exec("BEGIN IMMEDIATE")) return db_->lastError();
    trim_->bindInt64(1, limit);
    bool done = run(*trim_, SqliteStatement::Step::Done);
    trim_->reset();
    done = done && run(*count_, SqliteStatement::Step::Done);
    count_->reset();
    if (done && !db_->exec("COMMIT")) {
        done = false;
        error = db_->lastError();
    }
    if (!done) {
        db_->exec("ROLLBACK");
        return error;
    }
    if (!full_) {
        full_ = true;
        Log::warning(
            std::string(owner) + ": " + quoted(file_) + " is full (" + std::to_string(maxEvents_) +
            " events); each new event drops the oldest, and the export says how many went");
    }
    return "";
}

void OutboxAnalytics::setFailWritesForTest(bool fail) {
    if (db_ != nullptr) db_->exec(fail ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
}

}  // namespace zk
