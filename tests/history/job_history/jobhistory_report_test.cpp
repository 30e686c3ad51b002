// The job history report (7784, 7795) on fixed rows of the administrative
// history procedure and the stub recall procedure: the driver's sections,
// messages, headings and statuses, the administrative section's cells, and
// the bare-metal recovery details from a job's stored options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "report/history/job_history/genReportsJobHistory.h"
#include "BodyOverride.h"
#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Db/Proc/RptGetReplicaStats.h"
#include "Db/Proc/RptStubRecallHistory.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HistoryRows.h"
#include "HtmlCheck.h"
#include "JobHistorySections.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "rptValueText.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "CNMessageBase.h"
#include "TestFiles.h"

using namespace std::string_literals;

using historyrows::q;
using historyrows::Row;
using namespace jobhistorytest;

namespace {

const char* const kArea = "jobhistory";
constexpr long long kTask = 77841;

Row pair() {
    return {{"o_jobId", "501"},
            {"o_pairId", "1"},
            {"o_clientId", "3"},
            {"o_clientName", q("fs01")},
            {"o_replicaSetName", q("Finance replica set")}};
}

Row adminJob(int jobId, int opType, int status = 1) {
    return {{"o_rowType", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_opType", std::to_string(opType)},
            {"o_status", std::to_string(status)},
            {"o_startTime", "1765000000"},
            {"o_endTime", "1765001200"},
            {"o_userName", q("admin")},
            {"o_hivecellId", "2"},
            {"o_cellName", q("mgmtsrv01")},
            {"o_failureReason", "NULL"},
            {"o_jobDescription", "NULL"}};
}

Row summaryRow(int opType, int total) {
    return {{"o_rowType", "1"},
            {"o_opType", std::to_string(opType)},
            {"o_total", std::to_string(total)},
            {"o_completed", std::to_string(total)}};
}

Row recall(int id) {
    return {{"o_recallId", std::to_string(id)},
            {"o_srcClientId", "3"},
            {"o_srcClientName", q("fs01")},
            {"o_destClientId", "3"},
            {"o_destClientName", q("fs01")},
            {"o_appType", "33"},
            {"o_appTypeName", q("Windows File System")},
            {"o_size", "1024"},
            {"o_userName", q("jsmith")},
            {"o_startTime", "1765000000"},
            {"o_endTime", "1765000060"},
            {"o_status", "1"},
            {"o_objectName", q("a.txt")},
            {"o_srcClientGrp", "NULL"},
            {"o_destClientGrp", "NULL"}};
}

const std::string kBroken = "SELECT * FROM rpt_no_such_table;";

class JobHistoryRows : public ::testing::Test {
protected:
    JobHistoryRows() : m_runner("rpt-jobhistory-rows") {}

    struct Written {
        int status = -1;
        std::vector<JobPendingCause> causes;
        std::vector<std::string> files;
        std::string text;  // the main file
        std::string all;   // every file, in name order
    };
    // admin / recalls: rows, or a whole body when `adminBody` / `recallBody`
    // is given.
    Written run(int type, int format, const std::vector<Row>& admin, const std::vector<Row>& recalls,
                unsigned long long flags = 0, const std::string& adminBody = "", const std::string& recallBody = "",
                const std::string& optionAttrs = "", const std::string& pairBody = "") {
        historyrows::setTask(m_runner.databasePath(), kTask, type, format, flags, "", optionAttrs);
        BodyOverride p(m_runner.databasePath(), "RptGetReplicaStats",
                       pairBody.empty() ? historyrows::bodyOf(kPairColumns, {}) : pairBody);
        BodyOverride a(m_runner.databasePath(), "RptAdminHistoryInfo",
                       adminBody.empty() ? historyrows::bodyOf(kAdminColumns, admin) : adminBody);
        BodyOverride r(m_runner.databasePath(), "RptStubRecallHistory",
                       recallBody.empty() ? historyrows::bodyOf(kRecallColumns, recalls) : recallBody);
        // The backup jobs section: no rows unless a test gives them.
        BodyOverride b(m_runner.databasePath(), "RptBkpHistoryInfo", historyrows::bodyOf(kBackupColumns, {}));
        BodyOverride rs(m_runner.databasePath(), "RptRstHistoryInfo", historyrows::bodyOf(kRestoreColumns, {}));
        const ReportJobResult res = m_runner.run(++m_job, type, kTask);
        Written out;
        out.status = res.status;
        out.causes = res.causes;
        out.files = res.files;
        for (const std::string& f : res.files) {
            const std::string text = testfiles::readFile(f);
            out.all += text;
            if (out.text.empty()) out.text = text;
        }
        return out;
    }
    static void expectCause(const Written& w, genRepStatus cause) {
        if (cause == GEN_REP_SUCCESS) {
            EXPECT_TRUE(w.causes.empty());
            return;
        }
        ASSERT_EQ(w.causes.size(), 1u);
        EXPECT_EQ(w.causes[0].messageId, genReportBase::getGUIErrorId(cause));
    }

    ReportJobRunner m_runner;
    long long m_job = 778400;
};

// Positions of texts in order ("" texts must be absent).
bool inOrder(const std::string& text, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& p : parts) {
        const size_t found = text.find(p, at);
        if (found == std::string::npos) return false;
        at = found + p.size();
    }
    return true;
}

}  // namespace

// The driver: sections by type, messages of sections without rows, the data
// rule, and the statuses of failures.
TEST_F(JobHistoryRows, DriverSectionsMessagesAndStatuses) {
    const std::string noAdmin = "No administrative jobs were found for the selected criteria."s,
                      noBackup = "No data management jobs were found for the selected criteria."s,
                      noReplica = "No replication statistics were found for the selected criteria."s,
                      noRestore = "No data recovery jobs were found for the selected criteria."s,
                      noRecall = "No stub recall jobs were found for the selected criteria."s;
    const std::string recallHeader = "Recalled Items"s;
    const struct {
        const char* what;
        int type;
        std::vector<Row> admin;
        std::vector<Row> recalls;
        std::string adminBody, recallBody;
        int status;
        genRepStatus cause;
        std::vector<std::string> shown;  // in this order
        std::vector<std::string> absent;
    } cases[] = {
        {"7784 without rows", 7784, {}, {}, "", "", GEN_REP_SUCCESS, GEN_REP_NO_DATA, {noAdmin}, {noBackup, "Notes:"}},
        {"7784 with jobs",
         7784,
         {adminJob(501, 9)},
         {recall(1)},
         "",
         "",
         GEN_REP_SUCCESS,
         GEN_REP_SUCCESS,
         {"501", "Notes:"},
         {noAdmin, noBackup, recallHeader}},
        {"7795 with recalls only",
         7795,
         {},
         {recall(1)},
         "",
         "",
         GEN_REP_SUCCESS,
         GEN_REP_SUCCESS,
         {noAdmin, noBackup, noReplica, noRestore, recallHeader, "a.txt"},
         {noRecall}},
        {"7795 without rows",
         7795,
         {},
         {},
         "",
         "",
         GEN_REP_SUCCESS,
         GEN_REP_NO_DATA,
         {noAdmin, noBackup, noReplica, noRestore, noRecall},
         {}},
        {"7795 recall database error",
         7795,
         {adminJob(501, 9)},
         {},
         "",
         kBroken,
         GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR,
         {"501", noBackup, noReplica, noRestore},
         {noRecall}},
        {"7795 administrative database error",
         7795,
         {},
         {recall(1)},
         kBroken,
         "",
         GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR,
         {},
         {noAdmin, noBackup, recallHeader}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = run(c.type, 1, c.admin, c.recalls, 0, c.adminBody, c.recallBody);
        EXPECT_EQ(w.status, c.status) << m_runner.logs().all();
        expectCause(w, c.cause);
        EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
        EXPECT_TRUE(inOrder(w.text, c.shown)) << w.text;
        for (const std::string& a : c.absent) EXPECT_EQ(w.text.find(a), std::string::npos) << a;
    }
}

// The embedded replication statistics of the backup job summary: its rows
// count as data; its database error lets the restore and recall sections
// run and ends the report with 3.
TEST_F(JobHistoryRows, ReplicationSection) {
    const std::string noAdmin = "No administrative jobs were found for the selected criteria."s,
                      noReplica = "No replication statistics were found for the selected criteria."s,
                      noRestore = "No data recovery jobs were found for the selected criteria."s,
                      noRecall = "No stub recall jobs were found for the selected criteria."s;
    const struct {
        const char* what;
        std::vector<Row> admin, recalls;
        std::string pairBody;
        int status;
        genRepStatus cause;
        std::vector<std::string> shown;
        std::string absent;
    } cases[] = {
        {"pairs only",
         {},
         {},
         historyrows::bodyOf(kPairColumns, {pair()}),
         GEN_REP_SUCCESS,
         GEN_REP_SUCCESS,
         {noAdmin, "Finance replica set", noRestore, noRecall},
         noReplica},
        {"database error",
         {adminJob(501, 9)},
         {recall(1)},
         kBroken,
         GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR,
         {"501", noRestore, "Recalled Items"s, "a.txt"},
         noReplica},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = run(7795, 1, c.admin, c.recalls, 0, "", "", "", c.pairBody);
        EXPECT_EQ(w.status, c.status) << m_runner.logs().all();
        expectCause(w, c.cause);
        EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
        EXPECT_TRUE(inOrder(w.text, c.shown)) << w.text;
        EXPECT_EQ(w.text.find(c.absent), std::string::npos);
    }
}

// Each file of the delimited form begins with its first line, after the
// byte-order mark: the sections the report takes from the backup job
// summary and the stub recall history too, and a section without rows,
// whose message is its first line.
TEST_F(JobHistoryRows, SectionFilesBeginWithTheirFirstLine) {
    const Written w = run(7795, 2, {adminJob(501, 9)}, {recall(1)}, 0, "", "", "",
                          historyrows::bodyOf(kPairColumns, {pair()}));
    ASSERT_EQ(w.status, GEN_REP_SUCCESS) << m_runner.logs().all();
    std::set<std::string> sections;
    for (const std::string& f : w.files) {
        std::string text = testfiles::readFile(f);
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        const std::string name = f.substr(f.rfind('/') + 1);
        sections.insert(name.substr(name.rfind('_') + 1));
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_TRUE(text[0] != '\n' && text[0] != '\r') << name << ":\n" << text.substr(0, 80);
    }
    for (const char* s : {"AdminDetails.csv", "DataManagement.csv", "ReplicaStats.csv", "Restore.csv", "StubRecall.csv"})
        EXPECT_EQ(sections.count(s), 1u) << s;
}

// Headings of the condensed format: 7795 only, format 3 only.
TEST_F(JobHistoryRows, CondensedHeadings) {
    const std::vector<std::string> headings = {"Administrative Jobs"s, "Data Management Jobs"s, "Data Recovery Jobs"s};
    const struct {
        int type;
        int format;
        bool shown;
    } cases[] = {{7795, 3, true}, {7795, 1, false}, {7784, 3, false}, {7795, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " format " + std::to_string(c.format));
        const Written w = run(c.type, c.format, {adminJob(501, 9)}, {recall(1)});
        ASSERT_EQ(w.status, GEN_REP_SUCCESS);
        EXPECT_EQ(inOrder(w.all, {">" + headings[0] + "<", ">" + headings[1] + "<", ">" + headings[2] + "<"}), c.shown);
        if (c.format == 3) {
            EXPECT_EQ(htmlcheck::balanceProblem(w.text), "");
        }
    }
}

// The XML form of both types: one document, its root closed and ended
// with a line feed.
TEST_F(JobHistoryRows, XmlFormWritesTheDocument) {
    for (int type : {7784, 7795}) {
        SCOPED_TRACE(type);
        const Written w = run(type, 12, {adminJob(501, 9)}, {recall(1)});
        EXPECT_EQ(w.status, GEN_REP_SUCCESS);
        const std::string end = "</Rpt_AllJobReport>\n";
        ASSERT_GE(w.text.size(), end.size());
        EXPECT_EQ(w.text.substr(w.text.size() - end.size()), end);
    }
}

// The administrative section's cells: operation-type names, job texts,
// colours, durations, details by operation type, the failure-reason row.
TEST_F(JobHistoryRows, AdministrativeCells) {
    Row update4 = adminJob(601, 35);
    update4["o_ER_BkpLevel"] = "4";
    Row update1 = adminJob(602, 35);
    update1["o_ER_BkpLevel"] = "1";
    Row remote = adminJob(603, 9);
    remote["o_hivecellId"] = "3";
    remote["o_cellName"] = q("lab-cell");
    Row running = adminJob(604, 9, 0);
    running["o_state"] = "1";
    running["o_endTime"] = "0";
    Row startless = adminJob(609, 9, 0);  // running, its start unknown
    startless["o_state"] = "1";
    startless["o_endTime"] = "0";
    startless["o_startTime"] = "-20";
    Row painted = adminJob(605, 9, 1);
    painted["o_taskStatus"] = "1";
    Row unknownAgent = adminJob(606, 62);
    unknownAgent["o_srmAgentName"] = q("Unknown");
    unknownAgent["o_reportName"] = q("Capacity <b>report</b>");
    Row agent = adminJob(607, 62);
    agent["o_srmAgentName"] = q("File Agent");
    Row copy = adminJob(608, 31);
    copy["o_cloudId"] = "2";
    copy["o_agcId"] = "0";
    Row marked = adminJob(610, 9);
    marked["o_initFrom"] = "3";
    marked["o_hivecellId"] = "4";
    marked["o_cellName"] = q("east <2>");
    const std::vector<Row> rows = {summaryRow(9, 3), summaryRow(35, 2), update4, update1, remote, running,
                                   painted,          unknownAgent,      agent,   copy,    marked, startless};

    const Written csv = run(7784, 2, rows, {}, 0x20000000 | 0x40000);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records records = delimited::parse(csv.all);
    ASSERT_EQ(records.error, "");
    auto line = [&](const std::string& job) {
        for (const auto& r : records.records)
            if (!r.empty() && r[0].rfind(job, 0) == 0) return r;
        return std::vector<std::string>();
    };
    for (const char* job : {"601", "602", "603(lab-cell)", "604", "605", "606", "607", "608"})
        ASSERT_GE(line(job).size(), 9u) << job << csv.all;
    EXPECT_NE(line("601")[2], "Software Update (Full)"s);  // level 4: the plain name
    EXPECT_EQ(line("602")[2], "Software Update (Full)"s);
    EXPECT_EQ(line("603(lab-cell)").size(), line("601").size());
    EXPECT_EQ(line("608")[2], "Auxiliary Copy to Cloud"s);
    // Running: its state's text; the duration up to the report's time.
    EXPECT_EQ(line("604")[1], "Active"s);
    EXPECT_NE(line("604")[5], "N/A"s);
    // Without its start: not available, never a duration from time zero.
    ASSERT_GE(line("609").size(), 9u) << csv.all;
    EXPECT_EQ(line("609")[5], "N/A");
    // Details: agent "Unknown" gives no agent line, another agent one.
    EXPECT_EQ(line("606")[7].find("Agent type"s), std::string::npos);
    EXPECT_NE(line("607")[7].find("Agent type: File Agent"s), std::string::npos);
    EXPECT_NE(line("608")[7].find("Storage Policy Copy: "s + "All Copies"s), std::string::npos);
    // No reason stored: text writes the field all the same.
    const size_t fields = line("601").size();
    for (const char* job : {"602", "604", "605", "606", "607", "608"}) EXPECT_EQ(line(job).size(), fields) << job;

    const Written html = run(7784, 1, rows, {}, 0x20000000 | 0x40000);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    EXPECT_EQ(htmlcheck::balanceProblem(html.text), "");
    for (const auto& table : htmlcheck::tableRowWidths(html.text))
        for (int w : table) EXPECT_EQ(w, table[0]);
    // The task-status row is painted whatever its status; the report name is
    // data.
    EXPECT_NE(html.text.find("bgcolor=\"#FF3366\""), std::string::npos);
    EXPECT_NE(html.text.find("Capacity &lt;b&gt;report&lt;/b&gt;"), std::string::npos);
    // A job started elsewhere: the domain name as data, its footnote mark as
    // mark-up.
    std::string mark;
    rptvt::addSymbol(mark, "* ", 1);
    EXPECT_NE(html.text.find("610(east &lt;2&gt;)" + mark + "<BR>"), std::string::npos) << mark;
    // No failure reason stored: no failure row in HTML (its caption is the
    // row's label).
    EXPECT_EQ(html.text.find("<U>Failure reason</U>:"s), std::string::npos);
}

// A details line is written only with a value: an empty report name or agent
// (a storage-resource report job, 62; a report job, 17) leaves no label
// with nothing after it, in HTML and in text; a value keeps its line.
TEST_F(JobHistoryRows, DetailsWriteNoLabelWithoutAValue) {
    Row empty = adminJob(621, 62);
    empty["o_reportName"] = q("");
    empty["o_srmAgentName"] = q("");
    Row reportJob = adminJob(622, 17);
    reportJob["o_reportName"] = q("");
    Row named = adminJob(623, 62);
    named["o_reportName"] = q("Capacity");
    named["o_srmAgentName"] = q("File Agent");
    const std::vector<Row> rows = {summaryRow(62, 2), summaryRow(17, 1), empty, reportJob, named};
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        const Written w = run(7784, format, rows, {});
        ASSERT_EQ(w.status, GEN_REP_SUCCESS);
        for (const char* label : {"Report Name:", "Agent type:"}) {
            // Only job 623 has the line, and its value follows the label.
            const size_t at = w.all.find(label);
            ASSERT_NE(at, std::string::npos) << label << w.all;
            EXPECT_EQ(w.all.find(label, at + 1), std::string::npos) << label << w.all;
            EXPECT_GT(at, w.all.find("623")) << label;
        }
        EXPECT_NE(w.all.find("Report Name: Capacity"), std::string::npos) << w.all;
        EXPECT_NE(w.all.find("Agent type: File Agent"), std::string::npos) << w.all;
    }
}

TEST_F(JobHistoryRows, SummaryTableAndJobRowGoldens) {
    Row job = adminJob(701, 9);
    job["o_libraryId"] = "1";
    job["o_libName"] = q("Tape Library 01");
    job["o_totalSize"] = "1048576";
    const Written csv = run(7784, 2, {summaryRow(9, 1), job}, {});
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    ASSERT_EQ(csv.files.size(), 3u);  // the report and its "Summary" and "Details" files
    std::string summary, details;
    for (const std::string& f : csv.files) {
        if (f.find("_Summary.csv") != std::string::npos) summary = testfiles::readFile(f);
        if (f.find("_Details.csv") != std::string::npos) details = testfiles::readFile(f);
    }
    expectGoldenFile(kArea, "summary_7784.csv", summary);
    expectGoldenFile(kArea, "job_row_7784.csv", details);
}

// The sizes of an administrative job's details say what they count: an
// auxiliary copy (13, 104, 31) shows the data it copied and the job's data
// size under captions of their own (both read "Size"); another job keeps
// its one "Size" line.  HTML and delimited text alike.
TEST_F(JobHistoryRows, AuxiliaryCopySizesSayWhatTheyCount) {
    struct Case {
        int opType;
        std::vector<std::string> captions;  // the size lines of its details, in order
    };
    const Case cases[] = {
        {31, {"Data Copied: ", "Data Size: "}},
        {13, {"Data Copied: ", "Data Size: "}},
        {104, {"Data Copied: ", "Data Size: "}},
        {9, {"Size: "}},
    };
    for (int format : {1, 2}) {
        const std::string mark = format == 1 ? "<LI>" : "#";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.opType) + " format " + std::to_string(format));
            Row job = adminJob(720, c.opType);
            job["o_auxCopySize"] = "2147483648";
            job["o_totalSize"] = "3221225472";
            const Written out = run(7784, format, {summaryRow(c.opType, 1), job}, {});
            ASSERT_EQ(out.status, GEN_REP_SUCCESS);
            std::vector<std::string> seen;
            for (const char* caption : {"Data Copied: ", "Data Size: ", "Size: "})
                for (size_t at = out.all.find(mark + caption); at != std::string::npos;
                     at = out.all.find(mark + caption, at + 1))
                    seen.push_back(caption);
            EXPECT_EQ(seen, c.captions) << out.all;
        }
    }
}

TEST(JobHistoryStatusWhere, ListsStatusValuesInOrder) {
    const struct {
        int64_t flags;
        bool set;
        const char* clause;
    } cases[] = {
        {0, false, ""},
        {0x200 | 0x80000, true, "status in (2, 9, 4)"},
        {0x100 | 0x1000000, true, "status in (1, 3)"},
        {0x80000 | 0x100 | 0x200 | 0x1000000, true, "status in (1, 3, 2, 9, 4)"},
    };
    for (const auto& c : cases) {
        std::string out = "x ";
        EXPECT_EQ(genReportsJobHistory::needStatusWhere(c.flags, out), c.set);
        EXPECT_EQ(out, std::string("x ") + c.clause);
    }
}

// The bare-metal recovery details of an operation-type-89 job from its
// stored options: all six lines, "DHCP", no client, no response part.
TEST_F(JobHistoryRows, BareMetalRecoveryLines) {
    const std::string db = m_runner.databasePath();
    const std::string base =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption><vmRequest>"
        "<vmOpReq><details><vCenter esxServer=\"esx01\" vCenterName=\"vc01\"><dataStore name=\"ds1\"/></vCenter>"
        "</details>";
    const std::string response =
        "<response><clients><network><interfaces><interface><protocol dhcp=\"DHCP\"><address ip=\"10.0.0.42\"/>"
        "</protocol></interface></interfaces></network></clients></response>";
    const std::string end = "</vmOpReq></vmRequest></reportJobOption></TMMsg_JobOption>";
    auto withDhcp = [&](const char* dhcp) {
        std::string r = response;
        r.replace(r.find("DHCP"), 4, dhcp);
        return r;
    };
    const struct {
        const char* what;
        std::string options;
        int clientId;
        std::vector<std::string> lines;
    } cases[] = {
        {"fixed address",
         base + withDhcp("0") + end,
         3,
         {"File Server 01", "fileserver01.corp.example.net", "vc01", "esx01", "ds1", "10.0.0.42"}},
        {"address from DHCP",
         base + withDhcp("1") + end,
         3,
         {"File Server 01", "fileserver01.corp.example.net", "vc01", "esx01", "ds1", "DHCP"}},
        {"no response part", base + end, 3, {"File Server 01", "fileserver01.corp.example.net"}},
        {"no client", base + withDhcp("0") + end, 0, {}},
    };
    const std::vector<std::string> labels = {"Client", "Host Name", "vCenter", "ESX Server", "Datastore", "IP Address"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        execSqlite(db, "UPDATE TM_Task SET xmlOptions = " + sqlText(c.options) +
                           " WHERE taskId = 2930001; DELETE FROM TM_TaskClient WHERE taskId = 2930001;" +
                           (c.clientId ? "INSERT INTO TM_TaskClient (taskId, clientId) VALUES (2930001, " +
                                             std::to_string(c.clientId) + ");"
                                       : std::string()));
        const Written csv = run(7784, 2, {adminJob(3200104, 89)}, {});
        ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
        std::string expected;
        for (size_t i = 0; i < c.lines.size(); ++i) expected += (i ? " #" : "#") + labels[i] + ": " + c.lines[i];
        const size_t at = csv.all.find("3200104");
        ASSERT_NE(at, std::string::npos);
        const std::string row = csv.all.substr(at, csv.all.find('\n', at) - at);
        if (expected.empty()) {
            EXPECT_EQ(row.find(labels[0] + ":"), std::string::npos) << row;
        } else {
            EXPECT_NE(row.find(expected + ","), std::string::npos) << row;
        }
        if (c.lines.size() == 6 && c.lines[5] != "DHCP") expectGoldenFile(kArea, "bare_metal_lines.csv", row + "\n");
        // The options document is logged redacted, never in the clear.
        EXPECT_FALSE(m_runner.logs().contains("Job options XML for job [3200104] : [<?xml")) << c.what;
    }
}

// A section file of the multi-file form that cannot be started (its name
// is held by a link): the report stops with a write error (the job ends
// with 18), and discarding it removes the files it wrote.
TEST_F(JobHistoryRows, SectionFileThatCannotBeStartedIsAWriteError) {
    historyrows::setTask(m_runner.databasePath(), kTask, 7795, 2, 0, "");
    BodyOverride a(m_runner.databasePath(), "RptAdminHistoryInfo",
                   historyrows::bodyOf(kAdminColumns, {adminJob(1, 9)}));
    const std::string reports = m_runner.installation().reportsDir();
    const std::string stem = reports + "/JobHistory_4242_" + std::to_string(getpid()) + "_1700000000_";
    ASSERT_EQ(::symlink("/dev/null", (stem + "DataManagement.csv").c_str()), 0);
    genReportsJobHistory report(7795, 4242);
    report.setReportTime(1700000000);
    report.setFormat(2);
    report.setTextDelim(",");
    ASSERT_TRUE(report.isMultiFileReport());
    EXPECT_EQ(report.getDetailedJobInfo(), GEN_REP_FAILURE);
    EXPECT_TRUE(report.hasWriteError());
    report.insertNotes(0, nullptr);
    EXPECT_NE(testfiles::readFile(stem + "AdminDetails.csv").find("1,"), std::string::npos);
    report.discardReportFiles();
    EXPECT_FALSE(testfiles::exists(stem + "AdminDetails.csv"));
    ::unlink((stem + "DataManagement.csv").c_str());
}

// The job's options go into the XML message and the options row without
// any credential: the message holds the redacted form, the log never the
// clear text.
TEST_F(JobHistoryRows, OptionsCarryNoCredential) {
    const std::string db = m_runner.databasePath();
    const std::string options =
        // Stored without a declaration: the reader puts one in front.
        "<TMMsg_JobOption><reportJobOption>"
        "<reportOption><commonOpt reportType=\"7715\"><outputOptions format=\"1\" userName=\"svc\" "
        "password=\"s3cret-pw\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>";
    execSqlite(db, "INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (778, 2, " +
                       sqlText(options) + ");");
    historyrows::setTask(db, kTask, 7784, 1, 0, "", " option34=\"1\"");

    // The message form.
    genReportsJobHistory report(7784, 1);
    CNMessageBase jobOptions("TMMsg::JobOption");
    jobOptions.object("reportJobOption")->object("reportOption")->setInt64("option34", 1);
    report.setReportOptions(jobOptions);
    RptAdminHistoryInfo_t row;
    row.o_jobId = 778;
    CNMessageBase summary("Rpt::AdminJobSummary");
    report.getOptionsList(row, summary);
    ASSERT_TRUE(summary.has("jobOptions"));
    std::string xml;
    ASSERT_EQ(summary.serialize(xml), 0);
    EXPECT_EQ(xml.find("s3cret-pw"), std::string::npos) << xml;
    EXPECT_NE(xml.find("svc"), std::string::npos) << xml;

    // The options row of the HTML report.
    const Written html = run(7784, 1, {adminJob(778, 9)}, {}, 0, "", "", " option34=\"1\"");
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    EXPECT_EQ(html.text.find("s3cret-pw"), std::string::npos);
    EXPECT_FALSE(m_runner.logs().contains("s3cret-pw"));
}
