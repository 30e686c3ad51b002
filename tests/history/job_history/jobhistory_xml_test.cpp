// The job history report's XML document (7784, 7795): sections by type and
// result, the root closed on every way out, fragments without declarations,
// fields of the administrative, backup and restore fragments; every
// document parsed with Xerces-C.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "CNMessageRegistry.h"
#include "DetailRows.h"
#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Golden.h"
#include "HistoryRows.h"
#include "JobHistorySections.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "ZoneForTest.h"
#include "TestFiles.h"
#include "XmlParse.h"
#include "genRepStatus.h"
#include "genReportBase.h"

using namespace std::string_literals;

using historyrows::q;
using historyrows::Row;
using namespace jobhistorytest;

namespace {

constexpr long long kTask = 77841;
const std::string kBroken = "SELECT * FROM rpt_no_such_table;";

Row adminJob(int jobId) {
    return {{"o_rowType", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_opType", "9"},
            {"o_status", "1"},
            {"o_startTime", "1765000000"},
            {"o_endTime", "1765001200"},
            {"o_userName", q("admin")},
            {"o_hivecellId", "2"},
            {"o_cellName", q("mgmtsrv01")},
            {"o_failureReason", "NULL"},
            {"o_jobDescription", "NULL"},
            {"o_mountPathName", "NULL"}};
}

Row typed(int type, int total) { return {{"o_type", std::to_string(type)}, {"o_total", std::to_string(total)}}; }

Row backupJob(int jobId) {
    return {{"o_type", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_hivecellId", "2"},
            {"o_clientName", q("fs01")},
            {"o_appType", "33"},
            {"o_appTypeName", q("Windows File System")},
            {"o_subClientName", q("default")},
            {"o_status", "1"},
            {"o_servStartDate", "1765000000"},
            {"o_servEndDate", "1765000600"},
            {"o_uncompSize", "1048576"},
            {"o_clientOwnersList", "NULL"},
            {"o_failReason", "NULL"},
            {"o_jobDescription", "NULL"}};
}

Row restoreJob(int jobId) {
    return {{"o_type", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_hivecellId", "2"},
            {"o_srcClientName", q("fs01")},
            {"o_destClientName", q("fs02")},
            {"o_status", "1"},
            {"o_rstSize", "1024"},
            {"o_mediaList", q("A001")},
            {"o_failReason", "NULL"},
            {"o_jobDescription", "NULL"}};
}

class JobHistoryXml : public ::testing::Test {
protected:
    JobHistoryXml() : m_runner("rpt-jobhistory-xml") {}

    struct Written {
        int result = -1;
        std::string text;
    };
    Written run(int type, const std::vector<Row>& admin, const std::vector<Row>& backup,
                const std::vector<Row>& restore, const std::string& adminBody = "", const std::string& backupBody = "",
                const std::string& restoreBody = "") {
        historyrows::setTask(m_runner.databasePath(), kTask, type, 12, m_flags, m_selection, m_optionAttrs);
        BodyOverride a(m_runner.databasePath(), "RptAdminHistoryInfo",
                       adminBody.empty() ? historyrows::bodyOf(kAdminColumns, admin) : adminBody);
        BodyOverride b(m_runner.databasePath(), "RptBkpHistoryInfo",
                       backupBody.empty() ? historyrows::bodyOf(kBackupColumns, backup) : backupBody);
        BodyOverride r(m_runner.databasePath(), "RptRstHistoryInfo",
                       restoreBody.empty() ? historyrows::bodyOf(kRestoreColumns, restore) : restoreBody);
        const ReportJobResult res = m_runner.run(++m_job, type, kTask);
        Written out;
        out.result = resultOf(res.causes, res.status);
        for (const std::string& f : res.files) out.text += testfiles::readFile(f);
        return out;
    }

    ReportJobRunner m_runner;
    long long m_job = 778450;
    unsigned long long m_flags = 0x20000000;  // the user column
    std::string m_selection;                  // job selection options of the report option
    std::string m_optionAttrs;                // attributes of the report option
};

}  // namespace

// Sections by type and result: the document parses, holds no declaration
// but its own, and ends with the root's end tag and a line feed whatever
// happened.
TEST_F(JobHistoryXml, SectionsAndResults) {
    Row mounted = adminJob(1002);
    mounted["o_mountPathName"] = q("/mnt/lib1");
    const struct {
        const char* what;
        int type;
        std::vector<Row> admin, backup, restore;
        std::string adminBody;
        int result;
        size_t adminJobs, backupJobs, restoreJobs;
    } cases[] = {
        {"7784 without rows", 7784, {}, {}, {}, "", GEN_REP_NO_DATA, 0, 0, 0},
        {"7784 ignores the backup rows", 7784, {adminJob(1001)}, {backupJob(2001)}, {}, "", GEN_REP_SUCCESS, 1, 0, 0},
        {"7795 with restores only", 7795, {}, {}, {restoreJob(3001)}, "", GEN_REP_SUCCESS, 0, 0, 1},
        {"7795 administrative database error",
         7795,
         {},
         {backupJob(2001)},
         {restoreJob(3001)},
         kBroken,
         GEN_REP_DB_ERROR,
         0,
         0,
         0},
        {"total rows of 0 after jobs",
         7795,
         {},
         {backupJob(2001), typed(2, 0), backupJob(2002)},
         {restoreJob(3001), typed(2, 0), restoreJob(3002)},
         "",
         GEN_REP_SUCCESS,
         0,
         1,
         1},
        {"total rows of 0 first",
         7795,
         {},
         {typed(2, 0), backupJob(2001)},
         {typed(2, 0), restoreJob(3001)},
         "",
         GEN_REP_NO_DATA,
         0,
         0,
         0},
        {"two administrative jobs, one summary",
         7795,
         {mounted, adminJob(1003), {{"o_rowType", "1"}, {"o_total", "2"}}},
         {},
         {},
         "",
         GEN_REP_SUCCESS,
         2,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = run(c.type, c.admin, c.backup, c.restore, c.adminBody);
        EXPECT_EQ(w.result, c.result) << m_runner.logs().all();
        const XmlParsed doc = parseXml(w.text);
        ASSERT_EQ(doc.errors, 0u) << w.text;
        ASSERT_EQ(doc.root, "Rpt_AllJobReport") << w.text;
        EXPECT_EQ(w.text.rfind("<?xml"), 0u);
        const std::string end = "</Rpt_AllJobReport>\n";
        ASSERT_GE(w.text.size(), end.size());
        EXPECT_EQ(w.text.substr(w.text.size() - end.size()), end);
        EXPECT_EQ(doc.childCount("Rpt_AdminJobSummary"), c.adminJobs) << w.text;
        EXPECT_EQ(doc.childCount("Rpt_BackupJobDetails"), c.backupJobs) << w.text;
        EXPECT_EQ(doc.childCount("Rpt_RestoreJobDetails"), c.restoreJobs) << w.text;
        // A document without data says so, as the page does.
        EXPECT_EQ(doc.childCount("Rpt_Report_Message"), c.result == GEN_REP_NO_DATA ? 1u : 0u) << w.text;
    }
}

// The fragment of a job (its line) by element and job id.
std::string fragmentOf(const std::string& text, const std::string& element, int jobId) {
    const std::string key = " jobId=\"" + std::to_string(jobId) + "\"";
    for (size_t at = text.find("<" + element + " "); at != std::string::npos;
         at = text.find("<" + element + " ", at + 1)) {
        const std::string line = text.substr(at, text.find('\n', at) - at);
        if (line.find(key) != std::string::npos) return line;
    }
    return "";
}

// A field of a fragment: its attribute value, or for lists and
// sub-messages a run of its child elements; absent when present is false.
struct FieldCase {
    std::string fragment;
    const char* field;
    std::string value;
    bool present;
};

void expectFields(const std::vector<FieldCase>& cases, const std::string& text) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " in " + c.fragment);
        ASSERT_FALSE(c.fragment.empty()) << text;
        const std::string attr = " " + std::string(c.field) + "=\"";
        const size_t at = c.fragment.find(attr);
        const bool element = c.fragment.find("<" + std::string(c.field) + ">") != std::string::npos ||
                             c.fragment.find("<" + std::string(c.field) + "/>") != std::string::npos ||
                             c.fragment.find("<" + std::string(c.field) + " ") != std::string::npos;
        EXPECT_EQ(at != std::string::npos || element, c.present);
        if (!c.present) continue;
        if (at != std::string::npos) {
            const size_t from = at + attr.size();
            EXPECT_EQ(c.fragment.substr(from, c.fragment.find('"', from) - from), c.value);
        } else {
            EXPECT_NE(c.fragment.find(c.value), std::string::npos) << c.fragment;
        }
    }
}

// A row with some columns changed.
Row with(Row row, const Row& changes) {
    for (const auto& [column, value] : changes) row[column] = value;
    return row;
}

// Fields of the fragments: set or left out by the row, the N/A texts, a
// character XML cannot carry dropped from a value.
TEST_F(JobHistoryXml, FragmentFields) {
    Row mounted = adminJob(1101);
    mounted["o_mountPathName"] = q("/mnt/lib1");
    Row running = adminJob(1102);  // also: no mount path after one with it
    running["o_status"] = "0";
    running["o_state"] = "1";
    running["o_currentPhaseName"] = q("Scan");
    Row export11 = adminJob(1103);
    export11["o_opType"] = "11";
    export11["o_totalBackupSize"] = "-1";
    export11["o_hivecellId"] = "5";
    export11["o_cellName"] = q("remote-cell");
    Row change = backupJob(2101);
    change["o_percentageChange"] = "-200";
    change["o_clientName"] = "'fs' || char(1) || '01'";
    Row change500 = backupJob(2102);
    change500["o_percentageChange"] = "-500";
    Row compressed = backupJob(2103);
    compressed["o_compBkpSize"] = "262144";
    compressed["o_uncompSize"] = "1048576";
    Row equal = backupJob(2104);
    equal["o_compBkpSize"] = "1048576";
    equal["o_uncompSize"] = "1048576";
    Row copy = restoreJob(3101);
    copy["o_optype"] = "48";
    const Written w =
        run(7795, {mounted, running, export11},
            {change, change500, compressed, equal,
             with(backupJob(2105), {{"o_status", "0"}, {"o_state", "2"}, {"o_currentPhaseName", q("Scan")}}),
             with(backupJob(2106), {{"o_opType", "58"}, {"o_failureErrorCode", "17"}, {"o_sizeOnMedia", "4096"}}),
             with(backupJob(2107), {{"o_appType", "106"}, {"o_uncompSize", "-1"}, {"o_bkpTime", "600"}})},
            {copy});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    const XmlParsed doc = parseXml(w.text);
    ASSERT_EQ(doc.errors, 0u) << w.text;
    ASSERT_EQ(doc.root, "Rpt_AllJobReport") << w.text;
    const std::string na = "N/A"s;
    expectFields(
        {
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1101), "mountPath", "/mnt/lib1", true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1101), "dumpFolder", "/mnt/lib1", true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1101), "cellName", "", false},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "mountPath", na, true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "dumpFolder", na, true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "currentPhase", "Scan", true},
            // An active job has no end: N/A, as on the page.
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "endTime", na, true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1103), "size", na, true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1103), "cellName", "remote-cell", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2101), "sizeChange", na + "**", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2101), "client", "fs01", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2102), "sizeChange", na + "***", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2103), "compressionSaving", "75.00%", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2104), "compressionSaving", "", false},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2104), "currentSize", "", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2104), "currentThroughput", "", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2104), "state", "0", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2105), "state", "2", true},
            // A backup fragment has no phase, error code or size on media;
            // every operation type shows its application size.
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2105), "currentPhase", "", false},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2106), "applicationSize", "1024.00 KB", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2106), "failureErrorCode", "", false},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2106), "sizeOnMedia", "", false},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2107), "throughput", "0", true},
            {fragmentOf(w.text, "Rpt_RestoreJobDetails", 3101), "opType48", "1", true},
            {fragmentOf(w.text, "Rpt_RestoreJobDetails", 3101), "workflowJob", "", false},
        },
        w.text);
}

// Fields the details cell and the Part give and the XML once missed: the
// update status of an update job (each client's line apart), the media of
// an export job (through the export rule) and of a data-aging job (the
// media it pruned), the name of
// operation type 0 in a job row (not the summary rows' "All"), and a
// restore job's agent without the blanks that pad its abbreviation.
TEST_F(JobHistoryXml, AdminFieldsAsTheDetailsShowThemAndAgentsUnpadded) {
    execSqlite(m_runner.databasePath(),
               "INSERT INTO JMMorvaneUpdateStatus (jobId, hiveCellId, clientId, clientName, status) VALUES "
               "(1201, 2, 3, 'fs01 & co', 1), (1201, 2, 4, 'web01', 2);");
    Row update = adminJob(1201);
    update["o_opType"] = "35";
    Row exported = adminJob(1202);
    exported["o_opType"] = "11";
    exported["o_MediaUsed"] = q("[A001][x][y][z][B002][x][y][z]");
    Row aged = adminJob(1210);  // the demo's data-aging job with recycled media
    aged["o_opType"] = "10";
    Row plain = adminJob(1203);
    plain["o_opType"] = "0";
    plain["o_MediaUsed"] = q("[A001]");
    Row allCopies = adminJob(1204);
    allCopies["o_opType"] = "13";
    allCopies["o_agcId"] = "0";
    Row restore = restoreJob(3201);
    restore["o_appTypeName"] = q("Windows File System");
    const Written w = run(7795, {update, exported, aged, plain, allCopies}, {}, {restore});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    const XmlParsed doc = parseXml(w.text);
    ASSERT_EQ(doc.errors, 0u) << w.text;
    expectFields(
        {
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1202), "media", "A001, B002", true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1210), "media", "000101L8, 000102L8, 000103L8", true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1203), "media", "[A001]", true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1202), "updateStatus", "N/A", true},
            // An auxiliary copy without a copy copies all; a job of another
            // kind has no copy.
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1204), "copy", "All Copies", true},
            {fragmentOf(w.text, "Rpt_AdminJobSummary", 1203), "copy", "N/A", true},
            {fragmentOf(w.text, "Rpt_RestoreJobDetails", 3201), "agent", "Win FS", true},
        },
        w.text);
    const std::string updated = fragmentOf(w.text, "Rpt_AdminJobSummary", 1201);
    // Two clients' lines stay apart.
    EXPECT_NE(updated.find("updateStatus=\"fs01 &amp; co: Updated; web01: Update failed\""), std::string::npos)
        << updated;
    EXPECT_EQ(fragmentOf(w.text, "Rpt_AdminJobSummary", 1203).find("jobType=\"All\""), std::string::npos)
        << fragmentOf(w.text, "Rpt_AdminJobSummary", 1203);
}

// Golden fragments: an administrative job and a backup job as written.
TEST_F(JobHistoryXml, FragmentGoldens) {
    const Written w = run(7795, {adminJob(1201)}, {backupJob(2201)}, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS);
    expectGoldenFile("jobhistory", "admin_job_summary.xml", fragmentOf(w.text, "Rpt_AdminJobSummary", 1201) + "\n");
    expectGoldenFile("jobhistory", "backup_job_details.xml", fragmentOf(w.text, "Rpt_BackupJobDetails", 2201) + "\n");
}

// An administrative job with its options attached (option 34): the
// credential of the stored options is masked in the fragment.
TEST_F(JobHistoryXml, AdminFragmentWithOptionsGolden) {
    const std::string options =
        "<TMMsg_JobOption><reportJobOption>"
        "<reportOption><commonOpt reportType=\"7715\"><outputOptions format=\"1\" userName=\"svc\" "
        "password=\"s3cret-pw\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>";
    execSqlite(m_runner.databasePath(),
               "INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (1202, 2, " +
                   sqlText(options) + ");");
    m_optionAttrs = " option34=\"1\"";
    const Written w = run(7784, {adminJob(1202)}, {}, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    const std::string fragment = fragmentOf(w.text, "Rpt_AdminJobSummary", 1202);
    EXPECT_EQ(fragment.find("s3cret-pw"), std::string::npos) << fragment;
    expectGoldenFile("jobhistory", "admin_job_summary_options.xml", fragment + "\n");
    // The options are field 58 of the job, tag 166: a reader that asks for
    // them by index and tag finds them.
    CNMessageBase summary(61, 11);
    ASSERT_EQ(summary.unserialize(fragment), 0) << fragment;
    const CNMessageDesc* jobOption = CNMessageRegistry::byName("TMMsg::JobOption");
    ASSERT_NE(jobOption, nullptr);
    const CNMessageBase* attached =
        summary.getObjectAccessor(false, false, 58, 166, summary.getClassKey(),
                                  summary.description()->byName("jobOptions")->key, jobOption->group, jobOption->id);
    ASSERT_NE(attached, nullptr);
    EXPECT_FALSE(attached->empty());
}

// The administrative section's log line names its selection as the HTML
// and text road does: the status and both bounds of the report period.
TEST_F(JobHistoryXml, AdminSelectionLineNamesThePeriod) {
    m_selection = "<timeRange kind=\"0\" fromTime=\"1748815200\" toTime=\"1749419999\"/>";
    m_runner.installation().setSetting("Reports", "nDebugLevel", "6");
    const Written w = run(7784, {}, {}, {});
    m_runner.installation().removeSetting("Reports", "nDebugLevel");
    ASSERT_EQ(w.result, GEN_REP_NO_DATA) << m_runner.logs().all();
    const std::string logs = m_runner.logs().all();
    EXPECT_NE(logs.find("no row found for [WHERE opType <> 39 AND servEnd>=1748815200 AND servStart<=1749419999] "
                        "in RptAdminHistoryInfo"),
              std::string::npos)
        << logs;
}

// The media list of a backup fragment (flag 0x10000): the first disk medium
// as its text, later ones dropped, other names kept in order.
TEST_F(JobHistoryXml, MediaListShowsDiskMediaOnce) {
    m_flags = 0x20000000 | 0x10000;
    BodyOverride media(
        m_runner.databasePath(), "rptJobMediaNames",
        "SELECT 'A', 0, 0 UNION ALL SELECT 'YV_MAGNETIC', 0, 0 UNION ALL SELECT 'B', 0, 0 UNION ALL SELECT "
        "'YV_MAGNETIC', 0, 0;");
    const Written w = run(7795, {}, {backupJob(2301)}, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    const std::string fragment = fragmentOf(w.text, "Rpt_BackupJobDetails", 2301);
    const std::string disk = "Disk Media"s;
    EXPECT_NE(fragment.find("<media>A</media><media>" + disk + "</media><media>B</media>"), std::string::npos)
        << fragment << w.text;
    EXPECT_EQ(fragment.find("YV_MAGNETIC"), std::string::npos);

    // A media look-up that fails: the report ends with 3, the document whole.
    BodyOverride broken(m_runner.databasePath(), "rptJobMediaNames", kBroken);
    const Written failed = run(7795, {}, {backupJob(2302)}, {restoreJob(3302)});
    EXPECT_EQ(failed.result, GEN_REP_DB_ERROR);
    const XmlParsed doc = parseXml(failed.text);
    EXPECT_EQ(doc.errors, 0u) << failed.text;
    EXPECT_EQ(doc.root, "Rpt_AllJobReport");
}

// Fields of a backup fragment beyond its row: storage policies, the job's
// marks, snapshot destinations, retention, media agent and the subclient
// content, each content row in the list of its own type.
TEST_F(JobHistoryXml, BackupLookupFields) {
    ZoneForTest berlin("Europe/Berlin");
    const std::string db = m_runner.databasePath();
    execSqlite(db,
               "DELETE FROM KRJobVolumeHistory WHERE JobId IN (2401, 0);"
               "INSERT INTO KRJobVolumeHistory (id, JobId, hiveCellId, SrcClientName, SrcDevName, DstClientName, "
               "DstDevName) VALUES (90001, 2401, 2, 'db1', '/dev/a', 'ma<1>', '/dev/snap/a'),"
               " (90002, 2401, 2, 'db1', '/dev/b', 'ma2', '/dev/snap/b'),"
               " (90003, 2401, 3, 'db1', '/dev/c', 'ma3', '/dev/snap/c');"
               "DELETE FROM RptJhSubclientContent WHERE subclientId = 61;"
               "INSERT INTO RptJhSubclientContent (subclientId, appTypeId, contentType, content, validFrom) VALUES"
               " (61, 33, 1, '/data', 0), (61, 33, 2, '/data/tmp', 0), (61, 33, 1, '/home', 0),"
               " (61, 33, 9, '/other', 0), (61, 33, 1, '', 0), (61, 33, 22, '*.iso', 0);");
    execSqlite(db, detailrows::kInstanceScripts);
    m_flags = 0x20000000 | 0x10000 | 0x100000000ULL;
    m_selection = "<jobSelectionOptions><jobFilter><jobKinds kind3=\"1\"/></jobFilter></jobSelectionOptions>";

    const std::vector<Row> rows = {
        with(backupJob(2401), {{"o_appType", "47"}}),  // two volumes of its own cell
        with(backupJob(0), {{"o_appType", "47"}, {"o_status", "-1"}, {"o_extRetentionFlags", "5"}}),
        with(backupJob(2402), {{"o_appType", "107"},
                               {"o_archGroupName", q("SP-gold")},
                               {"o_logGroupName", q("SP-gold")},
                               {"o_retentionDays", "2147483647"},
                               {"o_extRetentionFlags", "40000"}}),
        with(backupJob(2403), {{"o_archGroupName", q("SP-gold")},
                               {"o_logGroupName", q("SP-logs")},
                               {"o_initFrom", "3"},
                               {"o_opType", "43"},
                               {"o_MAList", q("ma01, ma02")}}),
        // 20 March 2024 13:00 CET + 30 days: 19 April 00:00 CEST.
        with(backupJob(2404),
             {{"o_servStartDate", "1710936000"}, {"o_retentionDays", "30"}, {"o_extRetentionFlags", "7"}}),
        // The same start, pinned to 19 April 06:13:20 CEST.
        with(backupJob(2405),
             {{"o_servStartDate", "1710936000"}, {"o_retentionDays", "30"}, {"o_pinJobEndTime", "1713500000"}}),
        // The demo's domain 5 is another domain; 3 a sub-domain of this one.
        with(backupJob(2407), {{"o_hivecellId", "5"}, {"o_cellName", q("remote-cell")}}),
        with(backupJob(2408), {{"o_hivecellId", "3"}, {"o_cellName", q("sub-cell")}}),
        // Job 20811 ran instance scripts on demand.
        with(backupJob(20811), {{"o_appType", "22"}, {"o_attributes", "8388608"}, {"o_instanceName", q("ORCL")}}),
        with(backupJob(2406),
             {{"o_subClient", "61"}, {"o_xmlJobInfo", q("<JobManager_BkpJobDetailsXml copyMark=\"1\"/>")}}),
    };
    const Written w = run(7795, {}, rows, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    const XmlParsed doc = parseXml(w.text);
    ASSERT_EQ(doc.errors, 0u) << w.text;
    ASSERT_EQ(doc.root, "Rpt_AllJobReport") << w.text;

    const std::string na = "N/A"s;
    const std::string infinite = "Infinite"s;
    auto backup = [&](int jobId) { return fragmentOf(w.text, "Rpt_BackupJobDetails", jobId); };
    expectFields(
        {
            {backup(2401), "destination", "ma&lt;1>:/dev/snap/a, ma2:/dev/snap/b", true},
            {backup(0), "destination", "", true},
            {backup(0), "status", na, true},
            {backup(0), "retentionPeriod", infinite, true},
            {backup(0), "retentionType", na, true},
            {backup(2402), "destination", "", false},
            {backup(2402), "storagePolicy", na, true},
            {backup(2402), "logStoragePolicy", "", false},
            {backup(2402), "retentionPeriod", infinite, true},
            {backup(2402), "retentionType", "Retained by a hold"s, true},
            {backup(2402), "restarted", "", false},
            {backup(2403), "storagePolicy", "SP-gold", true},
            {backup(2403), "logStoragePolicy", "SP-logs", true},
            {backup(2403), "restarted", "1", true},
            {backup(2403), "workflowJob", "1", true},
            {backup(2403), "mediaAgent", "ma01, ma02", true},
            {backup(2403), "trueUp", "", false},
            {backup(2404), "retentionPeriod", "04/19/2024 00:00:00 ", true},
            {backup(2404), "retentionType", "Retained by extended retention"s, true},
            {backup(2404), "mediaAgent", "", true},
            {backup(2405), "retentionPeriod", "04/19/2024 06:13:20 ", true},
            {backup(2405), "retentionType", "Retained by basic retention"s, true},
            {backup(20811), "instance", "ORCL (A, B, C, D)", true},
            {backup(2401), "cellName", "", false},
            {backup(2401), "externalHivecell", "", false},
            {backup(2407), "cellName", "remote-cell", true},
            {backup(2407), "externalHivecell", "1", true},
            {backup(2408), "cellName", "sub-cell", true},
            {backup(2408), "externalHivecell", "", false},
            {backup(2406), "jobInfoMark1", "1", true},
            {backup(2406), "jobInfoMark0", "", false},
            {backup(2406), "scContent",
             "<content>/data</content><content>/home</content><filters>/other</filters>"
             "<exclusions>/data/tmp</exclusions><exclusions>*.iso</exclusions>",
             true},
            {backup(2401), "scContent", "", true},
        },
        w.text);
    // The content lists and the job's marks as a style sheet reads them.
    expectGoldenFile("jobhistory", "backup_job_details_content.xml", backup(2406) + "\n");
}

// The media agent by flag 0x8 (the job's own agent, not the list), the
// retention fields only with a retention option, and a content fetch that
// fails: the fragment is written, the report ends with 3.
TEST_F(JobHistoryXml, BackupLookupFieldsByFlagAndFailure) {
    m_flags = 0x20000000 | 0x100000000ULL | 0x8;
    const Row own = with(backupJob(2501), {{"o_MAId", "5"}, {"o_MAName", q("ma05")}, {"o_MAList", q("ma01, ma05")}});
    const Row none = with(backupJob(2502), {{"o_MAName", q("stale")}, {"o_MAList", q("ma01")}});
    const Written w = run(7795, {}, {own, none}, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    expectFields(
        {
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2501), "mediaAgent", "ma05", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2502), "mediaAgent", "", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2501), "retentionPeriod", "", false},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2501), "scContent", "", false},
        },
        w.text);

    // Look-ups that fail: the fragment is still written, the report ends
    // with 3 and the failure is logged.
    m_flags = 0x20000000 | 0x10000;
    {
        BodyOverride broken(m_runner.databasePath(), "RptGetSubClientContent", kBroken);
        const Written failed = run(7795, {}, {backupJob(2503)}, {});
        EXPECT_EQ(failed.result, GEN_REP_DB_ERROR);
        EXPECT_FALSE(fragmentOf(failed.text, "Rpt_BackupJobDetails", 2503).empty()) << failed.text;
        EXPECT_TRUE(m_runner.logs().contains("Error fetching subClient contents.")) << m_runner.logs().all();
    }
    {
        const std::string db = m_runner.databasePath();
        execSqlite(db, "ALTER TABLE KRJobVolumeHistory RENAME TO KRJobVolumeHistory_away;");
        const Written failed = run(7795, {}, {with(backupJob(2504), {{"o_appType", "50"}})}, {});
        execSqlite(db, "ALTER TABLE KRJobVolumeHistory_away RENAME TO KRJobVolumeHistory;");
        EXPECT_EQ(failed.result, GEN_REP_DB_ERROR);
        expectFields({{fragmentOf(failed.text, "Rpt_BackupJobDetails", 2504), "destination", "", true}}, failed.text);
        EXPECT_TRUE(m_runner.logs().contains("Error fetching destination client List for Job [2504]"))
            << m_runner.logs().all();
    }
}

// The retention fields follow any of the three retention switches of the
// job selection; a switch that is set to 0 is off.
TEST_F(JobHistoryXml, RetentionFieldsByEachSwitch) {
    const struct {
        const char* kinds;
        bool shown;
    } cases[] = {
        {"kind2=\"1\"", true},
        {"kind3=\"1\"", true},
        {"kind4=\"1\"", true},
        {"kind2=\"0\" kind4=\"7\"", true},
        {"kind2=\"0\" kind3=\"0\" kind4=\"0\"", false},
    };
    const Row job = with(backupJob(2601), {{"o_retentionDays", "2147483647"}, {"o_extRetentionFlags", "5"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        m_selection = std::string("<jobSelectionOptions><jobFilter><jobKinds ") + c.kinds +
                      "/></jobFilter></jobSelectionOptions>";
        const Written w = run(7795, {}, {job}, {});
        ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
        const std::string fragment = fragmentOf(w.text, "Rpt_BackupJobDetails", 2601);
        expectFields({{fragment, "retentionPeriod", "Infinite"s, c.shown},
                      {fragment, "retentionType", "Retained by extended retention"s, c.shown}},
                     w.text);
    }
}

// The fields that report options and flags switch on: failure reason,
// description and events (options 23 -> 2 -> 1, 19, 3) in backup and
// restore fragments, the drive text (flag 0x80000000, empty for job id 0 and
// status 9), and the administrative summary fragment.
TEST_F(JobHistoryXml, OptionFieldsDrivesAndSummary) {
    m_flags = 0x20000000 | 0x80000000ULL;
    m_selection = "<jobSelectionOptions><columns column1=\"1\" column3=\"1\" column19=\"1\"/></jobSelectionOptions>";
    BodyOverride drives(m_runner.databasePath(), "rptJobDriveNames", "SELECT 'DRV<1>', 0 UNION ALL SELECT 'DRV2', 0;");
    // Job 20801 has two events.
    execSqlite(m_runner.databasePath(), detailrows::kJobEvents);
    const Row backup = with(backupJob(20801), {{"o_failReason", q("disk <full>")}, {"o_jobDescription", q("nightly")}});
    const Row restore = with(restoreJob(20801), {{"o_failReason", q("media gone")}});
    const Written w =
        run(7795, {adminJob(1301), {{"o_rowType", "1"}, {"o_opType", "9"}, {"o_total", "1"}, {"o_completed", "1"}}},
            {backup, with(backupJob(2702), {{"o_status", "9"}}), with(backupJob(0), {})}, {restore});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    const XmlParsed doc = parseXml(w.text);
    ASSERT_EQ(doc.errors, 0u) << w.text;
    ASSERT_EQ(doc.root, "Rpt_AllJobReport") << w.text;
    EXPECT_EQ(doc.childCount("Rpt_AdminSummary"), 1u) << w.text;
    const size_t summary = w.text.find("<Rpt_AdminSummary ");
    ASSERT_NE(summary, std::string::npos);
    const std::string summaryLine = w.text.substr(summary, w.text.find('\n', summary) - summary);
    const std::string bkp = fragmentOf(w.text, "Rpt_BackupJobDetails", 20801);
    const std::string rst = fragmentOf(w.text, "Rpt_RestoreJobDetails", 20801);
    expectFields(
        {
            {summaryLine, "total", "1", true},
            {summaryLine, "completed", "1", true},
            {bkp, "failureReason", "disk &lt;full>", true},
            {bkp, "jobDescription", "nightly", true},
            {bkp, "associatedEvents", "eventId=\"202\" subsystem=\"subsysB\" text=\"Second event.\"", true},
            {bkp, "drives", "DRV&lt;1>, DRV2", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2702), "drives", "", true},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 2702), "associatedEvents", "", false},
            {fragmentOf(w.text, "Rpt_BackupJobDetails", 0), "drives", "", true},
            {rst, "failureReason", "media gone", true},
            {rst, "jobDescription", "N/A", true},
            {rst, "associatedEvents", "text=\"First event: size &lt; 5 &amp; &quot;quoted&quot;.\"", true},
        },
        w.text);
}

// Fields of a backup fragment taken from its row alone: the job's marks,
// the operation marks, the scan type and its change reason, transferred
// data, failure counts and the chosen size unit.
TEST_F(JobHistoryXml, BackupRowFields) {
    m_selection = "<jobSelectionOptions><jobFilter sizeUnit=\"2\"/></jobSelectionOptions>";
    const std::vector<Row> rows = {
        with(backupJob(2801), {{"o_opType", "59"},
                               {"o_scanType", "2"},
                               {"o_scanTypeChangeReason", q("journal lost")},
                               {"o_transferredDataSize", "-1"},
                               {"o_scanFileFailures", "2"},
                               {"o_bkpFileFailures", "3"},
                               {"o_scanFolderFailures", "1"},
                               {"o_bkpFolderFailures", "4"}}),
        with(backupJob(2802), {{"o_opType", "60"},
                               {"o_scanType", "0"},
                               {"o_scanTypeChangeReason", q("not shown")},
                               {"o_contentIdx", "1"},
                               {"o_attributes", "1048576"},
                               {"o_dataStatus", "2"},
                               {"o_agedTime", "1765000000"}}),
        // Data status 2 of an agent type that does not mark it, and of a
        // running job.
        with(backupJob(2803), {{"o_dataStatus", "2"}, {"o_appType", "45"}}),
        with(backupJob(2804), {{"o_dataStatus", "2"}, {"o_status", "0"}, {"o_state", "1"}}),
    };
    const Written w = run(7795, {}, rows, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    auto backup = [&](int jobId) { return fragmentOf(w.text, "Rpt_BackupJobDetails", jobId); };
    const std::string gb = "GB"s;
    expectFields(
        {
            {backup(2801), "opType59", "1", true},
            {backup(2801), "opType60", "", false},
            {backup(2801), "scanType", "Change Journal"s, true},
            {backup(2801), "scanTypeChangeReason", "journal lost", true},
            {backup(2801), "transferredData", "N/A"s, true},
            {backup(2801), "failedFiles", "5", true},
            {backup(2801), "failedFolders", "5", true},
            {backup(2801), "sizeUnit", gb, true},
            {backup(2801), "contentIndexed", "", false},
            {backup(2802), "opType60", "1", true},
            {backup(2802), "scanTypeChangeReason", "", false},
            {backup(2802), "contentIndexed", "1", true},
            {backup(2802), "attributeMark", "1", true},
            {backup(2802), "dataStatusMark", "1", true},
            {backup(2802), "aged", "1", true},
            {backup(2803), "dataStatusMark", "", false},
            {backup(2804), "dataStatusMark", "", false},
        },
        w.text);
    // The size in the chosen unit (GB), as the unit label says.
    const std::string size = backup(2801);
    EXPECT_NE(size.find(" applicationSize=\"0.00"), std::string::npos) << size;
}
