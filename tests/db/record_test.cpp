// Table, procedure and cursor families on SQLite, directly and through ODBC.
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "DbTestSupport.h"
#include "SqliteExec.h"
#include "YVPlatformInfo.h"

using namespace dbtest;

namespace {

// The test on quoting indexes this array: element 1 is also stored as the name of row 6 and looked
// up again, and the array's length sets the expected number of log rows. Keep both in step when
// texts are added or moved.
const char* kNasty[] = {"it's", "'; DROP TABLE dbt_item; --", "O''Brien \\ 'x' N'y'", "\"quoted\" ; --"};

}  // namespace

// The codes seen here are 0 for a row, 100 for none and 1004 for more rows than the one asked for.
// Passing true as the second argument accepts the first of several rows instead.
TEST_P(DbBackendTest, TableFamilyCodesAndRowFields) {
    DbtItem rec(nullptr);
    rec.setWhere("id = %d", 1);
    ASSERT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0) << rec.getErrorStr(rec.getLastError());
    // Taken once and used for the whole test: later reads through the same record fill the same
    // row, so the checks after the next getOneRow calls see the new values through this pointer.
    const DbtItem_t* r = rec.getDataPtr();
    EXPECT_EQ(r->id, 1);
    EXPECT_STREQ(r->name, "item1");
    ASSERT_NE(r->note, nullptr);
    EXPECT_STREQ(r->note, "first note");
    // Above 2^32, so a 64-bit column read through 32 bits would show here as 705032704.
    EXPECT_EQ(r->big, 5000000000LL);
    EXPECT_EQ(r->stamp, 1700000000LL);
    EXPECT_FLOAT_EQ(r->ratio, 0.5f);
    EXPECT_EQ(r->created.year, 2024);
    EXPECT_EQ(r->created.month, 3);
    EXPECT_EQ(r->created.day, 1);
    EXPECT_EQ(r->created.hour, 10);
    EXPECT_EQ(r->created.minute, 20);
    EXPECT_EQ(r->created.second, 30);
    EXPECT_STREQ(r->code, "c1");

    // Nulls: numbers 0, bounded texts empty, unbounded text empty (not null).
    rec.setWhere("id = %d", 2);
    ASSERT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0);
    EXPECT_EQ(r->id, 2);
    ASSERT_NE(r->note, nullptr);
    EXPECT_STREQ(r->note, "");
    EXPECT_EQ(r->created.year, 0);
    EXPECT_STREQ(r->code, "");

    rec.setWhere("id = %d", 99);
    EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), 100);

    rec.setWhere("id > %d", 3);
    // Items 4 and 5 both match. With false the second match is an error, while with true the next
    // call takes the first in order.
    EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), 1004);
    EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), true), 0);
    EXPECT_EQ(r->id, 4);  // default order "id"

    // Drops the clause "id > 3" first, so that the count covers the whole table.
    rec.resetClauses();
    long n = 0;
    EXPECT_EQ(rec.getRowsInTable(&n, true), 0);
    EXPECT_EQ(n, 5);
}

TEST_P(DbBackendTest, GetNextRowCountsAndEnds) {
    DbtItem rec(nullptr);
    rec.setWhere("id <= %d", 3);
    rec.setOrderBy("id DESC");
    int count = 0;
    std::vector<int> ids;
    int rc;
    while ((rc = rec.getNextRow(rec.getDataPtr(), &count)) == 0) {
        ids.push_back(rec.getDataPtr()->id);
        // The caller's counter goes up by one with each row delivered, so inside the loop it is
        // the number of the current row, starting at 1.
        EXPECT_EQ(count, static_cast<int>(ids.size()));
    }
    EXPECT_EQ(rc, 100);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));

    // A table without rows ends at once with 100.
    rec.setWhere("id < 0");
    // The caller owns the counter, which still holds 3 from the loop above. A call that finds no
    // row must leave it at 0.
    count = 0;
    EXPECT_EQ(rec.getNextRow(rec.getDataPtr(), &count), 100);
    EXPECT_EQ(count, 0);
}

TEST_P(DbBackendTest, TwoRecordsOpenAtOnce) {
    // An outer loop keeps its query open while an inner record runs one
    // query per row, as reports do.
    DbtItem outer(nullptr);
    outer.setWhere("id <= 3");
    DbtItemCursor inner(nullptr);
    int count = 0;
    std::vector<std::string> seen;
    while (outer.getNextRow(outer.getDataPtr(), &count) == 0) {
        // The inner record is used again for each outer row: setValues gives it a new batch after
        // its previous one was read to the end.
        ASSERT_EQ(inner.setValues(outer.getDataPtr()->id, "item5"), 0);
        int innerCount = 0;
        int rows = 0;
        while (inner.getNextRow(inner.getDataPtr(), &innerCount) == 0) ++rows;
        seen.push_back(std::string(outer.getDataPtr()->name) + ":" + std::to_string(rows));
    }
    // The inner batch takes ids above the outer one, without item5. For outer id 1 that leaves 2,
    // 3 and 4, so three rows; for 2 it leaves two, and for 3 only item 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"item1:3", "item2:2", "item3:1"}));
}

TEST_P(DbBackendTest, ProcedureFamilyNewLayer) {
    DbtFindItems proc(nullptr);
    ASSERT_EQ(proc.setValues(2, "item%"), 0);
    EXPECT_EQ(proc.boundInputCount(), 2u);
    int count = 0;
    std::vector<int> ids;
    int rc;
    while ((rc = proc.getNextRow(proc.getDataPtr(), &count)) == 0) ids.push_back(proc.getDataPtr()->id);
    EXPECT_EQ(rc, 100) << proc.getErrorStr(rc);
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5}));

    // Value objects bound directly, in input order.
    ASSERT_EQ(proc.setYVDBValues(new YVDBInt(4), new YVDB_string("item%")), 0);
    EXPECT_EQ(proc.boundInputCount(), 2u);
    // Ids 4 and 5 both pass the bound values, so true is needed here to take the first one.
    EXPECT_EQ(proc.getOneRow(proc.getDataPtr(), true), 0);
    EXPECT_EQ(proc.getDataPtr()->id, 4);

    // A new setValues clears the earlier bindings.
    ASSERT_EQ(proc.setValues(5, "%5"), 0);
    EXPECT_EQ(proc.boundInputCount(), 2u);
    // The pattern matches item5 alone, so the strict form succeeds. Bindings left over from the
    // calls above would have made the input count larger than 2.
    EXPECT_EQ(proc.getOneRow(proc.getDataPtr(), false), 0);
    EXPECT_STREQ(proc.getDataPtr()->name, "item5");
    EXPECT_STREQ(proc.getDataPtr()->note, "fifth");

    // Multi-statement body with a temporary table and a 64-bit input.
    DbtTempProc temp(nullptr);
    // The body returns ids up to the second value, highest first, each multiplied by the first
    // value: ids 2 and 1 times 3 give 6 and 3.
    ASSERT_EQ(temp.setValues(3, 2LL), 0);
    count = 0;
    std::vector<long long> twice;
    while (temp.getNextRow(temp.getDataPtr(), &count) == 0) twice.push_back(temp.getDataPtr()->twice);
    EXPECT_EQ(twice, (std::vector<long long>{6, 3}));
}

TEST_P(DbBackendTest, ProcedureFamilyOldLayer) {
    // The layer flag is static and shared by the whole process. Resetting it in a destructor also
    // covers the early return of a failed ASSERT; otherwise the tests that follow would build
    // their records on the old layer.
    struct Restore {
        ~Restore() { DBtable::b_newDBBase = true; }
    } restore;
    DBtable::b_newDBBase = false;
    DbtFindItems proc(nullptr);
    // On this layer a record has no schema. Its values become the text of an argument list, with
    // numbers bare and texts in quotes.
    EXPECT_EQ(proc.getSchema(), nullptr);
    ASSERT_EQ(proc.setValues(7, "abc"), 0);
    EXPECT_EQ(proc.getArgumentText(), "7,'abc'");
    // This is the size reserved for the text, not its length, which is seven characters here.
    EXPECT_EQ(proc.lastReservedSize(), 22u);
    EXPECT_EQ(proc.getOneRow(proc.getDataPtr(), false), 100);

    DbtFindItems again(nullptr);
    // In a LIKE pattern the underscore stands for exactly one character, so all five names from
    // item1 to item5 match.
    ASSERT_EQ(again.setValues(1, "item_"), 0);
    int count = 0, rows = 0;
    while (again.getNextRow(again.getDataPtr(), &count) == 0) ++rows;
    EXPECT_EQ(rows, 5);
}

TEST_P(DbBackendTest, QuotesAndInjectionReachTheDatabaseAsData) {
    // The same texts take two different roads: on the new layer they are bound as inputs, on the
    // old one they are written into the argument text with their quotes doubled. Both must return
    // them unchanged.
    for (bool newLayer : {true, false}) {
        DBtable::b_newDBBase = newLayer;
        for (const char* text : kNasty) {
            SCOPED_TRACE(std::string(newLayer ? "new layer: " : "old layer: ") + text);
            DbtEcho echo(nullptr);
            ASSERT_EQ(echo.setValues(text), 0);
            ASSERT_EQ(echo.getOneRow(echo.getDataPtr(), false), 0) << echo.getErrorStr(echo.getLastError());
            EXPECT_STREQ(echo.getDataPtr()->text, text);
            // The length is compared as well as the text. The samples are plain ASCII, so the
            // count of bytes from strlen equals the count of characters in the database.
            EXPECT_EQ(echo.getDataPtr()->length, static_cast<int>(strlen(text)));
        }
    }
    DBtable::b_newDBBase = true;

    // Cursor text arguments are bound, not spliced.
    for (const char* text : kNasty) {
        DbtItemCursor cur(nullptr);
        ASSERT_EQ(cur.setValues(0, text), 0);
        int count = 0, rows = 0;
        while (cur.getNextRow(cur.getDataPtr(), &count) == 0) ++rows;
        // No item has one of these names yet, so the condition on the name excludes nothing and
        // all five rows come back. The row whose name is one of the samples is inserted only after
        // this loop.
        EXPECT_EQ(rows, 5) << text;
    }

    // Where clauses: text spliced through the one quoting helper.
    fx->sql("INSERT INTO dbt_item (id, name) VALUES (6, '''; DROP TABLE dbt_item; --')");
    DbtItem rec(nullptr);
    // dbQuoteText doubles the quotes inside the text but does not add the outer ones, which stand
    // in the format. The text goes in as an argument of %s and not as the format itself, since
    // setWhere expands percent signs.
    rec.setWhere("name = '%s'", dbQuoteText(kNasty[1]).c_str());
    ASSERT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0);
    EXPECT_EQ(rec.getDataPtr()->id, 6);

    EXPECT_EQ(fx->scalar("SELECT count(*) FROM dbt_item"), "6");
    // One log row is expected for each echo call: two layers times four texts make 8. The cursor
    // and where-clause checks add none.
    EXPECT_EQ(fx->scalar("SELECT count(*) FROM dbt_log"), std::to_string(2 * (sizeof kNasty / sizeof *kNasty)));
}

TEST_P(DbBackendTest, CursorFamily) {
    DbtItemCursor cur(nullptr);
    ASSERT_EQ(cur.setValues(1, "item3"), 0);
    // The batch length is taken from the family's own description, so rewording the batch does not
    // upset this check.
    EXPECT_EQ(cur.lastReservedSize(), 2 * (strlen(DbtItemCursor::desc().batch.c_str()) + 12 + 5));
    int count = 0;
    std::vector<int> ids;
    int rc;
    while ((rc = cur.getNextRow(cur.getDataPtr(), &count)) == 0) ids.push_back(cur.getDataPtr()->id);
    EXPECT_EQ(rc, 100);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 5}));
    // The T-SQL text keeps the number and turns the text hole into @p1.
    EXPECT_NE(cur.getArgumentText().find("WHERE id > 1 AND name <> @p1"), std::string::npos) << cur.getArgumentText();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the declaration.
    EXPECT_EQ(cur.getArgumentText().rfind("DECLARE @p1 NVARCHAR(MAX) = ?\n", 0), 0u);
}

TEST_P(DbBackendTest, TransactionSharesItsConnection) {
    {
        DBtran tran(false);
        ASSERT_EQ(tran.startTran(), 0);
        EXPECT_TRUE(tran.getState() & DBtran::STATE_OPEN);
        // SQLite accepts neither a table name starting with # nor the N prefix of the next insert,
        // so a result of 0 shows that execSql translates T-SQL before running it.
        ASSERT_EQ(tran.execSql("CREATE TABLE #tmp_pick (id INT)"), 0) << tran.getErrorStr(tran.getLastError());
        EXPECT_EQ(tran.execSql("INSERT INTO dbt_item (id, name) VALUES (10, N'ten')"), 0);
        DbtItem inTran(&tran);
        // A record registers with its transaction when constructed. Being declared after the
        // transaction, it is destroyed first and can still sign off from it.
        EXPECT_EQ(tran.objectCount(), 1u);
        inTran.setWhere("id = 10");
        // The row is uncommitted and visible only on the transaction's own connection, so finding
        // it proves that the record shares that connection.
        EXPECT_EQ(inTran.getOneRow(inTran.getDataPtr(), false), 0);
        // Not committed: the transaction ends with a rollback.
    }
    EXPECT_EQ(fx->scalar("SELECT count(*) FROM dbt_item WHERE id = 10"), "0");

    {
        // Records leave the transaction when they end; a record that
        // outlives its transaction keeps the connection it was given.
        auto tran = std::make_unique<DBtran>(false);
        auto rec = std::make_unique<DbtItem>(tran.get());
        {
            DbtItem second(tran.get());
            EXPECT_EQ(tran->objectCount(), 2u);
        }
        // The inner record removed itself when its block ended, and only the outer one is still
        // registered.
        EXPECT_EQ(tran->objectCount(), 1u);
        tran.reset();
        rec->setWhere("id = 1");
        EXPECT_EQ(rec->getOneRow(rec->getDataPtr(), false), 0);
    }

    // Constructed with true, the transaction is open from the start, so no startTran is needed.
    // The commit closes it, and the fixture's separate connection then sees the row.
    DBtran tran(true);
    EXPECT_EQ(tran.execSql("INSERT INTO dbt_item (id, name) VALUES (11, 'eleven')"), 0);
    EXPECT_EQ(tran.commitTran(false), 0);
    EXPECT_FALSE(tran.getState() & DBtran::STATE_OPEN);
    EXPECT_EQ(fx->scalar("SELECT name FROM dbt_item WHERE id = 11"), "eleven");
}

TEST_P(DbBackendTest, A64BitValueInAnIntColumnIsAFetchError) {
    // 2^32 + 1 would read as id 1 once cut to 32 bits.
    DBtran tran(false);
    ASSERT_EQ(tran.startTran(), 0);
    ASSERT_EQ(tran.execSql("INSERT INTO dbt_item (id, name) VALUES (4294967297, 'huge')"), 0)
        << tran.getErrorStr(tran.getLastError());
    // The same check below the range: -(2^32 + 1) cut to 32 bits would read as -1.
    ASSERT_EQ(tran.execSql("INSERT INTO dbt_item (id, name) VALUES (-4294967297, 'tiny')"), 0);
    for (const char* where : {"name = 'huge'", "name = 'tiny'"}) {
        DbtItem rec(&tran);
        // The clause is passed through %s because setWhere treats its first argument as a printf
        // format.
        rec.setWhere("%s", where);
        EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), DB_ERR_FETCH) << where;
        int count = 0;
        rec.resetClauses();
        rec.setWhere("%s", where);
        EXPECT_EQ(rec.getNextRow(rec.getDataPtr(), &count), DB_ERR_FETCH) << where;
    }
    // The row next to it still reads.
    DbtItem rec(&tran);
    rec.setWhere("id = %d", 1);
    // The strict form also shows that the database compares ids in full: were the large value cut
    // to 1, two rows would match and the result would be 1004.
    EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0);
    EXPECT_EQ(rec.getDataPtr()->id, 1);
}

TEST_P(DbBackendTest, ErrorsComeBackAsCodesWithTextsInTheLog) {
    // Malformed where clause.
    DbtItem rec(nullptr);
    rec.setWhere("id = = 1");
    int rc = rec.getOneRow(rec.getDataPtr(), false);
    // The exact code is left open. What matters is that the failure is taken neither for a row nor
    // for an empty result, which a caller would handle as a normal end.
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, 100);
    EXPECT_NE(std::string(rec.getErrorStr(rc)).find("syntax"), std::string::npos) << rec.getErrorStr(rc);
    EXPECT_TRUE(logs->contains("[Table DbtItem] error " + std::to_string(rc))) << rc;

    // getNextRow reports the same failure, not "no data".
    int count = 0;
    EXPECT_EQ(rec.getNextRow(rec.getDataPtr(), &count), rc);

    // Missing procedure body.
    DbtNoBody none(nullptr);
    none.setValues(1);
    rc = none.getOneRow(none.getDataPtr(), false);
    EXPECT_EQ(rc, DB_ERR_NO_BODY);
    EXPECT_NE(std::string(none.getErrorStr(rc)).find("DbtNoBody"), std::string::npos);
    EXPECT_TRUE(logs->contains("no SQLite body for \"DbtNoBody\""));

    // A body that SQLite refuses.
    DbtBroken broken(nullptr);
    broken.setValues();
    rc = broken.getOneRow(broken.getDataPtr(), false);
    // Refused when prepared, or (drivers that prepare late) when run.
    EXPECT_TRUE(rc == DB_ERR_STATEMENT || rc == DB_ERR_EXECUTE) << rc;
    EXPECT_TRUE(logs->contains("[Procedure DbtBroken] error " + std::to_string(rc)));
    EXPECT_NE(std::string(broken.getErrorStr(rc)).find("syntax error"), std::string::npos) << broken.getErrorStr(rc);

    // Wrong input count for a body parameter.
    DbtEcho echo(nullptr);
    // No value is given to a body that has one parameter. SQLite itself would run the statement
    // with the unbound parameter as null, so the number of inputs has to be checked before the
    // run.
    echo.setYVDBValues();
    rc = echo.getOneRow(echo.getDataPtr(), false);
    EXPECT_EQ(rc, DB_ERR_INPUT);
}

// googletest applies this instantiation to each TEST_P of the fixture linked into the program,
// wherever it stands, including the ones further down and those in kept_statement_test.cpp.
// Instantiating the suite again there would run its tests more often. The names that the lambda
// returns must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, DbBackendTest, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const ::testing::TestParamInfo<Backend>& p) { return backendName(p.param); });

// ---------------------------------------------------------------------------

TEST(DbConnectionFailures, UnopenableDatabaseGivesErrorCodeAndLogLine) {
    // Each case sets the back end and one more setting. The last member is a fragment that must
    // appear both in the record's error text and in the log.
    struct Case {
        const char* backend;
        const char* setting;
        const char* value;
        const char* expect;
    };
    TempInstallation inst("rpt-db");
    const Case cases[] = {
        {"sqlite", "sSqlitePath", "/nonexistent/folder/management.db", "does not exist"},
        {"sqlite", "sSqlitePath", "/tmp", "is not a database file"},
        {"odbc", "sOdbcConnectString", "DSN=no_such_dsn_for_tests", "cannot open the database"},
        {"odbc", "sOdbcConnectString", "", "no ODBC connection string"},
        {"mysql", "sSqlitePath", "", "unknown database back end"},
    };
    // Read by the check after the loop. The file needs content, because SQLite takes a zero-length
    // file as an empty database and would open it.
    inst.writeFile("db/notadb.db", "this is not an SQLite file, just text that is long enough");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.backend) + " " + c.value);
        inst.setSetting("Database", "sBackend", c.backend);
        inst.setSetting("Database", c.setting, c.value);
        // A thread keeps its connection for the next record. Without the reset, a record could go
        // on with a connection opened under earlier settings and never meet the ones just written.
        dbconfig::resetThreadConnection();
        // Created anew for each case, so a line logged by an earlier case cannot satisfy this one.
        LogCapture logs;
        DbtItem rec(nullptr);
        int rc = rec.getOneRow(rec.getDataPtr(), false);
        EXPECT_EQ(rc, DB_ERR_CONNECT);
        EXPECT_NE(std::string(rec.getErrorStr(rc)).find(c.expect), std::string::npos) << rec.getErrorStr(rc);
        EXPECT_TRUE(logs.contains(c.expect));
        int count = 0;
        EXPECT_EQ(rec.getNextRow(rec.getDataPtr(), &count), DB_ERR_CONNECT);
    }
    // A file that is not a database.
    inst.setSetting("Database", "sBackend", "sqlite");
    inst.setSetting("Database", "sSqlitePath", inst.path("db/notadb.db"));
    dbconfig::resetThreadConnection();
    DbtItem rec(nullptr);
    EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), DB_ERR_CONNECT);
    EXPECT_NE(std::string(rec.getErrorStr(DB_ERR_CONNECT)).find("not a database"), std::string::npos)
        << rec.getErrorStr(DB_ERR_CONNECT);
    dbconfig::resetThreadConnection();
}

TEST(DbConnectionFailures, RecordOnAFailedTransactionLogsTheConstructorLine) {
    TempInstallation inst("rpt-db");
    inst.setSetting("Database", "sSqlitePath", "/nonexistent/management.db");
    dbconfig::resetThreadConnection();
    LogCapture logs;
    DBtran tran(false);
    // The constructor does not throw when it cannot connect. It keeps the code, and startTran
    // returns the same one.
    EXPECT_EQ(tran.getLastError(), DB_ERR_CONNECT);
    EXPECT_EQ(tran.startTran(), DB_ERR_CONNECT);
    DbtItem rec(&tran);  // addObject throws; the constructor logs and goes on
    // The expected line contains the record's address, so it can be built only once the record
    // exists. Even with a pointer of 18 characters the line takes 61 and a terminator, which fits
    // the 64 bytes.
    char expect[64];
    snprintf(expect, sizeof expect, "DbtItem Constructor [%p], caught an exception", static_cast<void*>(&rec));
    EXPECT_TRUE(logs.contains(expect)) << expect;
    EXPECT_TRUE(logs.contains("tests/db/DbtItem("));
    // The record remains usable after the failed registration, and its reads return the connection
    // error.
    EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), DB_ERR_CONNECT);
}

TEST_P(DbBackendTest, ExampleCursorRunsItsSqliteBody) {
    // Release 16 has two installs, at 86400 and at 60 seconds, to show that the earliest counts.
    // The two rows from before 1970 must stay out, since either would pull the time of release 14
    // below zero; they differ from the others in the client's platform type or in appType. Release
    // 20 has only an uninstall and must not appear.
    fx->sql(
        "CREATE TABLE LicUsageHistory (CId INTEGER, ReleaseId INTEGER, optype TEXT, appType INTEGER, "
        "createTimeUTC DATETIME, Build TEXT);"
        "CREATE TABLE APP_Platform (clientId INTEGER, platformType INTEGER);"
        "CREATE TABLE simAllTavolyRel (id INTEGER, name TEXT);"
        "INSERT INTO APP_Platform VALUES (2, 1), (3, 1), (4, 2);"
        "INSERT INTO simAllTavolyRel VALUES (14, 'R14'), (16, 'R16');"
        "INSERT INTO LicUsageHistory VALUES (2, 16, 'Install', 1, '1970-01-02 00:00:00', 'B7'),"
        " (3, 16, 'Install', 2, '1970-01-01 00:01:00', 'B9'), (2, 14, 'Install', 3, '1970-01-01 00:00:10', NULL),"
        " (4, 14, 'Install', 3, '1960-01-01 00:00:00', 'B0'), (2, 14, 'Install', 71, '1960-01-01 00:00:00', 'B0'),"
        " (2, 20, 'Uninstall', 3, '1970-01-01 00:00:00', 'B1');");
    // Points at the project's own bodies instead of the test ones. The connection is reset after
    // the setting is written, so that the next one opens with it.
    fx->inst().setSetting("Database", "dSqliteBodiesDir", std::string(RPT_SOURCE_DIR) + "/db/sqlite");
    dbconfig::resetThreadConnection();
    RptGetHSUpgradeHist cur(nullptr);
    ASSERT_EQ(cur.setValues(), 0);
    EXPECT_EQ(cur.getArgumentText(), RptGetHSUpgradeHist::desc().batch);
    int count = 0, rc;
    std::vector<std::string> rows;
    while ((rc = cur.getNextRow(cur.getDataPtr(), &count)) == 0) {
        const RptGetHSUpgradeHist_t* r = cur.getDataPtr();
        rows.push_back(std::to_string(r->releaseId) + "|" + r->release + "|" + r->buildId + "|" +
                       std::to_string(r->installTime));
    }
    EXPECT_EQ(rc, 100) << cur.getErrorStr(rc);
    // The null build of release 14 reads as an empty text. For release 16 the time of 60 comes
    // from the row with build B9 while the build shown is B7, so the two columns are not taken
    // from one row.
    EXPECT_EQ(rows, (std::vector<std::string>{"14|R14||10", "16|R16|B7|60"}));

    if (GetParam() == Backend::Sqlite) {
        // dbo functions are SQLite functions on native connections.
        DbtItem rec(nullptr);
        rec.setWhere("stamp = dbo.GetUnixTime(N'1970-01-01 00:00:03')");
        ASSERT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0);
        EXPECT_EQ(rec.getDataPtr()->id, 3);
    }
}

TEST(DbTsqlDialect, StatementsAsSentToSqlServer) {
    // The T-SQL dialect sends the text unchanged (here to SQLite, which
    // refuses most of it: only the text sent is checked).
    DbFixture fx(Backend::Sqlite);
    fx.inst().setSetting("Database", "sSqlDialect", "tsql");
    // The reset must follow the change of dialect, so that the records below get a connection
    // opened under it.
    dbconfig::resetThreadConnection();
    LogCapture logs;
    DbtItem rec(nullptr);
    rec.setIsolationType(4);
    rec.setTop(1);
    rec.setWhere("name = N'%s'", dbQuoteText("it's").c_str());
    // The result is ignored on purpose: the text sent is kept for getLastSql even when the
    // statement fails.
    rec.getOneRow(rec.getDataPtr(), false);
    EXPECT_EQ(rec.getLastSql(),
              "SELECT TOP 1 id, name, note, big, stamp, ratio, created, code FROM dbt_item WITH (NOLOCK) "
              "WHERE name = N'it''s' ORDER BY id");

    DbtFindItems proc(nullptr);
    proc.setValues(7, "it's");
    proc.getOneRow(proc.getDataPtr(), false);
    EXPECT_EQ(proc.getLastSql(), "EXEC DbtFindItems ?, ?");
    {
        DBtable::b_newDBBase = false;
        DbtFindItems old(nullptr);
        old.setValues(7, "it's");
        // The flag is switched back before the run, and the text is still that of the old layer: a
        // record stays on the layer it was built on.
        DBtable::b_newDBBase = true;
        old.getOneRow(old.getDataPtr(), false);
        EXPECT_EQ(old.getLastSql(), "EXEC DbtFindItems 7,'it''s'");
    }
    DbtItemCursor cur(nullptr);
    cur.setValues(3, "x'; DROP TABLE dbt_item; --");
    cur.getOneRow(cur.getDataPtr(), false);
    // The number stands in the text as it is, while the text value appears only as a marker, so
    // nothing of the DROP shows up in the statement.
    EXPECT_EQ(cur.getLastSql(),
              "DECLARE @p1 NVARCHAR(MAX) = ?\nSET NOCOUNT ON \nSELECT id, name FROM dbt_item WITH (NOLOCK) \n"
              "WHERE id > 3 AND name <> @p1 \nORDER BY id");
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM dbt_item"), "5");
    dbconfig::resetThreadConnection();
}

// On the T-SQL road a procedure call or cursor batch of isolation type 4
// runs at read uncommitted: its batch sets the session's level first, and
// the next statement that wants the server's default sets that back (here
// every call fails on SQLite, so the level is never known to be set).
TEST(DbTsqlDialect, IsolationReachesProcedureCallsAndCursorBatches) {
    DbFixture fx(Backend::Sqlite);
    fx.inst().setSetting("Database", "sSqlDialect", "tsql");
    // All records below share this thread's connection, and each expected text depends on what ran
    // before it. Without the reset, a connection that had already carried a type 4 batch could put
    // a level statement before the first plain call.
    dbconfig::resetThreadConnection();
    LogCapture logs;
    const std::string uncommitted = "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED;\n";
    const std::string committed = "SET TRANSACTION ISOLATION LEVEL READ COMMITTED;\n";
    DbtFindItems plain(nullptr);
    plain.setValues(7, "a");
    plain.getOneRow(plain.getDataPtr(), false);
    EXPECT_EQ(plain.getLastSql(), "EXEC DbtFindItems ?, ?");

    DbtFindItems proc(nullptr);
    proc.setIsolationType(4);
    proc.setValues(7, "a");
    proc.getOneRow(proc.getDataPtr(), false);
    EXPECT_EQ(proc.getLastSql(), uncommitted + "EXEC DbtFindItems ?, ?");
    // Run again without a new setValues: the bound values remain, and only the prefix changes,
    // because the call before it asked for read uncommitted.
    plain.getOneRow(plain.getDataPtr(), false);
    EXPECT_EQ(plain.getLastSql(), committed + "EXEC DbtFindItems ?, ?");

    DbtItemCursor cur(nullptr);
    cur.setIsolationType(4);
    cur.setValues(3, "x");
    cur.getOneRow(cur.getDataPtr(), false);
    EXPECT_EQ(cur.getLastSql().rfind(uncommitted + "DECLARE @p1 NVARCHAR(MAX) = ?\n", 0), 0u) << cur.getLastSql();
    // A table query keeps its hint and runs at the default level.
    DbtItem rec(nullptr);
    rec.setIsolationType(4);
    rec.getOneRow(rec.getDataPtr(), false);
    EXPECT_EQ(rec.getLastSql(),
              committed + "SELECT id, name, note, big, stamp, ratio, created, code FROM dbt_item WITH (NOLOCK) ORDER BY id");
    dbconfig::resetThreadConnection();
}

TEST(DbConcurrency, ReadersOnTheirThreadsWhileAWriterCommits) {
    DbFixture fx(Backend::Sqlite);
    // Reader threads only count what goes wrong, and the count is checked once after all of them
    // have been joined.
    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                DbtItem outer(nullptr);
                outer.setWhere("id <= 5");
                int count = 0, rc;
                while ((rc = outer.getNextRow(outer.getDataPtr(), &count)) == 0) {
                    DbtItem inner(nullptr);
                    inner.setWhere("id = %d", outer.getDataPtr()->id);
                    if (inner.getOneRow(inner.getDataPtr(), false) != 0) ++failures;
                }
                // The writer adds rows to dbt_log only, so a reader must find five items in each
                // pass. A lock error would end the loop with a code other than 100.
                if (rc != 100 || count != 5) ++failures;
            }
            // The kept connection belongs to the thread, so each reader has to drop its own before
            // it ends.
            dbconfig::resetThreadConnection();
        });
    }
    for (int i = 0; i < 50; ++i) {
        DBtran tran(true);
        ASSERT_EQ(tran.execSql("INSERT INTO dbt_log (text) VALUES ('row " + std::to_string(i) + "')"), 0);
        ASSERT_EQ(tran.commitTran(false), 0);
    }
    stop = true;
    for (auto& th : readers) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM dbt_log"), "50");
}

TEST(DbConnectionFailures, BoundValuesStayOutOfTheLog) {
    DbFixture fx(Backend::Odbc);
    LogCapture logs;
    DbtItem rec(nullptr);
    rec.setWhere("id = ? AND nosuchcolumn = ?");
    rec.setWhereValues({DBBindValue::ofInt(1), DBBindValue::ofText("s3cret-value")});
    int rc = rec.getOneRow(rec.getDataPtr(), false);
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, 100);
    // Shows that the failure was really logged. Without this, the next check would also pass on an
    // empty log.
    EXPECT_TRUE(logs.contains("nosuchcolumn"));
    EXPECT_FALSE(logs.contains("s3cret-value"));
    EXPECT_EQ(std::string(rec.getErrorStr(rc)).find("s3cret-value"), std::string::npos);
    dbconfig::resetThreadConnection();
}

// The SQLite bodies go into a database once per process and database, and
// only what differs from their files is written: a job opening a database
// that holds them as they are takes no write lock (another job may hold it),
// and a body changed, moved or missing in the table is put back.
TEST(DbBodyLoad, OnlyBodiesThatDifferFromTheirFilesAreWritten) {
    DbFixture fx(Backend::Sqlite);
    // Keeps the wait for a lock short, so that an unwanted attempt to write while the lock is held
    // below fails quickly.
    fx.inst().setSetting("Database", "nBusyTimeoutMs", "50");
    {
        DBtran first(fx.dbPath(), false);  // the bodies into the fixture's database
        DbtItem rec(&first);
        rec.setWhere("id = %d", 1);
        ASSERT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0);
    }
    // Copies made through SQLite: the bodies may still be in the journal.
    const std::string same = fx.inst().path("db/same.db"), mended = fx.inst().path("db/mended.db");
    fx.sql("VACUUM INTO " + sqlText(same) + "; VACUUM INTO " + sqlText(mended) + ";");
    // Puts kind, name and body length of all bodies into one ordered text, so that two databases
    // can be compared at once. A body changed to another of equal length would go unnoticed, which
    // is why the last check compares a whole body.
    const std::string listing =
        "SELECT group_concat(kind || '/' || name || ' ' || length(body), ', ') FROM "
        "(SELECT * FROM rpt_sqlite_bodies ORDER BY name)";
    const std::string expected = fx.scalar(listing);
    // The blank at the end of each fragment makes it match a complete name and not merely the
    // start of a longer one.
    for (const char* body : {"cursors/DbtItemCursor ", "procs/DbtBroken ", "procs/DbtEcho "})
        EXPECT_NE(expected.find(body), std::string::npos) << expected;
    std::string echoFile;
    ASSERT_TRUE(platform::readWholeFile(std::string(RPT_SOURCE_DIR) + "/tests/db/sqlite/procs/DbtEcho.sql", echoFile));

    {
        // Another connection holds the write lock of the copy meanwhile.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(same.c_str(), &holder), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, while others may still read. A job that
        // tried to write the bodies now would be refused.
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        LogCapture logs;
        {
            DBtran tran(same, false);
            DbtItem rec(&tran);
            rec.setWhere("id = %d", 1);
            EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0) << rec.getErrorStr(rec.getLastError());
        }
        EXPECT_FALSE(logs.contains("Loading the SQLite bodies")) << logs.all();
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        EXPECT_EQ(scalarSqlite(same, listing, "", ""), expected);
    }

    // One body with another text, one under the wrong kind and one missing. This happens before
    // the process first opens the copy through a DBtran, because the bodies are compared only once
    // per process and database.
    execSqlite(mended,
               "UPDATE rpt_sqlite_bodies SET body = 'SELECT 1;' WHERE name = 'DbtEcho';"
               "UPDATE rpt_sqlite_bodies SET kind = 'procs' WHERE name = 'DbtItemCursor';"
               "DELETE FROM rpt_sqlite_bodies WHERE name = 'DbtBroken';");
    // Makes sure the damage took effect; otherwise the comparison after the repair would prove
    // nothing.
    ASSERT_NE(scalarSqlite(mended, listing, "", ""), expected);
    {
        DBtran tran(mended, false);
        DbtItem rec(&tran);
        rec.setWhere("id = %d", 1);
        EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0);
    }
    EXPECT_EQ(scalarSqlite(mended, listing, "", ""), expected);
    EXPECT_EQ(scalarSqlite(mended, "SELECT body FROM rpt_sqlite_bodies WHERE name = 'DbtEcho'", "", ""), echoFile);
}

// A database that keeps its own clock (the demo database) answers SQL's
// 'now' in any case and any date function with that clock's time, on both
// roads (the ODBC driver reads the same file); other databases with the
// real clock.
TEST_P(DbBackendTest, NowIsTheDatabasesOwnClock) {
    // The last two parts are plain literals outside any date function: 'now' on its own is
    // replaced as well, while 'nowhere', which merely begins with it, must stay as it is.
    const std::string stamps =
        "INSERT INTO dbt_log (text) SELECT strftime('%s', 'now') || ' ' || datetime('NOW', '-1 day') || ' ' || "
        "'now' || ' ' || 'nowhere'";
    {
        DBtran tran(false);
        ASSERT_EQ(tran.execSql(stamps), 0);
    }
    const std::string real = fx->scalar("SELECT text FROM dbt_log");
    // atoll stops at the first blank, so only the leading seconds are read. The margin of 60
    // allows for the time between the insert and the check.
    const long long seconds = std::atoll(real.c_str());
    EXPECT_LE(std::llabs(seconds - static_cast<long long>(time(nullptr))), 60) << real;
    long long clock = 0;
    EXPECT_FALSE(dbconfig::databaseClock(clock));
    EXPECT_LE(std::llabs(dbconfig::dataNow() - static_cast<long long>(time(nullptr))), 60);

    // A connection reads the clock when it opens.
    dbconfig::resetThreadConnection();
    // The earlier row is deleted so that the next query finds only the new one. The table must
    // exist before the next DBtran opens its connection.
    fx->sql("DELETE FROM dbt_log; CREATE TABLE RptDemoClock (t INTEGER NOT NULL);"
            "INSERT INTO RptDemoClock VALUES (1797163200);");
    {
        DBtran tran(false);
        ASSERT_EQ(tran.execSql(stamps), 0);
    }
    // The clock stands at noon: the first part is its value in seconds, the second the same time
    // one day earlier, and the third the bare 'now' written out as date and time.
    EXPECT_EQ(fx->scalar("SELECT text FROM dbt_log"), "1797163200 2026-12-12 12:00:00 2026-12-13 12:00:00 nowhere");
    EXPECT_TRUE(dbconfig::databaseClock(clock));
    EXPECT_EQ(clock, 1797163200);
    EXPECT_EQ(dbconfig::dataNow(), 1797163200);
    // Drops the connection that carries this database's clock, so that a later test on this thread
    // does not inherit it.
    dbconfig::resetThreadConnection();
}
