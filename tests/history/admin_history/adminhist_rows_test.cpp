// The administrative job history on fixed rows of its history procedure:
// golden files of its tables, one per behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "BodyOverride.h"
#include "DBQueryCount.h"
#include "DelimitedText.h"
#include "DetailRows.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

const char* const kArea = "adminhist";

struct Written {
    int status = -1;
    std::vector<std::string> files;
    std::string html;
    std::string file(const std::string& suffix) const {
        const std::string f = fileEndingWith(files, suffix);
        return f.empty() ? std::string() : testfiles::readFile(f);
    }
};

class AdminHistoryRows : public ::testing::Test {
protected:
    AdminHistoryRows() : m_runner("rpt-adminhist-rows") {}

    Written run(int type, const std::vector<Row>& rows, int format, unsigned long long flags = kFlags,
                const std::string& attrs = "") {
        const long long task = type * 10LL + 1;
        setTask(m_runner.databasePath(), task, type, format, flags, "", attrs);
        BodyOverride body(m_runner.databasePath(), "RptAdminHistoryInfo", bodyOf(rows));
        const ReportJobResult r = m_runner.run(++m_job, type, task);
        Written out;
        out.status = r.status;
        out.files = r.files;
        for (const std::string& f : r.files)
            if (f.find(".htm") != std::string::npos) out.html = testfiles::readFile(f);
        return out;
    }

    static void expectWholeRows(const std::string& html) {
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        for (const auto& widths : htmlcheck::tableRowWidths(html))
            for (int w : widths) EXPECT_EQ(w, widths[0]);
    }

    ReportJobRunner m_runner;
    long long m_job = 934000;
};

std::string summaryTable(const std::string& html) { return tableHolding(html, ">Summary<"); }
std::string jobTable(const std::string& html, const std::string& text) { return tableHolding(html, text); }

// Two auxiliary copies of 7741: one with its parent job, a failure reason
// with "<" and "&", media; a second summary row with a failed count of -1.
std::vector<Row> auxCopyRows() {
    Row summary = summaryRow(31, 2);
    Row other = summaryRow(9, 1);
    other["o_failed"] = "-1";
    Row first = jobRow(501, 31);
    first["o_parentJobid"] = q("500");
    first["o_MediaUsed"] = q("TAPE_01,TAPE_02");
    Row second = jobRow(502, 31);
    second["o_status"] = "3";
    second["o_failureReason"] = q("Library <L1> & drive offline");
    second["o_agName"] = q("SP <b>bold</b>");
    return {summary, other, first, second};
}

}  // namespace

TEST_F(AdminHistoryRows, SummaryAndJobTables) {
    const Written html = run(7741, auxCopyRows(), 1);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectWholeRows(html.html);
    expectGoldenFile(kArea, "summary_7741.html", summaryTable(html.html));
    expectGoldenFile(kArea, "jobs_7741.html", jobTable(html.html, ">501(500)<"));

    // Comma-separated: the "Summary" and "Details" files.
    const Written csv = run(7741, auxCopyRows(), 2);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "summary_7741.csv", csv.file("_Summary.csv"));
    expectGoldenFile(kArea, "jobs_7741.csv", csv.file("_Details.csv"));

    // Condensed: a small table per job, the table end and the header copy once.
    const Written condensed = run(7741, auxCopyRows(), 3);
    ASSERT_EQ(condensed.status, GEN_REP_SUCCESS);
    expectWholeRows(condensed.html);
    expectGoldenFile(kArea, "condensed_7741.html", tableHolding(condensed.html, ">501(500)<"));
}

// 7746: the job's cells span five rows beside the five compliance blocks;
// in text one field per block.
TEST_F(AdminHistoryRows, ComplianceBlocksBesideTheirJob) {
    Row job = jobRow(601, 75);
    job["o_jobInfo"] =
        q("<JobManager_compliancePolicyJobInfo><policy policyName=\"Finance\" operationBits=\"17\"/>"
          "<tagging name=\"Tags &lt;a&gt;\" field6=\"12\" field7=\"1\" field8=\"0\" field9=\"1700000000\" "
          "field10=\"0\" field11=\"1\"/><search field1=\"4\" field2=\"1700000000\" field3=\"1700000600\"/>"
          "<legalHold name=\"Case 1\" policy=\"Finance\" field9=\"0\" "
          "field11=\"3\"/></JobManager_compliancePolicyJobInfo>");
    Row bare = jobRow(602, 75);  // no o_jobInfo
    const std::vector<Row> rows = {summaryRow(75, 2), job, bare};
    const Written html = run(7746, rows, 1);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectWholeRows(html.html);
    expectGoldenFile(kArea, "compliance_7746.html", jobTable(html.html, ">601<"));

    const Written csv = run(7746, rows, 2);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const std::string details = csv.file("_Details.csv");
    expectGoldenFile(kArea, "compliance_7746.csv", details);
    const delimited::Records records = delimited::parse(details, ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    for (size_t n : delimited::fieldCounts(records)) {
        if (n > 1) {
            EXPECT_EQ(n, records.records[1].size());
        }
    }
}

// The indexed-item and failed-item links: the search engine percent-encoded
// in the address, the address attribute-escaped; none for a job without a
// cloud id; an empty row without a console address.  Counts fetched for one
// job never show for the next.
TEST_F(AdminHistoryRows, ContentIndexingLinksAndCounts) {
    m_runner.installation().setSetting("Reports", "dReportInfoSpoolDir",
                                       std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    Row fetched = jobRow(33077871, 104);
    fetched["o_cloudId"] = "1";
    fetched["o_searchEngine"] = q("engine one & \"co\"");
    Row indexed = jobRow(702, 103);
    indexed["o_cloudId"] = "0";
    indexed["o_indexedItems"] = "250";
    const unsigned long long flags = kFlags | 0x200000000ULL | 0x20000ULL;
    const Written html = run(7787, {summaryRow(104, 1), fetched, indexed}, 1, flags);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectWholeRows(html.html);
    expectGoldenFile(kArea, "links_and_counts_7787.html", jobTable(html.html, ">33077871<"));

    execSqlite(m_runner.databasePath(), "DELETE FROM QZGlobalParam WHERE name = 'WebConsoleURL';");
    const Written noConsole = run(7787, {summaryRow(104, 1), fetched}, 1, flags);
    ASSERT_EQ(noConsole.status, GEN_REP_SUCCESS);
    EXPECT_EQ(noConsole.html.find("cistates.jsp"), std::string::npos);
    EXPECT_NE(noConsole.html.find("<U>Search results</U>:</font></TD></TR>"), std::string::npos);
}

// The options row of a job (report option field 34), rendered from the
// job's stored options in its domain; none without the field.
TEST_F(AdminHistoryRows, OptionsRow) {
    execSqlite(m_runner.databasePath(),
               "INSERT INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (801, 2, "
               "'<TMMsg_JobOption><backupOpts><copyOpt copyMode=\"1\" copyModeText=\"A &amp; &lt;b&gt;\"/>"
               "</backupOpts></TMMsg_JobOption>');");
    const std::vector<Row> rows = {summaryRow(31, 2), jobRow(801, 31), jobRow(802, 31)};
    const Written with = run(7736, rows, 1, kFlags, " option34=\"1\"");
    ASSERT_EQ(with.status, GEN_REP_SUCCESS);
    expectWholeRows(with.html);
    EXPECT_NE(with.html.find("A &amp; &lt;b&gt;"), std::string::npos);
    EXPECT_EQ(with.html.find("A & <b>"), std::string::npos);
    const Written without = run(7736, rows, 1);
    EXPECT_EQ(without.html.find("A &amp; &lt;b&gt;"), std::string::npos);

    const Written csv = run(7736, rows, 2, kFlags, " option34=\"1\"");
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records records = delimited::parse(csv.file("_Details.csv"), ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    // The options are lines of their own under the job's line, one field
    // each, up to the next job's line.
    bool found = false;
    for (size_t i = 0; i + 1 < records.records.size(); ++i)
        if (records.records[i][0] == "801") {
            size_t header = 0;
            while (header < i && records.records[header].size() < 2) ++header;
            EXPECT_EQ(records.records[i].size(), records.records[header].size());
            EXPECT_EQ(records.records[i + 1], std::vector<std::string>{"Job option:"});
            for (size_t j = i + 1; j < records.records.size() && records.records[j][0] != "802"; ++j) {
                ASSERT_EQ(records.records[j].size(), 1u) << records.records[j][0];
                if (records.records[j][0].find("A &") != std::string::npos) found = true;
            }
        }
    EXPECT_TRUE(found);
}

// The statements a report compiles do not grow with its jobs: each job's
// lookups (its events among them, shown with kFlags) run statements with the
// job bound as a value, compiled for the first job and kept for the rest.
// 25 times the jobs run more statements and compile about as many (a job may
// run on a pool thread whose connection keeps less, which compiles what the
// report runs once more: a few tens, never one per job).
TEST_F(AdminHistoryRows, StatementsCompiledDoNotGrowWithTheJobs) {
    execSqlite(m_runner.databasePath(), detailrows::kJobFiveEvents);
    auto jobs = [](int count) {
        std::vector<Row> rows = {summaryRow(31, count), jobRow(5, 31)};  // job 5 has events
        for (int i = 1; i < count; ++i) rows.push_back(jobRow(6100 + i, 31));
        return rows;
    };
    for (int format : {1, 2}) {
        ASSERT_EQ(run(7741, jobs(2), format).status, GEN_REP_SUCCESS);  // what the process reads once
        const int sizes[2] = {4, 100};
        dbconfig::StatementCounts counted[2];
        for (int n = 0; n < 2; ++n) {
            const dbconfig::StatementCounts before = dbconfig::processStatementCounts();
            const Written w = run(7741, jobs(sizes[n]), format);
            const dbconfig::StatementCounts after = dbconfig::processStatementCounts();
            ASSERT_EQ(w.status, GEN_REP_SUCCESS) << format;
            counted[n].compiled = after.compiled - before.compiled;
            counted[n].run = after.run - before.run;
        }
        EXPECT_GE(counted[1].run, counted[0].run + 96) << "format " << format;
        EXPECT_LT(counted[1].compiled, counted[0].compiled + 48) << "format " << format;
    }
}
