// Connections and cursors of the database layer.
#include "DbImpl.h"
#include "YvText.h"

#include <dirent.h>
#include <pthread.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "DBQueryCount.h"
#include "DbFunctions.h"
#include "EvDebug.h"
#include "../log/EvDebugBinding.h"
#include "YVPlatformInfo.h"
#include "YvThreadPool.h"

#ifndef RPT_SOURCE_DIR
#define RPT_SOURCE_DIR "."
#endif

namespace {

// SQLite's memory statistics take one process-wide mutex on every
// allocation, which concurrent jobs wait on; nothing here reads them.  They
// are switched off when the library is loaded, before the first SQLite call
// of the process (sqlite3_config is refused once SQLite is initialised).
[[maybe_unused]] const int kSqliteMemoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// A connection here belongs to one thread at a time: the thread's own
// connection, or the connection of a transaction, which its owner uses on
// its own thread.  SQLite's per-connection mutex, taken on every step and
// every column read, guards nothing then, so connections are opened without
// it.  When SQLite was initialised before this library was loaded the call
// is refused and connections keep their mutex, which is only slower.
[[maybe_unused]] const int kSqliteConnectionsPerThread = sqlite3_config(SQLITE_CONFIG_MULTITHREAD);

}  // namespace

namespace dbimpl {

void openSqliteSession(soci::session& session, const std::string& path);
void openOdbcSession(soci::session& session, const std::string& connect);
void* nativeSqliteHandle(soci::session& session);
bool odbcIsSqlite(soci::session& session);
void* odbcConnectionHandle(soci::session& session);
int odbcExecute(Connection& conn, const Statement& s, std::string& error);
void odbcFreeStatement(void* st);
std::unique_ptr<Cursor> odbcOpen(const std::shared_ptr<Connection>& conn, void* hdbc,
                                 const std::vector<Statement>& before, const Statement& query,
                                 const DBColumnDesc* columns, int columnCount, int& code, std::string& error);

// ---------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------

std::string Config::key() const {
    return backend + "\n" + sqlitePath + "\n" + odbcConnect + "\n" + dialect + "\n" + bodiesDir + "\n" +
           std::to_string(busyTimeoutMs);
}

std::string Config::describe() const {
    if (backend == "odbc") {
        // Mask PWD=...; and Password=...; values.
        std::string out;
        std::stringstream in(odbcConnect);
        std::string part;
        bool first = true;
        while (std::getline(in, part, ';')) {
            std::string name = part.substr(0, part.find('='));
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            while (!lower.empty() && lower[0] == ' ') lower.erase(0, 1);
            if (lower == "pwd" || lower == "password") part = name + "=***";
            out += (first ? "" : ";") + part;
            first = false;
        }
        return "odbc:" + out;
    }
    return "sqlite:" + sqlitePath;
}

Config readConfig() {
    Config c;
    YVPlatformInfo info;
    c.backend = "sqlite";
    info.getString("Database", "sBackend", c.backend);
    std::transform(c.backend.begin(), c.backend.end(), c.backend.begin(), ::tolower);
    const char* home = YVPI_Focus::getFocus();
    c.sqlitePath = platform::joinPath(home ? home : ".", "db/management.db");
    info.getString("Database", "sSqlitePath", c.sqlitePath);
    info.getString("Database", "sOdbcConnectString", c.odbcConnect);
    info.getString("Database", "sSqlDialect", c.dialect);
    std::transform(c.dialect.begin(), c.dialect.end(), c.dialect.begin(), ::tolower);
    c.bodiesDir = std::string(RPT_SOURCE_DIR) + "/db/sqlite";
    info.getString("Database", "dSqliteBodiesDir", c.bodiesDir);
    int timeout = c.busyTimeoutMs;
    if (info.getNumber("Database", "nBusyTimeoutMs", &timeout) && timeout >= 0) c.busyTimeoutMs = timeout;
    return c;
}

// ---------------------------------------------------------------------------
// SQLite functions
// ---------------------------------------------------------------------------

namespace {
// dbo.GetUnixTime(datetime): seconds since 1970 of a UTC date-time text (a
// number is taken as it is).
DBBindValue getUnixTime(const std::vector<DBBindValue>& args) {
    DBBindValue r;
    if (args.empty() || args[0].type == DBBindValue::Null) return r;
    if (args[0].type == DBBindValue::Int || args[0].type == DBBindValue::Int64) return args[0];
    DB_DATETIME dt;
    parseDateTime(args[0].text.c_str(), dt);
    if (dt.year == 0) return r;
    tm t{};
    t.tm_year = dt.year - 1900;
    t.tm_mon = dt.month - 1;
    t.tm_mday = dt.day;
    t.tm_hour = dt.hour;
    t.tm_min = dt.minute;
    t.tm_sec = dt.second;
    return DBBindValue::ofInt(static_cast<long long>(timegm(&t)));
}
}  // namespace

FunctionRegistry& functionRegistry() {
    static FunctionRegistry* registry = [] {
        auto* r = new FunctionRegistry;
        r->add("GetUnixTime", 1, getUnixTime);
        return r;
    }();
    return *registry;
}

FunctionRegistry::Entry& FunctionRegistry::entryLocked(const std::string& name, int argCount) {
    for (auto* e : m_entries)
        if (strcasecmp(e->name.c_str(), name.c_str()) == 0 && e->argCount == argCount) return *e;
    m_entries.push_back(new Entry{name, argCount, {}});
    return *m_entries.back();
}

void FunctionRegistry::add(const std::string& name, int argCount, dbdialect::SqliteFunction fn) {
    std::lock_guard<std::mutex> guard(m_lock);
    Entry& e = entryLocked(name, argCount);
    e.fn = std::move(fn);
    e.textFn = nullptr;
    e.attributes = false;
}

void FunctionRegistry::addText(const std::string& name, dbdialect::SqliteTextFunction fn) {
    std::lock_guard<std::mutex> guard(m_lock);
    Entry& e = entryLocked(name, 1);
    e.fn = nullptr;
    e.textFn = fn;
    e.attributes = false;
}

void FunctionRegistry::addAttributes(const std::string& name, dbdialect::SqliteTextFunction fn) {
    std::lock_guard<std::mutex> guard(m_lock);
    Entry& e = entryLocked(name, -1);
    e.fn = nullptr;
    e.textFn = fn;
    e.attributes = true;
}

namespace {
void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* fn = static_cast<dbdialect::SqliteFunction*>(sqlite3_user_data(ctx));
    std::vector<DBBindValue> args;
    for (int i = 0; i < argc; ++i) {
        DBBindValue v;
        switch (sqlite3_value_type(argv[i])) {
            case SQLITE_INTEGER:
                v.type = DBBindValue::Int64;
                v.number = sqlite3_value_int64(argv[i]);
                break;
            case SQLITE_FLOAT:
                v.type = DBBindValue::Float;
                v.real = sqlite3_value_double(argv[i]);
                break;
            case SQLITE_NULL: break;
            default: {
                v.type = DBBindValue::Text;
                const unsigned char* t = sqlite3_value_text(argv[i]);
                v.text.assign(t ? reinterpret_cast<const char*>(t) : "", sqlite3_value_bytes(argv[i]));
            }
        }
        args.push_back(std::move(v));
    }
    try {
        DBBindValue r = (*fn)(args);
        switch (r.type) {
            case DBBindValue::Null: sqlite3_result_null(ctx); break;
            case DBBindValue::Float: sqlite3_result_double(ctx, r.real); break;
            case DBBindValue::Int:
            case DBBindValue::Int64: sqlite3_result_int64(ctx, r.number); break;
            default: sqlite3_result_text(ctx, r.text.c_str(), static_cast<int>(r.text.size()), SQLITE_TRANSIENT);
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void callTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto fn = reinterpret_cast<dbdialect::SqliteTextFunction>(sqlite3_user_data(ctx));
    thread_local std::string number, out;
    std::string_view text;
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_INTEGER) {
        number = std::to_string(sqlite3_value_int64(argv[0]));
        text = number;
    } else if (type == SQLITE_FLOAT) {
        number = std::to_string(sqlite3_value_double(argv[0]));
        text = number;
    } else {
        const unsigned char* t = sqlite3_value_text(argv[0]);
        text = std::string_view(t ? reinterpret_cast<const char*>(t) : "",
                                static_cast<size_t>(sqlite3_value_bytes(argv[0])));
    }
    try {
        out.clear();
        if (fn(text, out))
            sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
        else if (type == SQLITE_TEXT)
            sqlite3_result_value(ctx, argv[0]);
        else
            sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// The attributes of (name, value) pairs, in one text made in a buffer kept
// per thread (written in place: a row's element has a dozen attributes): a
// text value through the entry's function, a number as SQLite writes it in
// a text (as joining it with || does; an integer in decimal).
void callAttributesFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto fn = reinterpret_cast<dbdialect::SqliteTextFunction>(sqlite3_user_data(ctx));
    thread_local std::string out, escaped;
    size_t used = 0;
    auto put = [&](const char* p, size_t n) {
        if (used + n > out.size()) out.resize(std::max(out.size() * 2, used + n + 256));
        std::memcpy(&out[used], p, n);
        used += n;
    };
    auto textOf = [](sqlite3_value* v) {
        const unsigned char* t = sqlite3_value_text(v);
        return std::string_view(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_value_bytes(v)));
    };
    try {
        for (int i = 0; i + 1 < argc; i += 2) {
            sqlite3_value* v = argv[i + 1];
            const int type = sqlite3_value_type(v);
            if (type == SQLITE_NULL) continue;
            const std::string_view name = textOf(argv[i]);
            put(" ", 1);
            put(name.data(), name.size());
            put("=\"", 2);
            if (type == SQLITE_INTEGER) {
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v)).ptr;
                put(digits, static_cast<size_t>(end - digits));
            } else {
                const std::string_view value = textOf(v);
                escaped.clear();
                if (type != SQLITE_FLOAT && fn(value, escaped))
                    put(escaped.data(), escaped.size());
                else
                    put(value.data(), value.size());
            }
            put("\"", 1);
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
        return;
    }
    sqlite3_result_text(ctx, out.data(), static_cast<int>(used), SQLITE_TRANSIENT);
}
}  // namespace

void FunctionRegistry::install(sqlite3* db) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto* e : m_entries) {
        if (e->attributes)
            sqlite3_create_function_v2(db, e->name.c_str(), -1, SQLITE_UTF8, reinterpret_cast<void*>(e->textFn),
                                       callAttributesFunction, nullptr, nullptr, nullptr);
        else if (e->textFn)
            sqlite3_create_function_v2(db, e->name.c_str(), 1, SQLITE_UTF8, reinterpret_cast<void*>(e->textFn),
                                       callTextFunction, nullptr, nullptr, nullptr);
        else
            sqlite3_create_function_v2(db, e->name.c_str(), e->argCount, SQLITE_UTF8, &e->fn, callFunction, nullptr,
                                       nullptr, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Connection
// ---------------------------------------------------------------------------

namespace {
// SOCI's texts end with the bound values ("... with :1=..."): values may
// be credentials, so they are cut off.
std::string trimMessage(std::string s) {
    size_t with = s.find("\" with :");
    if (with != std::string::npos) s = s.substr(0, with + 1) + ".";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}
}  // namespace

Connection::~Connection() {
    for (auto& kept : m_keptOrder) {
        if (m_native)
            sqlite3_finalize(static_cast<sqlite3_stmt*>(kept.st));
        else
            odbcFreeStatement(kept.st);
    }
    m_freeStatements.clear();
    m_keptOrder.clear();
    sqlite3_finalize(m_dataVersion);
    try {
        m_session.close();
    } catch (...) {}
}

namespace {
// Statements a connection keeps at most; beyond, the one left unused
// longest is finalised.
constexpr size_t kKeptStatements = 256;
}  // namespace

namespace {
// Adapted texts a connection keeps at most; beyond, the kept ones are
// dropped and adapted again as they come.
constexpr size_t kAdaptedTexts = 1024;

thread_local dbconfig::StatementCounts t_statements;
std::atomic<unsigned long long> g_compiled{0};
std::atomic<unsigned long long> g_run{0};
}  // namespace

void countCompiled() {
    ++t_statements.compiled;
    g_compiled.fetch_add(1, std::memory_order_relaxed);
}

void countRun() {
    ++t_statements.run;
    g_run.fetch_add(1, std::memory_order_relaxed);
}

std::string Connection::adaptedText(const std::string& tsql) {
    {
        std::lock_guard<std::mutex> guard(m_statementLock);
        const auto it = m_adapted.find(tsql);
        if (it != m_adapted.end()) return it->second;
    }
    std::string text = dbdialect::normalizeParameterMarks(tsql);
    if (m_sqliteDialect) text = dbdialect::toSqlite(text);
    std::lock_guard<std::mutex> guard(m_statementLock);
    if (m_adapted.size() >= kAdaptedTexts) m_adapted.clear();
    m_adapted.emplace(tsql, text);
    return text;
}

void* Connection::takeKept(const std::string& sql) {
    std::lock_guard<std::mutex> guard(m_statementLock);
    auto it = m_freeStatements.find(sql);
    if (it == m_freeStatements.end()) return nullptr;
    void* st = it->second->st;
    m_keptOrder.erase(it->second);
    m_freeStatements.erase(it);
    return st;
}

void* Connection::keepFree(const std::string& sql, void* st) {
    std::lock_guard<std::mutex> guard(m_statementLock);
    m_keptOrder.push_front({sql, st});
    m_freeStatements.emplace(sql, m_keptOrder.begin());
    if (m_keptOrder.size() <= kKeptStatements) return nullptr;
    const auto oldest = std::prev(m_keptOrder.end());
    const auto range = m_freeStatements.equal_range(oldest->sql);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == oldest) {
            m_freeStatements.erase(it);
            break;
        }
    void* unused = oldest->st;
    m_keptOrder.erase(oldest);
    return unused;
}

sqlite3_stmt* Connection::takeStatement(const std::string& sql) {
    return static_cast<sqlite3_stmt*>(takeKept(sql));
}

void Connection::giveBackStatement(const std::string& sql, sqlite3_stmt* st) {
    if (!st) return;
    NativeUse use(*this);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_finalize(static_cast<sqlite3_stmt*>(keepFree(sql, st)));
}

void* Connection::takeOdbcStatement(const std::string& sql) { return takeKept(sql); }

void Connection::giveBackOdbcStatement(const std::string& sql, void* st) {
    if (!st) return;
    if (void* unused = keepFree(sql, st)) odbcFreeStatement(unused);
}

size_t Connection::keptStatementCount() {
    std::lock_guard<std::mutex> guard(m_statementLock);
    return m_freeStatements.size();
}

namespace {
// The database's own clock (table RptDemoClock, one row: t, seconds since
// 1970 UTC) as a SQL text literal; "" when it keeps none.
const char kClockQuery[] = "SELECT t FROM RptDemoClock";

std::string clockLiteral(long long seconds) {
    const time_t t = static_cast<time_t>(seconds);
    tm parts{};
    char text[40];
    if (gmtime_r(&t, &parts) && strftime(text, sizeof text, "'%Y-%m-%d %H:%M:%S'", &parts)) return text;
    return std::string();
}

std::string demoClockLiteral(sqlite3* db, long long& seconds) {
    sqlite3_stmt* st = nullptr;
    std::string literal;
    if (sqlite3_prepare_v2(db, kClockQuery, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_type(st, 0) == SQLITE_INTEGER) {
        seconds = sqlite3_column_int64(st, 0);
        literal = clockLiteral(seconds);
    }
    sqlite3_finalize(st);
    return literal;
}

// The same through an ODBC session on a SQLite database (the driver reads
// the same file): without it a statement on this road would read SQLite's
// 'now' as the real clock, and the demo's figures would change with the day.
std::string demoClockLiteral(soci::session& session, long long& seconds) {
    try {
        long long t = 0;
        soci::indicator ind = soci::i_null;
        session << kClockQuery, soci::into(t, ind);
        if (session.got_data() && ind == soci::i_ok) {
            seconds = t;
            return clockLiteral(seconds);
        }
    } catch (const std::exception&) {
        // No such table: the real clock.
    }
    return std::string();
}
}  // namespace

const Statement& Connection::clocked(const Statement& s, Statement& scratch) const {
    if (m_clockLiteral.empty()) return s;
    std::string text;
    const std::string& sql = preparedText(s.sql, text);
    if (&sql == &s.sql) return s;
    scratch.sql = std::move(text);
    scratch.values = s.values;
    return scratch;
}

const std::string& Connection::preparedText(const std::string& sql, std::string& scratch) const {
    if (m_clockLiteral.empty()) return sql;
    // 'now' in any case, as SQLite's date functions read it.
    static const char kNow[] = "'now'";
    auto at = [&](size_t from) {
        for (size_t i = sql.find('\'', from); i != std::string::npos && i + 5 <= sql.size(); i = sql.find('\'', i + 1))
            if (strncasecmp(sql.c_str() + i, kNow, 5) == 0) return i;
        return std::string::npos;
    };
    size_t i = at(0);
    if (i == std::string::npos) return sql;
    scratch.clear();
    size_t from = 0;
    for (; i != std::string::npos; i = at(from)) {
        scratch.append(sql, from, i - from);
        scratch += m_clockLiteral;
        from = i + 5;
    }
    scratch.append(sql, from, std::string::npos);
    return scratch;
}

std::shared_ptr<Connection> Connection::open(const Config& config, std::string& error) {
    std::shared_ptr<Connection> c(new Connection);
    c->m_config = config;
    try {
        if (config.backend == "sqlite") {
            struct stat st;
            if (config.sqlitePath.empty() || stat(config.sqlitePath.c_str(), &st) != 0) {
                error = "the database file \"" + config.sqlitePath + "\" does not exist";
                return nullptr;
            }
            if (!S_ISREG(st.st_mode)) {
                error = "\"" + config.sqlitePath + "\" is not a database file";
                return nullptr;
            }
            openSqliteSession(c->m_session, config.sqlitePath);
            c->m_native = static_cast<sqlite3*>(nativeSqliteHandle(c->m_session));
            c->m_sqliteDialect = config.dialect != "tsql";
        } else if (config.backend == "odbc") {
            if (config.odbcConnect.empty()) {
                error = "no ODBC connection string ([Database] sOdbcConnectString)";
                return nullptr;
            }
            openOdbcSession(c->m_session, config.odbcConnect);
            c->m_odbc = odbcConnectionHandle(c->m_session);
            if (config.dialect.empty())
                c->m_sqliteDialect = odbcIsSqlite(c->m_session);
            else
                c->m_sqliteDialect = config.dialect == "sqlite";
        } else {
            error = "unknown database back end \"" + config.backend + "\" ([Database] sBackend: sqlite or odbc)";
            return nullptr;
        }
    } catch (const std::exception& e) {
        error = std::string("cannot open the database: ") + trimMessage(e.what());
        return nullptr;
    }

    if (c->m_native) {
        sqlite3_busy_timeout(c->m_native, config.busyTimeoutMs);
        sqlite3_exec(c->m_native, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // A file that is not a database shows here.
        char* msg = nullptr;
        if (sqlite3_exec(c->m_native, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &msg) != SQLITE_OK) {
            error = std::string("cannot open the database: ") + (msg ? msg : "unknown error");
            sqlite3_free(msg);
            return nullptr;
        }
        functionRegistry().install(c->m_native);
        c->m_clockLiteral = demoClockLiteral(c->m_native, c->m_clockSeconds);
    } else if (c->m_sqliteDialect) {
        try {
            c->m_session << "PRAGMA journal_mode=WAL";
        } catch (...) {}
        c->m_clockLiteral = demoClockLiteral(c->m_session, c->m_clockSeconds);
    }
    if (c->m_sqliteDialect) {
        std::string loadError;
        if (c->loadBodies(loadError) != 0) {
            EvDebug log;
            log.error("DBtable", "Loading the SQLite bodies from [%s] failed: %s", config.bodiesDir.c_str(),
                      loadError.c_str());
        }
    }
    return c;
}

namespace {
bool readFile(const std::string& path, std::string& out) { return platform::readWholeFile(path, out); }

std::mutex g_loadedLock;
std::set<std::string> g_loaded;

// A body's name as the body table's key compares names (any case).
std::string folded(std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}
}  // namespace

// Copies the body files into rpt_sqlite_bodies (once per process and
// database).  Folders: procs/, cursors/; file name = object name + ".sql".
// Only what differs from the table is written: every job opens the
// database in a process of its own, and bodies that are already there
// cost it neither a write transaction (the database's write lock, a
// journal sync) nor the wait for another job's write lock.
int Connection::loadBodies(std::string& error) {
    // The database and the folder decide what is loaded; the dialect and
    // the time-outs of a connection do not.
    const std::string key =
        m_config.backend + "\n" + m_config.sqlitePath + "\n" + m_config.odbcConnect + "\n" + m_config.bodiesDir;
    {
        std::lock_guard<std::mutex> guard(g_loadedLock);
        if (g_loaded.count(key)) return 0;
        g_loaded.insert(key);
    }
    struct Body {
        std::string name, kind, text;
    };
    // By name in any case, as the table's key compares them; of two files
    // whose names differ only in case the later one is kept, as the
    // table's INSERT OR REPLACE kept it.
    std::map<std::string, Body> files;
    for (const char* kind : {"procs", "cursors"}) {
        std::string dir = m_config.bodiesDir + "/" + kind;
        DIR* d = opendir(dir.c_str());
        if (!d) continue;
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() < 5 || name.compare(name.size() - 4, 4, ".sql") != 0) continue;
            std::string text;
            if (!readFile(dir + "/" + name, text)) continue;
            name.resize(name.size() - 4);
            files[folded(name)] = Body{name, kind, std::move(text)};
        }
        closedir(d);
    }
    int rc = execute({"CREATE TABLE IF NOT EXISTS rpt_sqlite_bodies (name TEXT PRIMARY KEY COLLATE NOCASE, "
                      "kind TEXT NOT NULL, body TEXT NOT NULL)",
                      {}},
                     error);
    if (rc || files.empty()) return rc;
    {
        // What the table holds; a file whose body, kind and name are there
        // as they are needs nothing.
        struct Row {
            char* name = nullptr;
            char* kind = nullptr;
            char* body = nullptr;
            ~Row() {
                delete[] name;
                delete[] kind;
                delete[] body;
            }
        } row;
        static const DBColumnDesc columns[] = {{"name", 's', 0, offsetof(Row, name)},
                                               {"kind", 's', 0, offsetof(Row, kind)},
                                               {"body", 's', 0, offsetof(Row, body)}};
        int code = 0;
        auto cursor = Cursor::open(shared_from_this(), {}, {"SELECT name, kind, body FROM rpt_sqlite_bodies", {}},
                                   columns, 3, code, error);
        if (!cursor) return code ? code : DB_ERR_FETCH;
        while ((rc = cursor->next(error)) == 0) {
            if ((rc = cursor->copyRow(columns, 3, &row, nullptr, error)) != 0) return rc;
            auto f = files.find(folded(row.name));
            if (f != files.end() && f->second.name == row.name && f->second.kind == row.kind &&
                f->second.text == row.body)
                files.erase(f);
        }
        if (rc != DB_NO_DATA) return rc;
        error.clear();
        if (files.empty()) return 0;
    }
    NativeUse use(*this);
    try {
        m_session.begin();
    } catch (const std::exception& e) {
        error = e.what();
        return DB_ERR_TRANSACTION;
    }
    rc = 0;
    for (auto& f : files) {
        const Body& b = f.second;
        rc = execute({"INSERT OR REPLACE INTO rpt_sqlite_bodies (name, kind, body) VALUES (?, ?, ?)",
                      {DBBindValue::ofText(b.name), DBBindValue::ofText(b.kind), DBBindValue::ofText(b.text)}},
                     error);
        if (rc) break;
    }
    try {
        if (rc)
            m_session.rollback();
        else
            m_session.commit();
    } catch (const std::exception& e) {
        error = e.what();
        return DB_ERR_TRANSACTION;
    }
    return rc;
}

// The main database's data version: it changes whenever the database file
// does, by a write of this connection or a commit of another.  SQLite
// notices another connection's commit when a read begins: inside a read of
// this connection (a query still open) the version is that of the rows it
// reads, else the pragma begins one.  The file control then counts both
// kinds of change (the pragma's own value leaves out this connection's
// writes).
bool Connection::mainDataVersion(unsigned& version) {
    if (sqlite3_txn_state(m_native, "main") == SQLITE_TXN_NONE) {
        if (!m_dataVersion &&
            sqlite3_prepare_v2(m_native, "PRAGMA main.data_version", -1, &m_dataVersion, nullptr) != SQLITE_OK)
            return false;
        const int rc = sqlite3_step(m_dataVersion);
        sqlite3_reset(m_dataVersion);
        if (rc != SQLITE_ROW) return false;
    }
    return sqlite3_file_control(m_native, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
}

namespace {
std::atomic<unsigned long long> g_bodyReads{0};
}  // namespace

bool Connection::findBody(const std::string& name, std::string& body, std::string& error) {
    const std::string key = folded(name);
    bool keep = false;
    if (m_native) {
        NativeUse use(*this);
        unsigned version = 0;
        // Inside a write transaction of this connection the version moves
        // only at its commit: what it reads there is not kept.
        keep = sqlite3_txn_state(m_native, "main") != SQLITE_TXN_WRITE && mainDataVersion(version);
        if (!keep || version != m_bodiesVersion) m_bodies.clear();
        m_bodiesVersion = version;
        auto kept = m_bodies.find(key);
        if (kept != m_bodies.end()) {
            body = kept->second;
            return true;
        }
    }
    g_bodyReads.fetch_add(1, std::memory_order_relaxed);
    static const DBColumnDesc bodyColumn[] = {{"body", 's', 0, 0}};
    int code = 0;
    auto cursor =
        Cursor::open(shared_from_this(), {},
                     {"SELECT body FROM rpt_sqlite_bodies WHERE name = ? COLLATE NOCASE", {DBBindValue::ofText(name)}},
                     bodyColumn, 1, code, error);
    if (!cursor || cursor->next(error) != 0) {
        error = "no SQLite body for \"" + name + "\" (expected " + m_config.bodiesDir + "/procs/" + name + ".sql or " +
                m_config.bodiesDir + "/cursors/" + name + ".sql)" + (error.empty() ? "" : ": " + error);
        return false;
    }
    body = cursor->firstText();
    if (keep) m_bodies[key] = body;
    return true;
}

}  // namespace dbimpl

namespace dbconfig {
unsigned long long processBodyReadCount() { return dbimpl::g_bodyReads.load(std::memory_order_relaxed); }
StatementCounts threadStatementCounts() { return dbimpl::t_statements; }
StatementCounts processStatementCounts() {
    StatementCounts c;
    c.compiled = dbimpl::g_compiled.load(std::memory_order_relaxed);
    c.run = dbimpl::g_run.load(std::memory_order_relaxed);
    return c;
}
}  // namespace dbconfig

namespace dbimpl {

// ---------------------------------------------------------------------------
// Row-record helpers
// ---------------------------------------------------------------------------

void parseDateTime(const char* text, DB_DATETIME& out) {
    out.clear();
    if (!text) return;
    snprintf(out.text, sizeof out.text, "%s", text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    int n = sscanf(text, "%d-%d-%d%*[ T]%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    if (n >= 3) {
        out.year = static_cast<int16_t>(y);
        out.month = static_cast<uint16_t>(mo);
        out.day = static_cast<uint16_t>(d);
        if (n >= 5) {
            out.hour = static_cast<uint16_t>(h);
            out.minute = static_cast<uint16_t>(mi);
        }
        if (n >= 6) {
            out.second = static_cast<uint16_t>(s);
            out.fraction = static_cast<uint32_t>((s - static_cast<int>(s)) * 1e9 + 0.5);
        }
    }
}

void storeText(const DBColumnDesc& c, void* row, const char* text, size_t len, bool null) {
    char* base = static_cast<char*>(row) + c.offset;
    if (c.letter == 't') {
        DB_DATETIME& dt = *reinterpret_cast<DB_DATETIME*>(base);
        if (null) {
            dt.clear();
            dt.indicator = -1;
        } else {
            parseDateTime(std::string(text, len).c_str(), dt);
        }
        return;
    }
    if (c.size > 0) {
        size_t max = static_cast<size_t>(c.size) - 1;
        if (null) len = 0;
        // Never split a UTF-8 character.
        len = platform::utf8Prefix(text, len, max);
        if (len) memcpy(base, text, len);
        base[len] = '\0';
        return;
    }
    char*& p = *reinterpret_cast<char**>(base);
    const size_t n = null ? 0 : len;
    // The text of the row before has room for one as long: a column whose
    // texts keep their length costs no allocation a row.
    if (!p || std::strlen(p) < n) {
        delete[] p;
        p = new char[n + 1];
    }
    if (n) memcpy(p, text, n);
    p[n] = '\0';
}

std::string intOverflowText(const DBColumnDesc& c, long long v) {
    return "the value " + std::to_string(v) + " of column " + std::to_string(c.offset) +
           " does not fit its 32-bit field";
}

bool storeNumber(const DBColumnDesc& c, void* row, long long v, double d, bool isReal, bool null) {
    char* base = static_cast<char*>(row) + c.offset;
    if (null) {
        v = 0;
        d = 0;
    }
    switch (c.letter) {
        case 'i': {
            if (isReal) {
                if (!(d >= static_cast<double>(INT_MIN) && d <= static_cast<double>(INT_MAX))) return false;
                v = static_cast<long long>(d);
            }
            if (v < INT_MIN || v > INT_MAX) return false;
            *reinterpret_cast<int*>(base) = static_cast<int>(v);
            break;
        }
        case 'b':
        case 'x': *reinterpret_cast<long long*>(base) = isReal ? static_cast<long long>(d) : v; break;
        case 'f': *reinterpret_cast<float*>(base) = static_cast<float>(isReal ? d : static_cast<double>(v)); break;
        default: {
            std::string t = isReal ? std::to_string(d) : std::to_string(v);
            storeText(c, row, t.c_str(), t.size(), null);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Native SQLite cursor
// ---------------------------------------------------------------------------

namespace {

int bindNative(sqlite3_stmt* st, const std::vector<DBBindValue>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const DBBindValue& v = values[i];
        int idx = static_cast<int>(i) + 1, rc;
        switch (v.type) {
            case DBBindValue::Null: rc = sqlite3_bind_null(st, idx); break;
            case DBBindValue::Int:
            case DBBindValue::Int64: rc = sqlite3_bind_int64(st, idx, v.number); break;
            case DBBindValue::Float: rc = sqlite3_bind_double(st, idx, v.real); break;
            default: rc = sqlite3_bind_text(st, idx, v.text.c_str(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// A row's values as copyRow reads them.  LiveValues makes the SQLite calls
// on the statement's current row; AheadValues gives what those same calls
// returned for a row read ahead.
struct LiveValues {
    sqlite3_stmt* st;
    long long integer(int i, bool& null) const {
        const long long v = sqlite3_column_int64(st, i);
        null = v == 0 && sqlite3_column_type(st, i) == SQLITE_NULL;
        return v;
    }
    double real(int i, bool& null) const {
        const double v = sqlite3_column_double(st, i);
        null = v == 0 && sqlite3_column_type(st, i) == SQLITE_NULL;
        return v;
    }
    // Null for a NULL value.
    const char* text(int i, size_t& length) const {
        const unsigned char* t = sqlite3_column_text(st, i);
        length = static_cast<size_t>(sqlite3_column_bytes(st, i));
        return reinterpret_cast<const char*>(t);
    }
};

// Rows read ahead: per row and column what LiveValues gave for the
// column's letter; the texts one after another in one buffer.
struct AheadBatch {
    struct Value {
        union {
            long long integer;
            double real;
        };
        uint32_t at, length;  // a text's place in texts
        bool null;
    };
    int columns = 0;
    size_t rows = 0;
    std::vector<Value> values;  // room for a whole batch: rows x columns in use
    std::unique_ptr<char[]> texts;
    size_t textBytes = 0, textRoom = 0;

    // The room is made once for the batch's size (a batch is used again and
    // again): values grown a row at a time, and texts a step at a time,
    // left the smaller steps behind as memory touched once.
    void clear(int columnCount, size_t batchRows, size_t textReserve) {
        columns = columnCount;
        rows = 0;
        values.resize(batchRows * static_cast<size_t>(columnCount));
        textBytes = 0;
        if (textRoom < textReserve) {
            texts.reset(new char[textReserve]);
            textRoom = textReserve;
        }
    }
    // The statement's current row, for the letters of columns (at most the
    // batch's rows).  The caller holds the connection's SQLite mutex, so
    // that a column's value is read where it is (one call per text instead
    // of two, each of which would take the mutex again).
    void add(sqlite3_stmt* st, const DBColumnDesc* desc) {
        const LiveValues live{st};
        Value* out = values.data() + rows * static_cast<size_t>(columns);
        for (int i = 0; i < columns; ++i) {
            Value& v = out[i];
            switch (desc[i].letter) {
                case 'i':
                case 'b':
                case 'x': v.integer = live.integer(i, v.null); break;
                case 'f': v.real = live.real(i, v.null); break;
                default: {
                    sqlite3_value* value = sqlite3_column_value(st, i);
                    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(value));
                    const size_t length = t ? static_cast<size_t>(sqlite3_value_bytes(value)) : 0;
                    v.integer = 0;
                    v.null = t == nullptr;
                    v.at = static_cast<uint32_t>(textBytes);
                    v.length = static_cast<uint32_t>(length);
                    appendText(t, length);
                }
            }
        }
        ++rows;
    }

private:
    void appendText(const char* t, size_t n) {
        if (n == 0) return;
        if (n > textRoom - textBytes) {
            size_t room = textRoom ? textRoom * 2 : 4096;
            while (room - textBytes < n) room *= 2;
            std::unique_ptr<char[]> bigger(new char[room]);
            if (textBytes) std::memcpy(bigger.get(), texts.get(), textBytes);
            texts = std::move(bigger);
            textRoom = room;
        }
        std::memcpy(texts.get() + textBytes, t, n);
        textBytes += n;
    }
};

// A row of a batch.
struct AheadValues {
    const AheadBatch::Value* values;  // the row's first column
    const char* texts;
    long long integer(int i, bool& null) const {
        null = values[i].null;
        return values[i].integer;
    }
    double real(int i, bool& null) const {
        null = values[i].null;
        return values[i].real;
    }
    const char* text(int i, size_t& length) const {
        const AheadBatch::Value& v = values[i];
        length = v.length;
        return v.null ? nullptr : texts + v.at;
    }
};

// Copies a row's values into a row record by the columns' letters.
template <class Values>
int copyColumns(const Values& values, const DBColumnDesc* columns, int count, void* row, long long* indicators,
                std::string& error) {
    char* base = static_cast<char*>(row);
    int result = 0;
    for (int i = 0; i < count; ++i) {
        const DBColumnDesc& c = columns[i];
        char* field = base + c.offset;
        bool null = false;
        long long len;
        switch (c.letter) {
            case 'i': {
                long long v = values.integer(i, null);
                if (v < INT_MIN || v > INT_MAX) {
                    // Never the low half of a 64-bit value: the row fails.
                    if (result == 0) error = intOverflowText(c, v);
                    result = DB_ERR_FETCH;
                    v = 0;
                }
                *reinterpret_cast<int*>(field) = static_cast<int>(v);
                len = 4;
                break;
            }
            case 'b':
            case 'x': {
                *reinterpret_cast<long long*>(field) = values.integer(i, null);
                len = 8;
                break;
            }
            case 'f': {
                *reinterpret_cast<float*>(field) = static_cast<float>(values.real(i, null));
                len = 4;
                break;
            }
            default: {
                size_t n = 0;
                const char* t = values.text(i, n);
                len = static_cast<long long>(n);
                null = t == nullptr;
                if (c.size > 0 && c.letter != 't') {
                    // Bounded text, inline: the common case.
                    const size_t kept = platform::utf8Prefix(t, n, static_cast<size_t>(c.size) - 1);
                    if (kept) memcpy(field, t, kept);
                    field[kept] = '\0';
                } else {
                    storeText(c, row, t ? t : "", n, null);
                }
            }
        }
        if (indicators) indicators[i] = null ? -1 : len;
    }
    return result;
}

// Holds a connection's SQLite mutex (none in single-thread builds).
class SqliteLock {
public:
    explicit SqliteLock(sqlite3* db) : m_mutex(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(m_mutex); }
    ~SqliteLock() { sqlite3_mutex_leave(m_mutex); }
    SqliteLock(const SqliteLock&) = delete;
    SqliteLock& operator=(const SqliteLock&) = delete;

private:
    sqlite3_mutex* m_mutex;
};

// The rows of a statement stepped on a thread of their own while the
// owner works on the rows before them: a few batches ahead at most, the
// statement stepped under the connection's use lock one row at a time, so
// the owner's other statements on the connection go on between rows.  The
// owner sees the same rows, values and end (the end of the rows or the
// failure with SQLite's message) as it would have stepping itself.  Where
// the owner may run on one processor only, the same batches are stepped
// by the owner itself, one at a time, without a thread.
class ReadAhead {
public:
    // inlineBatches: no thread; the owner steps a batch itself whenever it
    // has read the one before (where the owner may run on one processor
    // only, a thread would only take turns with it, two thread switches a
    // turn).
    ReadAhead(std::shared_ptr<Connection> conn, sqlite3_stmt* st, const DBColumnDesc* columns, int count,
              bool inlineBatches)
        : m_conn(std::move(conn)), m_st(st), m_columns(columns), m_count(count), m_inline(inlineBatches) {
        if (!m_inline) m_thread = std::thread(&ReadAhead::run, this, EvDebugThreadBinding::current());
    }
    ~ReadAhead() {
        if (m_inline) return;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stop.store(true, std::memory_order_relaxed);
        }
        m_room.notify_all();
        m_thread.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // 0 a row, else DB_NO_DATA or the failure (error set).
    int next(std::string& error) {
        if (m_current && m_row + 1 < m_current->rows) {
            ++m_row;
            return 0;
        }
        if (m_inline) return nextInline(error);
        bool wakeReader = false;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_current) m_free.push_back(std::move(m_current));
            if (m_full.empty()) m_ready.wait(lock, [this] { return m_full.size() >= kBatchesPerWake || m_ended; });
            if (!m_full.empty()) {
                m_current = std::move(m_full.front());
                m_full.pop_front();
                m_row = 0;
                wakeReader = m_full.size() + kBatchesPerWake <= kBatches;
            }
        }
        // Woken outside the lock, which it would wait for at once.
        if (wakeReader) m_room.notify_one();
        if (m_current) return 0;
        if (m_endGiven) return DB_NO_DATA;  // after a failure too, as a cursor stepping itself
        m_endGiven = true;
        error = m_endError;
        return m_endCode;
    }
    AheadValues current() const {
        return {m_current->values.data() + m_row * static_cast<size_t>(m_current->columns), m_current->texts.get()};
    }
    bool readFor(const DBColumnDesc* columns, int count) const { return columns == m_columns && count == m_count; }

private:
    // A batch ends at so many rows or texts (a row's texts whole); so many
    // wait at most.  Each side wakes the other for kBatchesPerWake batches
    // at a time: the owner that has read every batch waits for that many
    // (or the end), and the thread that has filled every batch goes on
    // when that many are free.  Where both threads share one processor, a
    // wake for every batch cost two thread switches per batch.
    static constexpr size_t kBatchRows = 256;
    static constexpr size_t kBatchTextBytes = 1 << 19;
    static constexpr size_t kBatchTextReserve = 1 << 16;
    static constexpr size_t kBatches = 8;
    static constexpr size_t kBatchesPerWake = 4;

    // Steps the statement into batch (emptied first) up to a batch's rows
    // or texts: 0, or the end (DB_NO_DATA, or DB_ERR_FETCH with error set)
    // after the rows before it.
    int fill(AheadBatch& batch, std::string& error) {
        batch.clear(m_count, kBatchRows, kBatchTextReserve);
        // One batch under the use lock, and SQLite's own lock of the
        // connection, which no other thread waits for meanwhile (they wait
        // for the use lock first).
        NativeUse use(*m_conn);
        SqliteLock sqliteLock(m_conn->native());
        while (batch.rows < kBatchRows && batch.textBytes < kBatchTextBytes &&
               !m_stop.load(std::memory_order_relaxed)) {
            const int rc = sqlite3_step(m_st);
            if (rc == SQLITE_ROW) {
                batch.add(m_st, m_columns);
                continue;
            }
            if (rc == SQLITE_DONE) return DB_NO_DATA;
            error = sqlite3_errmsg(m_conn->native());
            return DB_ERR_FETCH;
        }
        return 0;
    }

    // next() without a thread, past the current batch's last row.
    int nextInline(std::string& error) {
        if (!m_ended) {
            if (!m_current) m_current.reset(new AheadBatch);
            m_endCode = fill(*m_current, m_endError);
            m_ended = m_endCode != 0;
            m_row = 0;
            if (m_current->rows) return 0;
        }
        m_current.reset();
        if (m_endGiven) return DB_NO_DATA;  // after a failure too, as a cursor stepping itself
        m_endGiven = true;
        error = m_endError;
        return m_endCode;
    }

    void run(EvDebugThreadBinding log) {
        ::pthread_setname_np(::pthread_self(), "rptReadAhead");
        log.adopt();  // what SQL functions log goes to the owner's log
        for (;;) {
            std::unique_ptr<AheadBatch> batch;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                if (m_full.size() >= kBatches)
                    m_room.wait(lock, [this] { return m_stop || m_full.size() + kBatchesPerWake <= kBatches; });
                if (m_stop) return;
                if (!m_free.empty()) {
                    batch = std::move(m_free.back());
                    m_free.pop_back();
                }
            }
            if (!batch) batch.reset(new AheadBatch);
            std::string error;
            const int end = fill(*batch, error);
            bool wakeOwner;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (batch->rows) m_full.push_back(std::move(batch));
                if (end) {
                    m_ended = true;
                    m_endCode = end;
                    m_endError = std::move(error);
                }
                wakeOwner = m_ended || m_full.size() >= kBatchesPerWake;
            }
            if (wakeOwner) m_ready.notify_one();
            if (end) return;
        }
    }

    std::shared_ptr<Connection> m_conn;
    sqlite3_stmt* m_st;
    const DBColumnDesc* m_columns;
    int m_count;

    // The owner's side.
    std::unique_ptr<AheadBatch> m_current;
    size_t m_row = 0;
    bool m_endGiven = false;

    std::mutex m_lock;
    std::condition_variable m_ready, m_room;
    std::deque<std::unique_ptr<AheadBatch>> m_full;
    std::vector<std::unique_ptr<AheadBatch>> m_free;
    bool m_ended = false;
    int m_endCode = 0;
    std::string m_endError;
    std::atomic<bool> m_stop{false};  // set under m_lock; read without it between rows
    const bool m_inline;
    std::thread m_thread;
};

class NativeCursor : public Cursor {
public:
    NativeCursor(std::shared_ptr<Connection> conn, sqlite3_stmt* st, std::string sql)
        : m_conn(std::move(conn)), m_st(st), m_sql(std::move(sql)) {}
    ~NativeCursor() override {
        m_ahead.reset();  // its thread ends before the statement goes back
        m_conn->giveBackStatement(m_sql, m_st);
    }

    int next(std::string& error) override {
        if (m_ahead) return m_ahead->next(error);
        if (m_done) return DB_NO_DATA;
        if (m_rows >= kReadAheadAfter && readAheadFits()) {
            try {
                m_ahead.reset(new ReadAhead(m_conn, m_st, m_copyColumns, m_copyCount, yvOneProcessorOnly()));
                return m_ahead->next(error);
            } catch (const std::system_error&) {
                m_stepsItself = true;  // no thread to be had
            }
        }
        NativeUse use(*m_conn);
        int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) {
            ++m_rows;
            return 0;
        }
        if (rc == SQLITE_DONE) {
            m_done = true;
            return DB_NO_DATA;
        }
        error = sqlite3_errmsg(m_conn->native());
        m_done = true;
        return DB_ERR_FETCH;
    }
    int columnCount() const override { return sqlite3_column_count(m_st); }

    int copyRow(const DBColumnDesc* columns, int count, void* row, long long* indicators, std::string& error) override {
        if (m_ahead) {
            if (!m_ahead->readFor(columns, count)) {
                error = "the row was read ahead for other columns";
                return DB_ERR_FETCH;
            }
            return copyColumns(m_ahead->current(), columns, count, row, indicators, error);
        }
        if (!m_copyColumns && !m_mixedColumns) {
            m_copyColumns = columns;
            m_copyCount = count;
        } else if (columns != m_copyColumns || count != m_copyCount) {
            m_mixedColumns = true;
        }
        NativeUse use(*m_conn);
        return copyColumns(LiveValues{m_st}, columns, count, row, indicators, error);
    }

    std::string firstText() override {
        m_stepsItself = true;
        if (m_ahead) {
            // Asked for only after reading ahead began (asked before, the
            // cursor steps itself): the column's value as it was kept.
            const AheadValues v = m_ahead->current();
            bool null = false;
            switch (m_copyColumns[0].letter) {
                case 'i':
                case 'b':
                case 'x': {
                    const long long n = v.integer(0, null);
                    return null ? std::string() : std::to_string(n);
                }
                case 'f': {
                    const double d = v.real(0, null);
                    char digits[32];
                    snprintf(digits, sizeof digits, "%.15g", d);
                    return null ? std::string() : std::string(digits);
                }
                default: {
                    size_t n = 0;
                    const char* t = v.text(0, n);
                    return t ? std::string(t, n) : std::string();
                }
            }
        }
        NativeUse use(*m_conn);
        const unsigned char* t = sqlite3_column_text(m_st, 0);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(m_st, 0)) : std::string();
    }

private:
    // Rows a cursor steps itself before the rest are read ahead: a query
    // of a few rows never starts a thread.
    static constexpr unsigned long kReadAheadAfter = 1024;

    // Reading ahead keeps the rows' values for the columns every row so far
    // was copied into; it needs a statement that only reads and a caller
    // that is inside no other use of the connection (it could be the
    // statement the new thread would wait on).
    bool readAheadFits() const {
        return m_copyColumns && !m_mixedColumns && !m_stepsItself && m_copyCount > 0 && NativeUse::depth() == 0 &&
               sqlite3_stmt_readonly(m_st);
    }

    std::shared_ptr<Connection> m_conn;
    sqlite3_stmt* m_st;
    std::string m_sql;
    bool m_done = false;
    unsigned long m_rows = 0;
    const DBColumnDesc* m_copyColumns = nullptr;
    int m_copyCount = 0;
    bool m_mixedColumns = false;
    bool m_stepsItself = false;  // first-column texts asked for, or no thread to be had
    std::unique_ptr<ReadAhead> m_ahead;
};

// Runs s (keep null) or leaves it prepared and bound in *keep.  The
// statement comes from the connection's kept statements when one for the
// same text is free, and goes back there when it has run.
int runNative(Connection& conn, const Statement& s, sqlite3_stmt** keep, std::string& error) {
    NativeUse use(conn);
    sqlite3* db = conn.native();
    sqlite3_stmt* st = conn.takeStatement(s.sql);
    if (!st) {
        const char* tail = nullptr;
        std::string scratch;
        const std::string& text = conn.preparedText(s.sql, scratch);
        int rc = sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &st, &tail);
        countCompiled();
        if (rc != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            sqlite3_finalize(st);
            return DB_ERR_STATEMENT;
        }
        if (!st) {
            // Only blanks or comments.
            if (keep) {
                error = "the statement is empty";
                return DB_ERR_STATEMENT;
            }
            return 0;
        }
        if (tail && *tail && std::string(tail).find_first_not_of(" \t\r\n;") != std::string::npos) {
            error = "more than one statement in one text";
            sqlite3_finalize(st);
            return DB_ERR_STATEMENT;
        }
    }
    countRun();
    int rc;
    if (sqlite3_bind_parameter_count(st) != static_cast<int>(s.values.size())) {
        error = "the statement has " + std::to_string(sqlite3_bind_parameter_count(st)) + " parameters but " +
                std::to_string(s.values.size()) + " values were given";
        sqlite3_finalize(st);
        return DB_ERR_INPUT;
    }
    if (bindNative(st, s.values) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return DB_ERR_INPUT;
    }
    if (keep) {
        *keep = st;
        return 0;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return DB_ERR_EXECUTE;
    }
    conn.giveBackStatement(s.sql, st);
    return 0;
}

}  // namespace

std::unique_ptr<Cursor> Cursor::open(const std::shared_ptr<Connection>& conn, const std::vector<Statement>& before,
                                     const Statement& query, const DBColumnDesc* columns, int columnCount, int& code,
                                     std::string& error) {
    code = 0;
    if (conn->native()) {
        for (const auto& s : before) {
            if ((code = runNative(*conn, s, nullptr, error)) != 0) return nullptr;
        }
        sqlite3_stmt* st = nullptr;
        if ((code = runNative(*conn, query, &st, error)) != 0) return nullptr;
        std::unique_ptr<NativeCursor> c(new NativeCursor(conn, st, query.sql));
        if (columnCount > 0 && c->columnCount() < columnCount) {
            error = "the result has " + std::to_string(c->columnCount()) + " columns, the record expects " +
                    std::to_string(columnCount);
            code = DB_ERR_COLUMNS;
            return nullptr;
        }
        return c;
    }
    if (void* hdbc = conn->odbc()) return odbcOpen(conn, hdbc, before, query, columns, columnCount, code, error);
    code = DB_ERR_CONNECT;
    error = "the connection has no statement interface";
    return nullptr;
}

int Connection::execute(const Statement& st, std::string& error) {
    if (m_native) return runNative(*this, st, nullptr, error);
    if (m_odbc) {
        Statement scratch;
        return odbcExecute(*this, clocked(st, scratch), error);
    }
    error = "the connection has no statement interface";
    return DB_ERR_CONNECT;
}

}  // namespace dbimpl
