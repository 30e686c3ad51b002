// The job history report's XML document (7784, 7795): sections by type and
// result, the root closed on every way out, fragments without declarations,
// fields of the administrative, backup and restore fragments; every
// document parsed with Xerces-C.
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Golden.h"
#include "HistoryRows.h"
#include "JobHistorySections.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "TestFiles.h"
#include "genRepStatus.h"
#include "genReportBase.h"

using historyrows::q;
using historyrows::Row;
using namespace jobhistorytest;

namespace {

// Feeds chosen rows to the three history procedures, runs a report job and checks the XML it
// writes. The row builders give a plain job of each kind, which a test alters before handing it to
// the fixture's run; run swaps the procedure bodies, runs the job and returns its result with the
// text of its files. parseChildren then proves the document well-formed and lists its sections,
// while fragmentOf cuts out one job's line for checks on attributes. The runner, job counter and
// flags belong to the fixture, so each test starts with fresh ones.
constexpr long long kTask = 77841;
// Used as a procedure body, this fails on a missing table and so drives the report down its
// database error path.
const std::string kBroken = "SELECT * FROM rpt_no_such_table;";

// transcode returns a buffer in the local code page that the caller must release, so the text is
// copied first. The tag names compared in these tests are plain ASCII.
std::string utf8(const XMLCh* text) {
    char* s = xercesc::XMLString::transcode(text);
    std::string out = s ? s : "";
    xercesc::XMLString::release(&s);
    return out;
}

// The names of the root's child elements ("" root on a parse error).
std::vector<std::string> parseChildren(const std::string& text, std::string& root) {
    std::vector<std::string> out;
    // Cleared first, so that a text that does not parse leaves no root from an earlier call.
    root.clear();
    xercesc::XMLPlatformUtils::Initialize();
    {
        xercesc::XercesDOMParser parser;
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "report");
        parser.parse(source);
        xercesc::DOMDocument* doc = parser.getDocument();
        if (parser.getErrorCount() == 0 && doc && doc->getDocumentElement()) {
            // The parser owns the document, so names are copied out as strings before the block
            // ends and Terminate runs.
            root = utf8(doc->getDocumentElement()->getTagName());
            // Text nodes, such as the line feeds between fragments, are children too and are
            // skipped by the node type.
            for (xercesc::DOMNode* n = doc->getDocumentElement()->getFirstChild(); n; n = n->getNextSibling())
                if (n->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) out.push_back(utf8(n->getNodeName()));
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    return out;
}

size_t countOf(const std::vector<std::string>& names, const std::string& name) {
    size_t n = 0;
    for (const std::string& s : names) n += s == name ? 1 : 0;
    return n;
}

// Values are SQL expressions in text form: strings go through q, while numbers and NULL stand
// bare. Tests overwrite or add columns on the returned row. The job lasts 1200 seconds and belongs
// to cell 2, for which no cell name is expected in the fragment.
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

// A row that carries a total instead of a job. The tests use type 2 with a total of 0, after which
// no further job of that procedure is expected in the document.
Row typed(int type, int total) { return {{"o_type", std::to_string(type)}, {"o_total", std::to_string(total)}}; }

// The uncompressed size is 1048576 and no compressed size is given; tests of the compression
// saving add that column. The golden file for backup jobs depends on these values.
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

// The test framework builds a new fixture object for every test, so changes to m_flags or the job
// counter do not carry over from one test to the next.
class JobHistoryXml : public ::testing::Test {
protected:
    JobHistoryXml() : m_runner("rpt-jobhistory-xml") {}

    struct Written {
        int result = -1;
        std::string text;
    };
    // Each procedure gets either a body built from its rows or, if the matching body text is not
    // empty, that text, in which case its rows are ignored. The texts of all files are joined in
    // the order listed, so the parsing tests also rely on the job writing a single document.
    Written run(int type, const std::vector<Row>& admin, const std::vector<Row>& backup,
                const std::vector<Row>& restore, const std::string& adminBody = "", const std::string& backupBody = "",
                const std::string& restoreBody = "") {
        // The flags are stored with the task on each call, so a test must set m_flags before it
        // calls run.
        historyrows::setTask(m_runner.databasePath(), kTask, type, 12, m_flags, "");
        // The three overrides are named locals so that they live until the job has run and its
        // files are read; unnamed temporaries would be gone at the end of their own statement.
        BodyOverride a(m_runner.databasePath(), "RptAdminHistoryInfo",
                       adminBody.empty() ? historyrows::bodyOf(kAdminColumns, admin) : adminBody);
        BodyOverride b(m_runner.databasePath(), "RptBkpHistoryInfo",
                       backupBody.empty() ? historyrows::bodyOf(kBackupColumns, backup) : backupBody);
        BodyOverride r(m_runner.databasePath(), "RptRstHistoryInfo",
                       restoreBody.empty() ? historyrows::bodyOf(kRestoreColumns, restore) : restoreBody);
        // The counter is raised first, so the first job is 778451 and repeated runs in one test
        // never share a job id.
        const ReportJobResult res = m_runner.run(++m_job, type, kTask);
        Written out;
        out.result = resultOf(res.causes, res.status);
        for (const std::string& f : res.files) out.text += testfiles::readFile(f);
        return out;
    }

    ReportJobRunner m_runner;
    long long m_job = 778450;
    unsigned long long m_flags = 0x20000000;  // the user column
};

}  // namespace

// Sections by type and result: the document parses, holds no declaration
// but its own, and ends with the root's end tag and a line feed whatever
// happened.
TEST_F(JobHistoryXml, SectionsAndResults) {
    Row mounted = adminJob(1002);
    mounted["o_mountPathName"] = q("/mnt/lib1");
    // Rows are traced to expected sections. Backup 2001, a total of 0, then backup 2002 gives one
    // backup section, and the restores likewise; with the total first, no job is written and the
    // result is no data. An error in the administrative query leaves out the backup and restore
    // jobs although their rows exist.
    const struct {
        const char* what;
        int type;
        std::vector<Row> admin, backup, restore;
        // Empty means the body is built from the admin rows.
        std::string adminBody;
        int result;
        // Numbers of child elements under the root. The total row in the last case adds none, so
        // two administrative jobs give 2.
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
        std::string root;
        const std::vector<std::string> children = parseChildren(w.text, root);
        // The root is empty if parsing failed, so this also proves the document well-formed.
        ASSERT_EQ(root, "Rpt_AllJobReport") << w.text;
        // rfind returns the last declaration, so position 0 means there is exactly one and nothing
        // stands before it.
        EXPECT_EQ(w.text.rfind("<?xml"), 0u);
        const std::string end = "</Rpt_AllJobReport>\n";
        // Keeps the subtraction below from wrapping when the text is too short.
        ASSERT_GE(w.text.size(), end.size());
        EXPECT_EQ(w.text.substr(w.text.size() - end.size()), end);
        EXPECT_EQ(countOf(children, "Rpt_AdminJobSummary"), c.adminJobs) << w.text;
        EXPECT_EQ(countOf(children, "Rpt_BackupJobDetails"), c.backupJobs) << w.text;
        EXPECT_EQ(countOf(children, "Rpt_RestoreJobDetails"), c.restoreJobs) << w.text;
    }
}

// The fragment of a job (its line) by element and job id.
std::string fragmentOf(const std::string& text, const std::string& element, int jobId) {
    // The leading blank and the closing quote make the id match as a whole: 110 does not find
    // jobId="1101".
    const std::string key = " jobId=\"" + std::to_string(jobId) + "\"";
    // The blank after the element name keeps out longer names that begin the same way.
    for (size_t at = text.find("<" + element + " "); at != std::string::npos;
         at = text.find("<" + element + " ", at + 1)) {
        // A fragment is taken to be one line, so a line break inside it would cut it short. On a
        // last line without a line feed the huge count makes substr run to the end of the text.
        const std::string line = text.substr(at, text.find('\n', at) - at);
        if (line.find(key) != std::string::npos) return line;
    }
    return "";
}

// Fields of the fragments: set or left out by the row, the N/A texts, a
// character XML cannot carry dropped from a value.
TEST_F(JobHistoryXml, FragmentFields) {
    Row mounted = adminJob(1101);
    mounted["o_mountPathName"] = q("/mnt/lib1");
    Row running = adminJob(1102);  // also: no mount path after one with it
    // The row keeps the end time of adminJob, yet endTime is expected to be absent for this
    // status.
    running["o_status"] = "0";
    running["o_state"] = "1";
    running["o_currentPhaseName"] = q("Scan");
    Row export11 = adminJob(1103);
    export11["o_opType"] = "11";
    // A size of -1 must come out as the N/A text. The cell id 5 set next differs from the usual 2,
    // and this is the one administrative job whose cell name is expected.
    export11["o_totalBackupSize"] = "-1";
    export11["o_hivecellId"] = "5";
    export11["o_cellName"] = q("remote-cell");
    Row change = backupJob(2101);
    // Negative changes stand for special cases here: -200 is expected as N/A with two asterisks,
    // -500 as N/A with three.
    change["o_percentageChange"] = "-200";
    // Written as a bare SQL expression, not through q, so that SQLite puts control character 1
    // into the name; the document must show fs01.
    change["o_clientName"] = "'fs' || char(1) || '01'";
    Row change500 = backupJob(2102);
    change500["o_percentageChange"] = "-500";
    Row compressed = backupJob(2103);
    // 262144 of 1048576 is a quarter, so the saving expected is 75.00%. In the next row both sizes
    // are equal, and the attribute must be missing, not 0.00%.
    compressed["o_compBkpSize"] = "262144";
    compressed["o_uncompSize"] = "1048576";
    Row equal = backupJob(2104);
    equal["o_compBkpSize"] = "1048576";
    equal["o_uncompSize"] = "1048576";
    Row copy = restoreJob(3101);
    copy["o_optype"] = "48";
    const Written w = run(7795, {mounted, running, export11}, {change, change500, compressed, equal}, {copy});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    std::string root;
    parseChildren(w.text, root);
    ASSERT_EQ(root, "Rpt_AllJobReport") << w.text;
    const std::string na = historyrows::catText(0x3D000171);
    const struct {
        std::string fragment;
        const char* attribute;
        std::string value;  // "" with present false: absent
        // An attribute present with an empty value differs from an absent one: currentSize of job
        // 2104 must be there but empty, while its compressionSaving must not appear.
        bool present;
    } cases[] = {
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1101), "mountPath", "/mnt/lib1", true},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1101), "dumpFolder", "/mnt/lib1", true},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1101), "cellName", "", false},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "mountPath", "", false},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "dumpFolder", "", false},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "currentPhase", "Scan", true},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1102), "endTime", "", false},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1103), "size", na, true},
        {fragmentOf(w.text, "Rpt_AdminJobSummary", 1103), "cellName", "remote-cell", true},
        {fragmentOf(w.text, "Rpt_BackupJobDetails", 2101), "sizeChange", na + "**", true},
        {fragmentOf(w.text, "Rpt_BackupJobDetails", 2101), "client", "fs01", true},
        {fragmentOf(w.text, "Rpt_BackupJobDetails", 2102), "sizeChange", na + "***", true},
        {fragmentOf(w.text, "Rpt_BackupJobDetails", 2103), "compressionSaving", "75.00%", true},
        {fragmentOf(w.text, "Rpt_BackupJobDetails", 2104), "compressionSaving", "", false},
        {fragmentOf(w.text, "Rpt_BackupJobDetails", 2104), "currentSize", "", true},
        {fragmentOf(w.text, "Rpt_BackupJobDetails", 2104), "currentThroughput", "", true},
        {fragmentOf(w.text, "Rpt_RestoreJobDetails", 3101), "opType48", "1", true},
        {fragmentOf(w.text, "Rpt_RestoreJobDetails", 3101), "workflowJob", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " in " + c.fragment);
        // Without this check a missing fragment would pass every case that expects an attribute to
        // be absent.
        ASSERT_FALSE(c.fragment.empty()) << w.text;
        // The leading blank ties the match to a whole attribute name and not the tail of a longer
        // one.
        const std::string attr = " " + std::string(c.attribute) + "=\"";
        const size_t at = c.fragment.find(attr);
        EXPECT_EQ(at != std::string::npos, c.present);
        // A missing attribute has already failed above; the position must not be used then, as
        // adding to npos would wrap.
        if (c.present && at != std::string::npos) {
            const size_t from = at + attr.size();
            EXPECT_EQ(c.fragment.substr(from, c.fragment.find('"', from) - from), c.value);
        }
    }
}

// Golden fragments: an administrative job and a backup job as written.
TEST_F(JobHistoryXml, FragmentGoldens) {
    const Written w = run(7795, {adminJob(1201)}, {backupJob(2201)}, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS);
    // fragmentOf stops before the line feed, so one is put back for the comparison. The row
    // builders use fixed times and sizes, which keeps the text repeatable; changing their values
    // calls for new golden files.
    expectGoldenFile("jobhistory", "admin_job_summary.xml", fragmentOf(w.text, "Rpt_AdminJobSummary", 1201) + "\n");
    expectGoldenFile("jobhistory", "backup_job_details.xml", fragmentOf(w.text, "Rpt_BackupJobDetails", 2201) + "\n");
}

// The media list of a backup fragment (flag 0x10000): the first disk medium
// as its text, later ones dropped, other names kept in order.
TEST_F(JobHistoryXml, MediaListShowsDiskMediaOnce) {
    // Keeps the user column's bit and adds the media list's, giving 0x20010000; it has to be set
    // before run stores the flags.
    m_flags = 0x20000000 | 0x10000;
    // UNION ALL keeps both YV_MAGNETIC rows, where UNION would merge them and leave the report no
    // repeat to drop.
    BodyOverride media(
        m_runner.databasePath(), "rptJobMediaNames",
        "SELECT 'A' UNION ALL SELECT 'YV_MAGNETIC' UNION ALL SELECT 'B' UNION ALL SELECT 'YV_MAGNETIC';");
    const Written w = run(7795, {}, {backupJob(2301)}, {});
    ASSERT_EQ(w.result, GEN_REP_SUCCESS) << m_runner.logs().all();
    const std::string fragment = fragmentOf(w.text, "Rpt_BackupJobDetails", 2301);
    const std::string disk = historyrows::catText(0x3D000184);
    // From A, disk, B, disk the list must read A, disk text, B: the disk text takes the place of
    // the first disk medium.
    EXPECT_NE(fragment.find("<media>A</media><media>" + disk + "</media><media>B</media>"), std::string::npos)
        << fragment << w.text;
    EXPECT_EQ(fragment.find("YV_MAGNETIC"), std::string::npos);

    // A media look-up that fails: the report ends with 3, the document whole.
    BodyOverride broken(m_runner.databasePath(), "rptJobMediaNames", kBroken);
    // The second body now stands in for the first, which is still in scope. The restore row gives
    // the report more to write after the failed look-up.
    const Written failed = run(7795, {}, {backupJob(2302)}, {restoreJob(3302)});
    EXPECT_EQ(failed.result, GEN_REP_DB_ERROR);
    std::string root;
    // Only the root is of interest here: it is filled only if the whole text parses, which shows
    // the document was closed despite the error.
    parseChildren(failed.text, root);
    EXPECT_EQ(root, "Rpt_AllJobReport");
}
