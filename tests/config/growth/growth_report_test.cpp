// The growth report object: layout of the growth table, the time row and the
// end-only values, no data, read errors, visibility and the 32-bit job id.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "Golden.h"
#include "GrowthTestSupport.h"
#include "HtmlCheck.h"
#include "ServiceHarness.h"
#include "genReportBase.h"
#include "report/config/genReportsHiveCellGrowth.h"

using growthtest::ReportSetup;
using growthtest::runGrowthReport;

namespace {

constexpr long long kFrom = 1000000000;  // 09/09/2001 01:46:40 UTC
constexpr long long kTo = 1000864000;    // 09/19/2001 01:46:40 UTC

// A fixed procedure result: the time row (of the given type), then the rows
// given.
std::string fixedRows(const std::string& rows, int timeRowType = 0) {
    return "SELECT column2, column3, column4 FROM (VALUES (0, " + std::to_string(timeRowType) + ", " +
           std::to_string(kFrom) + ", " + std::to_string(kTo) + ")" + rows + ") ORDER BY column1;";
}

// Rows of every kind of layout: group openers, counts, sizes, an invalid
// type between valid ones, a negative count, end-only values.
const char* const kLayoutRows =
    ", (1, 1, 10, 15), (2, 16, 3, 3), (3, 2, -1, 17), (4, 8, 1048576, 3221225472), (5, 9, 243, 542)"
    ", (5.5, 12, -5, 2048)"
    ", (6, 27, 1, 1), (7, -4, 1, 1), (8, 23, 1234567, 2345678), (9, 0, 5, 5), (10, 18, 0, 4), (11, 22, 0, 0)";

std::string readGolden(const std::string& name) { return readGoldenFile("growth", name); }

// The part of a text report from the growth table's first line on.
std::string textTable(const std::string& output) {
    size_t at = output.find("\nEntity,");
    return at == std::string::npos ? "" : output.substr(at + 1);
}

// The growth table of an HTML report (from its "<table" to the end).
std::string htmlTable(const std::string& output) {
    size_t at = output.rfind("<table");
    return at == std::string::npos ? "" : output.substr(at);
}

class GrowthReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("TZ", "UTC", 1);
        tzset();
        growthtest::installation().setSetting("Reports", "nDebugLevel", "10");
    }
    LogCapture logs;
};

TEST_F(GrowthReport, TextLayout) {
    growthtest::BodyOverride body("RptHivecellGrowth", fixedRows(kLayoutRows));
    // Format 5 writes the table without the header block, its numbers with
    // thousands separators and its sizes in units.
    for (long format : {2L, 5L}) {
        SCOPED_TRACE(format);
        ReportSetup setup;
        setup.format = format;
        setup.reportTime = kTo + 100;  // end-only values shown
        growthtest::ReportRun run = runGrowthReport(setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(textTable(run.output), readGolden(format == 2 ? "text_table.csv" : "text_table_format5.csv"));
        EXPECT_EQ(run.output.find("Report criteria") == std::string::npos, format == 5);
    }
    EXPECT_TRUE(logs.contains("Invalid type [16]"));
    EXPECT_TRUE(logs.contains("Invalid type [27]"));
    EXPECT_TRUE(logs.contains("Invalid type [-4]"));
}

TEST_F(GrowthReport, HtmlLayoutIsBalanced) {
    growthtest::BodyOverride body("RptHivecellGrowth", fixedRows(kLayoutRows));
    ReportSetup setup;
    setup.reportTime = kTo + 100;
    growthtest::ReportRun run = runGrowthReport(setup);
    EXPECT_EQ(run.status, 0);
    const std::string table = htmlTable(run.output);
    EXPECT_EQ(table, readGolden("html_table.html"));
    // Every cell sits in a row, every row is closed, the page ends.
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    EXPECT_NE(run.output.find("</HTML>"), std::string::npos);
    // Every row of the growth table is three columns wide.
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_FALSE(widths.empty());
    for (int width : widths[0]) EXPECT_EQ(width, 3);
}

TEST_F(GrowthReport, EndOnlyValuesNeedARangeEndingWithinADayOfTheReportTime) {
    growthtest::BodyOverride body("RptHivecellGrowth", fixedRows(", (1, 18, 0, 4)"));
    struct Case {
        long long offset;
        const char* line;
    };
    const Case cases[] = {
        {0, "Clients offline now,N/A,4,"},        {86399, "Clients offline now,N/A,4,"},
        {-86399, "Clients offline now,N/A,4,"},   {86400, "Clients offline now,N/A,N/A,"},
        {-86400, "Clients offline now,N/A,N/A,"}, {400 * 86400LL, "Clients offline now,N/A,N/A,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        ReportSetup setup;
        setup.format = 2;
        setup.reportTime = kTo + c.offset;
        growthtest::ReportRun run = runGrowthReport(setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.output.find(std::string("\n") + c.line + "\n"), std::string::npos) << run.output;
    }
}

TEST_F(GrowthReport, RangeOfTheOptionsWinsOverTheTimeRow) {
    // The options' range ends an hour before the report time; the time row's
    // range ends years earlier and is not used.
    growthtest::BodyOverride body("RptHivecellGrowth", fixedRows(", (1, 18, 0, 4)"));
    const long long reportTime = 1700000000;  // 11/14/2023 22:13:20 UTC
    ReportSetup setup;
    setup.format = 2;
    setup.reportTime = reportTime;
    setup.jobOptionsXml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
        "<reportOption><commonOpt reportType=\"7713\" userId=\"1\"><outputOptions format=\"2\" delimiter=\",\"/>"
        "</commonOpt><timeRange kind=\"0\" fromTime=\"1699000000\" toTime=\"1699996400\"/></reportOption>"
        "</reportJobOption></TMMsg_JobOption>";
    growthtest::ReportRun run = runGrowthReport(setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\nEntity,11/03/2023 08:26:40,11/14/2023 21:13:20,\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nClients offline now,N/A,4,\n"), std::string::npos);
}

TEST_F(GrowthReport, OnlyTheTimeRowGivesHeaderRowsOnly) {
    // The first row is the time row whatever its type: it opens no group.
    for (int timeRowType : {0, 1, 8, 23, 99}) {
        SCOPED_TRACE(timeRowType);
        growthtest::BodyOverride body("RptHivecellGrowth", fixedRows("", timeRowType));
        ReportSetup setup;
        setup.format = 2;
        growthtest::ReportRun run = runGrowthReport(setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(textTable(run.output), "Entity,09/09/2001 01:46:40,09/19/2001 01:46:40,\n\n");
    }
}

TEST_F(GrowthReport, TimesOfZeroAreNotAvailable) {
    growthtest::BodyOverride body("RptHivecellGrowth", "SELECT 0, 0, 0 UNION ALL SELECT 18, 0, 4;");
    ReportSetup setup;
    setup.format = 2;
    growthtest::ReportRun run = runGrowthReport(setup);
    EXPECT_EQ(run.status, 0);
    // The end-only value needs a range end near the report time.
    EXPECT_EQ(textTable(run.output), "Entity,N/A,N/A,\nClients offline now,N/A,N/A,\n\n");
}

TEST_F(GrowthReport, AReportFileThatCannotBeWrittenIsStatus18) {
    // A full disk: the whole report is written into /dev/full.
    growthtest::BodyOverride body("RptHivecellGrowth", fixedRows(kLayoutRows));
    growthtest::installation();
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        genReportsHiveCellGrowth report(1);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        report.setRptFile(full);
        EXPECT_EQ(report.generateReport(), GEN_REP_FILE_ERROR);
        EXPECT_EQ(report.getRetStatus(), GEN_REP_FILE_ERROR);
        EXPECT_EQ(report.getRptFile(), nullptr);
    }
    EXPECT_TRUE(logs.contains("Writing the report file"));
}

TEST_F(GrowthReport, NoRowIsNoData) {
    growthtest::BodyOverride body("RptHivecellGrowth", "SELECT 0, 0, 0 WHERE 0;");
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        ReportSetup setup;
        setup.jobId = 9211;
        setup.format = format;
        growthtest::ReportRun run = runGrowthReport(setup);
        EXPECT_EQ(run.status, GEN_REP_NO_DATA);
        EXPECT_EQ(run.output.find("Entity"), std::string::npos);
        EXPECT_NE(run.output.find("Report criteria"), std::string::npos);  // the header is there
        if (format == 1) {
            EXPECT_NE(run.output.find("</HTML>"), std::string::npos);
        }
    }
    EXPECT_TRUE(logs.contains("No row returned with jobId [9211] in RptHivecellGrowth"));
}

TEST_F(GrowthReport, ReadErrorIsStatus3AndTheTableStillEnds) {
    const char* const bodies[] = {
        "SELECT r_type, r_count1, r_count2 FROM rpt_no_such_table;",
        // Fails while the rows are fetched.
        "SELECT column1, column2, column3 FROM (VALUES (0, 1, 2), (1, 5, 6), (2, abs(-9223372036854775807 - 1), 1));",
    };
    for (const char* text : bodies) {
        SCOPED_TRACE(text);
        growthtest::BodyOverride body("RptHivecellGrowth", text);
        ReportSetup setup;
        setup.jobId = 9212;
        growthtest::ReportRun run = runGrowthReport(setup);
        EXPECT_EQ(run.status, GEN_REP_DB_ERROR);
        EXPECT_TRUE(logs.contains("Problem reading from Cursor RptHivecellGrowth with jobId [9212], error ["));
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_NE(run.output.find("</HTML>"), std::string::npos);
    }
}

TEST_F(GrowthReport, UserWhoMayNotSeeTheDomainGetsNoFigures) {
    const std::string notice = "You are not allowed to see the growth figures of this domain.";
    struct Case {
        long userId;
        int status;
        bool figures;
    };
    // 0: no end-user check; 1 admin (all associations); 3 mlee (a report
    // reader without rights on every client); 4 a disabled user; 999 no
    // such user.
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {3, 2, false}, {4, 2, false}, {999, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        ReportSetup setup;
        setup.jobId = 101;
        setup.userId = c.userId;
        growthtest::ReportRun run = runGrowthReport(setup);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output.find(">Clients<") != std::string::npos, c.figures);
        EXPECT_EQ(run.output.find(notice) != std::string::npos, !c.figures);
        EXPECT_NE(run.output.find("</HTML>"), std::string::npos);
        EXPECT_EQ(logs.contains("user [" + std::to_string(c.userId) + "] doesn't have hivecell visibility."),
                  !c.figures);
    }
}

TEST_F(GrowthReport, VisibilityThatCannotBeAnsweredDenies) {
    growthtest::BodyOverride check("RptCanUserSeeNode", "SELECT o_userId FROM rpt_no_such_table;");
    ReportSetup setup;
    setup.jobId = 101;
    setup.userId = 1;
    growthtest::ReportRun run = runGrowthReport(setup);
    EXPECT_EQ(run.status, GEN_REP_NO_DATA);
    EXPECT_EQ(run.output.find(">Clients<"), std::string::npos);
    EXPECT_NE(run.output.find("You are not allowed to see the growth figures of this domain."), std::string::npos);
}

TEST_F(GrowthReport, JobIdBeyondThe32BitInputIsRefused) {
    // 4294967397 cut to 32 bits would be 101, a real job of the demo.
    for (unsigned long long jobId : {2147483648ULL, 4294967397ULL}) {
        SCOPED_TRACE(jobId);
        ReportSetup setup;
        setup.jobId = jobId;
        growthtest::ReportRun run = runGrowthReport(setup);
        EXPECT_EQ(run.status, GEN_REP_FAILURE);
        EXPECT_EQ(run.output.find(">Clients<"), std::string::npos);
        EXPECT_NE(run.output.find(std::to_string(jobId)), std::string::npos);  // the notice names it
        EXPECT_TRUE(logs.contains("Job id [" + std::to_string(jobId) + "] does not fit the 32-bit input"));
    }
    // The largest id that fits is read.
    growthtest::BodyOverride body("RptHivecellGrowth", fixedRows(""));
    ReportSetup setup;
    setup.jobId = 2147483647ULL;
    EXPECT_EQ(runGrowthReport(setup).status, 0);
}

}  // namespace
