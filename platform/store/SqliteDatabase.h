#pragma once
// One SQLite connection, opened the way every file of the game is opened: WAL journal,
// synchronous=NORMAL, a busy timeout so that a second game process can share the file, and a
// quick check of the file before anything trusts it; and its prepared statements. Shared by the
// progress store and the analytics outbox. Only this library's sources include <sqlite3.h>;
// this header gets by with the two opaque handle types.
//
// Not thread-safe: the game runs on one thread and each store owns its connection.
#include <cstdint>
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
    // A table whose shape must be exactly the one `create` makes in an empty database: its
    // statement, its columns with their types, defaults and constraints, its key, its indexes,
    // and no trigger on it. A table of that name in another shape can take the probe and the
    // write and still lose what is written (a TEXT value reads back as text, a trigger swallows
    // writes, a CHECK or an extra NOT NULL column refuses them), so the file is foreign. Empty:
    // only the statements must prepare.
    std::string_view exactTable;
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
    // merely cannot be opened now (no descriptors left, no permission, a lock, a link whose
    // target cannot be reached) stays where it is: nullptr; nothing is made through such a link.
    // A file in a place this process may not write is opened read-only.
    // Every outcome other than a clean open is logged as an error that starts with `owner` and
    // names the file. When a foreign file was moved aside, `foreignAside` gets its new path, so
    // that the caller can copy what it can read from there.
    static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& file,
                                                const SqliteSchema& schema, std::string_view owner,
                                                std::filesystem::path* foreignAside = nullptr);
    // Opens a file that must exist already, read-write with the busy timeout and nothing more:
    // no check, no tables made, the journal left as it is. For reading a file another process
    // (a running game) keeps; the file is never created, moved or changed by the open. nullptr
    // with SQLite's reason in `error` when it cannot be opened.
    static std::unique_ptr<SqliteDatabase> openExisting(const std::filesystem::path& file,
                                                        std::string_view owner, std::string& error);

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

// A prepared statement that finalizes itself; it must not outlive its database. A run: bind
// the parameters, step until Done (or through the rows), then reset for the next run. After an
// Error, the database's lastError() says why until the statement is reset.
class SqliteStatement {
  public:
    enum class Step { Row, Done, Error };

    SqliteStatement(SqliteDatabase& db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Parameters count from 1 (?1, ?2, ...). Text is not copied: it must stay alive and
    // unchanged until the statement is reset.
    void bindText(int index, std::string_view text);
    void bindInt(int index, std::int32_t value);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    Step step();
    // Ready to run again, with every parameter unbound.
    void reset();

    // Columns of the current row, counted from 0.
    std::int32_t columnInt(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// "path" in double quotes, the way every store message names a file.
std::string quoted(const std::filesystem::path& path);

}  // namespace zk
