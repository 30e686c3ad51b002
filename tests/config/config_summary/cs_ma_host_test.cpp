// Task 77318 through the host program: the configuration summary's media
// agents with their libraries, index caches and search engines; balanced
// HTML whose tables keep their widths and that renders in headless
// Chromium, and the same task in delimited text (on this test's copy of the
// database, the task's format switched) with every line as wide as its
// table's header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "TestFiles.h"

namespace {

struct MaHostTag {
    static constexpr const char* kName = "rpt-config-summary-ma-host";
};
class ConfigSummaryMaHost : public DemoHostFixture<MaHostTag> {};

constexpr long long kTask = 77318;

std::string runTask(TempInstallation& inst, long long job) {
    const ProgramResult r = runHostJob(inst.home(), job, kTask, 7731);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    EXPECT_EQ(files.size(), 1u) << r.out;
    return files.empty() ? std::string() : testfiles::readFile(files[0]);
}

}  // namespace

TEST_F(ConfigSummaryMaHost, HtmlTablesKeepTheirWidths) {
    const std::string html = runTask(*s_inst, 7731801);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const struct {
        const char* word;  // a caption of the table
        int width;
    } tables[] = {{"Index Cache Location", 27}, {"Access Path Status", 14}, {"Merge Factor", 12}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.word);
        const std::string table = htmlcheck::tableHolding(html, t.word);
        ASSERT_NE(table, "");
        const auto widths = htmlcheck::tableRowWidths(table);
        ASSERT_EQ(widths.size(), 1u);
        EXPECT_GT(widths[0].size(), 3u);
        for (int width : widths[0]) EXPECT_EQ(width, t.width);
    }
    // The library section of the library report inside the media-agent table.
    EXPECT_NE(html.find("Disk Libraries"), std::string::npos);
}

TEST_F(ConfigSummaryMaHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page = hostReportInChromium(s_inst->home(), kTask, 7731, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* words : {"Media Agents and Libraries", "Index Caches", "Search Engines", "IC-Shared",
                              "Offline (Disk full)", "SearchCloud-Main", "Media Agents Served by This Catalogue Server"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    for (const char* raw : {"&lt;SUP", "&lt;U&gt;", "&lt;td", "&lt;TD", "&lt;A HREF"})
        EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
}

TEST_F(ConfigSummaryMaHost, DelimitedTextLinesAsWideAsTheirHeader) {
    const std::string db = s_inst->path(kManagementDb);
    execSqlite(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<outputOptions format=\"1\"/>', "
                   "'<outputOptions format=\"2\" delimiter=\",\"/>') WHERE taskId = 77318;");
    const std::string text = runTask(*s_inst, 7731802);
    execSqlite(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<outputOptions format=\"2\" "
                   "delimiter=\",\"/>', '<outputOptions format=\"1\"/>') WHERE taskId = 77318;");
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    // Each of the three tables: its header's first caption, its field count
    // (with the trailing delimiter), its number of lines (in the media-agent
    // table the library section's own lines follow).
    const struct {
        const char* first;
        size_t fields;
        size_t lines;
        bool blankAfter;  // the table ends with its lines
    } tables[] = {{"Search Engine", 13, 5, true}, {"Media Agent", 18, 9, false}, {"Index Cache", 15, 7, true}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.first);
        size_t at = 0;
        while (at < records.records.size() &&
               !(records.records[at].size() == t.fields && records.records[at][0] == t.first))
            ++at;
        ASSERT_LT(at, records.records.size());
        ASSERT_LE(at + t.lines, records.records.size() - 1);
        for (size_t i = at + 1; i <= at + t.lines; ++i)
            EXPECT_EQ(records.records[i].size(), t.fields) << records.records[i][0];
        if (t.blankAfter) {
            EXPECT_LE(records.records[at + t.lines + 1].size(), 1u);
        }
    }
}
