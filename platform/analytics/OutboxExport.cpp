#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/analytics/OutboxAnalytics.h"
#include "platform/store/SqliteDatabase.h"

namespace zk {
namespace {

std::string columnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text != nullptr ? std::string(text, sqlite3_column_bytes(stmt, column)) : std::string();
}

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ~Connection() {
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }
};

}  // namespace

std::size_t exportJsonLines(const std::filesystem::path& outboxFile, std::ostream& out) {
    Connection c;
    auto failure = [&](const std::string& reason) {
        return std::runtime_error("cannot read the analytics outbox " + quoted(outboxFile) + " (" +
                                  reason + ")");
    };
    // Read-write without create: a mistyped name must not leave an empty outbox behind, and a
    // WAL file shared with a running game needs its -shm.
    int rc = sqlite3_open_v2(outboxFile.string().c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) throw failure(c.db != nullptr ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(c.db, SqliteDatabase::busyTimeoutMs);
    rc = sqlite3_prepare_v2(
        c.db, "SELECT seq, name, key, value, game_time, wall_time_ms FROM outbox ORDER BY seq", -1,
        &c.stmt, nullptr);
    if (rc != SQLITE_OK) throw failure(sqlite3_errmsg(c.db));

    std::size_t count = 0;
    while ((rc = sqlite3_step(c.stmt)) == SQLITE_ROW) {
        nlohmann::ordered_json line;
        line["seq"] = sqlite3_column_int64(c.stmt, 0);
        line["name"] = columnText(c.stmt, 1);
        line["params"][columnText(c.stmt, 2)] = sqlite3_column_int(c.stmt, 3);
        line["time"] = sqlite3_column_int64(c.stmt, 5);
        line["game_time"] = sqlite3_column_double(c.stmt, 4);
        // Names are the game's own ASCII constants, but a damaged byte must cost one character,
        // not the export.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        ++count;
    }
    if (rc != SQLITE_DONE) throw failure(sqlite3_errmsg(c.db));
    return count;
}

}  // namespace zk
