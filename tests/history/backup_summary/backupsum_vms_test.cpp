// The virtual machines of virtualization jobs in the backup job summary: the
// per-job machine section in HTML and text, the per-job and document XML
// elements, the status texts and colours, the counts from the attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genReportBase.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

#include <unistd.h>

using namespace std::string_literals;

using namespace bstest;

namespace {

const char* const kArea = "backupsummary";
const char* const kVmOption = "<jobSelectionOptions><columns column31=\"1\"/></jobSelectionOptions>";

// One machine row of rptGetBackupVms, as SQL values in column order.
struct Vm {
    int type;
    std::string name;
    int backupType;
    int status;
    int instanceType;
    int stubStatus;
    int poweredOff;
    std::string failureReason;
};

std::string vmsBody(const std::vector<Vm>& vms) {
    if (vms.empty())
        return "SELECT 0, 0, 0, 0, '', '', 0, '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '', '', '', 0 WHERE "
               "0;";
    std::string sql;
    for (const Vm& v : vms) {
        sql += sql.empty() ? "SELECT " : " UNION ALL SELECT ";
        sql += std::to_string(v.type) + ", 8001, 2, 40, " + q(v.name) + ", 'vmx-13', " + std::to_string(v.backupType) +
               ", 'nbd', 'Enabled', 42949672960, 10737418240, 1700000000, 1700000600, " + std::to_string(v.status) +
               ", " + std::to_string(v.instanceType) + ", " + std::to_string(v.stubStatus) + ", 21474836480, " +
               std::to_string(v.poweredOff) + ", 'proxy01', 'Linux', 'ops', " + q(v.failureReason) +
               ", '12.1', 'esx01', 'Consistent', 8001";
    }
    return sql + ";";
}

Row vmJob(int status = 1) {
    Row r = jobRow(8001, 3, "vcenter01");
    r["o_appType"] = "106";
    r["o_appTypeName"] = q("Virtual Server");
    r["o_status"] = std::to_string(status);
    return r;
}

struct Written {
    int status = -1;
    std::vector<std::string> files;
    std::string file(const std::string& suffix) const {
        const std::string f = fileEndingWith(files, suffix);
        return f.empty() ? std::string() : testfiles::readFile(f);
    }
};

class BackupSummaryVms : public ::testing::Test {
protected:
    BackupSummaryVms() : m_runner("rpt-backupsum-vms") {
        // Status attributes of job 8001: two completed, one failed, one
        // out of range (counted in the total only).
        execSqlite(m_runner.databasePath(),
                   "DELETE FROM APP_VMProp WHERE jobId = 8001;"
                   "INSERT INTO APP_VMProp (jobId, hiveCellId, VMclientId, attrName, attrType, attrVal, ClientJobId) "
                   "VALUES (8001, 2, 40, 'vmStatus', 0, '0', 0), (8001, 2, 41, 'vmStatus', 0, '0', 0), "
                   "(8001, 2, 42, 'vmStatus', 0, '1', 0), (8001, 2, 43, 'vmStatus', 0, '7', 0), "
                   "(8001, 2, 40, 'vmIsPoweredOffByCurrJob', 0, '1', 0);");
    }

    Written run(const std::string& vms, int format, unsigned long long flags = 0, int type = 7715, int jobStatus = 1) {
        setTask(m_runner.databasePath(), type, format, 0, flags, kVmOption);
        BodyOverride rows(m_runner.databasePath(), "RptBkpHistoryInfo", bodyOf({overallRow(1, 1), vmJob(jobStatus)}));
        BodyOverride machines(m_runner.databasePath(), "rptGetBackupVms", vms);
        const ReportJobResult r = m_runner.run(++m_job, type, kTask);
        return Written{r.status, r.files};
    }

    ReportJobRunner m_runner;
    long long m_job = 929700;
};

// The machine section: the row that spans the job table, from the subtitle
// to the end of the cell.
std::string vmSection(const std::string& html) {
    const std::string caption = "Virtual Machines"s;
    const size_t at = html.find("<U>" + caption + "</U>");
    if (at == std::string::npos) return "";
    const size_t start = html.rfind("<tr", at);
    const size_t end = html.find("</TD></tr>", at);
    return start == std::string::npos || end == std::string::npos ? "" : html.substr(start, end + 10 - start);
}

const std::vector<Vm> kMachines = {
    {0, "web <01> & co", 1, 0, 101, 0, 0, ""},
    {0, "db01 100%", 2, 1, 102, 0, 1, "Snapshot <failed>"},
    {1, "legacy01", 1, 3, 301, 0, 0, ""},
};

}  // namespace

// HTML: summary bullets and a table whose columns follow the first
// machine's instance type; a kind-1 machine shows N/A details; failure
// reasons under their machine with the failure-reason bit.  An empty list
// and a first row of kind 3 show their messages.
TEST_F(BackupSummaryVms, MachineSectionInHtml) {
    Written w = run(vmsBody(kMachines), 1, 0x40000);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    const std::string html = w.file(".html");
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const std::string section = vmSection(html);
    expectGoldenFile(kArea, "vm_section.html", section);
    for (const auto& widths : htmlcheck::tableRowWidths(section.substr(section.find("<table"))))
        for (int width : widths) EXPECT_EQ(width, widths[0]);

    Written empty = run(vmsBody({}), 1);
    expectGoldenFile(kArea, "vm_section_empty.html", vmSection(empty.file(".html")));
    Written kind3 = run(vmsBody({{3, "", 0, 0, 0, 0, 0, ""}}), 1);
    const std::string k3 = vmSection(kind3.file(".html"));
    expectGoldenFile(kArea, "vm_section_kind3.html", k3);
    EXPECT_NE(k3.find("The job protects no virtual machine of its own (the machines are listed under their own jobs)"s),
              std::string::npos);
}

// A job with status 2 or 4 shows its own status and colour on every machine.
TEST_F(BackupSummaryVms, JobStatusOverMachineStatus) {
    for (int status : {2, 4}) {
        SCOPED_TRACE(status);
        Written w = run(vmsBody(kMachines), 1, 0, 7715, status);
        const std::string section = vmSection(w.file(".html"));
        const std::string table = section.substr(section.find("<table"));
        std::vector<std::string> colours;
        for (size_t at = table.find("<tr bgcolor=\""); at != std::string::npos;
             at = table.find("<tr bgcolor=\"", at + 1))
            colours.push_back(table.substr(at + 12, 7));
        ASSERT_EQ(colours.size(), kMachines.size());
        for (const std::string& c : colours) EXPECT_EQ(c, colours[0]);
    }
}

// Delimited text: one line, the label and value of every field, with the
// protected-machine setting on.
TEST_F(BackupSummaryVms, MachineLineInText) {
    execSqlite(m_runner.databasePath(),
               "DELETE FROM APP_AdvanceSettings WHERE keyName = 'bIncludeProtectedVMTable';"
               "INSERT INTO APP_AdvanceSettings (id, entityId, keyName, type, relativePath, value, enabled, deleted, "
               "entityType, sourceId, sourceEntityType) VALUES (92971, 2, 'bIncludeProtectedVMTable', 'BOOLEAN', "
               "'Reports', 'true', 1, 0, 3, 0, 0);");
    Written w = run(vmsBody(kMachines), 2);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    const std::string details = w.file("_Details.csv");
    const std::string caption = "(Virtual Machines) ";
    const size_t at = details.find(caption);
    ASSERT_NE(at, std::string::npos) << details;
    const size_t start = details.rfind('\n', at) + 1;
    expectGoldenFile(kArea, "vm_section.csv", details.substr(start, details.find('\n', at) - start + 1));

    // An empty list and a first row of kind 3: the subtitle and the message.
    for (const auto& [machines, text] :
         {std::pair<std::vector<Vm>, std::string>{{}, "No virtual machine was found for this job"},
          {{{3, "", 0, 0, 0, 0, 0, ""}},
           "The job protects no virtual machine of its own (the machines are listed under their own jobs)"}}) {
        const std::string other = run(vmsBody(machines), 2).file("_Details.csv");
        EXPECT_NE(other.find(caption + text), std::string::npos) << other;
    }
}

// XML: every virtualization job carries its machines and summary; the
// document element lists the machines of all jobs (kind 3 rows skipped).
TEST_F(BackupSummaryVms, XmlElements) {
    std::vector<Vm> machines = kMachines;
    machines.push_back({3, "", 0, 0, 0, 0, 0, ""});
    Written w = run(vmsBody(machines), 12);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    const std::string xml = w.file(".xml");
    const size_t job = xml.find("<Rpt_BackupJobDetails");
    const size_t document = xml.find("<Rpt_VMSpecDetails");
    ASSERT_NE(job, std::string::npos);
    ASSERT_NE(document, std::string::npos) << xml;
    const std::string jobPart = xml.substr(job, xml.find("</Rpt_BackupJobDetails>") - job);
    const std::string docPart = xml.substr(document);
    EXPECT_NE(jobPart.find("completed=\"2\""), std::string::npos) << jobPart;
    EXPECT_NE(jobPart.find("failed=\"1\""), std::string::npos) << jobPart;
    size_t inJob = 0, inDoc = 0;
    for (size_t at = jobPart.find("<machines"); at != std::string::npos; at = jobPart.find("<machines", at + 1))
        ++inJob;
    for (size_t at = docPart.find("<machines"); at != std::string::npos; at = docPart.find("<machines", at + 1))
        ++inDoc;
    EXPECT_EQ(inJob, 4u);
    EXPECT_EQ(inDoc, 3u);
    EXPECT_NE(xml.find("name=\"web &lt;01"), std::string::npos);
}

// The protected-machine table after the job table: in HTML with the
// setting on, in delimited text always; every row as wide as the header
// (the failure-reason column of the text form included).
TEST_F(BackupSummaryVms, ProtectedMachineTable) {
    Written off = run(vmsBody(kMachines), 1, 0x40000);
    const std::string title = ">Virtual Machines</font>";
    EXPECT_EQ(off.file(".html").find(title), std::string::npos);

    execSqlite(m_runner.databasePath(),
               "DELETE FROM APP_AdvanceSettings WHERE keyName = 'bIncludeProtectedVMTable';"
               "INSERT INTO APP_AdvanceSettings (id, entityId, keyName, type, relativePath, value, enabled, deleted, "
               "entityType, sourceId, sourceEntityType) VALUES (92972, 2, 'bIncludeProtectedVMTable', 'BOOLEAN', "
               "'Reports', 'true', 1, 0, 3, 0, 0);");
    std::vector<Vm> machines = kMachines;
    machines.push_back({3, "", 0, 0, 0, 0, 0, ""});  // not a machine: left out
    Written on = run(vmsBody(machines), 1, 0x40000, 7717);
    ASSERT_EQ(on.status, GEN_REP_SUCCESS);
    const std::string html = on.file(".html");
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const std::string table = tableHolding(html, title);
    expectGoldenFile(kArea, "vm_protected_table_7717.html", table);
    for (const auto& widths : htmlcheck::tableRowWidths(table))
        for (int w : widths) EXPECT_EQ(w, 20);

    Written csv = run(vmsBody(machines), 2, 0x40000);
    const std::string details = csv.file("_Details.csv");
    const size_t at = details.find("\nVirtual Machines\n");
    ASSERT_NE(at, std::string::npos) << details;
    std::string part = details.substr(at + 1);
    part = part.substr(0, part.find("\n\n") + 1);  // the table ends with an empty line
    expectGoldenFile(kArea, "vm_protected_table.csv", part);
    const delimited::Records records = delimited::parse(part.substr(part.find('\n') + 1), ',');
    EXPECT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 4u);  // header and three machines
    // 18 columns and the reason, each line ended by the delimiter.
    for (size_t n : delimited::fieldCounts(records)) EXPECT_EQ(n, 20u);
}

// The failed-machine list of a virtualization job: "[machine] reason" for
// the machines with status 1 or 3, in the installation's report folder; an
// empty file when every machine succeeded.
TEST_F(BackupSummaryVms, FailedMachineList) {
    struct Case {
        const char* what;
        std::vector<Vm> machines;
        const char* content;
    };
    const Case cases[] = {
        {"two failed", kMachines, "[db01 100%] Snapshot <failed>\n[legacy01] \n"},
        {"none failed", {{0, "web01", 1, 0, 101, 0, 0, ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodyOverride machines(m_runner.databasePath(), "rptGetBackupVms", vmsBody(c.machines));
        genReportsBackupHistory report(7715, 929799);
        RptBkpHistoryInfo_t row{};
        row.o_jobId = 8001;
        row.o_hivecellId = 2;
        row.o_appType = 106;
        char path[1025];
        ASSERT_EQ(report.getFailedVMsForVSABackup(row, path), 1);
        const std::string file = path;
        EXPECT_EQ(file.rfind(m_runner.installation().path("Reports/Job_929799_8001_"), 0), 0u) << file;
        EXPECT_EQ(testfiles::readFile(file), c.content);
        ::unlink(file.c_str());
    }
}

// A machine list or a machine count that cannot be read leaves the report
// incomplete: status 3, and the log line carries the database's own error
// text, not its bare code.
TEST_F(BackupSummaryVms, ReadErrorsEndWith3AndLogTheDatabaseText) {
    struct Case {
        const char* what;
        const char* sql;      // applied to the test's database first (the last case breaks it)
        bool brokenMachines;  // the machine list's body fails
        int format;
        const char* logLine;
    } const cases[] = {
        {"machine list, HTML", "", true, 1, "Error fetching protected VMs list for job id [8001]. Error["},
        {"machine list, XML", "", true, 12, "Error fetching protected VMs list for job id [8001]. Error["},
        {"machine counts", "ALTER TABLE APP_VMProp RENAME TO APP_VMProp_away;", false, 1,
         "Error fetching VM client List for Job [8001]. Error ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.sql) execSqlite(m_runner.databasePath(), c.sql);
        const size_t before = m_runner.logs().all().size();
        const Written w = run(c.brokenMachines ? "SELECT * FROM RptNoSuchTable;" : vmsBody(kMachines), c.format);
        EXPECT_EQ(w.status, GEN_REP_DB_ERROR);
        const std::string logs = m_runner.logs().all().substr(before);
        const size_t at = logs.find(c.logLine);
        ASSERT_NE(at, std::string::npos) << logs;
        const std::string line = logs.substr(at, logs.find('\n', at) - at);
        EXPECT_NE(line.find("no such table"), std::string::npos) << line;
    }
}
