// The media movement demo tasks through the host: status 0, HTML that
// Chromium builds without errors with even tables, text lines with the
// header's fields, the export file; two runs in one host process at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "HostRuns.h"
#include "HeadlessBrowser.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {
struct MediaMovementHostTag {
    static constexpr const char* kName = "rpt-media-move-host";
};
class MediaMovementHost : public DemoHostFixture<MediaMovementHostTag> {};

void expectCleanPage(const BrowserPage& page) {
    EXPECT_TRUE(page.consoleErrors.empty()) << page.stderrText;
    EXPECT_EQ(htmlcheck::balanceProblem(page.dom), "");
    for (const std::vector<int>& table : htmlcheck::tableRowWidths(page.dom))
        for (int width : table) EXPECT_EQ(width, table[0]);
    // The report's own mark-up is never shown as text.
    for (const char* tag : {"&lt;BR&gt;", "&lt;U&gt;", "&lt;LI&gt;", "&lt;UL&gt;"})
        EXPECT_EQ(page.dom.find(tag), std::string::npos) << tag;
}
}  // namespace

TEST_F(MediaMovementHost, HtmlTasksRenderInChromium) {
    std::string problem;
    const BrowserPage page = hostReportInChromium(s_inst->home(), 77671, 7767, "", problem);
    ASSERT_EQ(problem, "");
    expectCleanPage(page);
    for (const char* p : {"Current Location<br>(Container)", "TP0101L6", "Iron Vault A<br>(Box 17)",
                          "<u>Copy retention</u>: Offsite Tape"})
        EXPECT_NE(page.dom.find(p), std::string::npos) << p << "\n" << page.dom;
}

// Through the store's default sheet: the store's folder is made below the
// report folder and the sheet's copy lies beside the report.
TEST_F(MediaMovementHost, StyleSheetTaskRendersInChromium) {
    const ProgramResult r = runHostJob(s_inst->home(), 77673, 77673, 7767);
    ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    std::string html;
    for (const std::string& f : hostReportFiles(r.out))
        if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) html = f;
    ASSERT_FALSE(html.empty()) << r.out;
    const BrowserPage page = openInChromium(html, s_inst->home() + "/chromium-profile");
    ASSERT_TRUE(page.loaded) << page.stderrText;
    expectCleanPage(page);
    for (const char* p : {"TP0101L6", "Iron Vault A", "Weekly vaulting", "Moved by"})
        EXPECT_NE(page.dom.find(p), std::string::npos) << p << "\n" << page.dom;
}

TEST_F(MediaMovementHost, TextAndExportTasks) {
    {
        const ProgramResult r = runHostJob(s_inst->home(), 77672, 77672, 7767);
        ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        const size_t header = text.find("Barcode,");
        ASSERT_NE(header, std::string::npos) << text;
        const size_t end = text.find("\n\n", header);
        const delimited::Records records = delimited::parse(text.substr(header, end - header + 1));
        EXPECT_EQ(records.error, "");
        const std::vector<size_t> counts = delimited::fieldCounts(records);
        // The media of the one selected tracking policy: three volume rows
        // of TP0101L6 and TP0102L6 under the header.
        ASSERT_EQ(counts.size(), 5u) << text;
        for (size_t n : counts) EXPECT_EQ(n, counts[0]);
        EXPECT_NE(text.find("Tracking policy Weekly vaulting"), std::string::npos);
    }
    {
        const ProgramResult r = runHostJob(s_inst->home(), 77675, 77675, 7767);
        ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        EXPECT_NE(testfiles::readFile(files[0]).find(" ACME01 OP TP0101L6 "), std::string::npos);
    }
}

// The export for a user who may see none of the moving media (mlee, run on
// a copy of task 77675): the job ends with the no-data status and leaves no
// file behind; an empty export would reach the storage company as a list
// with nothing to move.
TEST_F(MediaMovementHost, ExportWithoutMediaLeavesNoFile) {
    const std::string db = s_inst->home() + "/db/management.db";
    execSqlite(db, "INSERT OR REPLACE INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, "
                   "xmlOptions, deleted) SELECT 776751, taskName, reportType, ownerId, userId, runMode, xmlOptions, "
                   "deleted FROM TM_Task WHERE taskId = 77675; INSERT OR REPLACE INTO TM_TaskBitOptions (taskId, "
                   "optionSet, bits) SELECT 776751, optionSet, bits FROM TM_TaskBitOptions WHERE taskId = 77675;");
    runTaskAsUser(db, 776751, 3);
    const ProgramResult r = runHostJob(s_inst->home(), 776751, 776751, 7767);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Report status: 2 (no data"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(hostCauseLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
    EXPECT_TRUE(hostReportFiles(r.out).empty()) << r.out;
    std::vector<std::string> left;
    testfiles::listFilesBelow(s_inst->home() + "/Reports", left, {"XSLs"});  // the store of 77673
    EXPECT_EQ(left, std::vector<std::string>{}) << r.out;
}

// Two runs of the HTML task at once in one process: each numbers its own
// media, so both tables are the same.
TEST_F(MediaMovementHost, TwoRunsAtOnce) {
    const HostBatch batch = runHostBatch(s_inst->home(), {{77671, 7767101}, {77671, 7767102}}, 2);
    ASSERT_EQ(batch.jobs.size(), 2u) << batch.program.out;
    std::vector<std::string> tables;
    for (const HostJobPrintout& job : batch.jobs) {
        EXPECT_EQ(job.status, 0) << batch.program.out;
        ASSERT_EQ(job.files.size(), 1u) << batch.program.out;
        tables.push_back(htmlcheck::tableHolding(testfiles::readFile(job.files[0]), ">Barcode<"));
    }
    EXPECT_FALSE(tables[0].empty());
    EXPECT_EQ(tables[0], tables[1]);
}
