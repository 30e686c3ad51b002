// T-SQL for SQLite: the one place where statement text is adapted.
//
// toSqlite() rewrites T-SQL (table queries, where clauses, statements run
// with DBtran::execSql) for SQLite.  Text inside string literals and
// comments is never changed.  The rewrites, in the order they apply:
//
//   1. N'text'                         -> 'text'
//   2. [name]                          -> "name"
//   3. dbo.name / [dbo].name           -> name  (tables and functions; the
//                                         dbo functions are SQLite functions
//                                         registered by registerFunction)
//   4. WITH (NOLOCK), WITH (READUNCOMMITTED), WITH (NOLOCK, READPAST) and
//      other lock-hint lists, and a bare (NOLOCK) -> removed
//   5. SET TRANSACTION ISOLATION LEVEL <level>, SET NOCOUNT ON|OFF
//                                      -> removed
//   6. SELECT [DISTINCT] TOP n / TOP (n) ... -> SELECT [DISTINCT] ... LIMIT n
//      (the LIMIT closes the same SELECT, also inside a sub-query)
//   7. ISNULL(a, b)                    -> IFNULL(a, b)
//      LEN(a)                          -> LENGTH(a)
//      GETDATE()                       -> datetime('now','localtime')
//      GETUTCDATE()                    -> datetime('now')
//   8. DATEADD(unit, n, d)             -> datetime(d, (n) || ' <units>')
//      DATEDIFF(unit, a, b)            -> CAST((julianday(b) - julianday(a)) * f AS INTEGER)
//      units: year/yy/yyyy, month/mm/m, week/wk/ww (7 days), day/dd/d,
//      hour/hh, minute/mi/n, second/ss/s; DATEDIFF counts whole elapsed
//      units (days, hours, minutes, seconds; months and years from the
//      calendar parts), not T-SQL's boundary crossings.
//  10. #name (temporary table)        -> "#name"; CREATE TABLE #name ->
//      CREATE TEMP TABLE "#name" (a temporary table of the connection)
//   9. "?AND" (a parameter mark directly followed by a word) -> "? AND"
//      (applies to both dialects, see normalizeParameterMarks).
//
// Not rewritten: string concatenation with "+", CONVERT/CAST styles, table
// variables, T-SQL control flow.  Statements that need them run as SQLite
// bodies (db/sqlite/README.md).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "YVDBDataTypeBase.h"

namespace dbdialect {

std::string toSqlite(const std::string& tsql);

// The T-SQL statement that sets the session's transaction isolation for
// isolation type `type`: 4 reads uncommitted rows (what a table query's
// NOLOCK hint asks for, here for a procedure or cursor batch), any other
// type the server's default, read committed.
std::string isolationStatement(int type);

// Inserts a blank between a "?" and a word that follows it directly.
std::string normalizeParameterMarks(const std::string& sql);

// Splits an SQLite script into complete statements (without empty ones).
std::vector<std::string> splitStatements(const std::string& script);

// Replaces ":name" and ":pN" parameters (outside literals and comments) by
// "?".  inputNames are the family's inputs in order; ":p1" is the first.
// order receives, per "?", the 0-based input index.  False with a message
// for an unknown name.
bool bindNamedParameters(const std::string& sql, const std::vector<std::string>& inputNames, std::string& out,
                         std::vector<int>& order, std::string& error);

// Parses an old-layer values clause ("7,'it''s',N'x',-3") into values.
bool parseValuesClause(const std::string& clause, std::vector<DBBindValue>& values, std::string& error);

// T-SQL cursor batches: every text hole "%s" (also written '%s' or N'%s')
// becomes the variable @pN (N counting from 1 in order of appearance), and
// "DECLARE @pN NVARCHAR(MAX) = ?" lines are put in front of the batch; the
// numeric holes (%d, %ld, %lld, %u, %lu, %llu) stay.  holes receives, per
// conversion in order, 's' or 'd'.  False for any other conversion.
// "%%" stays.
bool prepareBatchHoles(const std::string& batch, std::string& tsqlFormat, std::string& holes, std::string& error);

// SQLite functions that stand in for dbo functions of the management
// database; registered on every native SQLite connection opened afterwards
// (the SQLite ODBC driver cannot take them: bodies meant to run through it
// use SQLite's own functions).  Built in: GetUnixTime(datetime) -> seconds
// since 1970 (UTC).
using SqliteFunction = std::function<DBBindValue(const std::vector<DBBindValue>& args)>;
void registerFunction(const std::string& name, int argCount, SqliteFunction fn);

// A function of one text called for every row of a large answer, without the
// generic wrapper's argument list and copies: fn gets the argument's text (a
// number as std::to_string writes it) and returns false when the answer is
// that text unchanged, or true with the answer in out (kept per thread from
// call to call).  NULL answers NULL.
using SqliteTextFunction = bool (*)(std::string_view text, std::string& out);
void registerTextFunction(const std::string& name, SqliteTextFunction fn);

// A function of (name, value) pairs that writes an XML element's attributes
// in one call, for a body that would otherwise join three texts per
// attribute of every row: ` name="value"` for each pair whose value is not
// NULL, in the order given (an empty text when every value is NULL).  A text
// value is written as fn answers it (fn as for registerTextFunction); a
// number as SQLite writes it in a text.  Names are written as given.
void registerAttributesFunction(const std::string& name, SqliteTextFunction fn);

}  // namespace dbdialect
