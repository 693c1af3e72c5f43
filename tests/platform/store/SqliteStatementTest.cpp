// The wrapper's statements and its second way in, as the analytics outbox and its export use
// them: what is bound is what is read back, a reset leaves nothing bound, a failed step says
// why, and a reader of another connection's file neither creates nor changes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqliteDatabase.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

// Each test starts from a fixture with its own temporary folder and a new database, t.db, holding
// one table of four NOT NULL columns. The tests bind values to an insert by 1-based parameter
// numbers, step it, reset it, and read the rows back through other statements by 0-based column
// numbers. The statements work on the connection that the fixture owns, so they live inside the
// test bodies and are gone before it closes.
constexpr SqliteSchema kSchema{
    "CREATE TABLE IF NOT EXISTS t(i INTEGER NOT NULL, w INTEGER NOT NULL, d REAL NOT NULL,"
    " s TEXT NOT NULL)",
    "SELECT i, w, d, s FROM t", "INSERT INTO t(i, w, d, s) VALUES(?1, ?2, ?3, ?4)"};

class sqliteStatement : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        db = SqliteDatabase::open(dir / "t.db", kSchema, "test");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests may
        // dereference db unchecked.
        ASSERT_NE(db, nullptr);
    }
    // Members are destroyed in reverse order, so db closes its connection before the folder object
    // goes.
    test::TempDir dir;
    std::unique_ptr<SqliteDatabase> db;
};

TEST_F(sqliteStatement, WhatIsBoundIsReadBackColumnByColumn) {
    struct Row {
        std::int32_t i;
        std::int64_t w;
        double d;
        std::string s;
    };
    // 1 << 40 does not fit in 32 bits, so a narrowed bind or read would show. The explicit length
    // 10 (3 + 1 + 6) keeps the text past its NUL, and the split literal stops the hex escape from
    // swallowing the "e".
    const Row rows[] = {
        {std::numeric_limits<std::int32_t>::min(), std::int64_t{1} << 40, -0.5, ""},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::min(), 1e300,
         std::string("nul\0inside", 10)},
        {0, std::numeric_limits<std::int64_t>::max(), 3.25,
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
    };
    SqliteStatement insert(*db, kSchema.write);
    ASSERT_TRUE(insert.valid());
    for (const Row& r : rows) {
        insert.bindInt(1, r.i);
        insert.bindInt64(2, r.w);
        insert.bindDouble(3, r.d);
        insert.bindText(4, r.s);
        ASSERT_EQ(insert.step(), SqliteStatement::Step::Done) << db->lastError();
        // SQLite refuses new bindings on a stepped statement until it is reset.
        insert.reset();
    }

    SqliteStatement select(*db, "SELECT i, w, d, s FROM t ORDER BY rowid");
    ASSERT_TRUE(select.valid());
    for (const Row& r : rows) {
        ASSERT_EQ(select.step(), SqliteStatement::Step::Row);
        EXPECT_EQ(select.columnInt(0), r.i);
        EXPECT_EQ(select.columnInt64(1), r.w);
        EXPECT_EQ(select.columnDouble(2), r.d);
        EXPECT_EQ(select.columnText(3), r.s);
    }
    EXPECT_EQ(select.step(), SqliteStatement::Step::Done);
}

TEST_F(sqliteStatement, AResetUnbindsEverythingAndAFailedStepSaysWhy) {
    SqliteStatement insert(*db, kSchema.write);
    insert.bindInt(1, 1);
    insert.bindInt64(2, 2);
    insert.bindDouble(3, 3);
    insert.bindText(4, "x");
    ASSERT_EQ(insert.step(), SqliteStatement::Step::Done);
    insert.reset();
    // Nothing bound: every column gets NULL, which its NOT NULL refuses.
    EXPECT_EQ(insert.step(), SqliteStatement::Step::Error);
    EXPECT_NE(db->lastError().find("NOT NULL"), std::string::npos) << db->lastError();
    insert.reset();

    SqliteStatement count(*db, "SELECT count(*) FROM t");
    ASSERT_EQ(count.step(), SqliteStatement::Step::Row);
    // The refused insert left no row behind; only the first one counts.
    EXPECT_EQ(count.columnInt(0), 1);
    EXPECT_FALSE(SqliteStatement(*db, "SELECT nothing FROM nowhere").valid());
}

TEST_F(sqliteStatement, OpenExistingReadsALiveFileAndNeverCreatesOne) {
    SqliteStatement insert(*db, kSchema.write);
    insert.bindInt(1, 7);
    insert.bindInt64(2, 8);
    insert.bindDouble(3, 9);
    insert.bindText(4, "live");
    ASSERT_EQ(insert.step(), SqliteStatement::Step::Done);
    insert.reset();

    std::string error;
    // db is still open, so the committed row may still sit in the WAL beside t.db, and the reader
    // must find it there.
    auto reader = SqliteDatabase::openExisting(dir / "t.db", "reader", error);
    ASSERT_NE(reader, nullptr) << error;
    SqliteStatement select(*reader, "SELECT s FROM t");
    ASSERT_EQ(select.step(), SqliteStatement::Step::Row);
    EXPECT_EQ(select.columnText(0), "live");
    EXPECT_EQ(reader->pragma("journal_mode"), "wal");

    EXPECT_EQ(SqliteDatabase::openExisting(dir / "missing.db", "reader", error), nullptr);
    EXPECT_FALSE(error.empty());
    // A null result alone would not show whether the attempt left an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.db"));
}

}  // namespace
}  // namespace zk
