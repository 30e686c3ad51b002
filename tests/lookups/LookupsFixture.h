// Fixtures of the lookup tests: the demo database shared by the program,
// and a private copy for tests that change or break it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DBtable.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "genReportBase.h"

namespace lookupstest {

// The shared demo database (read only).
class DemoLookups : public ::testing::Test {
protected:
    void SetUp() override {
        // Every log level, so that the tests see the lookups' debug lines.
        sharedDemoInstallation("rpt-lookups").setSetting("Reports", "nDebugLevel", "10");
        dbconfig::resetThreadConnection();
    }
    static TempInstallation& demo() { return sharedDemoInstallation("rpt-lookups"); }
};

// A test's own installation with a copy of the demo database.
class OwnDemoLookups : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string source = sharedDemoInstallation("rpt-lookups").path(kManagementDb);
        m_inst = std::make_unique<TempInstallation>("rpt-lookups-own");
        installDatabaseCopy(*m_inst, source);
        m_inst->setSetting("Reports", "nDebugLevel", "10");
        m_db = m_inst->path(kManagementDb);
    }
    void TearDown() override {
        dbconfig::resetThreadConnection();
        m_inst.reset();
        dbconfig::resetThreadConnection();
    }
    void exec(const std::string& sql) { execSqlite(m_db, sql); }
    std::unique_ptr<TempInstallation> m_inst;
    std::string m_db;
};

}  // namespace lookupstest
