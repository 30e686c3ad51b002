// Statements kept by a connection for the queries it runs again: a query run
// again starts from its first row, sees the rows as they are now and a table
// made anew, and two records of the same query open at once on one
// connection each read all rows.  Connections kept for the next transaction
// of a thread.  A body's text kept by a connection until the database
// changes.  SQLite's memory statistics are off.
#include <sqlite3.h>

#include <cstdio>

#include "DBQueryCount.h"
#include "DbTestSupport.h"
#include "SqliteExec.h"

using namespace dbtest;

namespace {

std::vector<int> ids(DbtItem& rec, int stopAfter = -1) {
    std::vector<int> out;
    int count = 0;
    while (rec.getNextRow(rec.getDataPtr(), &count) == 0) {
        out.push_back(rec.getDataPtr()->id);
        if (static_cast<int>(out.size()) == stopAfter) break;
    }
    return out;
}

}  // namespace

TEST_P(DbBackendTest, QueriesRunAgainOnOneConnection) {
    DBtran tran(false);
    auto query = [&](int stopAfter = -1) {
        DbtItem rec(&tran);
        rec.setWhere("id <= 3");
        return ids(rec, stopAfter);
    };
    const std::vector<int> all{1, 2, 3};
    EXPECT_EQ(query(), all);
    // Left after one row, then run again: from the first row.
    EXPECT_EQ(query(1), std::vector<int>{1});
    EXPECT_EQ(query(), all);
    // The same query sees rows changed in between.
    ASSERT_EQ(tran.execSql("DELETE FROM dbt_item WHERE id = 2"), 0);
    EXPECT_EQ(query(), (std::vector<int>{1, 3}));
    // Two records of the same query open at once read independently.
    {
        DbtItem a(&tran), b(&tran);
        a.setWhere("id <= 3");
        b.setWhere("id <= 3");
        int ca = 0;
        ASSERT_EQ(a.getNextRow(a.getDataPtr(), &ca), 0);
        EXPECT_EQ(ids(b), (std::vector<int>{1, 3}));
        ASSERT_EQ(a.getNextRow(a.getDataPtr(), &ca), 0);
        EXPECT_EQ(a.getDataPtr()->id, 3);
    }
}

TEST(SqliteProcess, MemoryStatisticsAreOff) {
    // Switched off before the first SQLite call: the counters stay at zero
    // however much SQLite allocates.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(100000));", nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_memory_used(), 0);
    // Connections are opened without their own mutex (each belongs to one
    // thread at a time); SQLite has none to hand out then.
    EXPECT_EQ(sqlite3_db_mutex(db), nullptr);
    sqlite3_close(db);
}

// Transactions that follow one another on a thread share connections: what
// one left uncommitted is gone for the next, two open at once stay apart, a
// row committed by another connection is seen, and a database file that is
// gone is not read through a kept connection.
TEST(ThreadConnections, TransactionsThatFollowOneAnotherStayApart) {
    DbFixture fx(Backend::Sqlite);
    dbconfig::resetThreadConnection();
    auto count = [](DBtran& tran) {
        DbtItem rec(&tran);
        return ids(rec).size();
    };
    {
        DBtran tran(true);
        ASSERT_EQ(tran.execSql("INSERT INTO dbt_item (id, name) VALUES (6, 'item6')"), 0);
        EXPECT_EQ(count(tran), 6u);
    }  // never committed
    {
        DBtran tran(false);
        EXPECT_EQ(count(tran), 5u);
        DBtran other(true);
        ASSERT_EQ(other.execSql("INSERT INTO dbt_item (id, name) VALUES (7, 'item7')"), 0);
        EXPECT_EQ(count(tran), 5u);  // not committed yet
        ASSERT_EQ(other.commitTran(), 0);
    }
    fx.sql("INSERT INTO dbt_item (id, name) VALUES (8, 'item8');");
    {
        DBtran tran(false);
        EXPECT_EQ(count(tran), 7u);
    }
    // The database file gone: the next transaction cannot connect.
    ASSERT_EQ(::rename(fx.dbPath().c_str(), fx.inst().path("db/moved.db").c_str()), 0);
    {
        DBtran tran(false);
        EXPECT_EQ(tran.startTran(), DB_ERR_CONNECT);
    }
    dbconfig::resetThreadConnection();
}

// A native connection reads a body's text from the body table once and keeps
// it while the database is unchanged; a body rewritten in the table, by
// another connection or by this one (in a transaction or not), runs as it is
// now.  Through ODBC the text is read at every run.
TEST_P(DbBackendTest, BodyTextReadOncePerConnectionUntilTheTableChanges) {
    DBtran tran(false);
    auto found = [&](int minId) {
        DbtFindItems proc(&tran);
        EXPECT_EQ(proc.setValues(minId, "item%"), 0);
        std::vector<int> out;
        int count = 0, rc;
        while ((rc = proc.getNextRow(proc.getDataPtr(), &count)) == 0) out.push_back(proc.getDataPtr()->id);
        EXPECT_EQ(rc, 100) << proc.getErrorStr(rc);
        return out;
    };
    auto others = [&] {
        DbtItemCursor cur(&tran);
        EXPECT_EQ(cur.setValues(1, "item4"), 0);
        std::vector<int> out;
        int count = 0;
        while (cur.getNextRow(cur.getDataPtr(), &count) == 0) out.push_back(cur.getDataPtr()->id);
        return out;
    };
    auto rewrite = [](const std::string& where) {
        return "UPDATE rpt_sqlite_bodies SET body = 'SELECT id, name, note FROM dbt_item WHERE " + where +
               " AND name LIKE :pattern ORDER BY id;' WHERE name = 'dbtfinditems'";
    };
    const bool native = GetParam() == Backend::Sqlite;

    const unsigned long long before = dbconfig::processBodyReadCount();
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(found(2), (std::vector<int>{2, 3, 4, 5}));
        EXPECT_EQ(others(), (std::vector<int>{2, 3, 5}));
    }
    EXPECT_EQ(dbconfig::processBodyReadCount() - before, native ? 2u : 6u);

    fx->sql(rewrite("id = :minId") + ";");  // another connection
    EXPECT_EQ(found(2), (std::vector<int>{2}));
    ASSERT_EQ(tran.execSql(rewrite("id > :minId")), 0);  // this one
    EXPECT_EQ(found(2), (std::vector<int>{3, 4, 5}));
    ASSERT_EQ(tran.startTran(), 0);
    ASSERT_EQ(tran.execSql(rewrite("id < :minId")), 0);
    EXPECT_EQ(found(2), (std::vector<int>{1}));
    ASSERT_EQ(tran.rollbackTran(), 0);
    EXPECT_EQ(found(2), (std::vector<int>{3, 4, 5}));
    // Rewritten by another connection, then run while a query of this one
    // is open.
    fx->sql(rewrite("id >= :minId") + ";");
    {
        DbtItem open(&tran);
        int count = 0;
        ASSERT_EQ(open.getNextRow(open.getDataPtr(), &count), 0);
        EXPECT_EQ(found(2), (std::vector<int>{2, 3, 4, 5}));
    }
    // The table written anew by another connection, then a body gone.
    fx->sql("CREATE TEMP TABLE saved AS SELECT * FROM rpt_sqlite_bodies; DELETE FROM rpt_sqlite_bodies; "
            "INSERT INTO rpt_sqlite_bodies SELECT name, kind, CASE lower(name) WHEN 'dbtfinditems' THEN "
            "'SELECT id, name, note FROM dbt_item WHERE id <= :minId AND name LIKE :pattern ORDER BY id;' "
            "ELSE body END FROM saved;");
    EXPECT_EQ(found(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(others(), (std::vector<int>{2, 3, 5}));
    fx->sql("DELETE FROM rpt_sqlite_bodies WHERE name = 'dbtfinditems';");
    DbtFindItems gone(&tran);
    ASSERT_EQ(gone.setValues(2, "item%"), 0);
    EXPECT_EQ(gone.getOneRow(gone.getDataPtr(), true), DB_ERR_NO_BODY);
    EXPECT_EQ(others(), (std::vector<int>{2, 3, 5}));
}

// A query run again with other values bound is adapted and compiled once on
// its connection, on both back ends, and every run is counted.  A value
// spliced into the text (the road this rules out) compiles anew for every
// value.
TEST_P(DbBackendTest, QueryRunWithOtherValuesIsCompiledOnce) {
    DBtran tran(false);
    auto name = [&](int id, bool spliced) {
        DbtItem rec(&tran);
        if (spliced) {
            rec.setWhere("id = %d AND ISNULL(code, '') <> 'none'", id);
        } else {
            rec.setWhere("id = ? AND ISNULL(code, '') <> 'none'");
            rec.setWhereValues({DBBindValue::ofInt(id)});
        }
        const int rc = rec.getOneRow(rec.getDataPtr(), false);
        return rc == 0 ? std::string(rec.getDataPtr()->name) : "error " + std::to_string(rc);
    };
    struct Counted {
        unsigned long long compiled, run;
    };
    auto fiveItems = [&](bool spliced) {
        const dbconfig::StatementCounts before = dbconfig::threadStatementCounts();
        for (int id = 1; id <= 5; ++id) EXPECT_EQ(name(id, spliced), "item" + std::to_string(id));
        const dbconfig::StatementCounts after = dbconfig::threadStatementCounts();
        return Counted{after.compiled - before.compiled, after.run - before.run};
    };
    EXPECT_EQ(name(1, false), "item1");  // compiles what the connection keeps
    const Counted bound = fiveItems(false);
    EXPECT_EQ(bound.run, 5u);
    EXPECT_EQ(bound.compiled, 0u);
    const Counted spliced = fiveItems(true);
    EXPECT_EQ(spliced.run, 5u);
    EXPECT_EQ(spliced.compiled, 5u);
}

// However many other statements a connection ran before, the statement a job
// runs now stays kept between its runs: the one left unused longest gives way
// (a connection that had filled its room compiled every later run afresh).
TEST(KeptStatements, StatementRunNowStaysKeptAfterManyOthers) {
    DbFixture fx(Backend::Sqlite);
    DBtran tran(false);
    auto run = [&](const char* where, std::vector<DBBindValue> values) {
        DbtItem rec(&tran);
        rec.setWhere("%s", where);
        rec.setWhereValues(std::move(values));
        return ids(rec).size();
    };
    for (int i = 0; i < 400; ++i) {
        const std::string where = "id <> " + std::to_string(i);
        EXPECT_EQ(run(where.c_str(), {}), i >= 1 && i <= 5 ? 4u : 5u) << i;
    }
    EXPECT_EQ(run("id > ?", {DBBindValue::ofInt(1)}), 4u);
    const dbconfig::StatementCounts before = dbconfig::threadStatementCounts();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(run("id > ?", {DBBindValue::ofInt(i)}), static_cast<size_t>(5 - i));
    const dbconfig::StatementCounts after = dbconfig::threadStatementCounts();
    EXPECT_EQ(after.run - before.run, 5u);
    EXPECT_EQ(after.compiled - before.compiled, 0u);
}

// A job runs the same statements row after row: a body of several statements
// around a temporary table, a cursor batch and a query, each time with other
// values.  After its first run none is compiled again, on either back end,
// and every run sees the rows as they are now, one committed in between by
// another connection included.  A statement that fails is not kept: it fails
// again at its next run, and the others run on unharmed.
TEST_P(DbBackendTest, StatementsRunRowAfterRowAreCompiledOnce) {
    DBtran tran(false);
    auto doubled = [&](int factor, long long maxId) {
        DbtTempProc proc(&tran);
        EXPECT_EQ(proc.setValues(factor, maxId), 0);
        std::vector<long long> out;
        int count = 0, rc;
        while ((rc = proc.getNextRow(proc.getDataPtr(), &count)) == 0) out.push_back(proc.getDataPtr()->twice);
        EXPECT_EQ(rc, 100) << proc.getErrorStr(rc);
        return out;
    };
    auto above = [&](int minId) {
        DbtItemCursor cur(&tran);
        EXPECT_EQ(cur.setValues(minId, "item4"), 0);
        std::vector<int> out;
        int count = 0;
        while (cur.getNextRow(cur.getDataPtr(), &count) == 0) out.push_back(cur.getDataPtr()->id);
        return out;
    };
    auto name = [&](int id) {
        DbtItem rec(&tran);
        rec.setWhere("id = ?");
        rec.setWhereValues({DBBindValue::ofInt(id)});
        const int rc = rec.getOneRow(rec.getDataPtr(), false);
        return rc == 0 ? std::string(rec.getDataPtr()->name) : "error " + std::to_string(rc);
    };
    auto broken = [&] {
        DbtBroken proc(&tran);
        proc.setValues();
        return proc.getOneRow(proc.getDataPtr(), false);
    };
    auto row = [&](int n, int items) {
        const int id = n % items + 1;
        EXPECT_EQ(doubled(3, id), [&] {
            std::vector<long long> want;
            for (int i = id; i >= 1; --i) want.push_back(3LL * i);
            return want;
        }()) << n;
        std::vector<int> want;
        for (int i = id + 1; i <= items; ++i)
            if (i != 4) want.push_back(i);
        EXPECT_EQ(above(id), want) << n;
        EXPECT_EQ(name(id), "item" + std::to_string(id)) << n;
    };

    const dbconfig::StatementCounts start = dbconfig::threadStatementCounts();
    row(0, 5);
    const dbconfig::StatementCounts first = dbconfig::threadStatementCounts();
    const unsigned long long compiledFirst = first.compiled - start.compiled;
    const unsigned long long runFirst = first.run - start.run;
    EXPECT_GE(compiledFirst, 6u);  // the body's four statements, the batch, the query
    EXPECT_GE(runFirst, compiledFirst);
    for (int n = 1; n < 50; ++n) row(n, 5);
    fx->sql("INSERT INTO dbt_item (id, name) VALUES (6, 'item6');");
    for (int n = 50; n < 100; ++n) row(n, 6);
    const dbconfig::StatementCounts later = dbconfig::threadStatementCounts();
    EXPECT_EQ(later.compiled - first.compiled, 0u);
    EXPECT_GE(later.run - first.run, 99 * 6u);

    EXPECT_NE(broken(), 0);
    EXPECT_NE(broken(), 0);
    const dbconfig::StatementCounts afterBroken = dbconfig::threadStatementCounts();
    for (int n = 100; n < 110; ++n) row(n, 6);
    EXPECT_EQ(dbconfig::threadStatementCounts().compiled - afterBroken.compiled, 0u);
}
