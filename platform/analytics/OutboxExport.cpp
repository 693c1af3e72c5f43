#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/analytics/OutboxAnalytics.h"
#include "platform/store/SqliteDatabase.h"

namespace zk {

std::size_t exportJsonLines(const std::filesystem::path& outboxFile, std::ostream& out,
                            std::int64_t* dropped) {
    auto failure = [&](const std::string& reason) {
        return std::runtime_error("cannot read the analytics outbox " + quoted(outboxFile) + " (" +
                                  reason + ")");
    };
    // Read-write without create: a mistyped name must not leave an empty outbox behind, and a
    // WAL file shared with a running game needs its -shm.
    std::string error;
    std::unique_ptr<SqliteDatabase> db =
        SqliteDatabase::openExisting(outboxFile, "analytics export", error);
    if (db == nullptr) throw failure(error);
    SqliteStatement rows(
        *db, "SELECT seq, name, key, value, game_time, wall_time_ms FROM outbox ORDER BY seq");
    if (!rows.valid()) throw failure(db->lastError());

    std::size_t count = 0;
    SqliteStatement::Step step;
    while ((step = rows.step()) == SqliteStatement::Step::Row) {
        nlohmann::ordered_json line;
        line["seq"] = rows.columnInt64(0);
        line["name"] = rows.columnText(1);
        line["params"][rows.columnText(2)] = rows.columnInt(3);
        line["time"] = rows.columnInt64(5);
        line["game_time"] = rows.columnDouble(4);
        // Names are the game's own ASCII constants, but a damaged byte must cost one character,
        // not the export.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        ++count;
    }
    if (step != SqliteStatement::Step::Done) throw failure(db->lastError());
    if (dropped != nullptr) {
        // An outbox made before the bound has no count: nothing was dropped from it.
        *dropped = 0;
        SqliteStatement meta(*db, "SELECT value FROM outbox_meta WHERE key = 'dropped'");
        if (meta.valid() && meta.step() == SqliteStatement::Step::Row)
            *dropped = meta.columnInt64(0);
    }
    return count;
}

}  // namespace zk
