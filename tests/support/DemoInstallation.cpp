#include "DemoInstallation.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "DBtable.h"
#include "rptDemoDatabase.h"

const char* const kManagementDb = "db/management.db";

namespace {

std::unique_ptr<TempInstallation> g_shared;

// Removes the shared installation after the last test, before the
// program's statics go.
class SharedDemoEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        dbconfig::resetThreadConnection();
        g_shared.reset();
    }
};
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new SharedDemoEnvironment);

}  // namespace

TempInstallation& sharedDemoInstallation(const std::string& tag) {
    if (g_shared) return *g_shared;
    g_shared.reset(new TempInstallation(tag));
    std::string error;
    if (rptdemo::buildDemoDatabase(g_shared->path(kManagementDb), rptdemo::defaultDemoDir(), &error) != 0)
        throw std::runtime_error("building the demo database failed: " + error);
    dbconfig::resetThreadConnection();
    return *g_shared;
}

void installDatabaseCopy(TempInstallation& inst, const std::string& source) {
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    inst.writeFile(kManagementDb, bytes);
    dbconfig::resetThreadConnection();
}

void buildDemoDatabaseIn(TempInstallation& inst) {
    std::string error;
    ASSERT_EQ(rptdemo::buildDemoDatabase(inst.path(kManagementDb), rptdemo::defaultDemoDir(), &error), 0) << error;
}

int replaceInTaskOptions(const std::string& dbPath, int taskId, const std::string& from, const std::string& to) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int changed = -1;
    if (sqlite3_open(dbPath.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << dbPath;
    } else if (sqlite3_prepare_v2(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, ?1, ?2) WHERE taskId = ?3",
                                  -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
    } else {
        sqlite3_bind_text(st, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, taskId);
        const int rc = sqlite3_step(st);
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
        if (rc == SQLITE_DONE) changed = sqlite3_changes(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return changed;
}
