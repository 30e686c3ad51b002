// The data aging demo tasks through the host: rpthost loads the library and
// runs tasks 77381, 77391 and 77392 of the demo database.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

class DataAgingHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-data-aging-host");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static TempInstallation* s_inst;
};
TempInstallation* DataAgingHost::s_inst = nullptr;

// The report with its generation time masked.
std::string masked(const std::string& report) {
    return std::regex_replace(report, std::regex("Report generated on: [0-9/]+ [0-9:]+"),
                              "Report generated on: <time>");
}

std::string suffixOf(const std::string& path) {
    const std::string name = testfiles::baseName(path);
    const size_t under = name.rfind('_'), dot = name.rfind('.');
    return name.substr(under + 1, dot - under - 1);
}

// Both types write the report of 7739: title, criteria and notes.
TEST_F(DataAgingHost, BothTypesWriteTheSameReport) {
    std::vector<std::string> reports;
    for (unsigned long long task : {77391ULL, 77381ULL}) {
        SCOPED_TRACE(task);
        const ProgramResult r = runHostJob(s_inst->home(), task, task, task / 10);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Pending causes: none"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string report = testfiles::readFile(files[0]);
        EXPECT_EQ(htmlcheck::balanceProblem(report), "");
        reports.push_back(masked(report));
    }
    EXPECT_EQ(reports[1], reports[0]);
    expectGoldenFile("data_aging", "report_7739.html", reports[0]);
}

TEST_F(DataAgingHost, HtmlReportRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77391, 7739, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.stderrText;
    for (const char* text : {"Data Aging Troubleshooting", "Report criteria:", "Jobs older than: Now",
                             "Storage policies: All", "Notes:", "Row colours show whether the data can be aged:"})
        EXPECT_NE(page.dom.find(text), std::string::npos) << text;
}

// Comma-separated text: the header and criteria in the report file, the
// job table and the media in the three section files, which the manager's
// URL walk lists.
TEST_F(DataAgingHost, CsvTaskWritesTheReportAndItsSectionFiles) {
    const ProgramResult r = runHostJob(s_inst->home(), 77392, 77392, 7739);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 4u) << r.out;
    std::string sections, report;
    for (const std::string& f : files) {
        const std::string suffix = suffixOf(f);
        if (suffix.find_first_not_of("0123456789") == std::string::npos) {
            report = testfiles::readFile(f);
        } else {
            sections += suffix + " ";
            // No job table or media rows yet: the byte-order mark alone.
            EXPECT_EQ(testfiles::readFile(f), "\xEF\xBB\xBF") << f;
        }
    }
    EXPECT_EQ(sections, "DiskMedia NonDiskMedia RetentionInfo ");
    ASSERT_EQ(report.compare(0, 3, "\xEF\xBB\xBF"), 0);
    const delimited::Records parsed = delimited::parse(report.substr(3), ',');
    EXPECT_EQ(parsed.error, "");
    const auto& records = parsed.records;
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0], std::vector<std::string>{"Data Aging Troubleshooting"});
    bool policies = false, days = false;
    for (const auto& rec : records) {
        if (rec.size() == 1 && rec[0] == "#Storage policies: Server Plan, Database Plan") policies = true;
        if (rec.size() == 1 && rec[0] == "#Jobs older than: 30 days") days = true;
    }
    EXPECT_TRUE(policies) << report;
    EXPECT_TRUE(days) << report;
}

}  // namespace
