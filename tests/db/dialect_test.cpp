// The T-SQL rewrites for SQLite: each rule of DBdialect.h, and that its
// results run on SQLite.
#include <sqlite3.h>

#include "DBdialect.h"
#include "DbTestSupport.h"

namespace {

// A statement and the exact text it must become. Blanks and line breaks count, since the two are
// compared as strings.
struct Rewrite {
    const char* tsql;
    const char* sqlite;
};

// Some results keep leftover white space on purpose: dropping "(NOLOCK)" after b leaves two
// blanks, and two removed SET lines leave their line breaks. A TOP count moves to the end of its
// own SELECT, which is before the closing parenthesis of a subquery or before the semicolon, not
// at the end of the whole text.
const Rewrite kRewrites[] = {
    // 1. national literals; text inside literals never changes
    {"name = N'abc'", "name = 'abc'"},
    {"name = N'it''s [x] WITH (NOLOCK) TOP 5'", "name = 'it''s [x] WITH (NOLOCK) TOP 5'"},
    {"a = 'N''x'", "a = 'N''x'"},
    // 2. bracketed names
    {"SELECT [name], [order] FROM [APP_Client]", "SELECT \"name\", \"order\" FROM \"APP_Client\""},
    // 3. dbo
    {"SELECT dbo.GetUnixTime(t) FROM dbo.APP_Client", "SELECT GetUnixTime(t) FROM APP_Client"},
    {"SELECT * FROM [dbo].[APP_Client]", "SELECT * FROM \"APP_Client\""},
    // 4. lock hints
    {"SELECT id FROM APP_Client WITH (NOLOCK) WHERE id = 1", "SELECT id FROM APP_Client WHERE id = 1"},
    {"SELECT id FROM APP_Client WITH(READUNCOMMITTED)", "SELECT id FROM APP_Client"},
    {"FROM a WITH (NOLOCK, READPAST) JOIN b (NOLOCK) ON a.id = b.id", "FROM a JOIN b  ON a.id = b.id"},
    {"WITH cte AS (SELECT 1 AS x) SELECT x FROM cte", "WITH cte AS (SELECT 1 AS x) SELECT x FROM cte"},
    // 5. session settings
    {"SET NOCOUNT ON\nSET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\nSELECT 1", "\n\nSELECT 1"},
    {"SET TRANSACTION ISOLATION LEVEL SNAPSHOT; SELECT 1", " SELECT 1"},
    // 6. TOP
    {"SELECT TOP 1 id FROM t ORDER BY id", "SELECT id FROM t ORDER BY id LIMIT 1"},
    {"SELECT DISTINCT TOP (5) id FROM t", "SELECT DISTINCT id FROM t LIMIT 5"},
    {"id IN (SELECT TOP 1 id FROM t ORDER BY id DESC) AND x = 1",
     "id IN (SELECT id FROM t ORDER BY id DESC LIMIT 1) AND x = 1"},
    {"SELECT TOP 2 a FROM t; SELECT b FROM u", "SELECT a FROM t LIMIT 2; SELECT b FROM u"},
    // 7. functions
    {"ISNULL(a, 0) + LEN(b)", "IFNULL(a, 0) + LENGTH(b)"},
    {"t < GETDATE() AND u < GETUTCDATE()", "t < datetime('now','localtime') AND u < datetime('now')"},
    {"isnull(name, N'')", "IFNULL(name, '')"},
    // 8. dates
    {"DATEADD(day, -7, GETUTCDATE())", "datetime(datetime('now'), (-7) || ' days')"},
    {"DATEADD(hh, @n, t)", "datetime(t, (@n) || ' hours')"},
    {"DATEADD(wk, 2, t)", "datetime(t, ((2) * 7) || ' days')"},
    {"DATEDIFF(minute, a, b)", "CAST((julianday(b) - julianday(a)) * 1440 AS INTEGER)"},
    // 9. parameter marks
    {"a = ?AND b = ?", "a = ? AND b = ?"},
    // 10. temporary tables
    {"CREATE TABLE #pick (id INT); INSERT INTO #pick VALUES (1)",
     "CREATE TEMP TABLE \"#pick\" (id INT); INSERT INTO \"#pick\" VALUES (1)"},
    // comments untouched
    {"-- TOP 5 N'x'\nSELECT 1 /* WITH (NOLOCK) */", "-- TOP 5 N'x'\nSELECT 1 /* WITH (NOLOCK) */"},
};

}  // namespace

TEST(Dialect, RewriteTable) {
    // Parameter marks are normalized before the rewrite. Only the "?AND" row needs that step; the
    // other rows also show that it leaves ordinary text alone.
    for (const Rewrite& r : kRewrites)
        EXPECT_EQ(dbdialect::toSqlite(dbdialect::normalizeParameterMarks(r.tsql)), r.sqlite) << r.tsql;
}

// The table above compares text only. Here the rewritten statements are run, so a rewrite that
// looks right but that SQLite rejects or evaluates differently is found.
TEST(Dialect, RewrittenStatementsRunOnSqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Row 2 has no name, for ISNULL; row 3 has a quote in its name and no time.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE APP_Client (id INTEGER, name TEXT, t TEXT);"
                           "INSERT INTO APP_Client VALUES (1, 'a', '2024-01-01 00:00:00'), (2, NULL, "
                           "'2024-01-03 12:00:00'), (3, 'c''d', NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    struct Case {
        const char* tsql;
        const char* result;
    };
    // The hour case spans two and a half days, 2.5 * 24 = 60. From 31 January to 1 March 2024 is
    // 30 days, 29 of them in the leap-year February, yet the month difference is 2 because month
    // boundaries are counted and not full months. The name c'd has length 3, as the doubled quote
    // is only its spelling in SQL.
    const Case cases[] = {
        {"SELECT TOP 1 id FROM dbo.APP_Client WITH (NOLOCK) ORDER BY id DESC", "3"},
        {"SELECT ISNULL([name], N'none') FROM APP_Client WHERE id = 2", "none"},
        {"SELECT COUNT(*) FROM APP_Client WHERE name = N'c''d'", "1"},
        {"SELECT DATEDIFF(hour, (SELECT t FROM APP_Client WHERE id = 1), (SELECT t FROM APP_Client WHERE id = 2))",
         "60"},
        {"SELECT DATEDIFF(day, '2024-01-31', '2024-03-01')", "30"},
        {"SELECT DATEDIFF(month, '2024-01-31', '2024-03-01')", "2"},
        {"SELECT DATEADD(day, 1, t) FROM APP_Client WHERE id = 1", "2024-01-02 00:00:00"},
        {"SELECT LEN(name) FROM APP_Client WHERE id = 3", "3"},
        {"SELECT COUNT(*) FROM APP_Client WHERE id IN (SELECT TOP 2 id FROM APP_Client ORDER BY id)", "2"},
    };
    for (const Case& c : cases) {
        std::string sql = dbdialect::toSqlite(c.tsql);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << sql;
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // into a string first. An SQL NULL arrives as a null pointer and is shown as "(null)".
        const unsigned char* t = sqlite3_column_text(st, 0);
        EXPECT_EQ(std::string(t ? reinterpret_cast<const char*>(t) : "(null)"), c.result) << c.tsql;
        sqlite3_finalize(st);
    }
    // sqlite3_close refuses to close while statements are open, which is why the loop finalizes
    // each one.
    sqlite3_close(db);
}

TEST(Dialect, SplitStatementsAndParameters) {
    // Four statements are expected although there are more semicolons: the one inside 'a;b' and
    // the one inside the trigger's BEGIN ... END do not split. The leading comment is dropped, and
    // the last statement counts without a semicolon.
    auto parts = dbdialect::splitStatements(
        "-- head\nCREATE TEMP TABLE x (a TEXT);\nINSERT INTO x VALUES ('a;b');\n"
        "CREATE TRIGGER tr AFTER INSERT ON x BEGIN SELECT 1; END;\nSELECT a FROM x -- tail\n");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], "CREATE TEMP TABLE x (a TEXT);");
    EXPECT_EQ(parts[1], "INSERT INTO x VALUES ('a;b');");
    EXPECT_NE(parts[2].find("END;"), std::string::npos);
    EXPECT_EQ(parts[3].rfind("SELECT a FROM x", 0), 0u);

    std::string out, error;
    std::vector<int> order;
    // order holds, for each mark from left to right, the index of the name it takes. :jobId gives
    // 0, :P2 means the second name and gives 1, and :jobid matches the first name again in another
    // case. The ':p1' in quotes and the variable @v are left alone.
    ASSERT_TRUE(dbdialect::bindNamedParameters("a = :jobId AND b = ':p1' AND c = :P2 AND d = :jobid AND @v = 1",
                                               {"jobId", "name"}, out, order, error))
        << error;
    EXPECT_EQ(out, "a = ? AND b = ':p1' AND c = ? AND d = ? AND @v = 1");
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(dbdialect::bindNamedParameters("a = :nope", {"jobId"}, out, order, error));
    EXPECT_NE(error.find("nope"), std::string::npos);
    // A numbered mark beyond the list fails too: there is one name, so :p3 has nothing to refer
    // to.
    EXPECT_FALSE(dbdialect::bindNamedParameters("a = :p3", {"jobId"}, out, order, error));
}

TEST(Dialect, ValuesClauseAndBatchHoles) {
    std::vector<DBBindValue> v;
    std::string error;
    // Values come back typed: 7 and -3 as numbers, 1.5 as a real, and the quoted ones as text with
    // the N prefix dropped and the doubled quote folded.
    ASSERT_TRUE(dbdialect::parseValuesClause("7,'it''s',N'x', -3, 1.5", v, error)) << error;
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].number, 7);
    EXPECT_EQ(v[1].text, "it's");
    EXPECT_EQ(v[2].text, "x");
    EXPECT_EQ(v[3].number, -3);
    EXPECT_DOUBLE_EQ(v[4].real, 1.5);
    // The whole text has to be a list of literals; an unclosed quote or anything after the values
    // makes the call fail.
    EXPECT_FALSE(dbdialect::parseValuesClause("7,'open", v, error));
    EXPECT_FALSE(dbdialect::parseValuesClause("7; DROP TABLE x", v, error));

    std::string format, holes;
    // Text holes become bound variables, while number holes stay for later formatting.
    ASSERT_TRUE(dbdialect::prepareBatchHoles("SET @a = %d\nSET @b = N'%s'\nSELECT '%s', %s, %lld, '100%%'", format,
                                             holes, error))
        << error;
    // One letter per hole in order: %d, then three text holes, quoted or not, then %lld as d. The
    // "%%" is no hole.
    EXPECT_EQ(holes, "dsssd");
    EXPECT_EQ(format,
              "DECLARE @p1 NVARCHAR(MAX) = ?\nDECLARE @p2 NVARCHAR(MAX) = ?\nDECLARE @p3 NVARCHAR(MAX) = ?\n"
              "SET @a = %d\nSET @b = @p1\nSELECT @p2, @p3, %lld, '100%%'");
    // Other conversions and widths such as %5s are refused.
    EXPECT_FALSE(dbdialect::prepareBatchHoles("x = %f", format, holes, error));
    EXPECT_FALSE(dbdialect::prepareBatchHoles("x = %5s", format, holes, error));
}
