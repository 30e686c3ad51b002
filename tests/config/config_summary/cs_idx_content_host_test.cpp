// Task 77318 through the host program with the demo's index-cache peers:
// the index-cache content table (spans of the subclient with three jobs, in
// two cycles once one of them moves to the next cycle, the job through
// another media agent only, the folders that are
// not subclient ids left out and logged), its page in headless Chromium, and
// the same task in delimited text.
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

struct IdxContentHostTag {
    static constexpr const char* kName = "rpt-config-summary-idx-content-host";
};
class ConfigSummaryIdxContentHost : public DemoHostFixture<IdxContentHostTag> {};

constexpr long long kTask = 77318;

std::string runTask(TempInstallation& inst, long long job, std::string* log = nullptr) {
    const ProgramResult r = runHostJob(inst.home(), job, kTask, 7731);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    EXPECT_EQ(files.size(), 1u) << r.out;
    if (log) *log = inst.readLog("ReportServer_" + std::to_string(job) + ".log");
    return files.empty() ? std::string() : testfiles::readFile(files[0]);
}

}  // namespace

TEST_F(ConfigSummaryIdxContentHost, HtmlContentTableFromTheDemoPeers) {
    std::string log;
    const std::string db = s_inst->path(kManagementDb);
    s_inst->setSetting("Reports", "nDebugLevel", "6");
    execSqlite(db, "UPDATE JMBkpStats SET fullCycleNum = 8 WHERE jobId = 3000302;");
    const std::string html = runTask(*s_inst, 7731811, &log);
    execSqlite(db, "UPDATE JMBkpStats SET fullCycleNum = 7 WHERE jobId = 3000302;");
    s_inst->removeSetting("Reports", "nDebugLevel");
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const std::string table = htmlcheck::tableHolding(html, "Jobs in the Index Cache");
    ASSERT_NE(table, "");
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    // Title, two heading rows, jobs 3000101, 3000302, 3000304, 3000306,
    // 3000404 and 3001202.
    ASSERT_EQ(widths[0].size(), 3u + 6u);
    for (int width : widths[0]) EXPECT_EQ(width, 11);
    // Subclient 3 of ma01: three jobs, in cycles 7 (3000304, 3000306) and 8
    // (3000302).
    const size_t three = table.find("ROWSPAN=3");
    ASSERT_NE(three, std::string::npos);
    const size_t thisCycle = table.find("Cycle-7", table.find(">3000101<"));
    const size_t nextCycle = table.find("Cycle-8");
    ASSERT_NE(thisCycle, std::string::npos);
    ASSERT_NE(nextCycle, std::string::npos);
    EXPECT_GT(table.rfind("ROWSPAN=2", thisCycle), three);
    EXPECT_GT(table.rfind("ROWSPAN=1", nextCycle), table.find(">3000306<"));
    for (const char* job : {">3000101<", ">3000302<", ">3000304<", ">3000306<", ">3000404<", ">3001202<"})
        EXPECT_NE(table.find(job), std::string::npos) << job;
    EXPECT_NE(table.find("/ic/catalog-replica/YV_Index/2/3"), std::string::npos);
    // The media agents without a peer and the folders that are not subclient
    // ids are in the job's log.
    for (const char* line : {"Subclient folder [it's] of ZudedEzaze [ma01.corp.example.net]",
                             "Subclient folder [Archive] of ZudedEzaze", "Time-stamp folder [index.log] of",
                             "Calling API for ZudedEzaze [ma-props.corp.example.net]",
                             "GetRemoteIcdFolderContent object is not initialized"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(ConfigSummaryIdxContentHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page = hostReportInChromium(s_inst->home(), kTask, 7731, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* words : {"Index Cache Content", "Jobs in the Index Cache", "Index Folder", "Cycle-7", "3000404"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    for (const char* raw : {"&lt;td", "&lt;TD", "&lt;TR"}) EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
}

TEST_F(ConfigSummaryIdxContentHost, DelimitedTextOneLinePerJob) {
    const std::string db = s_inst->path(kManagementDb);
    execSqlite(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<outputOptions format=\"1\"/>', "
                   "'<outputOptions format=\"2\" delimiter=\",\"/>') WHERE taskId = 77318;");
    const std::string text = runTask(*s_inst, 7731812);
    execSqlite(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<outputOptions format=\"2\" "
                   "delimiter=\",\"/>', '<outputOptions format=\"1\"/>') WHERE taskId = 77318;");
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    size_t at = 0;
    while (at < records.records.size() && !(records.records[at].size() == 1 &&
                                            records.records[at][0] == "Index Cache Content"))
        ++at;
    ASSERT_LT(at + 8, records.records.size());
    // The header and six job lines, each as wide as the header; then the
    // table's blank line.
    const size_t fields = records.records[at + 1].size();
    EXPECT_EQ(records.records[at + 1][0], "Media Agent");
    std::vector<std::string> jobs;
    for (size_t i = at + 2; i < at + 8; ++i) {
        EXPECT_EQ(records.records[i].size(), fields);
        jobs.push_back(records.records[i][8]);
    }
    EXPECT_EQ(jobs, (std::vector<std::string>{"3000101", "3000302", "3000304", "3000306", "3000404", "3001202"}));
    EXPECT_LE(records.records[at + 8].size(), 1u);
}
