/*
 * Builds the throwaway database surroundings that the database-layer tests run in. While the
 * program loads, a private unixODBC configuration is written to a temporary folder and the
 * environment is pointed at it, so a connection string later only has to name the database file. A
 * DbFixture then creates an installation, fills a SQLite file directly and writes the settings
 * that choose the back end. The thread's connection is reset once those settings stand and again
 * at teardown, because a connection kept from one test would belong to another test's database.
 */
#include "DbTestSupport.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>

#include "SqliteExec.h"

namespace dbtest {

std::string backendName(Backend b) { return b == Backend::Sqlite ? "sqlite" : "odbc"; }

namespace {
std::string odbcDir() {
    // A function-local static runs this block once, on the first call, whether that comes from
    // g_odbcReady below or from odbcConnectString().
    static std::string dir = [] {
        char tmpl[] = "/tmp/rpt-odbc-XXXXXX";
        std::string d = mkdtemp(tmpl);
        // The driver library by absolute path.  It stays loaded once used
        // (DontDLClose), as the installer library below.
        std::string driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
        std::ofstream(d + "/odbcinst.ini")
            << "[RptSQLite3]\nDescription=SQLite3 for tests\nDriver=" << driver << "\nUsageCount=1\nDontDLClose=1\n";
        // The database named here is only a placeholder: odbcConnectString() puts its own
        // Database= after the DSN.
        std::ofstream(d + "/odbc.ini") << "[rpttest]\nDriver=RptSQLite3\nDatabase=" << d
                                       << "/unused.db\nTimeout=10000\nStepAPI=1\n";
        // The driver loads unixODBC's installer library for its settings and
        // unloads it after each connection, losing the settings it cached
        // (a leak the leak checker reports); held loaded here, they stay
        // reachable.
        (void)dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
        setenv("ODBCSYSINI", d.c_str(), 1);
        setenv("ODBCINI", (d + "/odbc.ini").c_str(), 1);
        // The atexit handler takes a plain function pointer, so the lambda cannot capture d. This
        // static is constructed before the handler is registered and is therefore destroyed after
        // it has run.
        static std::string removeAtExit = d;
        std::atexit([] {
            unlink((removeAtExit + "/odbcinst.ini").c_str());
            unlink((removeAtExit + "/odbc.ini").c_str());
            // rmdir removes only an empty folder, so both files have to go first.
            rmdir(removeAtExit.c_str());
        });
        return d;
    }();
    return dir;
}
// unixODBC reads its configuration once: point it at ours before any test.
const bool g_odbcReady = !odbcDir().empty();
}  // namespace

std::string odbcConnectString(const std::string& dbPath) {
    // Called for its effect: the DSN exists even if a static initializer elsewhere asks for a
    // string first.
    odbcDir();
    return "DSN=rpttest;Database=" + dbPath + ";Timeout=10000";
}

DbFixture::DbFixture(Backend backend) : m_inst(new TempInstallation("rpt-db")) {
    mkdir(m_inst->path("db").c_str(), 0700);
    m_dbPath = m_inst->path("db/management.db");
    // Row 1 holds a big value beyond 32 bits (5000000000); row 2 has NULL in note, created and
    // code.
    sql("CREATE TABLE dbt_item (id INTEGER PRIMARY KEY, name VARCHAR(32), note TEXT, big INTEGER, stamp INTEGER, "
        "ratio REAL, created DATETIME, code VARCHAR(8));"
        "CREATE TABLE dbt_log (text TEXT);"
        "CREATE TABLE dbt_pair (leftId INTEGER, rightId INTEGER, label VARCHAR(16));"
        "INSERT INTO dbt_item VALUES (1, 'item1', 'first note', 5000000000, 1700000000, 0.5, '2024-03-01 10:20:30', "
        "'c1');"
        "INSERT INTO dbt_item VALUES (2, 'item2', NULL, -1, 0, 1.25, NULL, NULL);"
        "INSERT INTO dbt_item VALUES (3, 'item3', 'third', 3, 3, 3, '2024-12-31 23:59:59', 'c3');"
        "INSERT INTO dbt_item VALUES (4, 'item4', 'fourth', 4, 4, 4, '2025-01-01 00:00:00', 'c4');"
        "INSERT INTO dbt_item VALUES (5, 'item5', 'fifth', 5, 5, 5, '2025-01-02 00:00:00', 'c5');");
    m_inst->setSetting("Database", "dSqliteBodiesDir", std::string(RPT_SOURCE_DIR) + "/tests/db/sqlite");
    if (backend == Backend::Odbc) {
        m_inst->setSetting("Database", "sBackend", "odbc");
        m_inst->setSetting("Database", "sOdbcConnectString", odbcConnectString(m_dbPath));
    }
    dbconfig::resetThreadConnection();
}

DbFixture::~DbFixture() { dbconfig::resetThreadConnection(); }

void DbFixture::sql(const std::string& statements) { execSqlite(m_dbPath, statements); }

std::string DbFixture::scalar(const std::string& query) { return scalarSqlite(m_dbPath, query, "", ""); }

void DbBackendTest::SetUp() {
    fx.reset(new DbFixture(GetParam()));
    logs.reset(new LogCapture);
}

void DbBackendTest::TearDown() {
    // Released in the reverse order of SetUp().
    logs.reset();
    fx.reset();
}

}  // namespace dbtest
