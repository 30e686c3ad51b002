// The administrative job history's XML document (format 12): every type
// through the service parsed with Xerces-C, the document's rules by rows
// read, and the fields of one job's message asked of a report object.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "BodyOverride.h"
#include "Golden.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "genRptXML.h"
#include "report/history/admin_history/genReportsAdminHistory.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

const char* const kRoot = "Rpt_AdminJobReport";
const char* const kJob = "Rpt_AdminJobSummary";

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The document as written, with the checks every document passes: one
// declaration (the first line), Xerces-C parses it, the root, the end tag
// without a line break.
XmlParsed wellFormed(const std::string& xml) {
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_AdminJobReport>\n", 0), 0u) << xml;
    EXPECT_EQ(occurrences(xml, "<?xml"), 1u) << xml;
    EXPECT_TRUE(endsWith(xml, "</Rpt_AdminJobReport>")) << xml;
    const XmlParsed p = parseXml(xml);
    EXPECT_EQ(p.errors, 0u) << xml;
    EXPECT_EQ(p.root, kRoot);
    return p;
}

std::string xmlFile(const ReportJobResult& r) {
    for (const std::string& f : r.files)
        if (f.find(".xml") != std::string::npos) return testfiles::readFile(f);
    return std::string();
}

}  // namespace

// Every type's demo task in format 12: a document that Xerces-C reads, with
// at least one job message and no summary message.
TEST(AdminHistoryXml, EveryTypeParsesWithXercesAndEndsWithTheRoot) {
    ReportJobRunner runner("rpt-adminhist-xml-types");
    long long job = 934500;
    for (const TypeCaptions& t : typeCaptions()) {
        SCOPED_TRACE(t.type);
        const long long task = t.type * 10LL + 1;
        setTask(runner.databasePath(), task, t.type, 12, kFlags,
                t.type == 7757 ? "<jobSelectionOptions><columns column11=\"1\"/></jobSelectionOptions>" : "");
        const ReportJobResult r = runner.run(++job, t.type, task);
        ASSERT_EQ(r.status, 0) << runner.logs().all();
        EXPECT_TRUE(r.causes.empty());
        const std::string xml = xmlFile(r);
        const XmlParsed p = wellFormed(xml);
        EXPECT_GE(p.children.count(kJob) ? p.children.at(kJob) : 0, 1) << xml;
    }
}

// The document by rows read: summary rows never become job messages; a
// document without rows says so, as the page does; the document is closed
// on every way out.
TEST(AdminHistoryXml, DocumentRulesByRowsRead) {
    const ErrorRows rows = errorRows();
    const Row& running = rows.running;
    const Row& broken = rows.broken;
    const std::string& noRow = rows.noRow;
    const std::string& runningOnly = rows.runningOnly;
    struct Case {
        const char* what;
        std::string body;
        const char* selection;
        genRepStatus cause;  // GEN_REP_SUCCESS: none
        int jobs;            // job messages in the document
        const char* logLine;
    };
    const Case cases[] = {
        {"every job filtered out", bodyOf({summaryRow(31, 1), running}), runningOnly.c_str(), GEN_REP_SUCCESS, 0,
         nullptr},
        {"summary rows only", bodyOf({summaryRow(31, 2), summaryRow(9, 1)}), "", GEN_REP_SUCCESS, 0, nullptr},
        {"no rows", noRow, "", GEN_REP_NO_DATA, 0, "in RptAdminHistoryInfo"},
        {"a fetch error after two jobs", bodyOf({summaryRow(31, 3), jobRow(701, 31), jobRow(702, 31), broken}), "",
         GEN_REP_DB_ERROR, 2, "Error fetching admin history for task"},
        {"summary and jobs", bodyOf({summaryRow(31, 2), jobRow(701, 31), jobRow(702, 31)}), "", GEN_REP_SUCCESS, 2,
         nullptr},
    };
    long long job = 934600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-adminhist-xml-rules");
        const long long task = 77411;
        setTask(runner.databasePath(), task, 7741, 12, kFlags, c.selection);
        BodyOverride body(runner.databasePath(), "RptAdminHistoryInfo", c.body);
        const ReportJobResult r = runner.run(++job, 7741, task);
        if (c.cause == GEN_REP_SUCCESS) {
            EXPECT_EQ(r.status, 0) << runner.logs().all();
            EXPECT_TRUE(r.causes.empty());
        } else {
            ASSERT_EQ(r.causes.size(), 1u) << runner.logs().all();
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(c.cause));
        }
        const std::string xml = xmlFile(r);
        const XmlParsed p = wellFormed(xml);
        EXPECT_EQ(p.children.count(kJob) ? p.children.at(kJob) : 0, c.jobs) << xml;
        // The three report fragments come first, whatever the rows; the
        // no-data line after them when no row came.
        const bool noData = c.cause == GEN_REP_NO_DATA;
        EXPECT_EQ(p.children.size(), c.jobs || noData ? 4u : 3u) << xml;
        const std::string said =
            "<Rpt_Report_Message text=\"The report holds no data for the selected criteria.\"/>\n"
            "</Rpt_AdminJobReport>";
        EXPECT_EQ(endsWith(xml, said), noData) << xml;
        if (c.logLine) {
            EXPECT_EQ(runner.logs().count(c.logLine), 1u) << runner.logs().all();
        }
    }
}

// The fields of one job's message, asked of a report object.
TEST(AdminHistoryXml, FieldsOfAJobMessage) {
    ReportJobRunner runner("rpt-adminhist-xml-fields");  // the demo database for the lookups
    struct Case {
        const char* what;
        int type;
        int opType, status, hivecell;
        long long backupSize;
        int sizeUnit;
        std::map<std::string, std::string> present;  // field -> text ("*": any)
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"another domain's job", 7741, 31, 1, 3, 0, 0, {{"cellName", "east & west"}, {"cellId", "3"}}, {}},
        {"a job of this domain", 7741, 31, 1, 2, 0, 0, {{"parentJobId", "500"}}, {"cellName", "size", "media"}},
        {"running job: its phase, no end", 7743, 31, 0, 2, 0, 0, {{"currentPhase", "Copy"}}, {"endTime"}},
        {"finished job: its end, no phase", 7743, 31, 1, 2, 0, 0, {{"endTime", "*"}}, {"currentPhase"}},
        {"op 95: no report name", 7743, 95, 1, 2, 0, 0, {{"jobType", "*"}}, {"reportName"}},
        {"op 11 with a negative backup size", 7762, 11, 1, 2, -1, 0, {{"size", "N/A"}}, {"sizeUnit"}},
        {"size unit option 1", 7762, 31, 1, 2, 0, 1, {{"sizeUnit", "MB"s}}, {}},
        {"size unit option 2", 7762, 31, 1, 2, 0, 2, {{"sizeUnit", "GB"s}}, {}},
        // As the page's cell: a job of no copy in particular copies all.
        {"no copy id: all copies", 7775, 31, 1, 2, 0, 0, {{"newMedia", "1"}, {"copy", "All Copies"}}, {}},
        {"the user column off", 7743, 31, 1, 2, 0, 0, {{"workflowJob", "0"}}, {"user"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        genReportsAdminHistory report(c.type, 1);
        report.setFormat(12);
        if (std::string(c.what) != "the user column off") report.setReportFlags(kFlags);
        if (c.sizeUnit) setSizeUnit(report, c.sizeUnit);
        AdminRow row{};
        row.o_jobId = 42;
        row.o_opType = c.opType;
        row.o_status = c.status;
        row.o_state = 1;
        row.o_hivecellId = c.hivecell;
        row.o_totalBackupSize = c.backupSize;
        row.o_AC_NewMediaFlag = 1;
        std::strncpy(row.o_cellName, "east & west", sizeof row.o_cellName - 1);
        std::strncpy(row.o_currentPhaseName, "Copy", sizeof row.o_currentPhaseName - 1);
        std::string parent = "500", reportName = "Weekly";
        row.o_parentJobid = &parent[0];
        row.o_reportName = &reportName[0];
        CNMessageBase summary("Rpt::AdminJobSummary");
        report.fillJobSummary(row, summary);
        row.o_parentJobid = nullptr;
        row.o_reportName = nullptr;
        EXPECT_EQ(summary.getInt64("jobId"), 42);
        for (const auto& f : c.present) {
            EXPECT_TRUE(summary.has(f.first)) << f.first;
            if (f.second != "*") {
                const std::string value = f.first == "cellId" || f.first == "newMedia" || f.first == "workflowJob"
                                              ? std::to_string(summary.getInt64(f.first))
                                              : summary.getString(f.first);
                EXPECT_EQ(value, f.second) << f.first;
            }
        }
        for (const std::string& f : c.absent) EXPECT_FALSE(summary.has(f)) << f;
    }
}

// Operation 61: HTML and text count its total size, the XML message its
// auxiliary-copy size, for the size and the throughput alike.
TEST(AdminHistoryXml, SizeAndThroughputOfOperation61FromTheAuxiliaryCopy) {
    ReportJobRunner runner("rpt-adminhist-xml-op61");
    AdminRow row{};
    row.o_jobId = 61;
    row.o_opType = 61;
    row.o_status = 1;
    row.o_hivecellId = 2;
    row.o_auxCopySize = 1048576LL * 10;  // 10 MB
    row.o_totalSize = 1048576LL * 300;   // 300 MB
    row.o_totalWriteTime = 10;
    // The size column of 7762, the throughput column of 7775.
    genReportsAdminHistory sized(7762, 1);
    sized.setFormat(12);
    sized.setReportFlags(kFlags);
    setSizeUnit(sized, 1);  // megabytes
    CNMessageBase summary("Rpt::AdminJobSummary");
    sized.fillJobSummary(row, summary);
    EXPECT_EQ(summary.getString("size"), "10.00");
    EXPECT_EQ(sized.getSize(row).plain(), "300.00");

    genReportsAdminHistory timed(7775, 1);
    timed.setFormat(12);
    timed.setReportFlags(kFlags);
    CNMessageBase copy("Rpt::AdminJobSummary");
    timed.fillJobSummary(row, copy);
    ASSERT_TRUE(copy.has("throughput"));
    const std::string total = timed.getThroughput(row).plain();
    EXPECT_NE(copy.getString("throughput"), total);
    row.o_totalSize = row.o_auxCopySize;
    EXPECT_EQ(copy.getString("throughput"), timed.getThroughput(row).plain());
}

// A job of operation type 0 names the first operation type; one serialised
// message holding several declarations loses them all.
TEST(AdminHistoryXml, JobTypeOfOperationZeroAndDeclarationsRemoved) {
    ReportJobRunner runner("rpt-adminhist-xml-optype");
    genReportsAdminHistory report(7743, 1);
    AdminRow row{};
    row.o_jobId = 7;
    row.o_status = 1;
    row.o_hivecellId = 2;
    CNMessageBase zero("Rpt::AdminJobSummary");
    report.fillJobSummary(row, zero);
    row.o_opType = 1;
    CNMessageBase one("Rpt::AdminJobSummary");
    report.fillJobSummary(row, one);
    EXPECT_FALSE(zero.getString("jobType").empty());
    EXPECT_EQ(zero.getString("jobType"), one.getString("jobType"));

    std::string text;
    ASSERT_EQ(zero.serialize(text, false), 0);
    std::string twice = text + "\n" + text + "\n";
    rptRemoveXmlDeclarations(twice);
    EXPECT_EQ(twice.find("<?xml"), std::string::npos);
    EXPECT_EQ(occurrences(twice, "<Rpt_AdminJobSummary"), 2u);
}

// One job message as the document holds it (golden): a copy job of 7775
// with its sizes, in gigabytes.
TEST(AdminHistoryXml, AJobMessageFragment) {
    ReportJobRunner runner("rpt-adminhist-xml-golden");
    genReportsAdminHistory report(7775, 1);
    report.setReportFlags(kFlags);
    setSizeUnit(report, 2);
    AdminRow row{};
    row.o_jobId = 33077751;
    row.o_opType = 31;
    row.o_status = 1;
    row.o_state = 1;
    row.o_hivecellId = 2;
    row.o_startTime = 1700000000;
    row.o_endTime = 1700003600;
    row.o_auxCopySize = 3221225472LL;
    row.o_nwTransBytes = 3221225472LL;
    row.o_dataWritten = 1610612736LL;
    row.o_totalWriteTime = 1800;
    row.o_agcId = 4;
    std::strncpy(row.o_agcName, "Primary <copy>", sizeof row.o_agcName - 1);
    std::strncpy(row.o_userName, "admin & co", sizeof row.o_userName - 1);
    CNMessageBase summary("Rpt::AdminJobSummary");
    report.fillJobSummary(row, summary);
    std::string text;
    ASSERT_EQ(summary.serialize(text, false), 0);
    text += "\n";
    rptRemoveXmlDeclarations(text);
    expectGoldenFile("adminhist", "job_message_7775.xml", text);
}
