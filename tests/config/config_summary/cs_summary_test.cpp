// The configuration summary object with its real guests: the host's job
// options are unchanged after the guests ran on their copies, and a guest's
// database failure ends the summary with 3.
#include <gtest/gtest.h>

#include <string>

#include "CsTestSupport.h"
#include "LogCapture.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

TEST(ConfigSummaryGuests, HostOptionsUnchangedAndGuestFailuresCarried) {
    cstest::installation();
    const struct {
        const char* name;
        const char* failing;  // a procedure of a guest that fails, or null
        int status;
        const char* logged;
    } cases[] = {
        {"both guests write", nullptr, 0, nullptr},
        {"the storage-policy guest fails", "RptGetArchGroupList", 3, "failed to getStoragePolicyInfo"},
        {"the capability guest fails", "RptGetCapabilities", 3, "failed to getUserInfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<cstest::BodyOverride> broken;
        if (c.failing) broken = std::make_unique<cstest::BodyOverride>(c.failing, "SELECT x FROM rpt_no_such_table;");
        static unsigned long long job = 773500;
        genReportsStorageAssociation report(++job);
        cstest::RunSetup setup;
        setup.reportOptionXml = "<storagePolicyCopyList allStoragePolicies=\"1\"/><configSummaryOptions flag6=\"1\"/>";
        cstest::setUp(report, 7731, setup);
        const std::string before = report.getJobOption().toXml();
        LogCapture logs;
        const cstest::ReportRun run = cstest::generate(report, ".html");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(report.getJobOption().toXml(), before);
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        }
        // What the guests could write stays.
        EXPECT_EQ(run.output.find("Capabilities by user group") != std::string::npos,
                  c.failing == nullptr || std::string(c.failing) != "RptGetCapabilities");
    }
}
