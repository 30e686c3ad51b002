// The stub recall history's demo tasks through the host program on the demo
// database, and the HTML report as headless Chromium builds it.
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

struct StubRecallHostTag {
    static constexpr const char* kName = "rpt-stubrecall-host";
};
class StubRecallHost : public DemoHostFixture<StubRecallHostTag> {};

}  // namespace

TEST_F(StubRecallHost, DemoTasksComplete) {
    const struct {
        long long task;
        const char* extension;
        const char* shows;  // a text of the demo recalls the file holds
    } cases[] = {
        {77321, ".html", "fileserver01"},
        {77322, ".csv", "labclient01"},
        {77323, ".xml", "<Rpt_StubRecallDetails"},
        {77324, ".html", "nas01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, 7732);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        EXPECT_NE(files[0].find(c.extension), std::string::npos) << files[0];
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_NE(text.find(c.shows), std::string::npos);
        if (std::string(c.extension) == ".html") {
            EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        }
    }
}

TEST_F(StubRecallHost, HtmlReportRendersInChromium) {
    const ProgramResult r = runHostJob(s_inst->home(), 77321, 77321, 7732);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    EXPECT_NE(page.dom.find(historyrows::catText(0x3D0004EF)), std::string::npos);
    // An item name with angle brackets is text, not an element.
    EXPECT_NE(page.dom.find("&lt;b&gt;clip&lt;/b&gt;.mp4"), std::string::npos);
    EXPECT_NE(page.dom.find("Notes:"), std::string::npos);
}
