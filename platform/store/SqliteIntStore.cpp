#include "platform/store/SqliteIntStore.h"

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/store/MemoryIntStore.h"

namespace zk {
namespace {

constexpr std::string_view owner = "progress store";

constexpr SqliteSchema schema{
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
    "SELECT key, value FROM progress"};

constexpr std::string_view upsertSql =
    "INSERT INTO progress(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

std::unique_ptr<SqliteIntStore> SqliteIntStore::open(const std::filesystem::path& dataDir) {
    auto db = SqliteDatabase::open(dataDir / fileName, schema, owner);
    if (db == nullptr) return nullptr;

    Values mirror;
    SqliteStatement load(*db, schema.probe);
    int rc = load.valid() ? SQLITE_ROW : SQLITE_ERROR;
    while (load.valid() && (rc = sqlite3_step(load.get())) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(load.get(), 0));
        int length = sqlite3_column_bytes(load.get(), 0);
        // Wider values can only come from outside the game; they read as their low 32 bits.
        auto value = static_cast<std::int32_t>(sqlite3_column_int64(load.get(), 1));
        mirror.insert_or_assign(std::string(key != nullptr ? key : "", length), value);
    }
    if (rc != SQLITE_DONE) {
        Log::error(std::string(owner) + ": cannot read " + quoted(db->file()) + " (" +
                   db->lastError() + ")");
        return nullptr;
    }
    return std::unique_ptr<SqliteIntStore>(new SqliteIntStore(std::move(db), std::move(mirror)));
}

SqliteIntStore::SqliteIntStore(std::unique_ptr<SqliteDatabase> db, Values mirror)
    : db_(std::move(db)),
      upsertStmt_(std::make_unique<SqliteStatement>(*db_, upsertSql)),
      mirror_(std::move(mirror)) {}

SqliteIntStore::~SqliteIntStore() {
    if (held_.empty()) return;
    std::string error;
    if (!flushHeld(error)) {
        std::string keys;
        for (const auto& [key, value] : held_)
            keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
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
        if (!saved) held_.insert_or_assign(std::string(key), value);
    } else {
        held_.insert_or_assign(std::string(key), value);
        saved = flushHeld(error);
    }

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
               quoted(file()) + " (" + error +
               "); the value is kept for this run and written again with the next write");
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
