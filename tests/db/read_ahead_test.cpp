// Large results read ahead: past the first rows of a query, its rows are
// stepped on a thread of their own while the owner works on the rows
// before them (by the owner itself, a batch at a time, where it may run on
// one processor only).  The owner must see exactly the rows, values,
// failures and ends it would see stepping itself, with its other statements
// on the same connection going on meanwhile.  Each test runs on the
// processors the test was given and on one processor.
#include <dirent.h>

#include <fstream>
#include <string>

#include "DbTestSupport.h"
#include "ProcessorsForTest.h"

using namespace dbtest;

#define DbtWide_COLUMNS(C) \
    C(id, i)               \
    C(big, b)              \
    C(ratio, f)            \
    C(name, s, 8)          \
    C(note, s)             \
    C(created, t)

RF_TABLE_FAMILY(DbtWide, "tests/db/DbtWide", .object("dbt_wide").order("id"))

// The same columns over a view whose row 3000 fails while it is stepped.
#define DbtWideFailing_COLUMNS(C) DbtWide_COLUMNS(C)

RF_TABLE_FAMILY(DbtWideFailing, "tests/db/DbtWideFailing", .object("dbt_wide_failing").order("id"))

namespace {

const int kRows = 5000;

// Rows of every kind of value: nulls every 7th row, a name cut at its
// bound (a two-byte character on the cut), notes up to 3,000 bytes with the
// odd long one.
void fillWide(DbFixture& fx) {
    fx.sql("CREATE TABLE dbt_wide (id INTEGER PRIMARY KEY, big INTEGER, ratio REAL, name TEXT, note TEXT, created "
           "TEXT);"
           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
           std::to_string(kRows) +
           ") INSERT INTO dbt_wide SELECT x, CASE WHEN x % 7 = 0 THEN NULL ELSE 5000000000 + x END, "
           "CASE WHEN x % 7 = 0 THEN NULL ELSE x / 4.0 END, 'nm' || x || 'é', "
           "CASE WHEN x % 7 = 0 THEN NULL ELSE 'note ' || x || substr(printf('%.*c', 3000, 'x'), 1, x % 3001) END, "
           "CASE WHEN x % 7 = 0 THEN NULL ELSE '2025-01-02 03:04:05' END FROM n;"
           "CREATE VIEW dbt_wide_failing AS SELECT id, CASE WHEN id = 3000 THEN abs(-9223372036854775807 - 1) ELSE "
           "big END AS big, ratio, name, note, created FROM dbt_wide;");
}

// What row id holds, as the record shows it.
void expectRow(const DbtWide_t& r, int id) {
    ASSERT_EQ(r.id, id);
    const bool nulls = id % 7 == 0;
    EXPECT_EQ(r.big, nulls ? 0 : 5000000000LL + id);
    EXPECT_FLOAT_EQ(r.ratio, nulls ? 0.0f : static_cast<float>(id / 4.0));
    // "nm<id>é" cut to 7 bytes, never inside the two-byte character.
    std::string name = "nm" + std::to_string(id) + "é";
    if (name.size() > 7) name.resize(name.size() - 2);
    EXPECT_EQ(r.name, name);
    ASSERT_NE(r.note, nullptr);
    EXPECT_EQ(r.note, nulls ? std::string() : "note " + std::to_string(id) + std::string(id % 3001, 'x'));
    EXPECT_EQ(r.created.year, nulls ? 0 : 2025);
}

int readAheadThreads() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* e = readdir(dir)) {
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string name;
            if (e->d_name[0] != '.' && std::getline(comm, name) && name == "rptReadAhead") ++n;
        }
        closedir(dir);
    }
    return n;
}

}  // namespace

TEST(DbReadAhead, EveryRowAsSteppedWithOtherStatementsBetween) {
    DbFixture fx(Backend::Sqlite);
    fillWide(fx);
    for (auto processors : {ProcessorsForTest::Started, ProcessorsForTest::One}) {
        ProcessorsForTest bound(processors);
        ASSERT_TRUE(bound.set());
        SCOPED_TRACE(bound.name());
        fx.sql("DELETE FROM dbt_log;");
        DBtran tran(fx.dbPath(), true);
        DbtWide wide(&tran);
        DbtItem item(&tran);
        int count = 0, rc, threads = 0;
        while ((rc = wide.getNextRow(wide.getDataPtr(), &count)) == 0) {
            expectRow(*wide.getDataPtr(), count);
            if (HasFailure()) break;
            if (count % 500 == 0) {
                // The owner's own statements between rows: a read and a write.
                threads = std::max(threads, readAheadThreads());
                item.setWhere("id = %d", 1 + count / 500 % 5);
                ASSERT_EQ(item.getOneRow(item.getDataPtr(), false), 0) << item.getErrorStr(item.getLastError());
                EXPECT_EQ(item.getDataPtr()->id, 1 + count / 500 % 5);
                ASSERT_EQ(tran.execSql("INSERT INTO dbt_log (text) VALUES ('row " + std::to_string(count) + "')"),
                          0);
            }
        }
        EXPECT_EQ(rc, 100);
        EXPECT_EQ(count, kRows);
        // The rows past the first ones came from the thread, or on one
        // processor from the owner's own batches.
        EXPECT_EQ(threads, bound.helperThreads());
        EXPECT_EQ(readAheadThreads(), 0);
        ASSERT_EQ(tran.commitTran(false), 0);
        EXPECT_EQ(fx.scalar("SELECT count(*) FROM dbt_log"), std::to_string(kRows / 500));
    }
}

TEST(DbReadAhead, ClosedEarlyThenReadAgainFromTheStart) {
    DbFixture fx(Backend::Sqlite);
    fillWide(fx);
    for (auto processors : {ProcessorsForTest::Started, ProcessorsForTest::One}) {
        ProcessorsForTest bound(processors);
        ASSERT_TRUE(bound.set());
        SCOPED_TRACE(bound.name());
        DBtran tran(fx.dbPath(), false);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            DbtWide wide(&tran);
            int count = 0;
            // Past the first 1,024 rows, and far enough from the end that the
            // thread (at most nine batches of 256 ahead) cannot have read it all.
            while (count < 1500 && wide.getNextRow(wide.getDataPtr(), &count) == 0) {}
            expectRow(*wide.getDataPtr(), 1500);
            EXPECT_EQ(readAheadThreads(), bound.helperThreads());
            wide.closeCursor();  // the thread stops with rows still unread
            EXPECT_EQ(readAheadThreads(), 0);
            count = 0;
            int rc;
            while ((rc = wide.getNextRow(wide.getDataPtr(), &count)) == 0 && count < 2) {}
            expectRow(*wide.getDataPtr(), 2);
        }  // and a record destroyed with its cursor open
        EXPECT_EQ(readAheadThreads(), 0);
    }
}

TEST(DbReadAhead, FailuresArriveAtTheirRow) {
    DbFixture fx(Backend::Sqlite);
    fillWide(fx);
    DBtran tran(fx.dbPath(), false);
    for (auto processors : {ProcessorsForTest::Started, ProcessorsForTest::One}) {
        ProcessorsForTest bound(processors);
        ASSERT_TRUE(bound.set());
        SCOPED_TRACE(bound.name());
        // SQLite fails the statement at row 3000: rows before it, then the
        // failure with SQLite's words, then no more rows.
        LogCapture logs;
        DbtWideFailing failing(&tran);
        int count = 0, rc;
        while ((rc = failing.getNextRow(failing.getDataPtr(), &count)) == 0) {}
        EXPECT_EQ(count, 2999);
        EXPECT_EQ(rc, DB_ERR_FETCH);
        EXPECT_TRUE(logs.contains("integer overflow")) << logs.all();
        EXPECT_EQ(failing.getNextRow(failing.getDataPtr(), &count), DB_NO_DATA);
    }
    // A value that does not fit its 32-bit field fails its row (the last
    // one: ordered by id).
    fx.sql("UPDATE dbt_wide SET id = 5000000001 WHERE id = 4000;");
    for (auto processors : {ProcessorsForTest::Started, ProcessorsForTest::One}) {
        ProcessorsForTest bound(processors);
        ASSERT_TRUE(bound.set());
        SCOPED_TRACE(bound.name());
        LogCapture logs;
        DbtWide wide(&tran);
        int count = 0, rc;
        while ((rc = wide.getNextRow(wide.getDataPtr(), &count)) == 0) {}
        EXPECT_EQ(count, kRows - 1);
        EXPECT_EQ(rc, DB_ERR_FETCH);
        EXPECT_TRUE(logs.contains("the value 5000000001")) << logs.all();
    }
}
