// Database access: DBtable (base of every record class) and DBtran.
//
// Back ends (settings.ini, section [Database]):
//   sBackend=sqlite|odbc        default sqlite
//   sSqlitePath=<file>          default <instance home>/db/management.db
//   sOdbcConnectString=<text>   ODBC connection string (DSN=...;UID=...); for
//                               SQL Server through FreeTDS enable MARS
//                               (MARS_Connection=Yes) so that several
//                               records can be open at once, and
//                               ClientCharset=UTF-8 (texts are UTF-8 here);
//                               for SQLite's ODBC driver set StepAPI=1
//                               (rows stream instead of being read whole
//                               first)
//   Statements run on SOCI's connection: natively on SQLite, and through
//   the ODBC API on SOCI's ODBC handle (each column read in its real size).
//   sSqlDialect=sqlite|tsql     default: sqlite for the sqlite back end, and
//                               for odbc the dialect of the driver's DBMS
//   nBusyTimeoutMs=<ms>         SQLite busy time-out, default 10000
//   dSqliteBodiesDir=<folder>   SQLite bodies of procedures and cursor
//                               batches, default <source tree>/db/sqlite
//
// SQL text is T-SQL as the management database speaks it.  With the sqlite
// dialect it is adapted by one rewrite module (DBdialect.h), and procedures
// and cursor batches run SQLite bodies found by name (db/sqlite/README.md).
//
// Connections: a DBtran holds one connection for its whole life; records
// registered on it (constructed with it) use that connection.  A record
// without a transaction uses its thread's connection.  Several records may
// have open cursors at once on one connection.  Rows are fetched one at a
// time.
//
// SQL Server through unixODBC and FreeTDS is the production path; no server
// is at hand here, so the tests check the T-SQL text it is sent and run the
// ODBC path itself against SQLite's ODBC driver.
//
// Result codes: 0 success / a row, 100 no (more) rows, 1004 more than one
// row where one was expected; every other code is a failure whose text
// getErrorStr() gives and which is logged when it happens.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DBtypes.h"
#include "YVDBDataTypeBase.h"
#include "YvLocks.h"

class DBtran;
class YVDBRowBase;

namespace dbimpl {
class Connection;
class Cursor;
}  // namespace dbimpl

enum DBResultCode {
    DB_SUCCESS = 0,
    DB_NO_DATA = 100,
    DB_ERR_CONNECT = 1001,        // the database cannot be opened
    DB_ERR_STATEMENT = 1002,      // the statement was refused (syntax, unknown object)
    DB_ERR_EXECUTE = 1003,        // the statement failed while running
    DB_MORE_THAN_ONE_ROW = 1004,  // getOneRow: more than one row matched
    DB_ERR_NO_BODY = 1005,        // no SQLite body for a procedure or cursor batch
    DB_ERR_INPUT = 1006,          // inputs do not match the family
    DB_ERR_FETCH = 1007,          // a row could not be read
    DB_ERR_NOT_OPEN = 1008,       // fetch or close without an open cursor
    DB_ERR_COLUMNS = 1009,        // the result does not have the family's columns
    DB_ERR_TRANSACTION = 1010     // begin, commit or rollback failed
};

// Doubles every single quote: the one helper through which text is spliced
// into SQL between quotes.
std::string dbQuoteText(const char* text);
std::string dbQuoteText(const std::string& text);

class DBtable {
public:
    DBtable(const char* name, int flags, DBtran* tran);
    virtual ~DBtable();
    DBtable(const DBtable&) = delete;
    DBtable& operator=(const DBtable&) = delete;

    // --- clauses (tables and views) ---------------------------------------
    // printf-style condition without the WHERE word.
    void setWhere(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends separator + condition to the current one (just the condition
    // when there is none).
    void setCatWhere(const char* separator, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Values for the "?" marks of the condition, in order (bound, never
    // spliced).  setWhere and resetClauses clear them.
    void setWhereValues(std::vector<DBBindValue> values) { m_whereValues = std::move(values); }
    void setOrderBy(const char* columns);
    void setTop(int rows);
    void setIsolationType(int type);
    void resetClauses();
    const std::string& getWhere() const { return m_where; }
    const std::string& getOrderBy() const { return m_orderBy; }

    // --- old layer: argument text -------------------------------------------
    // Capacity hints (the buffers grow as needed).
    void valuesClauseCheck(size_t size);
    void querySizeCheck(size_t size, bool keep);
    void whereClauseCheck(size_t size);
    // Appends formatted text: a procedure's values clause, or a cursor's
    // batch.  Returns the number of bytes appended.
    int CallDBsprintfWrapper(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // snprintf into the caller's buffer.
    int CallDBsprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 4, 5)));
    const std::string& getArgumentText() const { return m_argText; }

    // --- new layer: typed inputs ---------------------------------------------
    void ClearBoundInputs();
    // Takes over the value object (freed when the bindings are cleared or
    // the record ends).
    void BindInput(YVDBDataTypeBase* value);
    size_t boundInputCount() const { return m_bound.size(); }
    // Cursor batches: the batch (printf format) and its arguments in order.
    // For T-SQL the numeric holes (%d) are filled with the numbers and every
    // text hole (%s) becomes a variable @pN bound to its text; for SQLite the
    // arguments are bound to the body's parameters.  DB_ERR_INPUT when the
    // arguments do not fit the holes.
    int setBatch(const char* batch, const std::vector<DBBindValue>& arguments);
    // Procedures and cursors: the input names, for ":name" parameters of
    // SQLite bodies.
    void setInputNames(std::vector<std::string> names) { m_inputNames = std::move(names); }

    // --- fetching ---------------------------------------------------------------
    // 0: one row in *row; 100: none; 1004: more than one while allowMany is
    // false (the first row is in *row); other codes: failure.
    int getOneRow(void* row, bool allowMany = false, int = -1, int = 0);
    // *count 0 starts the query; it is incremented per row.  0: a row; 100:
    // no more rows (the cursor is closed); other codes: failure.
    int getNextRow(void* row, int* count, int = -1, int = 0);
    int getRowsInTable(long* rows, bool useWhere = true);

    virtual int openCursor();
    // Reads the next row into the record's row (the first one when next is
    // false and nothing was read yet).
    virtual int fetch(bool next = true);
    virtual int closeCursor();
    // Reads the next row and gives its first column as text.
    virtual int fetchColumnBlobW(std::string& out);

    // Text of a code; for the code of the last failure of this record it
    // carries the detail of that failure.
    const char* getErrorStr(int code);
    static const char* errorCodeText(int code);
    int getLastError() const { return m_lastError; }
    int getState() const { return m_state; }
    const char* getTableName() const { return m_name.c_str(); }
    const std::string& getLabel() const { return m_label; }
    int getKind() const { return m_kind; }
    DBtran* getTran() const { return m_tran; }
    // The SQL text last sent (after dialect rewriting).
    const std::string& getLastSql() const { return m_lastSql; }

    // --- members set by record constructors ---------------------------------
    void setExtIndicatorArray(long long* indicators) { m_indicators = indicators; }
    void dataBindClearFirstTime();
    void dataBindClear();
    void setRowLayout(const DBColumnDesc* columns, int count, void* row);

    static FXCriticalSection DBCriticalSection;
    static bool b_newDBBase;

protected:
    friend class DBtran;
    friend class dbimpl::Cursor;

    // Set by record constructors.
    std::string m_label;
    int m_kind = DBKIND_TABLE;
    std::string m_columnList;
    void* m_serialField = nullptr;
    long m_following = 0;
    std::string m_keyColumn;
    char m_version[21] = {};
    std::string m_revision;
    YVDBRowBase* m_schema = nullptr;
    bool m_inputsBoundByRecord = false;
    // Cursor batches: the T-SQL batch with its holes filled; procedures of
    // the old layer: the values clause.
    std::string m_argText;
    std::vector<DBBindValue> m_batchArgs;
    bool m_batchSet = false;
    std::vector<std::string> m_inputNames;

    int fail(int code, const std::string& detail);
    std::shared_ptr<dbimpl::Connection> connection(int& code);

private:
    int openQuery();
    int fetchInto(void* row);
    void closeQuiet();

    std::string m_name;
    DBtran* m_tran;
    std::string m_where;
    std::vector<DBBindValue> m_whereValues;
    std::string m_orderBy;
    int m_top = 0;
    int m_isolation = 0;
    std::vector<std::unique_ptr<YVDBDataTypeBase>> m_bound;
    long long* m_indicators = nullptr;
    const DBColumnDesc* m_columns = nullptr;
    int m_columnCount = 0;
    void* m_row = nullptr;
    std::unique_ptr<dbimpl::Cursor> m_cursor;
    std::shared_ptr<dbimpl::Connection> m_tranConn;  // set by DBtran::addObject
    DBtran* m_registeredWith = nullptr;
    int m_state = 0;
    int m_lastError = 0;
    std::string m_lastDetail;
    std::string m_errorText;
    std::string m_lastSql;
};

// A transaction: holds one connection for its whole life.  Records
// constructed on it register with addObject and use its connection.  A
// transaction still open when the object ends is rolled back.
class DBtran : public DBtable {
public:
    static const int STATE_OPEN = 0x4;

    // startNow: begin a transaction at once.
    explicit DBtran(bool startNow = false);
    // A transaction on the given SQLite file instead of the configured
    // database (database builders, tools).
    DBtran(const std::string& sqlitePath, bool startNow);
    ~DBtran() override;

    int startTran();
    int commitTran(bool keepOpen = false);
    int rollbackTran();
    void addObject(DBtable* record);
    void removeObject(DBtable* record);
    size_t objectCount() const;

    // Runs statements that return no rows (DDL, DML) on the transaction's
    // connection; T-SQL is adapted like every other statement.
    int execSql(const std::string& sql);
    // Runs SQL exactly as given (no dialect rewrite): SQLite scripts.
    int execNative(const std::string& sql);
    // The dialect of the connection: true for SQLite.
    bool isSqlite();

private:
    friend class DBtable;
    void openWith(const void* config, bool startNow);
    std::shared_ptr<dbimpl::Connection> m_conn;
    int m_connCode = 0;
    std::vector<DBtable*> m_objects;
};

namespace dbconfig {
// Queries that records of this thread have opened so far (every row read
// that starts a query counts once); a test counts database calls with it.
unsigned long long threadQueryCount();
// While on, this thread's records note the isolation type each query was
// opened with (switching it on or off forgets what was noted); a test
// checks with it that a read goes without locks.  recordedIsolationType:
// the type of the last query of that record name, -1 when none was opened.
void recordIsolationTypes(bool on);
int recordedIsolationType(const std::string& name);
// Drops this thread's cached connection (the next record opens a new one).
void resetThreadConnection();
// The connection description in use ("sqlite:<path>" or "odbc:<dsn text>"),
// for log lines; secrets in ODBC strings are masked.
std::string describe();
// The clock of the database this thread's records use, when it keeps one
// (the demo database: its history ends at a fixed day, and "now" for it is
// that clock's time); false for any other database or when it cannot be
// opened.
bool databaseClock(long long& seconds);
// "Now" for the data: the database's own clock where it keeps one, else the
// real clock.  Every figure counted to the present reads this one rule.
long long dataNow();
}  // namespace dbconfig
