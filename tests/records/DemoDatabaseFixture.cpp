/*
 * Holds the test program's one demo database, created on first use, and runs set-up SQL on its
 * file.
 */
#include "DemoDatabaseFixture.h"

#include "DemoInstallation.h"
#include "SqliteExec.h"

DemoDatabase& DemoDatabase::get() {
    static DemoDatabase instance;
    return instance;
}

DemoDatabase::DemoDatabase() : m_inst(sharedDemoInstallation("rpt-records")), m_path(m_inst.path(kManagementDb)) {}

void DemoDatabase::exec(const std::string& sql) { execSqlite(m_path, sql); }
