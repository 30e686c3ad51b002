// Fixtures of the detail-text tests: report objects in HTML and delimited
// text, over the demo database of the lookup tests' fixtures with the rows
// these tests read (DetailRows.h) added.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../lookups/LookupsFixture.h"
#include "DetailRows.h"
#include "genReportBase.h"

namespace detailtest {

// A report object of the given format (2: comma-delimited text).
inline std::unique_ptr<genReportBase> report(long format) {
    auto rpt = std::make_unique<genReportBase>(7795, 1);
    rpt->setFormat(format);
    if (format == 2 || format == 5) rpt->setTextDelim(",");
    return rpt;
}

// The demo database fixtures of the lookup tests, each with the detail rows:
// the program's shared demo database, which gets them the first time a test
// asks for it and is read only from then on, and a test's own database for
// tests that change or break it.
class DemoDetail : public lookupstest::DemoLookups {
protected:
    void SetUp() override {
        static bool added = false;
        if (!added) {
            execSqlite(demo().path(kManagementDb), detailrows::all());
            added = true;
        }
        DemoLookups::SetUp();
    }
};

// Made from the demo template rather than copied from the shared database,
// which may hold the rows already: added twice, each event and each content
// entry would be listed twice.
class OwnDemoDetail : public lookupstest::OwnDemoLookups {
protected:
    void SetUp() override {
        m_inst = std::make_unique<TempInstallation>("rpt-lookups-own");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*m_inst));
        m_inst->setSetting("Reports", "nDebugLevel", "10");
        m_db = m_inst->path(kManagementDb);
        exec(detailrows::all());
        dbconfig::resetThreadConnection();
    }
};

}  // namespace detailtest

// The names every detail-text test uses.
using detailtest::DemoDetail;
using detailtest::OwnDemoDetail;
using detailtest::report;
