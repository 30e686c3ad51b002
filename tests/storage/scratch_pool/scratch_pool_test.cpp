// The scratch pool report (7756) through the service: both layouts, the
// media option with the pool cells spanning the rows the pool gets, the
// summary lines of format 3, delimited text, colours, other domains, and
// the failures (no media agent, a procedure failing after rows).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportFileText.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genRepStatus.h"
#include "report/storage/genReportsScratchPool.h"

#include "Db/Proc/RptGetScratchPoolMedia.h"

namespace {

// One row of RptGetScratchPoolMedia: pool id and name, spare group type,
// library id, name and type, low and high watermark, attributes, media type,
// media in and out, bar code, location, mounts.
std::string poolRow(int spId, const std::string& pool, int groupType, int libId, const std::string& library,
                    int libType, int low, int high, int attributes, int in, int out, const std::string& barCode,
                    const std::string& location, int mounts) {
    return "SELECT " + std::to_string(spId) + ", " + sqlText(pool) + ", " + std::to_string(groupType) + ", " +
           std::to_string(libId) + ", " + sqlText(library) + ", " + std::to_string(libType) + ", " +
           std::to_string(low) + ", " + std::to_string(high) + ", " + std::to_string(attributes) + ", 'LTO-8', " +
           std::to_string(in) + ", " + std::to_string(out) + ", " + sqlText(barCode) + ", " + sqlText(location) +
           ", " + std::to_string(mounts);
}

// Pools of the fixture: A (media in 2, out 1: three media rows; 10/5
// would be green, here 2/5 pink), B (nothing in or out: one row), C of the
// remote library 4, D of a stand-alone library (type 4), E a spare group of
// type 32 (a medium with 7 mounts, one without bar code), F with 9/5 and G
// with 10/5 and a high watermark of 0.
std::string fixture(bool media, bool failAfter = false) {
    std::vector<std::string> rows;
    if (media) {
        rows = {poolRow(1, "A & <1>", 0, 1, "TapeLib01", 1, 5, 20, 1, 2, 1, "A01", "Slot 1", 0),
                poolRow(1, "A & <1>", 0, 1, "TapeLib01", 1, 5, 20, 1, 2, 1, "A02", "Slot 2", 0),
                poolRow(1, "A & <1>", 0, 1, "TapeLib01", 1, 5, 20, 1, 2, 1, "A03", "Drive Tape0", 0),
                poolRow(2, "B", 0, 1, "TapeLib01", 1, 0, 0, 2, 0, 0, "", "", 0),
                poolRow(3, "C", 0, 4, "RemoteLib01", 1, 4, 10, 4, 1, 0, "C01", "Slot 9", 0),
                poolRow(4, "D", 0, 1, "StandAlone", 4, 5, 20, 16, 1, 0, "D01", "Slot 3", 0),
                poolRow(5, "E", 32, 1, "TapeLib01", 1, 1, 3, 0, 2, 0, "E01", "Slot 4", 7),
                poolRow(5, "E", 32, 1, "TapeLib01", 1, 1, 3, 0, 2, 0, "", "Slot 5", 2),
                poolRow(6, "F", 0, 1, "TapeLib01", 1, 5, 20, 0, 9, 0, "F01", "Slot 6", 0),
                poolRow(7, "G", 0, 1, "TapeLib01", 1, 5, 0, 0, 10, 0, "G01", "Slot 7", 0)};
    } else {
        rows = {poolRow(1, "A & <1>", 0, 1, "TapeLib01", 1, 5, 20, 1, 2, 1, "", "", 0),
                poolRow(2, "B", 0, 1, "TapeLib01", 1, 0, 0, 2, 0, 0, "", "", 0),
                poolRow(3, "C", 0, 4, "RemoteLib01", 1, 4, 10, 4, 1, 0, "", "", 0),
                poolRow(4, "D", 0, 1, "StandAlone", 4, 5, 20, 16, 1, 0, "", "", 0),
                poolRow(5, "E", 32, 1, "TapeLib01", 1, 1, 3, 0, 2, 0, "", "", 0),
                poolRow(6, "F", 0, 1, "TapeLib01", 1, 5, 20, 0, 9, 0, "", "", 0),
                poolRow(7, "G", 0, 1, "TapeLib01", 1, 5, 0, 0, 10, 0, "", "", 0)};
    }
    std::string sql;
    for (size_t i = 0; i < rows.size(); ++i) sql += (i ? " UNION ALL " : "") + rows[i];
    if (failAfter) sql += " UNION ALL SELECT abs(-9223372036854775808), '', 0, 0, '', 0, 0, 0, 0, '', 0, 0, '', '', 0";
    return "SELECT * FROM (" + sql + ") WHERE :jobId = :jobId;";
}

std::string fileText(const ReportJobResult& r) { return reportfile::text(r); }
std::string table(const std::string& html) { return reportfile::firstTable(html); }
std::string textTable(const std::string& text) { return reportfile::linesFrom(text, "Scratch Pool,", "\n\n"); }

class ScratchPoolReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_runner = new ReportJobRunner("rpt-scratch-pool");
        s_runner->installation().setSetting("Reports", "nDebugLevel", "10");
    }
    static void TearDownTestSuite() {
        delete s_runner;
        s_runner = nullptr;
    }
    // Runs a demo task of 7756 (media option per `media`: the task's bit
    // options in this copy of the database).
    ReportJobResult run(long long task, bool media) {
        execSqlite(s_runner->databasePath(), "DELETE FROM TM_TaskBitOptions WHERE taskId = " + std::to_string(task) +
                                                 "; INSERT INTO TM_TaskBitOptions VALUES (" + std::to_string(task) +
                                                 ", 3, " + (media ? "4096" : "0") + ");");
        return s_runner->run(++s_job, 7756, task);
    }
    static ReportJobRunner* s_runner;
    static long long s_job;
};
ReportJobRunner* ScratchPoolReport::s_runner = nullptr;
long long ScratchPoolReport::s_job = 775600;

TEST_F(ScratchPoolReport, NativeLayoutGoldens) {
    for (bool media : {true, false}) {
        SCOPED_TRACE(media ? "media" : "pools only");
        BodyOverride body(s_runner->databasePath(), "RptGetScratchPoolMedia", fixture(media));
        const ReportJobResult html = run(77561, media);
        EXPECT_EQ(html.status, GEN_REP_SUCCESS);
        const std::string page = fileText(html);
        EXPECT_EQ(htmlcheck::balanceProblem(page), "");
        const std::string t = table(page);
        // Every row as wide as the header: 9 (7 shared) or 7 columns.
        for (const auto& rows : htmlcheck::tableRowWidths(t))
            for (int width : rows) EXPECT_EQ(width, media ? 9 : 7);
        expectGoldenFile("scratch_pool", media ? "native_media.html" : "native_pools.html", t);

        const ReportJobResult text = run(77563, media);
        EXPECT_EQ(text.status, GEN_REP_SUCCESS);
        const std::string lines = textTable(fileText(text));
        expectGoldenFile("scratch_pool", media ? "native_media.csv" : "native_pools.csv", lines);
        const delimited::Records records = delimited::parse(lines, ',');
        ASSERT_TRUE(records.error.empty()) << records.error;
        for (size_t n : delimited::fieldCounts(records)) EXPECT_EQ(n, media ? 12u : 10u);
        EXPECT_EQ(records.records.size(), media ? 11u : 8u);
    }
}

// The cells of the edge cases, in words.
TEST_F(ScratchPoolReport, CellsInWords) {
    BodyOverride body(s_runner->databasePath(), "RptGetScratchPoolMedia", fixture(true));
    const std::string t = table(fileText(run(77561, true)));
    const struct {
        const char* what;
        const char* markup;
    } cases[] = {
        {"A spans its three rows, then its first medium",
         "<td ROWSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FF99CC\"><font size=2>A &amp; &lt;1&gt;</font>"},
        {"the merged media cell of A", "<font size=2>2/1</font>"},
        {"A's second medium is a row of its own, bar code and location only",
         "</tr><tr bgcolor=\"#FF99CC\" ><td COLSPAN=1 bgcolor=\"#FF99CC\" valign=\"top\" align=\"LEFT\" border=0 "
         "style=\"line-height: 20px;\"><font size=2>A02</font></td>"},
        {"B: nothing in or out, one row, empty: not green",
         "<td ROWSPAN=1 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FF99CC\"><font size=2>B"},
        {"B: high watermark 0", "<font size=2>0/Not set</font>"},
        {"C of another domain: marker and N/A pairs", "C<SUP>External</SUP>"},
        {"C: the media pair", "<font size=2>N/A/N/A</font>"},
        {"D stand-alone: green, only the high watermark's N/A",
         "BGCOLOR=\"#CCFFCC\"><font size=2>1/0</font></TD><td ROWSPAN=1 ALIGN=\"RIGHT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\">"
         "<font size=2>N/A</font>"},
        {"E: a medium with 7 mounts", "<font size=2>E01 (Mounts : 7)</font>"},
        {"F: 9/5 is orange", "BGCOLOR=\"#FFCC99\"><font size=2>F</font>"},
        {"G: 10/5 is green", "BGCOLOR=\"#CCFFCC\"><font size=2>G</font>"},
        {"priority and selection", "<font size=2>High</font>"},
        {"spare group type 32 selection", "<font size=2>Media with the fewest mounts first</font>"},
        {"stand-alone pool with bit 0x10", "<font size=2>Media with the most recent data first</font>"},
    };
    for (const auto& c : cases) EXPECT_NE(t.find(c.markup), std::string::npos) << c.what << "\n" << t;
    // E's medium without bar code: N/A, as in text.
    EXPECT_NE(t.find("<font size=2>N/A</font></td>\n<td COLSPAN=1 bgcolor=\"#CCFFCC\" valign=\"top\" align=\"LEFT\" "
                     "border=0 style=\"line-height: 20px;\"><font size=2>Slot 5"),
              std::string::npos)
        << t;
}

TEST(ScratchPoolRules, RowColours) {
    const struct {
        int in, low, libType;
        const char* colour;
    } cases[] = {{10, 5, 1, "#CCFFCC"}, {9, 5, 1, "#FFCC99"}, {5, 5, 1, "#FFCC99"}, {4, 5, 1, "#FF99CC"},
                 // an empty pool is not green, even with a low watermark of 0
                 {0, 0, 1, "#FF99CC"},  {1, 0, 1, "#CCFFCC"}, {0, 5, 4, "#CCFFCC"}, {0, 5, 5, "#CCFFCC"},
                 {-1, 0, 1, "#FF99CC"},
                 // 2 x low beyond 32 bits does not wrap
                 {2000000000, 1500000000, 1, "#FFCC99"}};
    for (const auto& c : cases) {
        RptGetScratchPoolMedia_t r{};
        r.o_mediaInNum = c.in;
        r.o_lowWatermark = c.low;
        r.o_libType = c.libType;
        EXPECT_STREQ(genReportsScratchPool::rowColour(r), c.colour) << c.in << "/" << c.low << " type " << c.libType;
    }
}

// The layout belongs to each run: the short layout, the native one, the
// short one again in one process.
TEST_F(ScratchPoolReport, BothLayoutsAlternate) {
    BodyOverride body(s_runner->databasePath(), "RptGetScratchPoolMedia", fixture(true));
    const struct {
        long long task;
        const char* header;
    } runs[] = {
        {77562, "Scratch Pool|Library|Default Media Type|Barcode|Location|"},
        {77561, "Scratch Pool|Library|Media In/Out|Low/High Watermark|Default Media Type|Priority|Media Selection|"
                "Barcode|Location|"},
        {77562, "Scratch Pool|Library|Default Media Type|Barcode|Location|"},
    };
    for (const auto& r : runs) {
        const std::string t = table(fileText(run(r.task, true)));
        std::string header;
        const size_t end = t.find("</tr>");
        for (size_t p = t.find("<font size=2>"); p != std::string::npos && p < end;
             p = t.find("<font size=2>", p + 1)) {
            const size_t from = p + 13;
            header += t.substr(from, t.find("</font>", from) - from) + "|";
        }
        EXPECT_EQ(header, r.header) << r.task;
        for (const auto& rows : htmlcheck::tableRowWidths(t))
            for (int width : rows) EXPECT_EQ(width, r.task == 77562 ? 5 : 9) << r.task;
    }
}

// Format 3: the summary columns as lines, no table at all (the mark-up
// stays balanced).
TEST_F(ScratchPoolReport, SummaryLines) {
    BodyOverride body(s_runner->databasePath(), "RptGetScratchPoolMedia", fixture(false));
    const ReportJobResult r = run(77564, false);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS);
    const std::string page = fileText(r);
    EXPECT_EQ(htmlcheck::balanceProblem(page), "");
    EXPECT_EQ(page.find("<table"), page.find("<table", page.find("Notes")));  // only the legend's
    EXPECT_NE(page.find("<PRE>   Scratch Pool : A &amp; &lt;1&gt;\n        Library : TapeLib01\n"
                        "       Media In : 2\n      Media Out : 1\n   Scratch Pool : B\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("   Scratch Pool : C(External)\n        Library : RemoteLib01\n       Media In : N/A\n"
                        "      Media Out : N/A\n"),
              std::string::npos);
}

// A procedure failing after rows: 3, the rows kept, the table ended, the
// notes written; no pool: 2 (the job's no-data cause), and the page is
// its no-data line: no empty table, no notes (in HTML and in text).
TEST_F(ScratchPoolReport, FailureAndNoData) {
    {
        BodyOverride body(s_runner->databasePath(), "RptGetScratchPoolMedia", fixture(true, true));
        for (long long task : {77561LL, 77564LL, 77563LL}) {
            const ReportJobResult r = run(task, true);
            EXPECT_EQ(r.status, GEN_REP_DB_ERROR) << task;
            const std::string out = fileText(r);
            EXPECT_NE(out.find(task == 77564 ? "Scratch Pool : G" : "G01"), std::string::npos) << task;
            EXPECT_NE(out.find("Notes"), std::string::npos) << task;
            if (task != 77563) {
                EXPECT_EQ(htmlcheck::balanceProblem(out), "") << task;
            }
        }
        EXPECT_TRUE(s_runner->logs().contains("Error fetching scratch pool list. Error ["));
    }
    BodyOverride none(s_runner->databasePath(), "RptGetScratchPoolMedia",
                      "SELECT * FROM (" + poolRow(1, "", 0, 0, "", 0, 0, 0, 0, 0, 0, "", "", 0) + ") WHERE :jobId < 0;");
    for (long long task : {77561LL, 77563LL}) {
        SCOPED_TRACE(task);
        const ReportJobResult r = run(task, true);
        const std::string out = fileText(r);
        // The job completes with the no-data cause.
        EXPECT_EQ(r.status, GEN_REP_SUCCESS);
        ASSERT_EQ(r.causes.size(), 1u);
        EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
        EXPECT_NE(out.find("The report holds no data for the selected criteria."), std::string::npos) << out;
        EXPECT_EQ(out.find("Media In/Out"), std::string::npos) << out;
        EXPECT_EQ(out.find("Notes"), std::string::npos) << out;
        if (task == 77561) {
            EXPECT_EQ(htmlcheck::balanceProblem(out), "");
            EXPECT_EQ(out.find("<TR"), std::string::npos) << out;
            EXPECT_NE(out.find("</HTML>"), std::string::npos) << out;
        }
    }
}

// No media agent in the domain: 32 and nothing written.
TEST_F(ScratchPoolReport, NoMediaAgent) {
    const std::string db = s_runner->databasePath();
    execSqlite(db, "UPDATE APP_platform SET platformType = 92 WHERE platformType = 2;");
    const ReportJobResult r = run(77561, true);
    execSqlite(db, "UPDATE APP_platform SET platformType = 2 WHERE platformType = 92;");
    EXPECT_EQ(r.status, GEN_REP_NO_MEDIA_AGENT);
    EXPECT_TRUE(r.files.empty() || fileText(r).empty());
}

// The demo: the pools of the job's user's libraries; media in and out are
// the pool's rows with the media option.
TEST_F(ScratchPoolReport, DemoBody) {
    const ReportJobResult r = run(77563, true);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS);
    const delimited::Records records = delimited::parse(textTable(fileText(r)), ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    std::vector<std::string> pools;
    for (size_t i = 1; i < records.records.size(); ++i) {
        const auto& f = records.records[i];
        if (f.size() < 11) continue;
        pools.push_back(f[0] + "|" + f[2] + "|" + f[3] + "|" + f[9]);
    }
    EXPECT_EQ(pools, (std::vector<std::string>{"Remote Scratch(External)|N/A|N/A|RM0101L7",
                                               "Remote Scratch(External)|N/A|N/A|RM0102L7",
                                               "Remote Scratch(External)|N/A|N/A|TP0103L6",
                                               "Cleaning & <Spare>|3|0|N/A",
                                               "Cleaning & <Spare>|3|0|BAD0106L8 (Mounts : 25)",
                                               "Cleaning & <Spare>|3|0|CLN001L8 (Mounts : 7)",
                                               "Default Scratch|5|1|000201L8", "Default Scratch|5|1|000301L8",
                                               "Default Scratch|5|1|000302L8", "Default Scratch|5|1|000303L8",
                                               "Default Scratch|5|1|SCR0104L8", "Default Scratch|5|1|000202L8",
                                               "Empty Pool|0|0|N/A"}));
    const ReportJobResult off = run(77563, false);
    EXPECT_EQ(delimited::parse(textTable(fileText(off)), ',').records.size(), 5u);
}


// The job's user decides: John Smith may see neither the libraries nor the
// clients of the demo's rows, so his job has no data.
TEST_F(ScratchPoolReport, TheJobsUserMaySeeNone) {
    const std::string db = s_runner->databasePath();
    execSqlite(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, 'userId=\"1\"', 'userId=\"2\"') "
                   "WHERE taskId = 77563;");
    const ReportJobResult r = run(77563, true);
    execSqlite(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, 'userId=\"2\"', 'userId=\"1\"') "
                   "WHERE taskId = 77563;");
    EXPECT_EQ(r.status, GEN_REP_SUCCESS);
    ASSERT_EQ(r.causes.size(), 1u);
    EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
}

}  // namespace
