// The configuration summary's settings tasks through the host program,
// seen from the pre/post-command table: 77316 renders in headless Chromium
// with the commands as text, 77317 is read as a spreadsheet reader reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

namespace {

struct PrePostHostTag {
    static constexpr const char* kName = "rpt-config-summary-prepost-host";
};
using ConfigSummaryPrePostHost = DemoHostFixture<PrePostHostTag>;

}  // namespace

TEST_F(ConfigSummaryPrePostHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page = hostReportInChromium(s_inst->home(), 77316, 7731, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    // The shared cells' line breaks are mark-up; the commands are text.
    for (const char* words : {"Pre/post commands", "Agent type /<br>Instance", "SQL Server /<br>MSSQLSERVER",
                              "/opt/scripts/quiesce.sh -a \"b\" &lt;c&gt;, d", "C:\\Scripts\\post_backup.cmd &amp; notify"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    for (const char* raw : {"&lt;BR", "&lt;br", "&lt;td", "&lt;TD"}) EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
    // Every settings section of the task, in the report's order.
    size_t last = 0;
    for (const char* title : {"Management Server", "Operation Windows", "Global Filters", "Alerts", "Compliance objects",
                              "Record centres", "Compliance policies", "Legal Hold", "Additional settings (registry keys)",
                              "Pre/post commands", "Data loss prevention"}) {
        const size_t at = page.dom.find(title, last);
        EXPECT_NE(at, std::string::npos) << title;
        if (at != std::string::npos) last = at;
    }
}

TEST_F(ConfigSummaryPrePostHost, DelimitedTextAsASpreadsheetReadsIt) {
    const ProgramResult r = runHostJob(s_inst->home(), 77317, 77317, 7731);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const delimited::Records records = delimited::parse(testfiles::readFile(files[0]), ',');
    ASSERT_EQ(records.error, "");
    std::vector<std::vector<std::string>> table;
    bool in = false;
    for (const auto& record : records.records) {
        if (!record.empty() && record[0] == "Pre/post commands") {
            in = true;
            continue;
        }
        if (in && record.size() <= 1) break;
        if (in) table.push_back(record);
    }
    ASSERT_EQ(table.size(), 4u);  // header, three subclients
    for (const auto& record : table) EXPECT_EQ(record.size(), 13u) << record[0];  // 12 and the trailing delimiter
    EXPECT_EQ(table[0][5], "Pre-scan command");
    EXPECT_EQ(table[1][0], "File Server 01");
    EXPECT_EQ(table[1][7], "/opt/scripts/quiesce.sh -a \"b\" <c>, d");
    EXPECT_EQ(table[3][8], "C:\\Scripts\\post_backup.cmd & notify");
}
