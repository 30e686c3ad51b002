#include "DemoDatabaseFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

#include "DBtable.h"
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

void DemoDatabase::exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    std::string text = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

DemoDatabase::~DemoDatabase() { dbconfig::resetThreadConnection(); }
