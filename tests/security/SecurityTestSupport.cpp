/*
 * Each helper goes through installation(), directly or by databasePath(), so whichever a test
 * calls first has the shared demo installation in place before its SQL or task load runs.
 */
#include "SecurityTestSupport.h"

#include <gtest/gtest.h>

#include "DemoInstallation.h"
#include "EvAdmTask.h"
#include "SqliteExec.h"

namespace sectest {

TempInstallation& installation() { return sharedDemoInstallation("rpt-security"); }

std::string databasePath() { return installation().path(kManagementDb); }

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql); }

std::string storedOptions(unsigned long long jobId) {
    // Called only for its effect: the task is handed no database path, so the installation must be
    // built and focused before load.
    installation();
    EvAdmTask task(jobId, 0, nullptr);
    int rc = task.load(nullptr);
    if (rc != 0) return "<error " + std::to_string(rc) + ">";
    std::string xml;
    rc = task.getXMLOptions(xml, nullptr);
    if (rc != 0) return "<error " + std::to_string(rc) + ">";
    return xml;
}

}  // namespace sectest
