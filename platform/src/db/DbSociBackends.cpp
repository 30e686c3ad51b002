// The SOCI back-end headers in one file of their own: the SQLite one wraps
// sqlite3.h in a namespace, which must not meet the plain sqlite3.h.
#include <soci/odbc/soci-odbc.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <string>

namespace dbimpl {

void openSqliteSession(soci::session& session, const std::string& path) {
    session.open(*soci::factory_sqlite3(), path);
}

void openOdbcSession(soci::session& session, const std::string& connect) {
    session.open(*soci::factory_odbc(), connect);
}

void* nativeSqliteHandle(soci::session& session) {
    soci::details::session_backend* b = session.get_backend();
    if (!b || b->get_backend_name() != "sqlite3") return nullptr;
    return static_cast<void*>(static_cast<soci::sqlite3_session_backend*>(b)->conn_);
}

// True when the ODBC driver talks to SQLite.
bool odbcIsSqlite(soci::session& session) {
    soci::details::session_backend* b = session.get_backend();
    if (!b || b->get_backend_name() != "odbc") return false;
    return static_cast<soci::odbc_session_backend*>(b)->get_database_product() ==
           soci::odbc_session_backend::prod_sqlite;
}

}  // namespace dbimpl
