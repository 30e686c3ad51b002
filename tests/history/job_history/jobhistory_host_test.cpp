// The job history report's demo tasks through the host program on the demo
// database, and its HTML reports as headless Chromium builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HistoryRows.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

struct JobHistoryHostTag {
    static constexpr const char* kName = "rpt-jobhistory-host";
};
class JobHistoryHost : public DemoHostFixture<JobHistoryHostTag> {};

}  // namespace

TEST_F(JobHistoryHost, DemoTasksComplete) {
    const struct {
        long long task;
        int type;
        size_t files;       // the report and its section files
        const char* shows;  // a text of the demo the files hold
    } cases[] = {
        {77841, 7784, 1, "3200104"},     {77842, 7784, 3, "3200104"},     {77843, 7784, 1, "3200104"},
        {77951, 7795, 1, "labclient01"}, {77952, 7795, 6, "labclient01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), c.files) << r.out;
        std::string all;
        for (const std::string& f : files) all += testfiles::readFile(f);
        EXPECT_NE(all.find(c.shows), std::string::npos);
        if (files.size() == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(all), "");
        }
    }
}

TEST_F(JobHistoryHost, HtmlReportRendersInChromium) {
    // The administrative job history, and all jobs as a table and condensed:
    // texts of each section in words (job types by name), the report's own
    // mark-up never shown as text, detail lines inside a list.
    const struct {
        long long task;
        int type;
        std::vector<std::string> shows;
    } cases[] = {
        {77841,
         7784,
         {"Summary", "vc01.example.test", "Notes:", "Auxiliary Copy", "Bare-Metal Recovery", "Software Update",
          "Details"}},
        {77951, 7795, {"Data Management Jobs", "3000300", "Data Recovery Jobs", "3100011", "Notes:", "Auxiliary Copy"}},
        {77957, 7795, {"Data Management Jobs", "3000300", "Data Recovery Jobs", "3100011"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        std::string problem;
        const BrowserPage page =
            hostReportInChromium(s_inst->home(), c.task, c.type, s_inst->path("chromium-profile"), problem);
        ASSERT_EQ(problem, "");
        EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
        for (const std::string& shown : c.shows) EXPECT_NE(page.dom.find(shown), std::string::npos) << shown;
        for (const char* markup : {"&lt;SUP", "&lt;BR", "&lt;LI", "&lt;td", "&lt;tr", "&lt;table"})
            EXPECT_EQ(page.dom.find(markup), std::string::npos) << markup;
        EXPECT_EQ(htmlcheck::itemsOutsideLists(page.dom), 0);
        // No bare operation-type number in the job-type cells.
        for (const char* number : {">31<", ">89<", ">35<", ">66<"})
            EXPECT_EQ(page.dom.find(number), std::string::npos) << number;
    }
}
