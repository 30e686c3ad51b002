#include "DemoInstallation.h"

#include <gtest/gtest.h>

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
