#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Attempt {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    std::string reason;
};

// Failures that say nothing about the file itself: moving a sound file aside because the disk
// is full, the directory is read-only or another process holds a lock would hide the player's
// progress for nothing.
bool isTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// The first column of the first row of `sql`, or an error code.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

void setKeepOnClose(sqlite3* db, bool keep) {
    int on = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
}

Attempt fail(Attempt attempt, int rc) {
    attempt.rc = rc;
    attempt.reason = attempt.db != nullptr ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(rc);
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    return attempt;
}

Attempt tryOpen(const fs::path& file, const SqliteSchema& schema, std::string_view owner) {
    Attempt attempt;
    int rc =
        sqlite3_open_v2(file.string().c_str(), &attempt.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(attempt, rc);
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, SqliteDatabase::busyTimeoutMs);
    // Until the file has passed its check, closing must leave it exactly as found: SQLite would
    // otherwise checkpoint into a damaged file, or delete the -wal of a file it cannot read.
    setKeepOnClose(attempt.db, true);

    // Checked before anything writes to it; reading also replays a journal left by a crash.
    std::string check;
    if ((rc = queryText(attempt.db, "PRAGMA quick_check", check)) != SQLITE_OK) {
        return fail(attempt, rc);
    }
    if (check != "ok") {
        sqlite3_close_v2(attempt.db);
        return Attempt{nullptr, SQLITE_CORRUPT, "quick check: " + check};
    }

    std::string mode;
    if ((rc = queryText(attempt.db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) {
        return fail(attempt, rc);
    }
    // WAL with NORMAL loses nothing committed when the process dies and stays atomic on power
    // loss; a rollback journal needs FULL for the same promise.
    const bool wal = mode == "wal";
    if (!wal) {
        Log::warning(std::string(owner) + ": " + quoted(file) + " cannot use a WAL journal (got " +
                     mode + "); every write will be synced");
    }
    if ((rc =
             sqlite3_exec(attempt.db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                          nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(attempt, rc);
    }

    std::string create(schema.create);
    if ((rc = sqlite3_exec(attempt.db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(attempt, rc);
    }
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(attempt.db, schema.probe.data(), static_cast<int>(schema.probe.size()),
                            &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return fail(attempt, rc);

    if (sqlite3_db_readonly(attempt.db, "main") == 1) {
        Log::error(std::string(owner) + ": " + quoted(file) +
                   " is read-only; what this run writes is kept in memory only");
    }
    // A sound file: the last connection to close may checkpoint and tidy up again.
    setKeepOnClose(attempt.db, false);
    return attempt;
}

// Renames the file with its journals to the first free FILE.corrupt-N. A stale journal next to
// a fresh file would be replayed into it, so the fresh file is only made once all have moved.
std::optional<fs::path> moveAside(const fs::path& file, std::string& why) {
    static constexpr std::string_view companions[] = {"-wal", "-shm", "-journal"};
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = withSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = pathExists(aside);
        for (auto suffix : companions)
            taken = taken || pathExists(withSuffix(aside, suffix));
        if (taken) continue;

        std::error_code ec;
        fs::rename(file, aside, ec);
        for (auto suffix : companions) {
            if (!ec && pathExists(withSuffix(file, suffix))) {
                fs::rename(withSuffix(file, suffix), withSuffix(aside, suffix), ec);
            }
        }
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        return aside;
    }
    why = "no free name to move it to";
    return std::nullopt;
}

}  // namespace

std::string quoted(const std::filesystem::path& path) {
    // Appended rather than "\"" + text + "\"": GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    std::string text(1, '"');
    text += path.native();
    text += '"';
    return text;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& file,
                                                     const SqliteSchema& schema,
                                                     std::string_view owner) {
    const std::string who(owner);
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            Log::error(who + ": cannot create the directory " + quoted(file.parent_path()) +
                       " for " + quoted(file) + " (" + ec.message() + ")");
            return nullptr;
        }
    }

    Attempt first = tryOpen(file, schema, owner);
    if (first.db != nullptr)
        return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(first.db, file, owner));

    if (isTransient(first.rc) || !pathExists(file)) {
        Log::error(who + ": cannot open " + quoted(file) + " (" + first.reason + ")");
        return nullptr;
    }
    std::string why;
    std::optional<fs::path> aside = moveAside(file, why);
    if (!aside) {
        Log::error(who + ": " + quoted(file) + " is unusable (" + first.reason +
                   ") and could not be moved aside (" + why + ")");
        return nullptr;
    }
    Log::error(who + ": " + quoted(file) + " is unusable (" + first.reason + "); moved it to " +
               quoted(*aside) + " and started a fresh one");

    Attempt fresh = tryOpen(file, schema, owner);
    if (fresh.db == nullptr) {
        Log::error(who + ": cannot create a fresh " + quoted(file) + " (" + fresh.reason + ")");
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(fresh.db, file, owner));
}

SqliteDatabase::SqliteDatabase(sqlite3* db, std::filesystem::path file, std::string_view owner)
    : db_(db), file_(std::move(file)), owner_(owner) {}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(db_);
}

bool SqliteDatabase::exec(std::string_view sql) {
    std::string text(sql);
    return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDatabase::lastError() const {
    return sqlite3_errmsg(db_);
}

std::string SqliteDatabase::integrityCheck() {
    std::string result;
    int rc = queryText(db_, "PRAGMA integrity_check", result);
    return rc == SQLITE_OK ? result : std::string(sqlite3_errstr(rc));
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, std::string_view sql) {
    if (sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

}  // namespace zk
