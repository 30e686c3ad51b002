// The status tracking grid (7714, 7721, 7723) on fixed rows of its
// procedure, under a pinned zone: golden files of one week in HTML and
// text, the group forms, copy counts that do not match the rows, and the
// error paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "Db/Proc/RptBkpStatusTracking.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HistoryRows.h"
#include "HtmlCheck.h"
#include "ReportJob.h"
#include "TestFiles.h"
#include "genReportBase.h"

using namespace std::string_literals;

using historyrows::q;
using historyrows::Row;

namespace {

const char* const kArea = "statustrack";
constexpr long long kTask = 77141;
constexpr long kJun2 = 1748815200;  // Monday 2 June 2025, 00:00 local
const std::string kWeek = "<timeRange kind=\"0\" fromTime=\"1748815200\" toTime=\"1749419999\"/>";

const std::vector<historyrows::Column> kColumns = {RptBkpStatusTracking_COLUMNS(HISTORYROWS_COLUMN)};

// A job of subclient 1 on copy `copy` of policy 1 (`copies` copies).
Row job(int jobId, int day, int copy, int copies, int status, int level, bool finished = true) {
    const long start = kJun2 + day * 86400L + 3600;
    const bool secondary = copy != 1;
    return {{"o_subClient", "1"},
            {"o_clientId", "3"},
            {"o_appType", "33"},
            {"o_subClientName", q("default")},
            {"o_AGId", "1"},
            {"o_AGName", q("Server Plan")},
            {"o_AGCId", std::to_string(copy)},
            {"o_AGCName", q(secondary ? "Offsite Tape" : "Primary")},
            {"o_copyNum", std::to_string(copies)},
            {"o_isSecCopy", secondary ? "1" : "0"},
            {"o_startTime", std::to_string(start)},
            {"o_endTime", finished ? std::to_string(start + 600) : "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_status", std::to_string(status)},
            {"o_bkpLevel", std::to_string(level)},
            {"o_copyStatus", secondary ? (finished ? "100" : "50") : (finished ? "100" : "1")},
            {"o_clientName", q("fileserver01")},
            {"o_appTypeName", q("Windows File System")},
            {"o_instanceName", q("default")},
            {"o_backupSetName", q("Daily Set")},
            {"o_libraryId", secondary ? "1" : "2"},
            {"o_libraryName", q(secondary ? "Tape Library 01" : "Disk Library 01")}};
}

// One week of subclient 1: full on Monday, incrementals, one completed
// with errors on Wednesday, a suspended one (status 5, which none of the
// named status lines counts) on Friday, a running one on Sunday; copy 2
// holds Monday to Thursday.
std::vector<Row> weekRows() {
    std::vector<Row> rows = {job(1, 0, 1, 2, 1, 1), job(2, 1, 1, 2, 1, 2), job(3, 2, 1, 2, 3, 2), job(4, 3, 1, 2, 1, 2),
                             job(6, 4, 1, 2, 5, 2), job(5, 6, 1, 2, 0, 2, false)};
    rows.push_back(job(1, 0, 2, 2, 1, 1));
    rows.push_back(job(2, 1, 2, 2, 1, 2));
    rows.push_back(job(4, 3, 2, 2, 1, 2, false));
    return rows;
}

class StatusTrackingRows : public ::testing::Test {
protected:
    StatusTrackingRows() : m_runner("rpt-statustrack-rows") {}

    struct Written {
        int status = -1;
        std::vector<JobPendingCause> causes;
        std::string text;
    };
    Written run(const std::vector<Row>& rows, int format, const char* delimiter = nullptr, int type = 7714,
                const std::string& body = "") {
        historyrows::setTask(m_runner.databasePath(), kTask, type, format, 0, kWeek, "", delimiter);
        BodyOverride over(m_runner.databasePath(), "RptBkpStatusTracking",
                          body.empty() ? historyrows::bodyOf(kColumns, rows) : body);
        const ReportJobResult r = m_runner.run(++m_job, type, kTask);
        Written out;
        out.status = r.status;
        out.causes = r.causes;
        if (r.files.size() == 1) out.text = testfiles::readFile(r.files[0]);
        return out;
    }

    ReportJobRunner m_runner;
    long long m_job = 771400;
};

// The grid table: from the table holding the time-range caption to its end.
std::string grid(const std::string& html) {
    const size_t at = html.find("Time Range</font>"s);
    if (at == std::string::npos) return "";
    const size_t start = html.rfind("<table", at);
    const size_t end = html.find("</table>", at);
    return html.substr(start, end + 8 - start);
}

// The lines of a text report from its header line on.
std::string textGrid(const std::string& text) {
    const size_t at = text.find("Client,"s);
    return at == std::string::npos ? "" : text.substr(at);
}

void expectEvenRows(const std::string& table, int width) {
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    for (int w : widths[0]) EXPECT_EQ(w, width);
}

}  // namespace

TEST_F(StatusTrackingRows, OneWeekInHtmlAndText) {
    const Written html = run(weekRows(), 1);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    EXPECT_EQ(htmlcheck::balanceProblem(html.text), "");
    const std::string table = grid(html.text);
    expectEvenRows(table, 6 + 7);
    expectGoldenFile(kArea, "week.html", table);

    // ", ": not clean text, so the date line and the status lines follow.
    const Written text = run(weekRows(), 2, ", ");
    ASSERT_EQ(text.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "week.txt", textGrid(text.text));
    const delimited::Records records = delimited::parse(text.text, ',');
    ASSERT_EQ(records.error, "");
    // The status lines count every job of the primary copy's cells: per
    // day, their sum is the number of jobs that started that day.
    const int jobsPerDay[7] = {1, 1, 1, 1, 1, 0, 1};
    std::vector<long long> sums(7, 0);
    int statusLines = 0;
    for (const auto& record : records.records) {
        if (record.empty() || record[0].rfind("Total ", 0) != 0) continue;
        ++statusLines;
        ASSERT_EQ(record.size(), 8u + 2 * 7 + 1);
        for (int d = 0; d < 7; ++d) sums[static_cast<size_t>(d)] += std::atoll(record[8 + 2 * d].c_str());
    }
    EXPECT_EQ(statusLines, 6);
    for (int d = 0; d < 7; ++d) EXPECT_EQ(sums[static_cast<size_t>(d)], jobsPerDay[d]) << "day " << d;

    // Clean text: no date line, no status lines; every line of the grid
    // has the header's fields.
    const Written csv = run(weekRows(), 2);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const std::string lines = textGrid(csv.text);
    EXPECT_EQ(lines.find("Date"s), std::string::npos);
    EXPECT_EQ(lines.find("Total"s), std::string::npos);
    const delimited::Records csvRecords = delimited::parse(lines, ',');
    ASSERT_EQ(csvRecords.error, "");
    size_t full = 0;
    for (const auto& record : csvRecords.records)
        if (record.size() > 1) {
            EXPECT_EQ(record.size(), 8u + 2 * 7 + 1);  // trailing delimiter
            ++full;
        }
    EXPECT_EQ(full, 3u);  // header, primary copy, secondary copy
}

// Groups whose copies do not match their copy count: a first copy that is
// secondary (its message line first), more copies than counted, a count of
// 0 or -1.  Every line has the grid's width.
TEST_F(StatusTrackingRows, GroupsWithUnexpectedCopies) {
    std::vector<Row> secondaryFirst = {job(1, 0, 2, 2, 1, 1), job(2, 1, 2, 2, 1, 2)};
    std::vector<Row> moreCopies = {job(1, 0, 1, 1, 1, 1), job(1, 0, 2, 1, 1, 1), job(1, 0, 3, 1, 1, 1),
                                   job(1, 0, 4, 1, 1, 1)};
    std::vector<Row> zero = {job(1, 0, 1, 0, 1, 1), job(1, 0, 2, 0, 1, 1)};
    std::vector<Row> negative = {job(1, 0, 1, -1, 1, 1)};
    const struct {
        const char* what;
        std::vector<Row> rows;
        size_t copyLines;
        bool message;
    } cases[] = {
        {"first copy secondary", secondaryFirst, 2, true},
        {"four copies counted as one", moreCopies, 4, false},
        {"copy count 0", zero, 2, false},
        {"copy count -1", negative, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written html = run(c.rows, 1);
        ASSERT_EQ(html.status, GEN_REP_SUCCESS);
        EXPECT_EQ(htmlcheck::balanceProblem(html.text), "");
        const std::string table = grid(html.text);
        expectEvenRows(table, 13);
        const auto widths = htmlcheck::tableRowWidths(table);
        // Two header rows, the copy lines, the message line, six status lines.
        EXPECT_EQ(widths[0].size(), 2 + c.copyLines + (c.message ? 1 : 0) + 6);
        EXPECT_EQ(table.find("No jobs on the primary copy in this period; the secondary copies follow."s) !=
                      std::string::npos,
                  c.message);
    }
}

// No row: 2 (completed as 0 with its cause) and the no-data message; a
// database error at the probe or in the middle of the rows: 3, the tables
// closed.
TEST_F(StatusTrackingRows, NoRowAndDatabaseErrors) {
    // The last row fails (an integer overflow): the probe stops before it,
    // the detail run reaches it.
    std::vector<Row> failingRows = weekRows();
    Row bad = job(9, 5, 1, 2, 1, 1);
    bad["o_status"] = "abs(-9223372036854775807 - 1)";
    failingRows.push_back(bad);
    const std::string failing = historyrows::bodyOf(kColumns, failingRows);
    const struct {
        const char* what;
        std::string body;
        int format;
        int status;
        genRepStatus cause;
    } cases[] = {
        {"no row", historyrows::bodyOf(kColumns, {}), 1, GEN_REP_SUCCESS, GEN_REP_NO_DATA},
        {"no row, text", historyrows::bodyOf(kColumns, {}), 2, GEN_REP_SUCCESS, GEN_REP_NO_DATA},
        {"unreadable", "SELECT * FROM rpt_no_such_table;", 1, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR},
        {"unreadable, text", "SELECT * FROM rpt_no_such_table;", 2, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR},
        {"fails after rows", failing, 1, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR},
        {"fails after rows, text", failing, 2, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = run({}, c.format, nullptr, 7714, c.body);
        EXPECT_EQ(w.status, c.status);
        ASSERT_EQ(w.causes.size(), 1u);
        EXPECT_EQ(w.causes[0].messageId, genReportBase::getGUIErrorId(c.cause));
        if (c.format == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
        }
        if (c.cause == GEN_REP_NO_DATA) {
            // The page is the no-data line: no grid, no notes under it.
            EXPECT_NE(w.text.find("The report holds no data for the selected criteria."s), std::string::npos);
            EXPECT_EQ(grid(w.text), "");
            EXPECT_EQ(w.text.find("Notes"), std::string::npos) << w.text;
        }
    }
}

// The three types share the class.
TEST_F(StatusTrackingRows, EveryTypeWritesTheGrid) {
    for (int type : {7714, 7721, 7723}) {
        SCOPED_TRACE(type);
        const Written html = run(weekRows(), 1, nullptr, type);
        ASSERT_EQ(html.status, GEN_REP_SUCCESS);
        expectEvenRows(grid(html.text), 13);
    }
}
