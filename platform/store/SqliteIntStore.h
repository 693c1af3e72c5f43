#pragma once
// The progress store on the device: one SQLite file (progress.db in the data directory),
// table progress(key TEXT PRIMARY KEY, value INTEGER).
//
// Implements: reads from an in-memory mirror loaded at open (a read never touches the disk);
// every write (and every batch) its own committed transaction, so a killed process loses
// nothing a write call returned from, and a power cut leaves the file at some earlier whole
// state; unusable files moved aside at open (see SqliteDatabase), a progress table that is not
// exactly the game's counting as foreign, and the values of a foreign file's progress table
// copied into the fresh one; values that are not 32-bit integers read as 0 with a warning;
// failed writes held and retried.
// Does not: notice writes made by another process after open. Two game processes may share
// the file and both write; on disk the last write of a key wins, while each process keeps
// reading its own mirror (what it loaded plus what it wrote) until it next opens the store.
// Not thread-safe.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/store/IntStore.h"
#include "platform/store/SqliteDatabase.h"

namespace zk {

class SqliteIntStore final : public IntStore {
  public:
    static constexpr std::string_view fileName = "progress.db";

    // Opens DATADIR/progress.db, creating the directory and the file as needed; nullptr when no
    // usable file could be had (the reason is logged). Prefer openIntStore() in the game.
    static std::unique_ptr<SqliteIntStore> open(const std::filesystem::path& dataDir);

    // Gives held writes one last chance; what still fails is logged as lost.
    ~SqliteIntStore() override;

    std::int32_t readInt(std::string_view key) const override;
    // A write that fails (disk full, read-only, another process stuck on the lock) is logged
    // once per streak of failures and stays readable for the run. The held values are written
    // again together, in one transaction, by a later write: once as many writes as there are
    // held values have come in, or a second after the last try, so that a long streak costs
    // each write a constant. What is still held at close is reported as lost, naming the first
    // few keys.
    void writeInt(std::string_view key, std::int32_t value) override;
    // One transaction for all of them; when it fails they are held and written again together.
    void writeInts(const Batch& values) override;
    bool hasKey(std::string_view key) const override;

    const std::filesystem::path& file() const { return db_->file(); }
    // Full integrity check of the file: "ok" when sound.
    std::string integrityCheck() { return db_->integrityCheck(); }
    // Writes held because they failed, not yet on disk.
    std::size_t heldWrites() const { return held_.size(); }
    // Held values written again so far, over all retries: what a failure streak has cost.
    std::size_t retriedValues() const { return retriedValues_; }
    // A setting of the connection (`PRAGMA name`), e.g. "journal_mode".
    std::string setting(std::string_view name) { return db_->pragma(name); }

    // Makes SQLite itself refuse every write (query_only), the way a full disk or a read-only
    // file would, so the failure path runs for real in tests.
    void setFailWritesForTest(bool fail);

  private:
    using Values = std::map<std::string, std::int32_t, std::less<>>;
    SqliteIntStore(std::unique_ptr<SqliteDatabase> db, Values mirror);

    bool upsert(std::string_view key, std::int32_t value, std::string& error);
    bool flushHeld(std::string& error);
    void afterFlush(bool saved, std::string_view key, const std::string& error);
    void reportFailure(std::string_view key, const std::string& error);

    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteStatement> upsertStmt_;  // after db_: finalized before it closes
    Values mirror_;  // every key on disk at open plus every key written since
    Values held_;    // written but not yet committed; always a subset of mirror_
    bool failing_ = false;
    std::size_t writesSinceAttempt_ = 0;
    std::size_t retriedValues_ = 0;
    std::chrono::steady_clock::time_point lastAttempt_;
};

// The store the game installs: the SQLite store in `dataDir`, or, when even a fresh file cannot
// be made there, a memory store so that the game still runs (logged).
std::unique_ptr<IntStore> openIntStore(const std::filesystem::path& dataDir);

}  // namespace zk
