// The job history report's demo tasks through the host program on the demo
// database, and the administrative job history as headless Chromium builds
// it.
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

// Runs five demo tasks of report types 7784 and 7795 through the host program and judges each run
// by its printed output and the report files listed there. The tag only gives the shared demo
// fixture its name; both tests reach the demo installation through s_inst. The second test also
// loads one report in a browser, to check the page as it is built there and not just the file's
// text.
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
        // Checked apart from the status line, so a run that claims success but names missing data
        // as a cause still fails.
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), c.files) << r.out;
        std::string all;
        // The expected text may stand in any of the files, so they are searched as one string.
        for (const std::string& f : files) all += testfiles::readFile(f);
        EXPECT_NE(all.find(c.shows), std::string::npos);
        // Several files joined are several documents, so tag balance is tested only for a single
        // file.
        if (files.size() == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(all), "");
        }
    }
}

TEST_F(JobHistoryHost, HtmlReportRendersInChromium) {
    const ProgramResult r = runHostJob(s_inst->home(), 77841, 77841, 7784);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    // The message reads element 0 only when the check fails, which means the list is not empty.
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    EXPECT_NE(page.dom.find(historyrows::catText(0x3D000020)), std::string::npos);  // summary
    EXPECT_NE(page.dom.find("vc01.example.test"), std::string::npos);               // bare-metal lines
    EXPECT_NE(page.dom.find("Notes:"), std::string::npos);
}
