// The NAS backup report's demo tasks through the host program: each
// completes with 0; its HTML renders in headless Chromium without console
// errors and without the report's own mark-up shown as text.
#include <gtest/gtest.h>

#include <string>

#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"

namespace {

struct NasBackupsHostTag {
    static constexpr const char* kName = "rpt-nas-backups-host";
};
class NasBackupsHost : public DemoHostFixture<NasBackupsHostTag> {};

}  // namespace

TEST_F(NasBackupsHost, DemoTasksRenderInChromium) {
    std::string problem;
    const BrowserPage page = hostReportInChromium(s_inst->home(), 77701, 7770, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* words : {"NAS_fileserver01_home_full", "DISK_V01<br>DISK_V02<br>DISK_V01<br>", "12<br>1<br>13<br>",
                              "TP0001L6<br>&nbsp;<br>", "Offsite Tape", "Backup level abbreviations"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    for (const char* raw : {"&lt;BR", "&amp;nbsp;", "&lt;td"}) EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
    const ProgramResult r = runHostJob(s_inst->home(), 77702, 77702, 7770);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
}
