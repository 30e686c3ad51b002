// DBtable and DBtran over SOCI (SQLite embedded, ODBC for SQL Server).
#include "DBtable.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <shared_mutex>
#include <unordered_map>

#include "DBQueryCount.h"
#include "DBdialect.h"
#include "DbImpl.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"

// Guards both ends of the link between a record and its transaction: DBtran::m_objects and
// DBtable::m_registeredWith. Code that changes either one holds this lock, so the two ends agree.
FXCriticalSection DBtable::DBCriticalSection;
bool DBtable::b_newDBBase = true;

// Doubles each single quote so that the text can stand inside an SQL literal: O'Brien becomes
// O''Brien. The surrounding quotes are left to the caller, and a null pointer gives an empty
// string.
std::string dbQuoteText(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\'') out += '\'';
        out += *p;
    }
    return out;
}

std::string dbQuoteText(const std::string& text) { return dbQuoteText(text.c_str()); }

namespace {

// A procedure body split into statements with its named inputs bound to
// positions: the same for every call with the same body and input names, so
// it is made once per process (jobs call the same few procedures again and
// again).  Keyed by the body's text, so a replaced body is split anew.
struct BoundStatement {
    std::string sql;
    // Indexes into the call's values, counted from 0, in the order the statement binds them. With
    // {1, 0} openQuery binds the second input first.
    std::vector<int> order;
};
struct BoundBody {
    std::vector<BoundStatement> statements;
    std::string error;  // not empty: the inputs could not be bound
};

// Hits need only the shared lock. A miss is split outside any lock, so two threads may build the
// same body at once; each returns its own equal result. The shared_ptr keeps a result alive for
// its user even when the map is cleared meanwhile.
std::shared_ptr<const BoundBody> boundBody(const std::string& body, const std::vector<std::string>& names) {
    static std::shared_mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const BoundBody>> made;
    std::string key = body;
    for (const auto& n : names) {
        // The zero byte keeps the parts of the key apart; without it the names {"ab", "c"} and
        // {"a", "bc"} would give the same key.
        key += '\0';
        key += n;
    }
    {
        std::shared_lock<std::shared_mutex> read(lock);
        auto it = made.find(key);
        if (it != made.end()) return it->second;
    }
    auto bound = std::make_shared<BoundBody>();
    for (const auto& statement : dbdialect::splitStatements(body)) {
        BoundStatement b;
        // A binding error ends the split but the result is still stored, so the same body and
        // names fail again without new work. The statements gathered before the error remain,
        // which is why openQuery tests error first.
        if (!dbdialect::bindNamedParameters(statement, names, b.sql, b.order, bound->error)) break;
        bound->statements.push_back(std::move(b));
    }
    std::unique_lock<std::shared_mutex> write(lock);
    // Bodies are few; a test that replaces bodies by the thousand starts over.
    if (made.size() >= 1024) made.clear();
    // emplace leaves an entry that another thread put in first as it is.
    made.emplace(std::move(key), bound);
    return bound;
}

// Formats in two passes: the first measures the text and, up to 511 characters, also delivers it
// from the stack buffer. A null format or a formatting error gives an empty string. The caller
// keeps the duty to call va_end on ap.
std::string vformat(const char* format, va_list ap) {
    if (!format) return std::string();
    va_list copy;
    // A va_list can be walked only once, so the first pass uses a copy and leaves ap for the
    // second.
    va_copy(copy, ap);
    char small[512];
    int n = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
    // One byte more than the text, because vsnprintf also writes the closing zero; resize then
    // takes it off. A text of 512 characters does not fit the stack buffer and gets 513 bytes
    // here.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(&out[0], out.size(), format, ap);
    out.resize(n);
    return out;
}

// Takes the registration lock; a lock failure is swallowed (the caller goes
// on without it, as the platform's lock does).
class RegistrationLock {
public:
    RegistrationLock() {
        try {
            DBtable::DBCriticalSection.Lock();
            m_held = true;
        } catch (...) {}
    }
    ~RegistrationLock() {
        if (m_held) DBtable::DBCriticalSection.Unlock();
    }

private:
    // Stays false when Lock threw, so the destructor does not release a lock this object never
    // got.
    bool m_held = false;
};

// The thread's connection, the key of its configuration and the settings'
// generation the key was read at: while the settings were not read again
// (YVPlatformInfo::settingsGeneration) the configuration is that one, and a
// record finds its connection without reading it.
struct ThreadConnection {
    std::string key;
    unsigned long long generation = 0;
    std::shared_ptr<dbimpl::Connection> conn;
};
// One per thread, so finding the connection needs no lock, and records of different threads do not
// share it.
thread_local ThreadConnection t_conn;

// Returns the thread's connection by the cheapest test that holds: same generation, then same
// configuration key, then a fresh open. On failure it returns null with code and error filled, and
// since no connection is stored the next call tries again.
std::shared_ptr<dbimpl::Connection> threadConnection(int& code, std::string& error) {
    // Read before the configuration. If the settings change in between, the older number is stored
    // and the next call compares the keys again, instead of taking the old configuration for the
    // current one.
    const unsigned long long generation = YVPlatformInfo::settingsGeneration();
    if (t_conn.conn && t_conn.generation == generation) return t_conn.conn;
    dbimpl::Config cfg = dbimpl::readConfig();
    std::string key = cfg.key();
    if (t_conn.conn && t_conn.key == key) {
        // The settings were read again but still name the same database, so only the generation
        // moves on and the open connection stays.
        t_conn.generation = generation;
        return t_conn.conn;
    }
    t_conn.conn.reset();
    auto conn = dbimpl::Connection::open(cfg, error);
    if (!conn) {
        code = DB_ERR_CONNECT;
        error = "[" + cfg.describe() + "] " + error;
        return nullptr;
    }
    t_conn.key = key;
    t_conn.generation = generation;
    t_conn.conn = conn;
    return conn;
}

// Connections of transactions that ended on this thread, kept for the next
// transaction of the thread with the same configuration: opening a SQLite
// connection reads the schema, and closing the last one checkpoints the
// journal, both costly next to a short job's own queries.  A kept
// connection is bound to the database file it was opened on (device and
// inode), so a file that was replaced or removed is opened afresh.
struct IdleConnection {
    std::string key;
    dev_t device = 0;
    ino_t inode = 0;
    std::shared_ptr<dbimpl::Connection> conn;
};
constexpr size_t kIdleConnectionsPerThread = 4;
thread_local std::vector<IdleConnection> t_idle;

// Gives the identity of the database file, or false when there is none to compare: another
// backend, an empty path, a failed stat or something other than a regular file. Such connections
// are neither kept nor taken from the idle list. The outputs are set only on true.
bool databaseFileId(const dbimpl::Config& cfg, dev_t& device, ino_t& inode) {
    struct stat st;
    if (cfg.backend != "sqlite" || cfg.sqlitePath.empty() || ::stat(cfg.sqlitePath.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

// Hands over ownership: the entry leaves the list, so no other transaction of the thread can get
// the same connection until it is kept again. Null means the caller has to open one.
std::shared_ptr<dbimpl::Connection> takeIdleConnection(const dbimpl::Config& cfg) {
    dev_t device;
    ino_t inode;
    if (t_idle.empty() || !databaseFileId(cfg, device, inode)) return nullptr;
    const std::string key = cfg.key();
    // Connections to a file that is no longer the database go first.
    t_idle.erase(std::remove_if(
                     t_idle.begin(), t_idle.end(),
                     [&](const IdleConnection& c) { return c.key == key && (c.device != device || c.inode != inode); }),
                 t_idle.end());
    // Searches from the back, where keepIdleConnection adds, so the connection kept last is used
    // first.
    for (auto it = t_idle.rbegin(); it != t_idle.rend(); ++it) {
        if (it->key == key && it->device == device && it->inode == inode) {
            auto conn = std::move(it->conn);
            // base() of a reverse iterator points one element further on, hence the step before
            // it. With three entries and a match on the last, it.base() is the end and
            // std::next(it).base() is index 2. The connection was moved out before, as the erase
            // destroys the entry.
            t_idle.erase(std::next(it).base());
            return conn;
        }
    }
    return nullptr;
}

// Keeps conn for reuse when nothing else holds it and no transaction is
// open on it; otherwise it closes when its last holder lets go.
void keepIdleConnection(std::shared_ptr<dbimpl::Connection>& conn) {
    dev_t device;
    ino_t inode;
    // A record that still has the connection in m_tranConn raises the use count above 1, which
    // rules out keeping it. SQLite reports autocommit as nonzero only while no transaction is
    // open, so one whose rollback failed with the transaction still open is not passed on.
    if (!conn || conn.use_count() != 1 || !conn->native() || !sqlite3_get_autocommit(conn->native()) ||
        !databaseFileId(conn->config(), device, inode))
        return;
    // At the limit the connection kept longest is at the front and makes room.
    if (t_idle.size() >= kIdleConnectionsPerThread) t_idle.erase(t_idle.begin());
    // The members in braces are evaluated from left to right, so the key is read through conn
    // before conn is moved away.
    t_idle.push_back({conn->config().key(), device, inode, std::move(conn)});
}

}  // namespace

namespace {
// Counted at the start of openQuery, so an open that later fails counts too. Row counts from
// getRowsInTable and statements of execSql do not go through there.
thread_local unsigned long long t_queriesOpened = 0;
// Relaxed order is enough for a plain total, since no other data is published through it.
std::atomic<unsigned long long> g_queriesOpened{0};
// Isolation types of the queries this thread opened by record name, kept
// only while a test has asked for them.
thread_local bool t_recordIsolation = false;
thread_local std::unordered_map<std::string, int> t_isolationByName;
}

namespace dbconfig {
unsigned long long threadQueryCount() { return t_queriesOpened; }
// Switching either way empties the record, so each recording starts from nothing.
void recordIsolationTypes(bool on) {
    t_recordIsolation = on;
    t_isolationByName.clear();
}
// Returns the type of the latest open under that name, or -1 when none was recorded. 0 is a real
// answer: the record was opened without a special isolation type.
int recordedIsolationType(const std::string& name) {
    const auto it = t_isolationByName.find(name);
    return it == t_isolationByName.end() ? -1 : it->second;
}
unsigned long long processQueryCount() { return g_queriesOpened.load(std::memory_order_relaxed); }
// Leaves the reason for a failure unreported: false covers both a missing connection and one whose
// ownClock gives no time.
bool databaseClock(long long& seconds) {
    int code = 0;
    std::string error;
    auto conn = threadConnection(code, error);
    return conn && conn->ownClock(seconds);
}
// Takes the database's own time when it has one and the system clock otherwise, so the caller gets
// a time even without a database.
long long dataNow() {
    long long seconds = 0;
    return databaseClock(seconds) ? seconds : static_cast<long long>(std::time(nullptr));
}
// Affects the calling thread alone. The stored generation may stay, because threadConnection looks
// at it only when there is a connection. A connection that something else still holds lives until
// that holder lets go.
void resetThreadConnection() {
    t_conn.conn.reset();
    t_conn.key.clear();
    t_idle.clear();
}
std::string describe() { return dbimpl::readConfig().describe(); }
}  // namespace dbconfig

// ---------------------------------------------------------------------------
// DBtable
// ---------------------------------------------------------------------------

DBtable::DBtable(const char* name, int, DBtran* tran) : m_name(name ? name : ""), m_tran(tran) { m_label = m_name; }

DBtable::~DBtable() {
    closeQuiet();
    if (m_registeredWith) {
        RegistrationLock lock;
        // Tested again under the lock, because the destructor of the transaction may have cleared
        // the link while this thread waited.
        if (m_registeredWith) m_registeredWith->removeObject(this);
    }
}

// Replaces the whole condition. The bound values belonged to the old text and go with it;
// setCatWhere keeps them, since the old text stays in front.
void DBtable::setWhere(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    m_where = vformat(format, ap);
    va_end(ap);
    m_whereValues.clear();
}

// Adds to the condition: with "a = 1" present, a null separator and "b = 2" give "a = 1 AND b =
// 2". A separator is inserted as given, so it must bring its own blanks. With no condition yet it
// is left out.
void DBtable::setCatWhere(const char* separator, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string more = vformat(format, ap);
    va_end(ap);
    if (m_where.empty())
        m_where = more;
    else
        m_where += std::string(separator ? separator : " AND ") + more;
}

void DBtable::setOrderBy(const char* columns) { m_orderBy = columns ? columns : ""; }
void DBtable::setTop(int rows) { m_top = rows; }
void DBtable::setIsolationType(int type) { m_isolation = type; }

// Returns the condition, row limit and isolation type to their defaults. The order set by
// setOrderBy stays for the next query.
void DBtable::resetClauses() {
    m_where.clear();
    m_whereValues.clear();
    m_top = 0;
    m_isolation = 0;
}

// Only reserves memory, on top of the text already there; querySizeCheck takes the total size
// instead and empties the text unless keep is set.
void DBtable::valuesClauseCheck(size_t size) { m_argText.reserve(m_argText.size() + size); }
void DBtable::querySizeCheck(size_t size, bool keep) {
    if (!keep) m_argText.clear();
    m_argText.reserve(size);
}
void DBtable::whereClauseCheck(size_t size) { m_where.reserve(size); }

// Appends, so several calls build one clause; the result is the length of the added piece. For a
// cursor it also marks the batch as set, without which openQuery refuses to run it on SQL Server.
int DBtable::CallDBsprintfWrapper(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(format, ap);
    va_end(ap);
    m_argText += text;
    if (m_kind == DBKIND_CURSOR) m_batchSet = true;
    return static_cast<int>(text.size());
}

// Returns the length the full text needs, as vsnprintf does, so a result of size or more means it
// was cut. Writing "hello" with size 4 leaves "hel" and returns 5.
int DBtable::CallDBsprintf(char* buffer, size_t size, const char* format, ...) {
    if (!buffer || size == 0) return -1;
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buffer, size, format, ap);
    va_end(ap);
    return n;
}

void DBtable::ClearBoundInputs() {
    m_bound.clear();
    m_inputsBoundByRecord = false;
}

// The order of the calls is the order of the procedure's inputs. The values themselves are read in
// openQuery, so a change made after binding still counts.
void DBtable::BindInput(YVDBDataTypeBase* value) {
    if (value) m_bound.emplace_back(value);
}

// Puts the numbers into the batch text and leaves texts to be bound as parameters. The old batch
// is dropped first and m_batchSet turns true only at the end, so after a failed call the previous
// batch cannot run by mistake.
int DBtable::setBatch(const char* batch, const std::vector<DBBindValue>& arguments) {
    std::string format, holes, error;
    m_argText.clear();
    m_batchArgs.clear();
    m_batchSet = false;
    if (!dbdialect::prepareBatchHoles(batch ? batch : "", format, holes, error)) return fail(DB_ERR_INPUT, error);
    if (holes.size() != arguments.size())
        return fail(DB_ERR_INPUT, "the batch has " + std::to_string(holes.size()) + " holes but " +
                                      std::to_string(arguments.size()) + " arguments were given");
    // Fill the numeric holes; the text holes are @pN variables already.
    std::string out;
    size_t arg = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A doubled percent sign is a literal one: "100%%" becomes "100%". Looking one character
        // ahead is allowed at the end too, where std::string yields a zero character.
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Finds the conversion letter behind flags, width and length marks: for %5ld, j passes 5
        // and l and stops at d. The number is then printed as a plain 64-bit value.
        size_t j = i + 1;
        while (j < format.size() && !std::isalpha(static_cast<unsigned char>(format[j]))) ++j;
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'I')) ++j;
        const DBBindValue& v = arguments[arg];
        if (v.type != DBBindValue::Int && v.type != DBBindValue::Int64)
            return fail(DB_ERR_INPUT, "argument " + std::to_string(arg + 1) + " of the batch must be a number");
        char conv = format[j];
        char buf[32];
        // The same 64 bits read without a sign: -1 under %u gives 18446744073709551615. Its 20
        // digits fit the buffer.
        if (conv == 'u')
            snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v.number));
        else
            snprintf(buf, sizeof buf, "%lld", v.number);
        out += buf;
        ++arg;
        i = j;
    }
    for (size_t k = 0; k < holes.size(); ++k) {
        if (holes[k] == 's' && arguments[k].type != DBBindValue::Text)
            return fail(DB_ERR_INPUT, "argument " + std::to_string(k + 1) + " of the batch must be a text");
    }
    m_argText = out;
    m_batchArgs = arguments;
    m_batchSet = true;
    return 0;
}

void DBtable::dataBindClearFirstTime() {
    m_bound.clear();
    m_argText.clear();
}

void DBtable::dataBindClear() { closeQuiet(); }

// Stores the pointers only, so the column table and the row must outlive the fetches that use
// them.
void DBtable::setRowLayout(const DBColumnDesc* columns, int count, void* row) {
    m_columns = columns;
    m_columnCount = count;
    m_row = row;
}

const char* DBtable::errorCodeText(int code) {
    switch (code) {
        case DB_SUCCESS: return "Success";
        case DB_NO_DATA: return "No more rows";
        case DB_ERR_CONNECT: return "The database cannot be opened";
        case DB_ERR_STATEMENT: return "The database refused the statement";
        case DB_ERR_EXECUTE: return "The statement failed in the database";
        case DB_MORE_THAN_ONE_ROW: return "More than one row matched where one was expected";
        case DB_ERR_NO_BODY: return "No SQLite body for the procedure or cursor batch";
        case DB_ERR_INPUT: return "The inputs do not match the statement";
        case DB_ERR_FETCH: return "A row could not be read";
        case DB_ERR_NOT_OPEN: return "No cursor is open";
        case DB_ERR_COLUMNS: return "The result does not have the record's columns";
        case DB_ERR_TRANSACTION: return "The transaction could not be started, committed or rolled back";
        default: return "Unknown database error";
    }
}

// Adds the detail only when code is the last error, as the detail would not belong to another one.
// The returned pointer holds until the next call on this object.
const char* DBtable::getErrorStr(int code) {
    m_errorText = errorCodeText(code);
    if (code == m_lastError && !m_lastDetail.empty()) m_errorText += ": " + m_lastDetail;
    return m_errorText.c_str();
}

// Records and logs the error, then returns the code so that callers can leave with it in one
// statement. The end of the rows is returned without coming here and so is not logged as an error.
int DBtable::fail(int code, const std::string& detail) {
    m_lastError = code;
    m_lastDetail = detail;
    EvDebug log;
    if (m_lastSql.empty())
        log.error("DBtable", "[%s] error %d: %s: %s", m_label.c_str(), code, errorCodeText(code), detail.c_str());
    else
        log.error("DBtable", "[%s] error %d: %s: %s. Statement [%s]", m_label.c_str(), code, errorCodeText(code),
                  detail.c_str(), m_lastSql.c_str());
    return code;
}

// Looks first at the connection given by addObject, then at the transaction passed to the
// constructor, then at the thread's own. A transaction without a connection is an error and not a
// reason to use the thread's, since the work would then run outside the transaction.
std::shared_ptr<dbimpl::Connection> DBtable::connection(int& code) {
    code = 0;
    if (m_tranConn) return m_tranConn;
    if (m_tran) {
        if (!m_tran->m_conn) code = m_tran->m_connCode ? m_tran->m_connCode : DB_ERR_CONNECT;
        if (code) {
            fail(code, std::string("the transaction has no connection: ") + m_tran->m_lastDetail);
            return nullptr;
        }
        return m_tran->m_conn;
    }
    std::string error;
    auto conn = threadConnection(code, error);
    if (!conn) fail(code, error);
    return conn;
}

void DBtable::closeQuiet() { m_cursor.reset(); }

// Builds one statement from the record's kind and the database, opens the cursor on it and leaves
// the rows to fetchInto. Tables are queried by a built SELECT; procedures and cursors run a stored
// body on SQLite and an EXEC or the batch text on SQL Server.
int DBtable::openQuery() {
    closeQuiet();
    // Emptied early so that an error before the new statement exists is not logged with the
    // previous one.
    m_lastSql.clear();
    ++t_queriesOpened;
    g_queriesOpened.fetch_add(1, std::memory_order_relaxed);
    if (t_recordIsolation) t_isolationByName[m_name] = m_isolation;
    int code = 0;
    auto conn = connection(code);
    if (!conn) return code;
    const bool sqlite = conn->sqliteDialect();
    // Statements of a body to run ahead of the query; only the last statement of a body supplies
    // the rows.
    std::vector<dbimpl::Statement> before;
    dbimpl::Statement query;
    std::string error;

    // Values of a procedure: the typed inputs, or the old layer's clause.
    std::vector<DBBindValue> values;
    if (m_kind == DBKIND_PROCEDURE) {
        // Typed inputs (new layer); else the old layer's values clause.
        for (auto& v : m_bound) values.push_back(v->getBindValue());
        // Parsed for both databases, although SQL Server later receives the clause as text, so a
        // clause that cannot be read is refused on either.
        if (m_bound.empty() && !m_argText.empty()) {
            if (!dbdialect::parseValuesClause(m_argText, values, error)) return fail(DB_ERR_INPUT, error);
        }
    } else if (m_kind == DBKIND_CURSOR) {
        values = m_batchArgs;
    }

    if (m_kind == DBKIND_TABLE) {
        // Written in T-SQL and passed through adaptedText below. A limit of 1 and the condition
        // "id = 3" on table Jobs give "SELECT TOP 1 * FROM Jobs WHERE id = 3".
        std::string sql = "SELECT ";
        if (m_top > 0) sql += "TOP " + std::to_string(m_top) + " ";
        sql += m_columnList.empty() ? "*" : m_columnList;
        sql += " FROM " + m_name;
        if (m_isolation == 4 && !sqlite) sql += " WITH (NOLOCK)";
        if (!m_where.empty()) sql += " WHERE " + m_where;
        if (!m_orderBy.empty()) sql += " ORDER BY " + m_orderBy;
        query.sql = conn->adaptedText(sql);
        query.values = m_whereValues;
    } else if (sqlite) {
        std::string body;
        if (!conn->findBody(m_name, body, error)) return fail(DB_ERR_NO_BODY, error);
        // The declared names come first and values beyond them are named by position: one name and
        // three values add p2 and p3.
        std::vector<std::string> names = m_inputNames;
        while (names.size() < values.size()) names.push_back("p" + std::to_string(names.size() + 1));
        const std::shared_ptr<const BoundBody> bound = boundBody(body, names);
        if (!bound->error.empty()) return fail(DB_ERR_INPUT, "body of \"" + m_name + "\": " + bound->error);
        const std::vector<BoundStatement>& statements = bound->statements;
        if (statements.empty()) return fail(DB_ERR_NO_BODY, "the SQLite body of \"" + m_name + "\" holds no statement");
        for (size_t i = 0; i < statements.size(); ++i) {
            dbimpl::Statement st;
            st.sql = statements[i].sql;
            for (int idx : statements[i].order) {
                // There can be more declared names than values given, so a body may refer to an
                // input this call lacks.
                if (idx >= static_cast<int>(values.size()))
                    return fail(DB_ERR_INPUT, "body of \"" + m_name + "\" uses input " + std::to_string(idx + 1) +
                                                  " but " + std::to_string(values.size()) + " were given");
                st.values.push_back(values[idx]);
            }
            if (i + 1 < statements.size())
                before.push_back(std::move(st));
            else
                query = std::move(st);
        }
    } else if (m_kind == DBKIND_PROCEDURE) {
        query.sql = "EXEC " + m_name;
        if (!m_bound.empty()) {
            // One mark for each value: two inputs give "EXEC name ?, ?".
            for (size_t i = 0; i < values.size(); ++i) query.sql += i ? ", ?" : " ?";
            query.values = values;
        } else if (!m_argText.empty()) {
            query.sql += " " + m_argText;
        }
    } else {
        if (!m_batchSet) return fail(DB_ERR_INPUT, "the cursor batch was not set (setValues)");
        query.sql = m_argText;
        // The numbers are in the text already, so only the text arguments still need a value.
        for (auto& v : m_batchArgs)
            if (v.type == DBBindValue::Text) query.values.push_back(v);
    }

    // The T-SQL road: a procedure or cursor batch of isolation type 4 runs
    // at read uncommitted (a table query says so by its NOLOCK hint); the
    // session's level is set in the call's batch whenever it is not the
    // one this statement wants, so a later statement never inherits it.
    int isolation = -1;
    if (!sqlite) {
        const int want = m_kind != DBKIND_TABLE && m_isolation == 4 ? 4 : 0;
        if (conn->tsqlIsolation() != want) {
            query.sql = dbdialect::isolationStatement(want) + ";\n" + query.sql;
            isolation = want;
        }
    }

    m_lastSql = query.sql;
    m_cursor = dbimpl::Cursor::open(conn, before, query, m_columns, m_columnCount, code, error);
    // When the open failed it is unknown whether the level was changed. -1 matches neither 0 nor
    // 4, so the next statement sets its level again.
    if (isolation >= 0) conn->setTsqlIsolation(m_cursor ? isolation : -1);
    if (!m_cursor) return fail(code ? code : DB_ERR_STATEMENT, error);
    m_state |= 0x1;
    return 0;
}

// Moves to the next row and copies it; a null row only moves. The end of the rows and any error
// both close the cursor, so a further fetch reports that none is open.
int DBtable::fetchInto(void* row) {
    if (!m_cursor) return fail(DB_ERR_NOT_OPEN, "fetch without an open cursor");
    std::string error;
    int rc = m_cursor->next(error);
    if (rc == 0 && row && m_columns) rc = m_cursor->copyRow(m_columns, m_columnCount, row, m_indicators, error);
    if (rc == 0) return 0;
    closeQuiet();
    m_state &= ~0x1;
    if (rc == DB_NO_DATA) return DB_NO_DATA;
    return fail(rc, error);
}

int DBtable::getOneRow(void* row, bool allowMany, int, int) {
    int rc = openQuery();
    if (rc) return rc;
    rc = fetchInto(row);
    if (rc) {
        closeQuiet();
        return rc;
    }
    if (!allowMany) {
        // Looks for a second row without copying it, so the caller's row keeps the first one, even
        // when DB_MORE_THAN_ONE_ROW is returned.
        rc = fetchInto(nullptr);
        closeQuiet();
        m_state &= ~0x1;
        if (rc == 0) return DB_MORE_THAN_ONE_ROW;
        if (rc != DB_NO_DATA) return rc;
        return 0;
    }
    closeQuiet();
    m_state &= ~0x1;
    return 0;
}

// The count steers the loop: 0 opens the query, anything else continues it. For two rows the calls
// return 0 with count 1, 0 with count 2, then DB_NO_DATA with the count still 2. Without a count
// each call opens the query afresh and gives its first row.
int DBtable::getNextRow(void* row, int* count, int, int) {
    int local = 0;
    if (!count) count = &local;
    if (*count == 0 || !m_cursor) {
        // Rows were read before and the cursor is gone, so the result has ended; opening again
        // here would start over from the first row.
        if (*count != 0 && !m_cursor) return DB_NO_DATA;
        int rc = openQuery();
        if (rc) return rc;
    }
    int rc = fetchInto(row);
    if (rc == 0) ++*count;
    return rc;
}

// Counts through a cursor of its own, after closing the record's open one. With useWhere the
// condition and its bound values are taken together, as the marks in the text need them.
int DBtable::getRowsInTable(long* rows, bool useWhere) {
    closeQuiet();
    int code = 0;
    auto conn = connection(code);
    if (!conn) return code;
    std::string sql = "SELECT COUNT(*) FROM " + m_name;
    if (useWhere && !m_where.empty()) sql += " WHERE " + m_where;
    if (conn->sqliteDialect()) sql = conn->adaptedText(sql);
    m_lastSql = sql;
    static const DBColumnDesc countColumn[] = {{"count", 'b', 0, 0}};
    std::string error;
    dbimpl::Statement q;
    q.sql = sql;
    if (useWhere) q.values = m_whereValues;
    auto cursor = dbimpl::Cursor::open(conn, {}, q, countColumn, 1, code, error);
    if (!cursor) return fail(code, error);
    long long n = 0;
    int rc = cursor->next(error);
    // COUNT(*) without grouping yields one row even for an empty table, so a missing row is
    // reported as a failed fetch.
    if (rc != 0) return fail(rc == DB_NO_DATA ? DB_ERR_FETCH : rc, error.empty() ? "no count" : error);
    rc = cursor->copyRow(countColumn, 1, &n, nullptr, error);
    if (rc != 0) return fail(rc, error);
    if (rows) *rows = static_cast<long>(n);
    return 0;
}

int DBtable::openCursor() { return openQuery(); }

int DBtable::fetch(bool) { return fetchInto(m_row); }

int DBtable::closeCursor() {
    closeQuiet();
    m_state &= ~0x1;
    return 0;
}

// Hands out the first column as text and, when a row layout is set, fills the record's row from
// the same fetch. At the end of the rows out keeps its old content.
int DBtable::fetchColumnBlobW(std::string& out) {
    if (!m_cursor) return fail(DB_ERR_NOT_OPEN, "fetch without an open cursor");
    std::string error;
    int rc = m_cursor->next(error);
    if (rc == 0) {
        out = m_cursor->firstText();
        if (m_row && m_columns) rc = m_cursor->copyRow(m_columns, m_columnCount, m_row, m_indicators, error);
    }
    if (rc == 0) return 0;
    closeQuiet();
    if (rc == DB_NO_DATA) return DB_NO_DATA;
    return fail(rc, error);
}

// ---------------------------------------------------------------------------
// DBtran
// ---------------------------------------------------------------------------

DBtran::DBtran(bool startNow) : DBtable("DBtran", 0, nullptr) {
    dbimpl::Config cfg = dbimpl::readConfig();
    openWith(&cfg, startNow);
}

DBtran::DBtran(const std::string& sqlitePath, bool startNow) : DBtable("DBtran", 0, nullptr) {
    dbimpl::Config cfg = dbimpl::readConfig();
    // Only the backend, path and dialect are replaced; the other settings stay as configured.
    cfg.backend = "sqlite";
    cfg.sqlitePath = sqlitePath;
    cfg.dialect = "sqlite";
    openWith(&cfg, startNow);
}

// config must point to a dbimpl::Config. A constructor has no result to return, so a failed open
// is kept in m_connCode, which the later calls hand back.
void DBtran::openWith(const void* config, bool startNow) {
    const dbimpl::Config& cfg = *static_cast<const dbimpl::Config*>(config);
    m_label = "Transaction";
    std::string error;
    // The transaction gets a connection apart from the thread's shared one, so records outside it
    // do not join it.
    m_conn = takeIdleConnection(cfg);
    if (!m_conn) m_conn = dbimpl::Connection::open(cfg, error);
    if (!m_conn) {
        m_connCode = DB_ERR_CONNECT;
        fail(DB_ERR_CONNECT, "[" + cfg.describe() + "] " + error);
        return;
    }
    if (startNow) startTran();
}

// The order matters: the rollback comes first so that the connection can be free of a transaction
// when it is offered for reuse. Clearing the records' links keeps their destructors from calling
// into this object once it is gone.
DBtran::~DBtran() {
    if (getState() & STATE_OPEN) rollbackTran();
    {
        RegistrationLock lock;
        for (DBtable* r : m_objects) r->m_registeredWith = nullptr;
        m_objects.clear();
    }
    keepIdleConnection(m_conn);
}

int DBtran::startTran() {
    if (!m_conn) return m_connCode;
    // Transactions do not nest: a start within an open one succeeds without effect, and a single
    // commit ends it.
    if (m_state & STATE_OPEN) return 0;
    try {
        dbimpl::NativeUse use(*m_conn);
        m_conn->session().begin();
    } catch (const std::exception& e) {
        return fail(DB_ERR_TRANSACTION, std::string("begin: ") + e.what());
    }
    m_state |= STATE_OPEN;
    return 0;
}

// A failed commit leaves the state open, so a rollback is still possible and the destructor
// attempts it. With keepOpen the result is that of the new start, so an error there can follow a
// commit that took effect.
int DBtran::commitTran(bool keepOpen) {
    if (!m_conn) return m_connCode;
    if (!(m_state & STATE_OPEN)) return fail(DB_ERR_TRANSACTION, "commit without an open transaction");
    try {
        dbimpl::NativeUse use(*m_conn);
        m_conn->session().commit();
    } catch (const std::exception& e) {
        return fail(DB_ERR_TRANSACTION, std::string("commit: ") + e.what());
    }
    m_state &= ~STATE_OPEN;
    return keepOpen ? startTran() : 0;
}

int DBtran::rollbackTran() {
    if (!m_conn) return m_connCode;
    if (!(m_state & STATE_OPEN)) return 0;
    // Cleared before the attempt, so a rollback that fails is not tried a second time by the
    // destructor.
    m_state &= ~STATE_OPEN;
    try {
        dbimpl::NativeUse use(*m_conn);
        m_conn->session().rollback();
    } catch (const std::exception& e) {
        return fail(DB_ERR_TRANSACTION, std::string("rollback: ") + e.what());
    }
    return 0;
}

// Makes the record work on this transaction's connection from its next query on. Without a
// connection it throws before anything is changed, where the other methods return a code.
void DBtran::addObject(DBtable* record) {
    if (!record) return;
    if (!m_conn) throw std::runtime_error("the transaction has no database connection");
    RegistrationLock lock;  // re-entrant: the record constructor holds it too
    record->m_tranConn = m_conn;
    record->m_registeredWith = this;
    m_objects.push_back(record);
}

// Undoes the link only; the record keeps its m_tranConn.
void DBtran::removeObject(DBtable* record) {
    // Called with DBCriticalSection held.
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), record), m_objects.end());
    record->m_registeredWith = nullptr;
}

size_t DBtran::objectCount() const { return m_objects.size(); }

bool DBtran::isSqlite() { return m_conn && m_conn->sqliteDialect(); }

// Takes T-SQL, which is translated when the database is SQLite; execNative expects text already in
// the database's own dialect.
int DBtran::execSql(const std::string& sql) {
    if (!m_conn) return m_connCode;
    std::string text = dbdialect::normalizeParameterMarks(sql);
    if (!m_conn->sqliteDialect()) {
        m_lastSql = text;
        std::string error;
        int rc = m_conn->execute({text, {}}, error);
        return rc ? fail(rc, error) : 0;
    }
    return execNative(dbdialect::toSqlite(text));
}

// On SQLite the statements run one by one and the first failure stops the rest. Those before it
// are not undone here; that is left to a rollback. Any other database receives the whole text in
// one call.
int DBtran::execNative(const std::string& sql) {
    if (!m_conn) return m_connCode;
    std::vector<std::string> statements =
        m_conn->sqliteDialect() ? dbdialect::splitStatements(sql) : std::vector<std::string>{sql};
    for (const auto& s : statements) {
        m_lastSql = s;
        std::string error;
        int rc = m_conn->execute({s, {}}, error);
        if (rc) return fail(rc, error);
    }
    return 0;
}
