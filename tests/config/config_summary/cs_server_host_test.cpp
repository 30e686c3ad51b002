// The management-server and software-update tasks of the configuration
// summary (77314 HTML, 77315 comma-separated) through the host program:
// status 0, one file, the page as headless Chromium builds it, every table
// row as wide as its table, and the delimited text as a spreadsheet reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "Sweep.h"
#include "TestFiles.h"

namespace {

struct ConfigSummaryServerHostTag {
    static constexpr const char* kName = "rpt-config-summary-server-host";
};
using ConfigSummaryServerHost = DemoHostFixture<ConfigSummaryServerHostTag>;

// What the sections of the tasks show, in their order.
const char* const kSections[] = {"Service Packs and Updates", "Remote Software Update Caches", "Management Server",
                                 "Disaster Recovery Destination", "Time Zone", "Chunk Size (MB)",
                                 "Firewall Configuration", "Operation Windows", "Global Filters", "Schedule Name",
                                 "Data Interface Pairs"};

}  // namespace

TEST_F(ConfigSummaryServerHost, TasksCompleteWithTheirSections) {
    for (const long long task : {77314LL, 77315LL}) {
        SCOPED_TRACE(task);
        const ProgramResult r = runHostJob(s_inst->home(), task, task, 7731);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        size_t last = 0;
        for (const char* words : kSections) {
            const size_t at = text.find(words, last);
            EXPECT_NE(at, std::string::npos) << words;
            if (at != std::string::npos) last = at;
        }
        if (task == 77315) {
            EXPECT_EQ(sweep::checkDelimited(text, ','), "");
            // The management server's service packs, on a named system.
            EXPECT_NE(text.find("\nmgmtsrv01,11.1.0,Windows (64-bit),Base Services,SP5,\"5.1, 5.2, 5.3\",\n"),
                      std::string::npos)
                << text;
            // The domain's operation windows and global filters under the
            // management server.
            EXPECT_NE(text.find("\nBusiness hours <no jobs>,\"Full backup, Non-full backup\",All,"
                                "\"08:00 AM - 12:00 PM, 01:00 PM - 06:00 PM\",\n"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("\nUnix File System,#/tmp/*#/var/cache/*,NetWare File System,N/A,\n"),
                      std::string::npos)
                << text;
        } else {
            EXPECT_EQ(sweep::checkHtml(text), "");
            EXPECT_NE(text.find(">Business hours &lt;no jobs&gt;<"), std::string::npos);
            EXPECT_NE(text.find("<LI>/tmp/*"), std::string::npos);
        }
    }
}

TEST_F(ConfigSummaryServerHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page = hostReportInChromium(s_inst->home(), 77314, 7731, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    // The description's links are links; its mark-up characters text.
    EXPECT_NE(page.dom.find("<a href=\"https://wiki.example.net/ops?page=mgmt&amp;v=2\""), std::string::npos)
        << page.dom;
    EXPECT_NE(page.dom.find("&lt;see also&gt;"), std::string::npos);
    EXPECT_NE(page.dom.find("DR Policy &lt;weekly&gt; &amp; offsite"), std::string::npos);
    for (const char* raw : {"&lt;BR", "&lt;br", "&lt;td", "&lt;TD", "&lt;UL", "&lt;LI", "&lt;A "})
        EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
}
