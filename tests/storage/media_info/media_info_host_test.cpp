// The media information demo tasks through the host: status 0, HTML that
// Chromium builds without errors and whose tables are even, text whose
// media lines carry the header's fields, the offsite-storage export; and a
// format this road does not write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"

namespace {
struct MediaInfoHostTag {
    static constexpr const char* kName = "rpt-media-info-host";
};
class MediaInfoHost : public DemoHostFixture<MediaInfoHostTag> {};
}  // namespace

TEST_F(MediaInfoHost, HtmlTasksRenderInChromium) {
    const struct {
        unsigned long long task;
        std::vector<const char*> present, absent;
    } cases[] = {
        {77661,
         {"Summary", "Data in this library:", "Slot 2 (empty)", "Daily set A&amp;B",
          "Near a limit:", "Reason codes shown with the status Full / Appendable: 1 - Reached the end of the tape"},
         {}},
        {77662, {"Written by", "Default Scratch", "Remote Branch Plan"}, {}},
        // Library 1 only (selection kind 6), with the media of its slots that
        // hold no data: a scratch pool's spare, the tape copy's target.
        {77664,
         {"Tape Library 01 (in the library)", "Iron Vault A", "Slot 10 (empty)", "000301L8", "TGT0001L8"},
         {"DISK_V01", "CLOUD_C01", "RM0105L7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        std::string problem;
        const BrowserPage page = hostReportInChromium(s_inst->home(), c.task, 7766, "", problem);
        ASSERT_EQ(problem, "");
        EXPECT_TRUE(page.consoleErrors.empty()) << page.stderrText;
        for (const char* p : c.present) EXPECT_NE(page.dom.find(p), std::string::npos) << p;
        for (const char* a : c.absent) EXPECT_EQ(page.dom.find(a), std::string::npos) << a;
        EXPECT_NE(page.dom.find("</body></html>"), std::string::npos);
        EXPECT_EQ(htmlcheck::balanceProblem(page.dom), "");
        for (const std::vector<int>& table : htmlcheck::tableRowWidths(page.dom))
            for (int width : table) EXPECT_EQ(width, table[0]);
        // The report's own mark-up is never shown as text.
        EXPECT_EQ(page.dom.find("&lt;SUP&gt;"), std::string::npos);
        EXPECT_EQ(page.dom.find("&lt;BR&gt;"), std::string::npos);
        EXPECT_EQ(page.dom.find("&lt;LI&gt;"), std::string::npos);
    }
}

TEST_F(MediaInfoHost, TextTasksAreWhole) {
    {
        const ProgramResult r = runHostJob(s_inst->home(), 77663, 77663, 7766);
        ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        const size_t header = text.find("Barcode,Media type,");
        ASSERT_NE(header, std::string::npos) << text;
        const size_t end = text.find("\n\n", header);
        const delimited::Records records = delimited::parse(text.substr(header, end - header + 1));
        EXPECT_EQ(records.error, "");
        const std::vector<size_t> counts = delimited::fieldCounts(records);
        ASSERT_GT(counts.size(), 10u);
        for (size_t n : counts) EXPECT_EQ(n, counts[0]);
    }
    {
        const ProgramResult r = runHostJob(s_inst->home(), 77665, 77665, 7766);
        ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_NE(text.find(" ACME01 OP TP0101L6  "), std::string::npos) << text;
        EXPECT_NE(text.find(" ACME01 CT TP0102L6  "), std::string::npos) << text;
        EXPECT_NE(text.find("Iron Vault A (Box 17)"), std::string::npos) << text;
        // Disk and cloud media have no record; neither header nor notes.
        EXPECT_EQ(text.find("DISK_V01"), std::string::npos);
        EXPECT_EQ(text.find("Notes"), std::string::npos);
        // The records come first, byte for byte as the offsite-storage
        // company reads them (no byte-order mark); the reconciliation tables
        // after them separate their fields (the task names no delimiter),
        // each line as wide as its header.
        EXPECT_EQ(text.compare(0, 20, " ACME01 OP TP0101L6 "), 0) << text;
        const size_t orphans = text.find("Job ID,Client,Type,");
        ASSERT_NE(orphans, std::string::npos) << text;
        EXPECT_EQ(text.find("2900007fileserver01"), std::string::npos) << text;
        const size_t end = text.find("\n\n", orphans);
        const delimited::Records records = delimited::parse(text.substr(orphans, end - orphans + 1));
        EXPECT_EQ(records.error, "");
        const std::vector<size_t> counts = delimited::fieldCounts(records);
        ASSERT_GE(counts.size(), 2u) << text;
        for (size_t n : counts) EXPECT_EQ(n, counts[0]);
    }
}

// Format 10 (a style sheet over the XML document) is not this road's: the
// job ends with 1 and a line naming the format, nothing written.
TEST(MediaInfoFormats, StyleSheetFormatIsRefused) {
    ReportJobRunner runner("rpt-media-info-format10");
    execSqlite(runner.databasePath(),
               "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, 'format=\"1\"', 'format=\"10\"') "
               "WHERE taskId = 77661;");
    const ReportJobResult r = runner.run(766801, 7766, 77661);
    EXPECT_EQ(r.status, 1) << runner.logs().all();
    EXPECT_NE(runner.logs().all().find("The media information report cannot be written in format [10]."),
              std::string::npos);
    for (const std::string& f : r.files) EXPECT_EQ(testfiles::readFile(f), "") << f;
}

// The media list procedures take the job id as 32 bits: a larger id is
// refused before anything is written, for both media reports.
TEST(MediaInfoFormats, JobIdBeyond32BitsIsRefused) {
    ReportJobRunner runner("rpt-media-info-jobid");
    for (const auto& c : {std::pair<int, long long>{7766, 77661}, std::pair<int, long long>{7761, 77613}}) {
        SCOPED_TRACE(c.first);
        const ReportJobResult r = runner.run(2147483648LL + c.first, c.first, c.second);
        EXPECT_EQ(r.status, 1) << runner.logs().all();
        for (const std::string& f : r.files) EXPECT_EQ(testfiles::readFile(f), "") << f;
    }
}
