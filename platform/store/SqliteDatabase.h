#pragma once
// One SQLite connection, opened the way every file of the game is opened: WAL journal,
// synchronous=NORMAL, a busy timeout so that a second game process can share the file, and a
// quick check of the file before anything trusts it. Shared by the progress store and the
// analytics outbox. Only backend sources include <sqlite3.h>; this header gets by with the two
// opaque handle types.
//
// Not thread-safe: the game runs on one thread and each store owns its connection.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zk {

struct SqliteSchema {
    // Idempotent statements that make the tables (CREATE TABLE IF NOT EXISTS ...).
    std::string_view create;
    // A query and a write that must prepare, so that a sound database of some other shape (other
    // columns, no unique key where a write needs one, a view) counts as foreign.
    std::string_view probe;
    std::string_view write;
};

class SqliteDatabase {
  public:
    // A second process holding the write lock makes us wait at most this long per statement; a
    // write lasts tens of microseconds, so the wait only runs out when the other side is stuck.
    static constexpr int busyTimeoutMs = 1000;

    // Creates the file's directory, opens the file and checks it. Only a file SQLite cannot read
    // as a database or that fails the check is renamed to FILE.corrupt-N, and one whose tables
    // are of another shape to FILE.foreign-N (its -wal and -shm follow it, so the pair still
    // opens for a post-mortem); a fresh file takes its place and nothing is deleted. A file that
    // merely cannot be opened now (no descriptors left, no permission, a lock) stays where it
    // is: nullptr. A file in a place this process may not write is opened read-only.
    // Every outcome other than a clean open is logged as an error that starts with `owner` and
    // names the file. When a foreign file was moved aside, `foreignAside` gets its new path, so
    // that the caller can copy what it can read from there.
    static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& file,
                                                const SqliteSchema& schema, std::string_view owner,
                                                std::filesystem::path* foreignAside = nullptr);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& file() const { return file_; }
    const std::string& owner() const { return owner_; }

    // Runs statements that return no rows; false on failure, with SQLite's reason in lastError().
    bool exec(std::string_view sql);
    std::string lastError() const;
    // The value of a setting (`PRAGMA name`) on this connection, e.g. "journal_mode".
    std::string pragma(std::string_view name);
    bool readOnly() const;
    // The full integrity check (slow on big files, so not run at open): "ok" when sound,
    // otherwise SQLite's first complaint.
    std::string integrityCheck();

  private:
    SqliteDatabase(sqlite3* db, std::filesystem::path file, std::string_view owner);

    sqlite3* db_;
    std::filesystem::path file_;
    std::string owner_;
};

// A prepared statement that finalizes itself; it must not outlive its database.
class SqliteStatement {
  public:
    SqliteStatement(SqliteDatabase& db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// "path" in double quotes, the way every store message names a file.
std::string quoted(const std::filesystem::path& path);

}  // namespace zk
