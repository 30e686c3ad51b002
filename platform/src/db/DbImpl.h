// Connections and cursors of the database layer (private to the db module).
#pragma once

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <soci/soci.h>

#include "DBtable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dbimpl {

struct Config {
    std::string backend;  // "sqlite" or "odbc"
    std::string sqlitePath;
    std::string odbcConnect;
    std::string dialect;  // "sqlite", "tsql" or "" (from the back end)
    std::string bodiesDir;
    int busyTimeoutMs = 10000;

    std::string key() const;
    std::string describe() const;  // secrets masked
};

Config readConfig();

// One statement to run, with its values.
struct Statement {
    std::string sql;
    std::vector<DBBindValue> values;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // nullptr on failure, with the reason in error.
    static std::shared_ptr<Connection> open(const Config& config, std::string& error);
    ~Connection();

    soci::session& session() { return m_session; }
    bool sqliteDialect() const { return m_sqliteDialect; }
    // The native handle when the back end is SQLite itself (else null).
    sqlite3* native() const { return m_native; }
    // The ODBC connection handle (SQLHDBC) of the odbc back end (else null).
    void* odbc() const { return m_odbc; }
    const Config& config() const { return m_config; }

    // The SQLite body of a procedure or cursor batch, by name (any case).
    // False with the reason in error when there is none.  A native
    // connection reads each body's text once and keeps it until the main
    // database changes (a write of this connection or a commit of
    // another), so a body replaced in the table takes effect at its next
    // run; other connections read it at every run.
    bool findBody(const std::string& name, std::string& body, std::string& error);
    // Runs statements that return no rows.  0 or a failure code.
    int execute(const Statement& st, std::string& error);

    // Prepared statements of the SQLite back end kept for the connection's
    // life, by SQL text, so that the bodies and queries a job runs again are
    // not prepared again.  takeStatement gives a free one (null when there is
    // none); giveBackStatement resets it and keeps it (when the connection
    // keeps enough, the statement left unused longest is finalised, so that
    // what a job runs now stays kept however many it ran before).
    sqlite3_stmt* takeStatement(const std::string& sql);
    void giveBackStatement(const std::string& sql, sqlite3_stmt* st);
    size_t keptStatementCount();
    // The same for the ODBC back end: statement handles (SQLHSTMT) prepared
    // for a text, given back with their cursor closed and their parameters
    // unbound, so that the next run binds its values and executes without
    // preparing again.  Freed when the connection keeps enough, or with it.
    void* takeOdbcStatement(const std::string& sql);
    void giveBackOdbcStatement(const std::string& sql, void* st);

    // The text a T-SQL statement of a record runs as on this connection:
    // its parameter marks normalised and, on the SQLite dialect, adapted
    // (dbdialect::toSqlite).  Kept by text for the connection's life (up to
    // a bound), so that a statement a job runs again, with other bound
    // values, is adapted once; on both back ends.
    std::string adaptedText(const std::string& tsql);

    // Held while the native handle is in use.  A connection belongs to one
    // thread at a time, but a cursor of that thread may read its rows ahead
    // on a thread of its own: both take this lock for each use, so the
    // handle is never used by two threads at once.  Recursive: a use may
    // run inside another (a SQL function of a statement, a body's
    // statements).
    std::recursive_mutex& useLock() { return m_use; }

    // The text SQLite prepares for sql: on a database that keeps its own
    // clock (the demo database's RptDemoClock), SQL's 'now' is that clock's
    // time, so that what is aged, due or overdue as of now stays the same
    // whatever day the demo runs; any other database, sql as it is.
    const std::string& preparedText(const std::string& sql, std::string& scratch) const;
    // s with its text as preparedText gives it: s itself when nothing
    // changes, else scratch (the road that does not prepare through the
    // native handle: ODBC on a SQLite database).
    const Statement& clocked(const Statement& s, Statement& scratch) const;
    // That clock's time (seconds since 1970 UTC); false on a database
    // without one.
    bool ownClock(long long& seconds) const {
        seconds = m_clockSeconds;
        return !m_clockLiteral.empty();
    }

    // The session's transaction isolation as the T-SQL road last set it:
    // 0 the server's default (read committed), 4 read uncommitted, -1 not
    // known (a call that set it failed).  A procedure or cursor batch of
    // isolation type 4 sets it for its call, and the next statement that
    // wants another sets that first.
    int tsqlIsolation() const { return m_tsqlIsolation; }
    void setTsqlIsolation(int level) { m_tsqlIsolation = level; }

private:
    Connection() = default;
    int loadBodies(std::string& error);

    Config m_config;
    soci::session m_session;
    bool m_sqliteDialect = true;
    int m_tsqlIsolation = 0;
    sqlite3* m_native = nullptr;
    void* m_odbc = nullptr;
    std::string m_clockLiteral;  // 'YYYY-MM-DD HH:MM:SS' of RptDemoClock, else empty
    long long m_clockSeconds = 0;
    std::recursive_mutex m_use;
    std::mutex m_statementLock;
    // The free kept statements, the one given back last first, and by text.
    // When the connection keeps enough, the one left unused longest goes.
    struct KeptStatement {
        std::string sql;
        void* st;  // sqlite3_stmt* on a native connection, else SQLHSTMT
    };
    void* takeKept(const std::string& sql);
    // Keeps st; gives back the statement that had to go to make room (null
    // when none), to be freed by its back end outside the lock.
    void* keepFree(const std::string& sql, void* st);
    std::list<KeptStatement> m_keptOrder;
    std::unordered_multimap<std::string, std::list<KeptStatement>::iterator> m_freeStatements;
    std::unordered_map<std::string, std::string> m_adapted;  // adaptedText's, by T-SQL text
    // The body texts read, by name folded to lower case, and the main
    // database's data version they were read at.
    bool mainDataVersion(unsigned& version);
    std::map<std::string, std::string> m_bodies;
    unsigned m_bodiesVersion = 0;
    sqlite3_stmt* m_dataVersion = nullptr;  // PRAGMA data_version
};

// The statements the layer compiled (a SQLite statement prepared, an ODBC
// statement prepared) and those it ran (started with its values), counted
// for the calling thread and for the process (dbconfig::StatementCounts).
void countCompiled();
void countRun();

// One use of a connection's native handle (see Connection::useLock), and
// how many such uses the calling thread is inside: a cursor starts reading
// ahead only from none (inside one, its owner may be a statement the new
// thread would wait on).
class NativeUse {
public:
    explicit NativeUse(Connection& conn) : m_lock(conn.useLock()) { ++depth(); }
    ~NativeUse() { --depth(); }
    NativeUse(const NativeUse&) = delete;
    NativeUse& operator=(const NativeUse&) = delete;
    static int& depth() {
        static thread_local int uses = 0;
        return uses;
    }

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

// An open query: rows one at a time.
class Cursor {
public:
    virtual ~Cursor() = default;
    // 0 a row, 100 end, else a failure (error set).
    virtual int next(std::string& error) = 0;
    virtual int columnCount() const = 0;
    // Copies the current row into a row record.  0, or DB_ERR_FETCH (error
    // set) when a value does not fit its column (a 64-bit value in an 'i'
    // column is never cut).
    virtual int copyRow(const DBColumnDesc* columns, int count, void* row, long long* indicators,
                        std::string& error) = 0;
    // The first column of the current row as text.
    virtual std::string firstText() = 0;

    // Opens a query: the statements before it run first (temp tables of a
    // body).  nullptr on failure with code and error set.
    static std::unique_ptr<Cursor> open(const std::shared_ptr<Connection>& conn, const std::vector<Statement>& before,
                                        const Statement& query, const DBColumnDesc* columns, int columnCount, int& code,
                                        std::string& error);
};

// Row-record helpers.
void storeText(const DBColumnDesc& c, void* row, const char* text, size_t len, bool null);
// False when the value does not fit the column (nothing stored then).
bool storeNumber(const DBColumnDesc& c, void* row, long long v, double d, bool isReal, bool null);
// The text of a value that does not fit an 'i' column.
std::string intOverflowText(const DBColumnDesc& c, long long v);
void parseDateTime(const char* text, DB_DATETIME& out);

}  // namespace dbimpl
