#include "SecurityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "DBtable.h"
#include "EvAdmTask.h"
#include "SqliteExec.h"
#include "rptDemoDatabase.h"

namespace sectest {

namespace {

std::unique_ptr<TempInstallation> g_inst;
std::string g_path;

class Environment : public ::testing::Environment {
public:
    void TearDown() override {
        dbconfig::resetThreadConnection();
        g_inst.reset();
    }
};
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new Environment);

void ensure() {
    if (g_inst) return;
    g_inst.reset(new TempInstallation("rpt-security"));
    g_path = g_inst->path("db/management.db");
    std::string error;
    if (rptdemo::buildDemoDatabase(g_path, rptdemo::defaultDemoDir(), &error) != 0)
        throw std::runtime_error("building the demo database failed: " + error);
    dbconfig::resetThreadConnection();
}

}  // namespace

TempInstallation& installation() {
    ensure();
    return *g_inst;
}

std::string databasePath() {
    ensure();
    return g_path;
}

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql); }

std::string storedOptions(unsigned long long jobId) {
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
