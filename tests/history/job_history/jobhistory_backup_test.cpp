// The job history report's backup and restore jobs sections (7795) on fixed
// rows of the backup and restore history procedures: the section's result and table on every way
// out, the cells of a job (symbols, sizes, savings, throughput, running
// phase, another domain's job), field counts of delimited text and the
// condensed layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Db/Proc/RptStubRecallHistory.h"
#include "DelimitedText.h"
#include "DetailRows.h"
#include "Golden.h"
#include "HistoryRows.h"
#include "JobHistorySections.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genRepStatus.h"
#include "genReportBase.h"

using namespace std::string_literals;

using historyrows::q;
using historyrows::Row;
using namespace jobhistorytest;

namespace {

const char* const kArea = "jobhistory";
constexpr long long kTask = 77841;

Row backupJob(int jobId) {
    return {{"o_type", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_hivecellId", "2"},
            {"o_cellName", q("mgmtsrv01")},
            {"o_clientName", q("fs01")},
            {"o_clientOwnersList", "NULL"},
            {"o_appType", "33"},
            {"o_appTypeName", q("Windows File System")},
            {"o_instanceName", q("DefaultInstanceName")},
            {"o_backupSetName", q("defaultBackupSet")},
            {"o_subClientName", q("default")},
            {"o_bkpLevel", "1"},
            {"o_status", "1"},
            {"o_servStartDate", "1765000000"},
            {"o_servEndDate", "1765000600"},
            {"o_uncompSize", "1048576"},
            {"o_compBkpSize", "524288"},
            {"o_sizeOnMedia", "262144"},
            {"o_transferredDataSize", "524288"},
            {"o_bkpTime", "600"},
            {"o_opType", "4"},
            {"o_userName", q("admin")},
            {"o_failReason", "NULL"},
            {"o_jobDescription", "NULL"},
            {"o_clientDesc", "NULL"},
            {"o_idaDesc", "NULL"},
            {"o_instanceDesc", "NULL"},
            {"o_bkpSetDesc", "NULL"},
            {"o_subclientDesc", "NULL"}};
}

Row totalRow(int total) { return {{"o_type", "2"}, {"o_total", std::to_string(total)}}; }

const std::string kBroken = "SELECT * FROM rpt_no_such_table;";

class JobHistoryBackup : public ::testing::Test {
protected:
    JobHistoryBackup() : m_runner("rpt-jobhistory-backup") {}

    struct Written {
        int status = -1;
        std::vector<JobPendingCause> causes;
        std::vector<std::string> files;
        std::string text;  // every file, in name order, without byte-order marks
    };
    Written run(int format, const std::vector<Row>& backup, unsigned long long flags = 0,
                const std::string& backupBody = "", const char* delimiter = nullptr) {
        historyrows::setTask(m_runner.databasePath(), kTask, 7795, format, flags, "", m_optionAttrs, delimiter);
        BodyOverride a(m_runner.databasePath(), "RptAdminHistoryInfo", historyrows::bodyOf(kAdminColumns, {}));
        BodyOverride r(m_runner.databasePath(), "RptStubRecallHistory", historyrows::bodyOf(kRecallColumns, {}));
        BodyOverride p(m_runner.databasePath(), "RptGetReplicaStats", historyrows::bodyOf(kPairColumns, {}));
        BodyOverride b(m_runner.databasePath(), "RptBkpHistoryInfo",
                       backupBody.empty() ? historyrows::bodyOf(kBackupColumns, backup) : backupBody);
        BodyOverride rs(m_runner.databasePath(), "RptRstHistoryInfo",
                        m_restoreBody.empty() ? historyrows::bodyOf(kRestoreColumns, m_restore) : m_restoreBody);
        const ReportJobResult res = m_runner.run(++m_job, 7795, kTask);
        Written out;
        out.status = res.status;
        out.causes = res.causes;
        out.files = res.files;
        for (const std::string& f : res.files) {
            // One text of the files' lines: each file's byte-order mark left
            // out, its last line ended.
            std::string one = testfiles::readFile(f);
            if (one.compare(0, 3, "\xEF\xBB\xBF") == 0) one.erase(0, 3);
            if (!one.empty() && one.back() != '\n') one += '\n';
            out.text += one;
        }
        return out;
    }

    ReportJobRunner m_runner;
    long long m_job = 778420;
    // The restore jobs section's rows (none unless a test sets them).
    std::vector<Row> m_restore;
    std::string m_restoreBody;
    std::string m_optionAttrs;  // attributes of the report option
};

// The tables of a report whose title row spans `columns`: there is one, and
// every row of it (title, header, jobs, the rows under a job) is as wide.
void expectEveryRowAsWide(const std::string& html, int columns) {
    bool found = false;
    for (const auto& table : htmlcheck::tableRowWidths(html)) {
        if (table.size() < 3 || table[0] != columns) continue;
        found = true;
        for (size_t i = 1; i < table.size(); ++i) EXPECT_EQ(table[i], columns) << i;
    }
    EXPECT_TRUE(found) << columns;
}

// The backup lines of a delimited report: from the header (its first
// field the job caption) up to the next blank record.
std::vector<std::vector<std::string>> backupLines(const delimited::Records& r, const std::string& firstHeader) {
    std::vector<std::vector<std::string>> out;
    for (const auto& rec : r.records) {
        if (out.empty() && !(rec.size() > 10 && rec[0] == firstHeader)) continue;
        if (rec.size() > 10) out.push_back(rec);
        if (rec.size() == 1 && !rec[0].empty()) break;  // the next section's message
    }
    return out;
}

}  // namespace

// The section's result follows the job rows written, a total row without
// jobs stops it, and the table is ended on every way out.
TEST_F(JobHistoryBackup, ResultFollowsTheJobRowsWritten) {
    const std::string noBackup = "No data management jobs were found for the selected criteria."s;
    const std::string title = "Data Management Jobs"s;
    const std::string header = "Backup set"s;
    const struct {
        const char* what;
        std::vector<Row> rows;
        std::string body;
        int status;
        bool table;
        bool message;
    } cases[] = {
        {"no rows at all", {}, "", GEN_REP_NO_DATA, false, true},
        {"exactly one job row", {backupJob(801)}, "", GEN_REP_SUCCESS, true, false},
        {"jobs, then a total row of 0",
         {backupJob(801), totalRow(0), backupJob(802)},
         "",
         GEN_REP_SUCCESS,
         true,
         false},
        {"a total row of 0 first", {totalRow(0), backupJob(801)}, "", GEN_REP_NO_DATA, false, true},
        {"summary rows only", {totalRow(3), {{"o_type", "1"}}}, "", GEN_REP_NO_DATA, false, true},
        {"database error", {}, kBroken, GEN_REP_DB_ERROR, false, false},
    };
    for (int format : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " format " + std::to_string(format));
            const Written w = run(format, c.rows, 0, c.body);
            EXPECT_EQ(resultOf(w.causes, w.status), c.status);
            EXPECT_EQ(w.text.find(format == 1 ? title : header) != std::string::npos, c.table);
            EXPECT_EQ(w.text.find(noBackup) != std::string::npos, c.message);
            EXPECT_EQ(w.text.find(">802<") != std::string::npos || w.text.find("\n802,") != std::string::npos, false);
            if (format == 1) {
                EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
            }
        }
    }
}

// The cells of a job in HTML: footnote symbols, owners, sizes with their
// compression and saving, a running job's phase, N/A throughput of agent
// 106 with a negative size, another domain's job; every row as wide as the
// header, values escaped.
TEST_F(JobHistoryBackup, HtmlCells) {
    Row marked = backupJob(811);
    marked["o_opType"] = "43";
    marked["o_initFrom"] = "3";
    marked["o_clientOwnersList"] = q("ops<team>");
    Row saving = backupJob(812);
    saving["o_uncompSize"] = "100";
    saving["o_compBkpSize"] = "0";
    saving["o_sizeOnMedia"] = "40";
    Row running = backupJob(813);
    running["o_status"] = "0";
    running["o_state"] = "1";
    running["o_currentPhaseName"] = q("Scan");
    Row negative = backupJob(814);
    negative["o_appType"] = "106";
    negative["o_uncompSize"] = "-1";
    Row external = backupJob(815);
    external["o_hivecellId"] = "5";
    external["o_cellName"] = q("remote-cell");
    external["o_failReason"] = q("remote failure");
    const Written w = run(1, {marked, saving, running, negative, external}, 0x40000 | 0x4000);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
    const std::string na = "N/A"s;
    EXPECT_NE(w.text.find("fs01(ops&lt;team&gt;)"), std::string::npos);
    EXPECT_EQ(w.text.find("ops<team>"), std::string::npos);
    EXPECT_NE(w.text.find("(60.00%)"), std::string::npos);  // saving on media of 100 -> 40
    EXPECT_NE(w.text.find("(0%)"), std::string::npos);      // no compression
    EXPECT_NE(w.text.find("(50.00%)"), std::string::npos);  // compression of 1 MB -> 512 KB
    EXPECT_NE(w.text.find(">Scan<"), std::string::npos);    // the running job's phase
    EXPECT_NE(w.text.find("815(remote-cell)"), std::string::npos);
    EXPECT_EQ(w.text.find("remote failure"), std::string::npos);  // another domain's job: no reason row
    // Both symbols on one job, as mark-up; the external domain's mark.
    EXPECT_NE(w.text.find(">811<SUP>* </SUP><SUP>1</SUP><BR>"), std::string::npos)
        << w.text.substr(w.text.find("811"), 200);
    EXPECT_EQ(w.text.find("&lt;SUP"), std::string::npos);
    size_t naCount = 0;
    for (size_t at = w.text.find(na); at != std::string::npos; at = w.text.find(na, at + 1)) ++naCount;
    EXPECT_GE(naCount, 2u);  // the 106 throughput and the external size
    // Every row of the backup table is as wide as its 14 columns.
    expectEveryRowAsWide(w.text, 14);
}

// Delimited text: every job line as long as its header, the external
// domain's job included (empty reason and events fields), the size taking
// two fields and the size on media one with the saving in brackets.
TEST_F(JobHistoryBackup, DelimitedFieldsMatchTheHeader) {
    Row saving = backupJob(821);
    saving["o_uncompSize"] = "100";
    saving["o_compBkpSize"] = "0";
    saving["o_sizeOnMedia"] = "40";
    saving["o_failReason"] = q("disk, full");
    Row external = backupJob(822);
    external["o_hivecellId"] = "5";
    external["o_cellName"] = q("remote-cell");
    external["o_failReason"] = q("remote failure");
    external["o_compBkpSize"] = "524288";  // a compression of its own, not shown
    const unsigned long long flags = 0x40000 | 0x4000 | 0x8000000000000ULL;
    const Written w = run(2, {saving, external}, flags);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    const delimited::Records r = delimited::parse(w.text);
    ASSERT_EQ(r.error, "");
    const auto lines = backupLines(r, "Job ID"s);
    ASSERT_EQ(lines.size(), 3u) << w.text;
    for (const auto& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line[0];
    const auto& header = lines[0];
    auto column = [&](const std::string& caption) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i].rfind(caption, 0) == 0) return i;
        return header.size();
    };
    const size_t compression = column("Compression rate"), reason = column("Failure reason");
    ASSERT_LT(compression, header.size());
    ASSERT_LT(reason, header.size());
    EXPECT_EQ(lines[1][compression], "0%");
    // The external domain's job: its size, and N/A as its compression (as
    // HTML shows N/A for both).
    EXPECT_EQ(lines[2][compression - 1], "1048576");
    EXPECT_EQ(lines[2][compression], "N/A");
    // Size on media and its saving: two fields.
    EXPECT_EQ(lines[0][compression + 1], "Size on media");
    EXPECT_EQ(lines[0][compression + 2], "Space Saving Percentage");
    EXPECT_EQ(lines[1][compression + 2], "60.00%");
    EXPECT_NE(lines[1][reason].find("disk, full"), std::string::npos);
    EXPECT_TRUE(lines[2][reason] == "" || lines[2][reason] == "N/A"s) << lines[2][reason];
    EXPECT_EQ(w.text.find("remote failure"), std::string::npos);
}

// The multi-file form writes the backup jobs into their own section file;
// the one-file form (a delimiter with a trailing blank) keeps them in the
// one report.
TEST_F(JobHistoryBackup, SectionFiles) {
    const Written multi = run(2, {backupJob(831)});
    ASSERT_EQ(multi.status, GEN_REP_SUCCESS);
    EXPECT_GT(multi.files.size(), 1u);
    const Written one = run(2, {backupJob(831)}, 0, "", ", ");
    ASSERT_EQ(one.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    EXPECT_EQ(one.files.size(), 1u);
    EXPECT_NE(one.text.find("831"), std::string::npos);
}

// Golden files: a backup row in HTML and in delimited text, a condensed job.
TEST_F(JobHistoryBackup, RowGoldens) {
    const Written csv = run(2, {backupJob(841)}, 0, "", ", ");
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records r = delimited::parse(csv.text);
    ASSERT_EQ(r.error, "");
    const size_t header = csv.text.find("Data Management Jobs"s);
    ASSERT_NE(header, std::string::npos) << csv.text;
    const size_t end = csv.text.find('\n', csv.text.find("\n841", header) + 1);
    expectGoldenFile(kArea, "backup_row.csv", csv.text.substr(header, end + 1 - header));

    const Written html = run(1, {backupJob(841)});
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    const size_t from = html.text.rfind("<tr", html.text.find(">841"));
    ASSERT_NE(from, std::string::npos);
    expectGoldenFile(kArea, "backup_row.html", html.text.substr(from, html.text.find("</tr>", from) + 5 - from) + "\n");

    const Written condensed = run(3, {backupJob(841)});
    ASSERT_EQ(condensed.status, GEN_REP_SUCCESS);
    EXPECT_EQ(htmlcheck::balanceProblem(condensed.text), "");
    const size_t job = condensed.text.find(">841");
    const size_t table = condensed.text.rfind("<table", job);
    ASSERT_NE(table, std::string::npos);
    expectGoldenFile(kArea, "backup_condensed.html",
                     condensed.text.substr(table, condensed.text.find("</table>", job) + 8 - table) + "\n");
}

Row restoreJob(int jobId) {
    return {{"o_type", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_hivecellId", "2"},
            {"o_cellName", q("mgmtsrv01")},
            {"o_srcClientId", "3"},
            {"o_srcClientName", q("fs01")},
            {"o_destClientId", "4"},
            {"o_destClientName", q("fs02")},
            {"o_appType", "33"},
            {"o_appTypeName", q("Windows File System")},
            {"o_instanceName", q("DefaultInstanceName")},
            {"o_status", "1"},
            {"o_startTime", "1765000000"},
            {"o_endTime", "1765000600"},
            {"o_duration", "600"},
            {"o_rstSize", "1048576"},
            {"o_userName", q("admin")},
            {"o_optype", "1"},
            {"o_mediaList", q("")},
            {"o_failReasonIds", "NULL"},
            {"o_failReason", "NULL"},
            {"o_jobDescription", "NULL"},
            {"o_clientDesc", "NULL"},
            {"o_idaDesc", "NULL"},
            {"o_instanceDesc", "NULL"},
            {"o_bkpSetDesc", "NULL"}};
}

// The restore section: its result by the job rows written (a total row of
// 0 after jobs or before them, a database error), balanced tables.
TEST_F(JobHistoryBackup, RestoreResultFollowsTheJobRowsWritten) {
    const std::string noRestore = "No data recovery jobs were found for the selected criteria."s;
    const struct {
        const char* what;
        std::vector<Row> rows;
        std::string body;
        int status;
        bool message;
    } cases[] = {
        {"no rows", {}, "", GEN_REP_NO_DATA, true},
        {"one job row", {restoreJob(901)}, "", GEN_REP_SUCCESS, false},
        {"jobs, then a total row of 0", {restoreJob(901), totalRow(0), restoreJob(902)}, "", GEN_REP_SUCCESS, false},
        {"a total row of 0 first", {totalRow(0), restoreJob(901)}, "", GEN_REP_NO_DATA, true},
        {"database error", {}, kBroken, GEN_REP_DB_ERROR, false},
    };
    for (int format : {1, 2, 3}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " format " + std::to_string(format));
            m_restore = c.rows;
            m_restoreBody = c.body;
            const Written w = run(format, {});
            EXPECT_EQ(resultOf(w.causes, w.status), c.status);
            EXPECT_EQ(w.text.find(noRestore) != std::string::npos, c.message);
            EXPECT_EQ(w.text.find("902"), std::string::npos);
            if (format != 2) {
                EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
            }
        }
    }
}

// Restore cells: the op-48 footnote after a comma, media one a line in HTML
// and one field in text, a running job's state, the failure reason with
// every job (no external-domain rule here), field counts of text.
TEST_F(JobHistoryBackup, RestoreCells) {
    Row copy = restoreJob(911);
    copy["o_optype"] = "48";
    copy["o_mediaList"] = q("A001, B<002>, C003");
    copy["o_failReason"] = q("media, offline");
    Row running = restoreJob(912);
    running["o_status"] = "0";
    running["o_state"] = "1";
    Row remote = restoreJob(913);
    remote["o_hivecellId"] = "5";
    remote["o_cellName"] = q("remote-cell");
    remote["o_failReason"] = q("remote reason");
    m_restore = {copy, running, remote};
    const Written html = run(1, {}, 0x40000 | 0x4000);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    EXPECT_EQ(htmlcheck::balanceProblem(html.text), "");
    EXPECT_NE(html.text.find(">911, <SUP>1</SUP><BR>"), std::string::npos)
        << html.text.substr(html.text.find("911"), 300);
    EXPECT_NE(html.text.find("A001<BR>B&lt;002&gt;<BR>C003"), std::string::npos);
    EXPECT_NE(html.text.find("remote reason"), std::string::npos);
    EXPECT_NE(html.text.find("913(remote-cell)"), std::string::npos);
    EXPECT_NE(html.text.find(">912<BR>Active"s), std::string::npos);
    // Every row of the restore table is as wide as its 11 columns.
    expectEveryRowAsWide(html.text, 11);

    const Written csv = run(2, {}, 0x40000 | 0x4000 | 0x8000000000000ULL);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records r = delimited::parse(csv.text);
    ASSERT_EQ(r.error, "");
    const auto lines = backupLines(r, "Job ID"s);
    ASSERT_EQ(lines.size(), 4u) << csv.text;
    for (const auto& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line[0];
    EXPECT_EQ(lines[1][0], "911, (1)");
    bool media = false;
    for (const auto& f : lines[1]) media = media || f == "A001, B<002>, C003";
    EXPECT_TRUE(media);
}

// Golden files: a restore row in HTML and in delimited text.
TEST_F(JobHistoryBackup, RestoreRowGoldens) {
    Row job = restoreJob(921);
    job["o_mediaList"] = q("A001, B002");
    m_restore = {job};
    const Written csv = run(2, {}, 0, "", ", ");
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const size_t title = csv.text.find("Data Recovery Jobs"s);
    ASSERT_NE(title, std::string::npos) << csv.text;
    const size_t end = csv.text.find('\n', csv.text.find("\n921", title) + 1);
    expectGoldenFile(kArea, "restore_row.csv", csv.text.substr(title, end + 1 - title));

    const Written html = run(1, {});
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    const size_t from = html.text.rfind("<tr", html.text.find(">921"));
    ASSERT_NE(from, std::string::npos);
    expectGoldenFile(kArea, "restore_row.html",
                     html.text.substr(from, html.text.find("</tr>", from) + 5 - from) + "\n");
}

// Data in the rows under a job (failure reason, description, events,
// options) and in its cells is escaped in both sections; none of it passes
// as mark-up.
TEST_F(JobHistoryBackup, DataUnderAJobIsEscaped) {
    Row backup = backupJob(851);
    backup["o_status"] = "3";
    backup["o_failReason"] = q("<b>disk</b> & full");
    backup["o_jobDescription"] = q("<i>nightly</i>");
    backup["o_subClientName"] = q("sc<1>");
    Row restore = restoreJob(951);
    restore["o_status"] = "3";
    restore["o_failReason"] = q("<b>media</b> gone");
    restore["o_jobDescription"] = q("<i>weekly</i>");
    restore["o_destClientName"] = q("fs<2>");
    m_restore = {restore};
    // The options row of each job (option 34) shows a stored value with mark-up.
    for (int job : {851, 951})
        execSqlite(m_runner.databasePath(),
                   "INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (" +
                       std::to_string(job) + ", 2, " +
                       sqlText(job == 851 ? "<TMMsg_JobOption><backupOpts><networkShare shareUser=\"&lt;svc851&gt;\"/>"
                                            "</backupOpts></TMMsg_JobOption>"
                                          : "<TMMsg_JobOption><restoreOptions><destination destinationClient="
                                            "\"&lt;svc951&gt;\"/></restoreOptions></TMMsg_JobOption>") +
                       ");");
    m_optionAttrs = " option34=\"1\"";
    // Job 20801 has two events (flag 0x4000), one with mark-up characters.
    execSqlite(m_runner.databasePath(), detailrows::kJobEvents);
    const Written w = run(1, {backup, backupJob(20801)}, 0x40000 | 0x4000 | 0x8000000000000ULL);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
    for (const char* escaped : {"&lt;b&gt;disk&lt;/b&gt; &amp; full", "&lt;i&gt;nightly&lt;/i&gt;", "sc&lt;1&gt;",
                                "&lt;b&gt;media&lt;/b&gt; gone", "&lt;i&gt;weekly&lt;/i&gt;", "fs&lt;2&gt;",
                                "&lt;svc851&gt;", "&lt;svc951&gt;", "size &lt; 5 &amp;", "Second event."})
        EXPECT_NE(w.text.find(escaped), std::string::npos) << escaped;
    for (const char* raw : {"<b>disk", "<i>nightly", "sc<1>", "<b>media", "<i>weekly", "fs<2>", "<svc", "size < 5"})
        EXPECT_EQ(w.text.find(raw), std::string::npos) << raw;
}

// The backup form of the options row: for agent types 4, 5, 16, 70, 81 and
// 125 the catalogue text 0x3D0009F9 in the rendered options becomes the
// name of the job's level (2, 256, 1); other agents and levels keep it.
TEST_F(JobHistoryBackup, OptionsRowNamesTheLevelOfSomeAgents) {
    m_runner.installation().addCatalogueText(0x3D0009F9, "Backup level: 2");
    const struct {
        int jobId, appType, level;
        std::string shows;
    } cases[] = {
        {861, 4, 2, "Incremental (block level)"s}, {862, 125, 256, "AL"s},         {863, 16, 1, "F"s},
        {864, 33, 2, "Backup level: 2"},           {865, 5, 4, "Backup level: 2"},
    };
    std::vector<Row> rows;
    for (const auto& c : cases) {
        rows.push_back(backupJob(c.jobId));
        rows.back()["o_appType"] = std::to_string(c.appType);
        rows.back()["o_bkpLevel"] = std::to_string(c.level);
        execSqlite(m_runner.databasePath(),
                   "INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (" +
                       std::to_string(c.jobId) +
                       ", 2, '<TMMsg_JobOption><backupOpts backupLevel=\"2\"/></TMMsg_JobOption>');");
    }
    m_optionAttrs = " option34=\"1\"";
    const Written w = run(1, rows);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].jobId);
        const size_t from = w.text.find(">" + std::to_string(cases[i].jobId) + "<");
        ASSERT_NE(from, std::string::npos);
        const size_t to = i + 1 < std::size(cases) ? w.text.find(">" + std::to_string(cases[i + 1].jobId) + "<")
                                                   : w.text.find("</table>", from);
        const std::string job = w.text.substr(from, to - from);
        const size_t options = job.find("jobOptions");
        ASSERT_NE(options, std::string::npos) << job;
        EXPECT_NE(job.find("<li>" + cases[i].shows + "</li>", options), std::string::npos) << job.substr(options);
    }
}

// Size fields of delimited text by operation type and status: operation 58
// has no application size (N/A in the size and the compression field); a
// job of status 2, 4 or 9 has no saving on media.
TEST_F(JobHistoryBackup, SizeFieldsByOperationAndStatus) {
    const std::string na = "N/A";  // the not-available text
    const struct {
        int jobId;
        Row changes;
        std::string size, compression, saving;
    } cases[] = {
        {871, {{"o_opType", "58"}}, na, na, "75.00%"},
        {872, {{"o_status", "2"}}, "1048576", "50.00%", na},
        {873, {{"o_status", "9"}}, "1048576", "50.00%", na},
        {874, {{"o_status", "4"}}, "1048576", "50.00%", na},
        {875, {{"o_compBkpSize", "0"}}, "1048576", "0%", "75.00%"},
    };
    std::vector<Row> rows;
    for (const auto& c : cases) {
        rows.push_back(backupJob(c.jobId));
        for (const auto& [column, value] : c.changes) rows.back()[column] = value;
    }
    const Written w = run(2, rows, 0, "", ", ");
    ASSERT_EQ(w.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    const delimited::Records r = delimited::parse(w.text);
    ASSERT_EQ(r.error, "");
    const auto lines = backupLines(r, "Job ID"s);
    ASSERT_EQ(lines.size(), std::size(cases) + 1) << w.text;
    size_t compression = lines[0].size();
    for (size_t i = 0; i < lines[0].size(); ++i)
        if (lines[0][i].rfind("Compression rate"s, 0) == 0) compression = i;
    ASSERT_TRUE(compression > 0 && compression + 2 < lines[0].size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].jobId);
        const auto& line = lines[i + 1];
        ASSERT_EQ(line.size(), lines[0].size());
        EXPECT_EQ(line[compression - 1], cases[i].size);
        EXPECT_EQ(line[compression], cases[i].compression);
        // The size on media and, a field of its own, its saving.
        EXPECT_EQ(line[compression + 1], "262144");
        EXPECT_EQ(line[compression + 2], cases[i].saving);
    }
}
