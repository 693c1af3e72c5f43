#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// What an open attempt tells about the file. Only a file SQLite cannot read as a database, or
// one that fails its check, is damaged; a database of another program's making is foreign; any
// other failure (no descriptors left, no permission, a lock, a full disk) says nothing about the
// file, which must then stay exactly where it is.
enum class Verdict { Usable, Damaged, Foreign, Unavailable };

struct Attempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Usable;
    std::string reason;
};

Verdict verdictOf(int rc, Verdict onError) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Verdict::Damaged;
        case SQLITE_ERROR:
            return onError;
        default:
            return Verdict::Unavailable;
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

Attempt fail(Attempt attempt, int rc, Verdict onError = Verdict::Unavailable) {
    attempt.verdict = verdictOf(rc, onError);
    attempt.reason = attempt.db != nullptr ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(rc);
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    return attempt;
}

// SQLite's URI form of a path, for the read-only open: '?', '#' and '%' would end or escape it.
std::string fileUri(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    for (char c : fs::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%') {
            static constexpr char hex[] = "0123456789abcdef";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// The one column of every row of `sql`, with `bound` as its parameter ?1; an error code when it
// fails.
int queryLines(sqlite3* db, const char* sql, std::string_view bound,
               std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(stmt, 1, bound.data(), static_cast<int>(bound.size()), SQLITE_STATIC);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What makes up the table `table`, one line each: every schema entry on it as stored (the
// table's statement, its indexes' and its triggers'), its columns (type, not null, default,
// place in the key, hidden or generated), its indexes with their columns, and its foreign keys.
// Two tables give the same lines only when they take, keep and give back every value alike.
int shapeOf(sqlite3* db, std::string_view table, std::vector<std::string>& shape) {
    static constexpr const char* queries[] = {
        "SELECT printf('%s %s: %s', type, name, coalesce(sql, 'made for its key'))"
        " FROM sqlite_master WHERE tbl_name = ?1 ORDER BY type, name",
        "SELECT printf('column %d: %s %s, not null %d, default %s, key %d, hidden %d', cid, name,"
        " type, \"notnull\", coalesce(dflt_value, 'none'), pk, hidden)"
        " FROM pragma_table_xinfo(?1) ORDER BY cid",
        "SELECT printf('index %s: unique %d, made by %s, partial %d', name, \"unique\", origin,"
        " partial) FROM pragma_index_list(?1) ORDER BY name",
        "SELECT printf('foreign key %d.%d: %s(%s) to %s, %s, %s, %s', id, seq, \"table\", \"to\","
        " \"from\", on_update, on_delete, \"match\") FROM pragma_foreign_key_list(?1)"
        " ORDER BY id, seq",
    };
    for (const char* sql : queries) {
        if (int rc = queryLines(db, sql, table, shape); rc != SQLITE_OK) return rc;
    }
    std::vector<std::string> indexes;
    int rc = queryLines(db, "SELECT name FROM pragma_index_list(?1) ORDER BY name", table, indexes);
    for (auto it = indexes.begin(); rc == SQLITE_OK && it != indexes.end(); ++it) {
        rc = queryLines(db,
                        "SELECT printf('index %s column %d: %s, descending %d, collation %s,"
                        " key %d', ?1, seqno, coalesce(name, '(row id)'), \"desc\", coll, key)"
                        " FROM pragma_index_xinfo(?1) ORDER BY seqno",
                        *it, shape);
    }
    return rc;
}

// Whether the file's `schema.exactTable` is exactly the one `schema.create` makes; when it is
// not, `difference` says what differs. An error code when the file cannot be read.
int compareShape(sqlite3* db, const SqliteSchema& schema, std::string& difference) {
    std::vector<std::string> found, expected;
    if (int rc = shapeOf(db, schema.exactTable, found); rc != SQLITE_OK) return rc;
    sqlite3* reference = nullptr;
    int rc = sqlite3_open_v2(":memory:", &reference, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    const std::string create(schema.create);
    if (rc == SQLITE_OK) rc = sqlite3_exec(reference, create.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = shapeOf(reference, schema.exactTable, expected);
    sqlite3_close_v2(reference);
    if (rc != SQLITE_OK) return rc;
    difference.clear();
    for (std::size_t i = 0; difference.empty() && i < std::max(found.size(), expected.size());
         ++i) {
        if (i >= found.size()) {
            difference = "no " + expected[i];
        } else if (i >= expected.size() || found[i] != expected[i]) {
            difference = found[i];
        }
    }
    if (!difference.empty()) {
        difference =
            "the table \"" + std::string(schema.exactTable) + "\" is not the game's: " + difference;
    }
    return SQLITE_OK;
}

bool prepares(sqlite3* db, std::string_view sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

enum class Access { ReadWrite, ReadOnly, Immutable };

Attempt tryOpen(const fs::path& file, const SqliteSchema& schema, std::string_view owner,
                Access access) {
    Attempt attempt;
    int rc =
        access == Access::ReadWrite
            ? sqlite3_open_v2(file.string().c_str(), &attempt.db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr)
            : sqlite3_open_v2(
                  fileUri(file, access == Access::Immutable ? "mode=ro&immutable=1" : "mode=ro")
                      .c_str(),
                  &attempt.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                  nullptr);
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
        return Attempt{nullptr, Verdict::Damaged, "quick check: " + check};
    }

    if (access == Access::ReadWrite) {
        std::string mode;
        if ((rc = queryText(attempt.db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) {
            return fail(attempt, rc);
        }
        // WAL with NORMAL loses nothing committed when the process dies and stays atomic on
        // power loss; a rollback journal needs FULL for the same promise.
        const bool wal = mode == "wal";
        if (!wal) {
            Log::warning(std::string(owner) + ": " + quoted(file) +
                         " cannot use a WAL journal (got " + mode +
                         "); every write will be synced");
        }
        if ((rc = sqlite3_exec(attempt.db,
                               wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                               nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(attempt, rc);
        }
        std::string create(schema.create);
        if ((rc = sqlite3_exec(attempt.db, create.c_str(), nullptr, nullptr, nullptr)) !=
            SQLITE_OK) {
            return fail(attempt, rc, Verdict::Foreign);
        }
    }
    // A table of our name but not our shape (other columns, no unique key, a view) reads or
    // writes nothing of ours: the file is foreign.
    if (!prepares(attempt.db, schema.probe, rc) || !prepares(attempt.db, schema.write, rc)) {
        return fail(attempt, rc, Verdict::Foreign);
    }
    // Nor does one that takes our statements but is not exactly our table.
    if (!schema.exactTable.empty()) {
        std::string difference;
        if ((rc = compareShape(attempt.db, schema, difference)) != SQLITE_OK) {
            return fail(attempt, rc);
        }
        if (!difference.empty()) {
            sqlite3_close_v2(attempt.db);
            return Attempt{nullptr, Verdict::Foreign, difference};
        }
    }
    // A sound file: the last connection to close may checkpoint and tidy up again.
    if (access == Access::ReadWrite) setKeepOnClose(attempt.db, false);
    return attempt;
}

// Whether this process may change the file or make its journals beside it (a read-only
// mount, a folder or file the user may not write).
bool writable(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return ::access(dir.c_str(), W_OK) == 0 && ::access(file.c_str(), W_OK) == 0;
}

// Renames the file with its journals to the first free FILE.TAG-N. A stale journal next to a
// fresh file would be replayed into it, so the fresh file is only made once all have moved.
std::optional<fs::path> moveAside(const fs::path& file, std::string_view tag, std::string& why) {
    static constexpr std::string_view companions[] = {"-wal", "-shm", "-journal"};
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = withSuffix(file, "." + std::string(tag) + "-" + std::to_string(n));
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
                                                     std::string_view owner,
                                                     std::filesystem::path* foreignAside) {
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

    // A link whose target cannot be reached now (a card taken out, a folder this user may not
    // enter, no file there) says nothing about the file it leads to: the link stays, nothing is
    // made through it, and the run goes on without it, as for any file that cannot be opened now.
    if (std::error_code linkError; fs::is_symlink(fs::symlink_status(file, linkError))) {
        std::error_code targetError;
        const fs::file_status target = fs::status(file, targetError);
        if (!fs::exists(target)) {
            std::error_code readError;
            Log::error(who + ": cannot open " + quoted(file) + ", a link to " +
                       quoted(fs::read_symlink(file, readError)) + " that cannot be reached (" +
                       (targetError ? targetError.message() : "no such file") +
                       "); the file is left as it is and opened again at the next start");
            return nullptr;
        }
    }

    Attempt first = tryOpen(file, schema, owner, Access::ReadWrite);
    if (first.db != nullptr) {
        if (sqlite3_db_readonly(first.db, "main") == 1) {
            Log::error(who + ": " + quoted(file) +
                       " is read-only; what this run writes is kept in memory only");
        }
        return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(first.db, file, owner));
    }

    std::error_code ec;
    const bool present = pathExists(file);
    // A directory or other non-file in the file's place can never be a database; what cannot
    // be looked at now may still be one.
    if (const fs::file_status status = fs::status(file, ec);
        present && !ec && status.type() != fs::file_type::regular) {
        first.verdict = Verdict::Damaged;
    }
    if (first.verdict == Verdict::Unavailable && present && !writable(file)) {
        // Without -shm beside it, a WAL file opens read-only only as immutable.
        for (Access access : {Access::ReadOnly, Access::Immutable}) {
            Attempt readOnly = tryOpen(file, schema, owner, access);
            if (readOnly.db != nullptr) {
                Log::error(who + ": " + quoted(file) +
                           " is read-only; its values are read, and what this run writes is "
                           "kept in memory only");
                return std::unique_ptr<SqliteDatabase>(
                    new SqliteDatabase(readOnly.db, file, owner));
            }
            if (readOnly.verdict != Verdict::Unavailable) break;
        }
    }
    if (first.verdict == Verdict::Unavailable || !present) {
        Log::error(
            who + ": cannot open " + quoted(file) + " (" + first.reason + ")" +
            (present ? "; the file is left as it is and opened again at the next start" : ""));
        return nullptr;
    }
    const bool foreign = first.verdict == Verdict::Foreign;
    std::string why;
    std::optional<fs::path> aside = moveAside(file, foreign ? "foreign" : "corrupt", why);
    const std::string what = foreign ? " holds tables of another shape (" : " is unusable (";
    if (!aside) {
        Log::error(who + ": " + quoted(file) + what + first.reason +
                   ") and could not be moved aside (" + why + ")");
        return nullptr;
    }
    Log::error(who + ": " + quoted(file) + what + first.reason + "); moved it to " +
               quoted(*aside) + " and started a fresh one");

    Attempt fresh = tryOpen(file, schema, owner, Access::ReadWrite);
    if (fresh.db == nullptr) {
        Log::error(who + ": cannot create a fresh " + quoted(file) + " (" + fresh.reason + ")");
        return nullptr;
    }
    if (foreign && foreignAside != nullptr) *foreignAside = *aside;
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(fresh.db, file, owner));
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openExisting(const std::filesystem::path& file,
                                                             std::string_view owner,
                                                             std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, file, owner));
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

std::string SqliteDatabase::pragma(std::string_view name) {
    std::string result;
    const std::string sql = "PRAGMA " + std::string(name);
    int rc = queryText(db_, sql.c_str(), result);
    return rc == SQLITE_OK ? result : std::string(sqlite3_errstr(rc));
}

bool SqliteDatabase::readOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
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

void SqliteStatement::bindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInt(int index, std::int32_t value) {
    sqlite3_bind_int(stmt_, index, value);
}

void SqliteStatement::bindInt64(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::bindDouble(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}

SqliteStatement::Step SqliteStatement::step() {
    switch (sqlite3_step(stmt_)) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::Done;
        default:
            return Step::Error;
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int32_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int(stmt_, column);
}

std::int64_t SqliteStatement::columnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text != nullptr ? std::string(text, sqlite3_column_bytes(stmt_, column)) : std::string();
}

}  // namespace zk
