// The status tracking grid's demo tasks through the host program on the
// demo database, and the HTML grid as headless Chromium builds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HistoryRows.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

// Being a type of its own, the tag gives this suite its own instantiation of the fixture template,
// whose static members are not shared with suites that use another tag.
struct StatusTrackingHostTag {
    static constexpr const char* kName = "rpt-statustrack-host";
};
class StatusTrackingHost : public DemoHostFixture<StatusTrackingHostTag> {};

}  // namespace

TEST_F(StatusTrackingHost, DemoTasksComplete) {
    const struct {
        long long task;
        int type;
        const char* extension;
    } cases[] = {
        {77141, 7714, ".html"}, {77142, 7714, ".csv"},  {77211, 7721, ".html"},
        {77212, 7721, ".xls"},  {77231, 7723, ".html"}, {77232, 7723, ".csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, c.type);
        // Exit code 0 says only that the host ran; a report that fails with status 3 also exits
        // with 0. The report's outcome is therefore read from the printed status line.
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        // A report without rows also ends as status 0, so only the absence of this cause line
        // shows that the task found data.
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        EXPECT_NE(files[0].find(c.extension), std::string::npos) << files[0];
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_NE(text.find("fileserver01"), std::string::npos);
        if (std::string(c.extension) == ".html") {
            EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        }
    }
}

TEST_F(StatusTrackingHost, HtmlGridRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77141, 7714, s_inst->path("chromium-profile"), problem);
    // Checked first, since the page is worth examining only when no problem was reported.
    ASSERT_EQ(problem, "");
    // The streamed message is evaluated only on failure, when the list holds at least one entry,
    // so index 0 exists.
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    EXPECT_NE(page.dom.find("Time Range"), std::string::npos);
    EXPECT_NE(page.dom.find("Offsite Tape"), std::string::npos);
    EXPECT_NE(page.dom.find("Notes:"), std::string::npos);
    // The open-job mark is a superscript, never its tags as text; the status
    // lines count jobs.
    EXPECT_NE(page.dom.find("<sup>*</sup>"), std::string::npos);
    // The browser writes element names in lower case but leaves text unchanged, so an escaped mark
    // would keep the report's capital SUP.
    EXPECT_EQ(page.dom.find("&lt;SUP"), std::string::npos);
    for (const char* line : {"Total Completed", "Total Completed with errors", "Total Failed", "Total Killed",
                             "Total Active", "Total Other"})
        EXPECT_NE(page.dom.find(line), std::string::npos) << line;
}

// Through the host: a range without jobs gives 2 (completed as 0 with its
// cause), an unreadable copy table 3; the HTML stays balanced.
TEST(StatusTrackingHostErrors, NoRowAndDatabaseError) {
    TempInstallation inst("rpt-statustrack-host-errors");
    // A fatal failure inside a helper leaves only that helper; this wrapper ends the test too,
    // before it runs on a half-built database.
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    const struct {
        const char* sql;
        // The blank after the digit ends the number: "Status: 3 " does not match a status of 30.
        const char* status;
        genRepStatus cause;
    } cases[] = {
        {"UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<timeRange kind=\"11\" toTime=\"2678400\"/>', "
         "'<timeRange kind=\"0\" fromTime=\"946684800\" toTime=\"949363200\"/>') WHERE taskId = 77141;",
         "Status: 0 ", GEN_REP_NO_DATA},
        {"DROP TABLE RptStJobCopy;", "Status: 3 ", GEN_REP_DB_ERROR},
    };
    // The cases share one database and their changes add up, so the order matters: the dropped
    // table comes last, and its run still has the first case's range of 949363200 - 946684800 =
    // 2678400 seconds, or 31 days.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        execSqlite(inst.path(kManagementDb), c.sql);
        const ProgramResult r = runHostJob(inst.home(), 77141, 77141, 7714);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(c.status), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(hostCauseLine(c.cause)), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        // A file is not required here, but if one was left its tables must be closed.
        if (files.size() == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(testfiles::readFile(files[0])), "");
        }
    }
}

// The grid has no XML form: asked for XML (format 12) the job ends with
// status 1 and leaves no file, never HTML under an ".xml" name.
TEST(StatusTrackingHostErrors, XmlIsRefusedWithStatus1AndNoFile) {
    TempInstallation inst("rpt-statustrack-host-xml");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    // SQLite's replace() changes nothing when the searched text is absent, so this needs the demo
    // task to store its format exactly as written here; otherwise the job would still produce HTML
    // and the status check would fail.
    execSqlite(inst.path(kManagementDb),
               "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, 'format=\"1\"', 'format=\"12\"') "
               "WHERE taskId = 77141;");
    const ProgramResult r = runHostJob(inst.home(), 77141, 77141, 7714);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(hostCauseLine(GEN_REP_FAILURE)), std::string::npos) << r.out;
    EXPECT_TRUE(hostReportFiles(r.out).empty()) << r.out;
}
