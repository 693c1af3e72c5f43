#include "platform/store/SqliteIntStore.h"

#include <sqlite3.h>

#include <limits>

#include "platform/core/Log.h"
#include "platform/store/MemoryIntStore.h"

namespace zk {
namespace {

constexpr std::string_view owner = "progress store";

constexpr SqliteSchema schema{
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
    "SELECT key, value FROM progress",
    "INSERT INTO progress(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "progress"};

// A foreign table's rows. A TEXT value column holds the numbers the game wrote into it as their
// decimal text: those read as the numbers they are; any other text still reads as 0.
constexpr std::string_view salvageQuery =
    "SELECT key, CASE WHEN typeof(value) = 'text' AND CAST(CAST(value AS INTEGER) AS TEXT) = value"
    " THEN CAST(value AS INTEGER) ELSE value END FROM progress";

// How many held keys the loss report at close names; the rest are counted.
constexpr std::size_t namedLostKeys = 10;

// A failing file is tried again once as many writes as there are held values have come in, or
// after this long: a backlog costs a constant per write however large it grows.
constexpr std::chrono::milliseconds retryInterval{1000};

using Values = std::map<std::string, std::int32_t, std::less<>>;

// Reads every (key, value) row of `stmt` into `out`. A value that is not a 32-bit integer can
// only come from outside the game; it reads as 0, with one warning naming the key, rather than
// as some truncated or converted number.
bool readRows(sqlite3_stmt* stmt, const std::filesystem::path& file, Values& out) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(text != nullptr ? text : "", sqlite3_column_bytes(stmt, 0));
        std::int32_t value = 0;
        const int type = sqlite3_column_type(stmt, 1);
        const sqlite3_int64 wide = sqlite3_column_int64(stmt, 1);
        if (type == SQLITE_INTEGER && wide >= std::numeric_limits<std::int32_t>::min() &&
            wide <= std::numeric_limits<std::int32_t>::max()) {
            value = static_cast<std::int32_t>(wide);
        } else {
            static constexpr const char* kinds[] = {"", "integer", "real", "text", "blob", "null"};
            Log::warning(std::string(owner) + ": \"" + key + "\" in " + quoted(file) + " holds " +
                         (type == SQLITE_INTEGER ? std::to_string(wide) + ", beyond 32 bits"
                                                 : std::string("a ") + kinds[type] + " value") +
                         "; it reads as 0");
        }
        out.insert_or_assign(std::move(key), value);
    }
    return rc == SQLITE_DONE;
}

// The rows of a foreign file's progress table that read as ours; nothing when it has none.
Values salvage(const std::filesystem::path& file) {
    Values values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, salvageQuery.data(), static_cast<int>(salvageQuery.size()),
                               &stmt, nullptr) == SQLITE_OK) {
            readRows(stmt, file, values);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return values;
}

}  // namespace

std::unique_ptr<SqliteIntStore> SqliteIntStore::open(const std::filesystem::path& dataDir) {
    std::filesystem::path foreign;
    auto db = SqliteDatabase::open(dataDir / fileName, schema, owner, &foreign);
    if (db == nullptr) return nullptr;

    Values mirror;
    SqliteStatement load(*db, schema.probe);
    if (!load.valid() || !readRows(load.get(), db->file(), mirror)) {
        Log::error(std::string(owner) + ": cannot read " + quoted(db->file()) + " (" +
                   db->lastError() + ")");
        return nullptr;
    }
    std::unique_ptr<SqliteIntStore> store(new SqliteIntStore(std::move(db), std::move(mirror)));
    if (!foreign.empty()) {
        // The fresh file is empty; what the old one holds in our shape moves over in one go.
        Values found = salvage(foreign);
        store->mirror_ = found;
        store->held_ = std::move(found);
        std::string error;
        const std::size_t count = store->held_.size();
        if (count != 0 && !store->flushHeld(error)) {
            store->reportFailure(store->held_.begin()->first, error);
        }
        Log::info(std::string(owner) + ": copied " + std::to_string(count) + " values from " +
                  quoted(foreign) + " into " + quoted(store->file()));
    }
    return store;
}

SqliteIntStore::SqliteIntStore(std::unique_ptr<SqliteDatabase> db, Values mirror)
    : db_(std::move(db)),
      upsertStmt_(std::make_unique<SqliteStatement>(*db_, schema.write)),
      mirror_(std::move(mirror)) {}

SqliteIntStore::~SqliteIntStore() {
    if (held_.empty()) return;
    std::string error;
    if (db_->readOnly()) error = "the file is read-only";
    if (!error.empty() || !flushHeld(error)) {
        std::string keys;
        std::size_t named = 0;
        for (auto it = held_.begin(); it != held_.end() && named < namedLostKeys; ++it, ++named)
            keys += (keys.empty() ? "\"" : ", \"") + it->first + "\"";
        if (held_.size() > named) keys += " and " + std::to_string(held_.size() - named) + " more";
        Log::error(std::string(owner) + ": " + std::to_string(held_.size()) +
                   " values could not be saved to " + quoted(file()) + " and are lost (" + error +
                   "): " + keys);
    }
}

std::int32_t SqliteIntStore::readInt(std::string_view key) const {
    auto it = mirror_.find(key);
    return it == mirror_.end() ? 0 : it->second;
}

bool SqliteIntStore::hasKey(std::string_view key) const {
    return mirror_.contains(key);
}

void SqliteIntStore::writeInt(std::string_view key, std::int32_t value) {
    if (auto it = mirror_.find(key); it != mirror_.end()) {
        it->second = value;
    } else {
        mirror_.emplace(std::string(key), value);
    }

    std::string error;
    bool saved = false;
    if (held_.empty()) {
        saved = upsert(key, value, error);
        if (!saved) {
            held_.insert_or_assign(std::string(key), value);
            writesSinceAttempt_ = 0;
            lastAttempt_ = std::chrono::steady_clock::now();
        }
    } else {
        held_.insert_or_assign(std::string(key), value);
        // A read-only connection never starts writing; its values wait for the report at close.
        const auto now = std::chrono::steady_clock::now();
        if (!db_->readOnly() &&
            (++writesSinceAttempt_ >= held_.size() || now - lastAttempt_ >= retryInterval)) {
            writesSinceAttempt_ = 0;
            lastAttempt_ = now;
            saved = flushHeld(error);
        } else {
            return;  // held, still failing, already reported
        }
    }

    afterFlush(saved, key, error);
}

void SqliteIntStore::writeInts(const Batch& values) {
    if (values.empty()) return;
    for (const auto& [key, value] : values) {
        mirror_.insert_or_assign(key, value);
        held_.insert_or_assign(key, value);
    }
    // The batch joins whatever is held, so it lands in one transaction or not at all.
    std::string error;
    writesSinceAttempt_ = 0;
    lastAttempt_ = std::chrono::steady_clock::now();
    bool saved = !db_->readOnly() && flushHeld(error);
    if (!saved && error.empty()) error = "the store is open read-only";
    afterFlush(saved, values.front().first, error);
}

void SqliteIntStore::afterFlush(bool saved, std::string_view key, const std::string& error) {
    if (!saved) {
        reportFailure(key, error);
    } else if (failing_) {
        failing_ = false;
        Log::info(std::string(owner) + ": writing to " + quoted(file()) +
                  " works again; the held values are saved");
    }
}

bool SqliteIntStore::upsert(std::string_view key, std::int32_t value, std::string& error) {
    sqlite3_stmt* stmt = upsertStmt_->get();
    if (stmt == nullptr) {
        error = "the write statement could not be prepared";
        return false;
    }
    // The key is bound without a copy; the binding is cleared before `key` can go away.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, value);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_->handle());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool SqliteIntStore::flushHeld(std::string& error) {
    // One transaction for all held values: either the whole backlog lands or none of it, and
    // it costs one commit rather than one per value.
    bool ok = db_->exec("BEGIN IMMEDIATE");
    for (auto it = held_.begin(); ok && it != held_.end(); ++it) {
        ok = upsert(it->first, it->second, error);
        ++retriedValues_;
    }
    if (ok) ok = db_->exec("COMMIT");
    if (!ok) {
        if (error.empty()) error = db_->lastError();
        if (sqlite3_get_autocommit(db_->handle()) == 0) db_->exec("ROLLBACK");
        return false;
    }
    held_.clear();
    return true;
}

void SqliteIntStore::reportFailure(std::string_view key, const std::string& error) {
    if (failing_) return;
    failing_ = true;
    Log::error(std::string(owner) + ": cannot save \"" + std::string(key) + "\" to " +
               quoted(file()) + " (" + error + "); the value is kept for this run" +
               (db_->readOnly() ? " only" : " and written again later"));
}

void SqliteIntStore::setFailWritesForTest(bool fail) {
    db_->exec(fail ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
}

std::unique_ptr<IntStore> openIntStore(const std::filesystem::path& dataDir) {
    if (auto store = SqliteIntStore::open(dataDir)) return store;
    Log::error(std::string(owner) + ": no usable file in " + quoted(dataDir) +
               "; this run's progress is kept in memory only");
    return std::make_unique<MemoryIntStore>();
}

}  // namespace zk
