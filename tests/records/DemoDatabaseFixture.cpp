#include "DemoDatabaseFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "DBtable.h"
#include "SqliteExec.h"
#include "rptDemoDatabase.h"

namespace {
DemoDatabase* g_instance = nullptr;

// Removes the installation when the test program ends.
class DemoDatabaseEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete g_instance;
        g_instance = nullptr;
    }
};
const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new DemoDatabaseEnvironment);
}  // namespace

DemoDatabase& DemoDatabase::get() {
    if (!g_instance)
        g_instance = new DemoDatabase();
    return *g_instance;
}

DemoDatabase::DemoDatabase() : m_inst(new TempInstallation("rpt-records")) {
    m_path = m_inst->path("db/management.db");
    std::string error;
    int rc = rptdemo::buildDemoDatabase(m_path, rptdemo::defaultDemoDir(), &error);
    if (rc != 0)
        throw std::runtime_error("building the demo database failed: " + error);
    dbconfig::resetThreadConnection();
}

void DemoDatabase::exec(const std::string& sql) { execSqlite(m_path, sql); }

DemoDatabase::~DemoDatabase() { dbconfig::resetThreadConnection(); }
