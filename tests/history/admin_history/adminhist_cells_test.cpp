// Cells of the administrative job history asked directly of a report
// object: tables of cases over one row each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "report/history/admin_history/genReportsAdminHistory.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

char* owned(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void copyBounded(char* field, size_t size, const std::string& text) {
    std::strncpy(field, text.c_str(), size - 1);
    field[size - 1] = '\0';
}

// A report object of a type in HTML (format 1) or comma-separated text (2),
// on the installation of a runner (its demo database for the lookups).
struct Cells {
    explicit Cells(int type, long format = 1) : report(type, 1) {
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
    }
    std::string html(const RptCell& cell) const { return cell.hasValue() ? cell.html().html() : "<none>"; }
    std::string text(const RptCell& cell) const { return cell.hasValue() ? cell.plain() : "<none>"; }
    genReportsAdminHistory report;
};

class AdminHistoryCells : public ::testing::Test {
protected:
    AdminHistoryCells() : m_runner("rpt-adminhist-cells") {}
    ReportJobRunner m_runner;
};

}  // namespace

TEST_F(AdminHistoryCells, JobIdDecorations) {
    struct Case {
        int type;
        int jobId, hivecell;
        const char* cell;
        int initFrom, cloudId;
        const char* parent;  // null: absent
        int newMedia;
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {7736, 42, 5, "east", 0, 0, nullptr, 0, "42(east)", "42(east)"},
        {7736, 42, 2, "", 0, 0, nullptr, 0, "42", "42"},
        {7736, 0, 2, "", 3, 1, nullptr, 0, "N/A", "N/A"},
        {7736, 42, 2, "", 3, 1, nullptr, 0, "42<SUP>*</SUP>", "42(*)"},
        {8019, 42, 2, "", 3, 1, nullptr, 0, "42<SUP>*</SUP><SUP>#</SUP>", "42(*)(#)"},
        {8019, 42, 2, "", 0, 2, nullptr, 0, "42", "42"},
        {7741, 42, 5, "east", 3, 1, "40", 0, "42(40)", "42(40)"},
        {7741, 42, 2, "", 0, 0, nullptr, 0, "42()", "42()"},
        {7775, 42, 2, "", 0, 0, nullptr, 1, "42(N)", "42(N)"},  // wrote to new media
        {7736, 42, 5, "<b>x</b>", 0, 0, nullptr, 0, "42(&lt;b&gt;x&lt;/b&gt;)", "42(<b>x</b>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.jobId) + " " + (c.parent ? c.parent : ""));
        for (long format : {1L, 2L}) {
            Cells cells(c.type, format);
            AdminRow row{};
            row.o_jobId = c.jobId;
            row.o_hivecellId = c.hivecell;
            copyBounded(row.o_cellName, sizeof row.o_cellName, c.cell);
            row.o_initFrom = c.initFrom;
            row.o_cloudId = c.cloudId;
            row.o_AC_NewMediaFlag = c.newMedia;
            if (c.parent) row.o_parentJobid = owned(c.parent);
            const RptCell cell = cells.report.getJobId(row);
            EXPECT_EQ(format == 1 ? cells.html(cell) : cells.text(cell), format == 1 ? c.html : c.text);
        }
    }
}

TEST_F(AdminHistoryCells, SizesStatusTimesAndCounts) {
    struct Case {
        int opType;
        long long aux, total, backup, success;
        int sizeUnit;
        const char* text;
    };
    const Case cases[] = {
        {11, 5, 5, -1, 5, 0, "N/A"},             // op 11 reads the backup size: negative
        {36, 0, 2147483648LL, 0, 0, 2, "2.00"},  // the unit option 2: gigabytes, the unit in the header
        {103, 0, 0, 0, 1048576, 1, "1.00"},      // op 103 reads the successful size
        {31, 3221225472LL, 0, 0, 0, 2, "3.00"},  // any other op: the auxiliary copy size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opType);
        Cells cells(7762, 2);
        if (c.sizeUnit) setSizeUnit(cells.report, c.sizeUnit);
        AdminRow row{};
        row.o_opType = c.opType;
        row.o_auxCopySize = c.aux;
        row.o_totalSize = c.total;
        row.o_totalBackupSize = c.backup;
        row.o_EX_TotalSuccess = c.success;
        EXPECT_EQ(cells.text(cells.report.getSize(row)), c.text);
    }

    // A summary row: counts, -1 as not available; a null text as empty.
    Cells cells(7794, 2);
    AdminRow row{};
    row.o_rowType = 1;
    row.o_total = 3;
    row.o_failed = -1;
    EXPECT_EQ(cells.text(cells.report.getTotalJobs(row)), "3");
    EXPECT_EQ(cells.text(cells.report.getFailedJobs(row)), "N/A");
    EXPECT_EQ(cells.text(cells.report.getReconRestoreJobs(row)), "");
    EXPECT_EQ(cells.text(cells.report.getSIDBStore(row)), "");

    // A running job: its phase as the end, the time to the report's creation
    // as the elapsed time.
    row.o_rowType = 0;
    row.o_status = 0;
    row.o_startTime = 1700000000;
    copyBounded(row.o_currentPhaseName, sizeof row.o_currentPhaseName, "Copy");
    cells.report.setCreationTime(1700003661);
    EXPECT_EQ(cells.text(cells.report.getEndTime(row)), "Copy");
    EXPECT_EQ(cells.text(cells.report.getElapsedTime(row)), "1:01:01");

    // Without its start a job has no elapsed time, never one from time zero.
    row.o_startTime = 0;
    EXPECT_EQ(cells.text(cells.report.getElapsedTime(row)), "N/A");
    row.o_status = 1;
    row.o_endTime = 1700003600;
    EXPECT_EQ(cells.text(cells.report.getElapsedTime(row)), "N/A");
    row.o_startTime = 1700000000;
    EXPECT_EQ(cells.text(cells.report.getElapsedTime(row)), "1:00:00");
}

TEST_F(AdminHistoryCells, ComplianceBlocks) {
    const std::string na = "N/A"s;
    auto line = [](const std::string& label, const std::string& value) { return "#" + label + ": " + value; };
    // No o_jobInfo: an empty policy, N/A for the switched blocks, the
    // search block with zero counts and times not available.
    {
        Cells cells(7746, 2);
        AdminRow row{};
        EXPECT_EQ(cells.text(cells.report.getCompliancePolicy(row)), "");
        EXPECT_EQ(cells.text(cells.report.getTaggingInfo(row)), na);
        EXPECT_EQ(cells.text(cells.report.getMossInfo(row)), na);
        EXPECT_EQ(cells.text(cells.report.getResultSetInfo(row)), na);
        EXPECT_EQ(cells.text(cells.report.getLegalHoldInfo(row)), na);
        EXPECT_EQ(cells.text(cells.report.getSearchInfo(row)),
                  line("Items Found", "0") + line("Start Time", na) + line("End Time", na) + line("Result Code", "0"));
    }
    // Legal-hold field 9 at 0: the unlimited text; a negative count as its
    // unsigned reading, the last field's low 32 bits as a signed number.
    {
        Cells cells(7746, 2);
        AdminRow row{};
        row.o_jobInfo = owned(
            "<JobManager_compliancePolicyJobInfo><policy operationBits=\"16\"/><legalHold name=\"Case &lt;1&gt;\" "
            "policy=\"P\" field9=\"0\" field11=\"-1\" field16=\"4294967295\"/></JobManager_compliancePolicyJobInfo>");
        const std::string text = cells.text(cells.report.getLegalHoldInfo(row));
        EXPECT_NE(text.find(line("Legal Hold Name", "Case <1>")), std::string::npos) << text;
        EXPECT_NE(text.find(line("Retention", "Infinite"s)), std::string::npos) << text;
        EXPECT_NE(text.find(line("Items Processed", "18446744073709551615")), std::string::npos) << text;
        EXPECT_NE(text.find(line("Result Code", "-1")), std::string::npos) << text;
    }
    // A tagging block over 1,023 characters is cut at 1,023; in HTML the
    // marker is the list item and data is escaped.
    {
        const std::string longName(1500, 'x');
        const std::string info =
            "<JobManager_compliancePolicyJobInfo><policy policyName=\"a&amp;b\" operationBits=\"1\"/>"
            "<tagging name=\"" +
            longName + "\"/></JobManager_compliancePolicyJobInfo>";
        Cells text(7746, 2);
        AdminRow row{};
        row.o_jobInfo = owned(info);
        EXPECT_EQ(text.text(text.report.getTaggingInfo(row)).size(), 1023u);
        Cells html(7746, 1);
        const std::string cell = html.html(html.report.getTaggingInfo(row));
        EXPECT_EQ(cell.rfind("<LI>Tag Set: xxx", 0), 0u) << cell.substr(0, 40);
        EXPECT_EQ(html.text(html.report.getCompliancePolicy(row)), "a&b");
        EXPECT_EQ(html.html(html.report.getCompliancePolicy(row)), "a&amp;b");
    }
}

TEST_F(AdminHistoryCells, JobAndReportTypesAndQualifiedJobs) {
    struct Case {
        int opType;
        const char* reportName;
        const char* agent;  // null: absent
        const char* cell;
    };
    const Case cases[] = {
        {62, "Weekly", "Unknown", "Weekly"},
        {62, "Weekly", "unknown", "Weekly (unknown)"},
        {62, "Weekly", nullptr, "Weekly"},
        {61, "Weekly", "FileSystem", "Weekly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Cells cells(8009, 2);
        AdminRow row{};
        row.o_opType = c.opType;
        row.o_reportName = owned(c.reportName);
        if (c.agent) row.o_srmAgentName = owned(c.agent);
        EXPECT_EQ(cells.text(cells.report.getReportType(row)), c.cell);
    }
    Cells cells(7746, 2);
    AdminRow row{};
    EXPECT_EQ(cells.text(cells.report.getQualifiedJobs(row)), "");
    row.o_bkpjobIdXml =
        owned("<JobManager_InfoMgmtJobStats><jobIds>5</jobIds><jobIds>7</jobIds></JobManager_InfoMgmtJobStats>");
    EXPECT_EQ(cells.text(cells.report.getQualifiedJobs(row)), "5,7");

    // Job types in words: the auxiliary copy by cloud id, op 0, the others
    // by the name of their operation type.
    AdminRow aux{};
    aux.o_opType = 31;
    aux.o_cloudId = 0;
    EXPECT_EQ(cells.text(cells.report.getJobType(aux)), "Auxiliary Copy");
    aux.o_cloudId = 3;
    EXPECT_EQ(cells.text(cells.report.getJobType(aux)), "Auxiliary Copy to Cloud");
    aux.o_cloudId = -1;
    EXPECT_EQ(cells.text(cells.report.getJobType(aux)), "Auxiliary Copy");
    aux.o_opType = 0;
    EXPECT_EQ(cells.text(cells.report.getJobType(aux)), "All");
    aux.o_opType = 66;
    EXPECT_EQ(cells.text(cells.report.getJobType(aux)), "Download Software");
    aux.o_opType = 35;
    aux.o_ER_BkpLevel = 4;
    EXPECT_EQ(cells.text(cells.report.getJobType(aux)), "Software Update");
    // Task option 2 and the other plain cells.
    AdminRow task{};
    task.o_taskOption = 2;
    EXPECT_EQ(cells.text(cells.report.getTaskOption(task)), "N/A"s);
    task.o_InvenType = 1;
    EXPECT_EQ(cells.text(cells.report.getPathType(task)), "Network Path"s);
}

// The cells that read the job options: operation codes, machine, policy and
// snapshot names from stored options documents.
TEST_F(AdminHistoryCells, VirtualMachineCellsFromTheJobOptions) {
    const std::string db = m_runner.databasePath();
    auto options = [](const std::string& request) {
        return q("<TMMsg_JobOption><reportJobOption>" + request + "</reportJobOption></TMMsg_JobOption>");
    };
    execSqlite(db,
               "INSERT INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES "
               "(9301, 2, " +
                   options("<vmRequest opType=\"6\"/>") + "), (9302, 2, " + options("<vmRequest opType=\"23\"/>") +
                   "), (9303, 2, " + options("<vmRequest opType=\"20\"/>") + "), (9304, 2, " + options("") +
                   "), (9305, 2, " +
                   options("<vmRequest><vmOpReq><details allocationPolicyId=\"4\"><machine name=\"m&lt;1&gt;\"/>"
                           "</details></vmOpReq></vmRequest>") +
                   "), (9306, 2, " +
                   options("<vmRequest><vmOpReq><allocation policyId=\"77\"/></vmOpReq></vmRequest>") + ");");
    struct Case {
        int jobId;
        const char* opType;
        const char* vm;
        const char* policy;
    };
    const Case cases[] = {
        {9301, "Create Snapshot", "N/A", "N/A"},
        {9302, "Clone", "N/A", "N/A"},
        {9303, "Unknown", "N/A", "N/A"},
        {9304, "Unknown", "N/A", "N/A"},
        {9305, "Unknown", "m<1>", "Gold tier <prod>"},
        {9306, "Unknown", "N/A", "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobId);
        Cells cells(8002, 2);
        AdminRow row{};
        row.o_jobId = c.jobId;
        EXPECT_EQ(cells.text(cells.report.getVmOpType(row)), c.opType);
        EXPECT_EQ(cells.text(cells.report.getVmName(row)), c.vm);
        EXPECT_EQ(cells.text(cells.report.getPolicyName(row)), c.policy);
        EXPECT_EQ(cells.text(cells.report.getSnapshotName(row)), "N/A");
        EXPECT_FALSE(cells.report.hasDatabaseError());
    }
}

TEST_F(AdminHistoryCells, DataAgingOptionGroups) {
    const std::string db = m_runner.databasePath();
    execSqlite(db,
               "INSERT INTO JMJobOptions (jobId, hiveCellId, attributeId, attributeName, attributeValueInt, "
               "attributeValue, id) VALUES (9401, 2, 1, 'LibraryItem', 3, '3', 99401), "
               "(9401, 2, 2, 'ClientItem', 0, '0', 99402), (9401, 2, 3, 'LibraryItem', 4, '4', 99403), "
               "(9402, 2, 1, 'Zone', 1, 'z1', 99404), (9402, 2, 2, 'Zone', 2, 'z2', 99405);");
    std::string library3, library4;
    Cells cells(7785, 2);
    AdminRow row{};
    row.o_jobId = 9401;
    // Ordered by name: the client group first, then both libraries.
    const std::string groups = cells.text(cells.report.getDataAgingOptions(row));
    EXPECT_EQ(groups.rfind("#Client: All Clients#Library: "s, 0), 0u) << groups;
    EXPECT_NE(groups.find(", "), std::string::npos) << groups;
    // An unknown name: its first row is skipped, the second appends.
    row.o_jobId = 9402;
    EXPECT_EQ(cells.text(cells.report.getDataAgingOptions(row)), ", z2");
    row.o_jobId = 9403;  // no options
    EXPECT_EQ(cells.text(cells.report.getDataAgingOptions(row)), "None"s);
    EXPECT_FALSE(cells.report.hasDatabaseError());
}

// Without a report folder no work folder is made: the count cell and the
// count columns show N/A; the file and link cells need no server.
TEST_F(AdminHistoryCells, WithoutAReportInformationServerCountsAreNotAvailable) {
    Cells cells(7787, 2);
    AdminRow row{};
    row.o_jobId = 33077871;
    row.o_opType = 104;
    row.o_indexedItems = 5;
    EXPECT_FALSE(cells.report.initRemoteFileServer());
    EXPECT_EQ(cells.text(cells.report.getIndexedItemCount(row)), "N/A");
    EXPECT_EQ(cells.text(cells.report.getSuccessCount(row)), "N/A");
    EXPECT_EQ(cells.text(cells.report.getFoldersCount(row)), "N/A");
    // The links: nothing without a job or cloud id.
    cells.report.setReportFlags(0x200000000ULL | 0x20000ULL);
    row.o_cloudId = 0;
    EXPECT_FALSE(cells.report.getIndexedItems(row).hasValue());
    EXPECT_FALSE(cells.report.getFailedItems(row).hasValue());
    // Options cell: field 34 absent.
    EXPECT_FALSE(cells.report.getOptionsList(row).hasValue());
    // File lists: bit 36 clear, or job id 0; erased objects: switch off.
    Cells files(7746, 1);
    AdminRow job{};
    job.o_jobId = 5;
    EXPECT_FALSE(files.report.getInfoMgtJobFiles(job).hasValue());
    files.report.setReportFlags(0x1000000000ULL);
    job.o_jobId = 0;
    EXPECT_FALSE(files.report.getInfoMgtJobFiles(job).hasValue());
    Cells erase(7757, 1);
    EXPECT_FALSE(erase.report.getEraseObjects(job).hasValue());
    EXPECT_EQ(cells.report.getRemoteFileDir(), "");
}
