// The data aging demo tasks through the host: rpthost loads the library and
// runs tasks 77381, 77391 and 77392 of the demo database.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

class DataAgingHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-data-aging-host");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static TempInstallation* s_inst;
};
TempInstallation* DataAgingHost::s_inst = nullptr;

// The report with its generation time masked.
std::string masked(const std::string& report) {
    return std::regex_replace(report, std::regex("Report generated on: [0-9/]+ [0-9:]+"),
                              "Report generated on: <time>");
}

std::string suffixOf(const std::string& path) {
    const std::string name = testfiles::baseName(path);
    const size_t under = name.rfind('_'), dot = name.rfind('.');
    return name.substr(under + 1, dot - under - 1);
}

// The job table ("RetentionInfo") of task 77392 run in `home`, record by
// record.
void jobTableOf77392(const std::string& home, std::vector<std::vector<std::string>>& records) {
    const ProgramResult r = runHostJob(home, 77392, 77392, 7739);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::string jobTable;
    for (const std::string& f : hostReportFiles(r.out))
        if (suffixOf(f) == "RetentionInfo") jobTable = testfiles::readFile(f);
    ASSERT_EQ(jobTable.compare(0, 3, "\xEF\xBB\xBF"), 0);
    const delimited::Records rows = delimited::parse(jobTable.substr(3), ',');
    ASSERT_EQ(rows.error, "");
    records = rows.records;
}

// Both types write the report of 7739: title, criteria and notes.
TEST_F(DataAgingHost, BothTypesWriteTheSameReport) {
    std::vector<std::string> reports;
    for (unsigned long long task : {77391ULL, 77381ULL}) {
        SCOPED_TRACE(task);
        const ProgramResult r = runHostJob(s_inst->home(), task, task, task / 10);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Pending causes: none"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string report = testfiles::readFile(files[0]);
        EXPECT_EQ(htmlcheck::balanceProblem(report), "");
        reports.push_back(masked(report));
    }
    EXPECT_EQ(reports[1], reports[0]);
    expectGoldenFile("data_aging", "report_7739.html", reports[0]);
    // The legend names what each colour marks in the tables above it: a
    // sealed store's cells and the jobs extended retention keeps.
    for (const char* entry : {"\"#CC9999\" valign=\"top\" align=\"center\" border=0 width=\"15%\"><font size=1>"
                              "Sealed deduplication store</font>",
                              "\"#CC99FF\" valign=\"top\" align=\"center\" border=0 width=\"15%\"><font size=1>"
                              "Kept by extended retention</font>"})
        EXPECT_NE(reports[0].find(entry), std::string::npos) << entry;
}

TEST_F(DataAgingHost, HtmlReportRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77391, 7739, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.stderrText;
    for (const char* text : {"Data Aging Troubleshooting", "Report criteria:", "Jobs older than: Now",
                             "Storage policies: All", "(Server Plan/Primary)",
                             "Aging or retention reasons", "Retained by jobs", "Would be aged", "Notes:",
                             "Row colours show whether the data can be aged:"})
        EXPECT_NE(page.dom.find(text), std::string::npos) << text;
}

// Comma-separated text: the header and criteria in the report file, the
// job table and the media in the three section files, which the manager's
// URL walk lists, for the job run as 7739 and as 7738.
TEST_F(DataAgingHost, CsvTaskWritesTheReportAndItsSectionFiles) {
    for (unsigned long long type : {7739ULL, 7738ULL}) {
        SCOPED_TRACE(type);
        // A job of its own for each run (the host refuses a job id that
        // another task has run: 77393 is a task of its own).
        const ProgramResult r = runHostJob(s_inst->home(), 7739200 + type % 100, 77392, type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 4u) << r.out;
        std::string sections, report, jobTable, disk, recyclable;
        for (const std::string& f : files) {
            const std::string suffix = suffixOf(f);
            if (suffix.find_first_not_of("0123456789") == std::string::npos) {
                report = testfiles::readFile(f);
            } else {
                sections += suffix + " ";
                if (suffix == "RetentionInfo")
                    jobTable = testfiles::readFile(f);
                else if (suffix == "DiskMedia")
                    disk = testfiles::readFile(f);
                else
                    recyclable = testfiles::readFile(f);
            }
        }
        // The disk media of policies 1 and 3 (stores 1 and 3), the disk
        // volumes their jobs are on as the media reports name them, each
        // policy's own: header and media lines of 9 fields, then the two
        // totals lines.
        ASSERT_EQ(disk.compare(0, 3, "\xEF\xBB\xBF"), 0);
        const delimited::Records diskMedia = delimited::parse(disk.substr(3), ',');
        EXPECT_EQ(diskMedia.error, "");
        ASSERT_EQ(diskMedia.records.size(), 6u) << disk;
        EXPECT_EQ(diskMedia.records[0][0], "Deduplication Store");
        std::string volumes;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(diskMedia.records[i].size(), 9u) << i;
            if (i > 0) volumes += diskMedia.records[i][1] + "/" + diskMedia.records[i][4] + " ";
        }
        EXPECT_EQ(volumes, "DiskLib01/DISK_V01 DiskLib01/DISK_V02 DiskLib01/DISK_V04 ");
        EXPECT_EQ(diskMedia.records[4][0].rfind("Space that aging would free: ", 0), 0u) << disk;
        EXPECT_EQ(diskMedia.records[5][0].rfind("Space that stays after aging: ", 0), 0u) << disk;
        // The recyclable media (the tapes): header and media lines of 8
        // fields, then the three totals lines.
        ASSERT_EQ(recyclable.compare(0, 3, "\xEF\xBB\xBF"), 0);
        const delimited::Records media = delimited::parse(recyclable.substr(3), ',');
        EXPECT_EQ(media.error, "");
        ASSERT_GT(media.records.size(), 4u);
        EXPECT_EQ(media.records[0][0], "Library");
        for (size_t i = 0; i + 3 < media.records.size(); ++i) EXPECT_EQ(media.records[i].size(), 8u) << i;
        const size_t n = media.records.size();
        EXPECT_EQ(media.records[n - 3], std::vector<std::string>{"Recyclable media: 3"});
        EXPECT_EQ(media.records[n - 2], std::vector<std::string>{"Media that would be recycled: 0"});
        EXPECT_EQ(media.records[n - 1], std::vector<std::string>{"Space that recycling would free: 0.00 GB"});
        for (const char* line : {"TapeLib01,In the library,TP0001L6,Server Plan,Offsite Tape(Selective),",
                                 "TapeLib01,In the library,TP0002L6,Server Plan,Offsite Tape(Selective),",
                                 "TapeLib01,In the library,TP0003L6,Server Plan,Offsite Tape(Selective),"})
            EXPECT_NE(recyclable.find(line), std::string::npos) << line << recyclable;
        EXPECT_EQ(sections, "DiskMedia NonDiskMedia RetentionInfo ");
        ASSERT_EQ(report.compare(0, 3, "\xEF\xBB\xBF"), 0);
        const delimited::Records parsed = delimited::parse(report.substr(3), ',');
        EXPECT_EQ(parsed.error, "");
        const auto& records = parsed.records;
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0], std::vector<std::string>{"Data Aging Troubleshooting"});
        bool policies = false, days = false;
        for (const auto& rec : records) {
            if (rec.size() == 1 && rec[0] == "#Storage policies: Server Plan, Database Plan") policies = true;
            if (rec.size() == 1 && rec[0] == "#Jobs older than: 30 days") days = true;
        }
        EXPECT_TRUE(policies) << report;
        EXPECT_TRUE(days) << report;

        // The job table: a header and the jobs of the two policies, every
        // line with the header's 22 fields.
        ASSERT_EQ(jobTable.compare(0, 3, "\xEF\xBB\xBF"), 0);
        const delimited::Records rows = delimited::parse(jobTable.substr(3), ',');
        EXPECT_EQ(rows.error, "");
        std::vector<std::vector<std::string>> lines;
        for (const auto& rec : rows.records)
            if (!(rec.size() == 1 && rec[0].empty())) lines.push_back(rec);
        ASSERT_GT(lines.size(), 10u) << jobTable;
        EXPECT_EQ(lines[0][0], "Storage Policy");
        std::set<std::string> policyNames;
        for (const auto& line : lines) {
            EXPECT_EQ(line.size(), 22u) << jobTable;
            policyNames.insert(line[0]);
        }
        EXPECT_EQ(policyNames, (std::set<std::string>{"Storage Policy", "Server Plan", "Database Plan"}));
    }
}

// The retention a copy's rows print is the one its jobs age by, as of the
// day the task asks for: on the Database Plan's primary copy (it ages by
// jobs) of task 77392, whose rows say "14 days and 2 cycles", aging as of
// 30 days on, every job of subclient 5 (job id 3000500 + its age in days)
// has met its 14 days then and would be aged, save the newest (3000501,
// the last backup, which job-based retention keeps) and job 3000540 with
// 90 days of its own.
TEST_F(DataAgingHost, CopyAgesByTheRetentionItsRowsPrint) {
    std::vector<std::vector<std::string>> rows;
    ASSERT_NO_FATAL_FAILURE(jobTableOf77392(s_inst->home(), rows));
    int aged = 0;
    for (const auto& row : rows) {
        if (row.size() != 22 || row[0] != "Database Plan" || row[1] != "Primary") continue;
        const long long job = std::stoll(row[6]);
        if (job / 100 != 30005) continue;
        SCOPED_TRACE(job);
        EXPECT_EQ(row[21], "#Time zone of the management server#14 days and 2 cycles");
        if (job == 3000501 || job == 3000540) {
            EXPECT_NE(row[17].find("Job-based retention not met"), std::string::npos) << row[17];
        } else {
            EXPECT_EQ(row[17], "Would be aged");
            ++aged;
        }
    }
    EXPECT_GT(aged, 20);
}

// The date fields of the text job table: the date, then the zone, whose
// name brings its own brackets, and no separator at a field's end.
TEST_F(DataAgingHost, TextDateFieldsReadDateThenZone) {
    std::vector<std::vector<std::string>> rows;
    ASSERT_NO_FATAL_FAILURE(jobTableOf77392(s_inst->home(), rows));
    bool found = false;
    for (const auto& row : rows) {
        if (row.size() != 22 || row[6] != "3000510") continue;
        found = true;
        // The clock of the zone named: job 3000510 started 2026-12-03 01:10
        // UTC, 20:10 the day before in Eastern Time.
        EXPECT_EQ(row[3], "01/31/2027 20:45:00, (UTC-05:00) Eastern Time (US & Canada)");
        EXPECT_EQ(row[5], "01/31/2027 20:45:00 (UTC-05:00) Eastern Time (US & Canada)");
        EXPECT_EQ(row[15], "12/02/2026 20:10:00 (UTC-05:00) Eastern Time (US & Canada)");
    }
    EXPECT_TRUE(found);
}

// Job rows grouped by client: the job table, no media sections, and a
// page that renders.
TEST_F(DataAgingHost, ClientGroupedTaskWritesTheJobTableOnly) {
    const ProgramResult r = runHostJob(s_inst->home(), 77393, 77393, 7739);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string html = testfiles::readFile(files[0]);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_NE(html.find("<U>Storage Policy Copies</U>: (File Archive/Primary)"), std::string::npos) << html;
    EXPECT_NE(html.find("Instance /<BR>Backup set /<BR>Subclient"), std::string::npos);
    EXPECT_NE(html.find("Notes:"), std::string::npos);
    // No media table: neither title, nor the pruning failures, nor the
    // recyclable media's totals.
    for (const char* media : {">Disk media<", ">Recyclable media<", "Pruning failure reason", "Recyclable media: ",
                              "Space that aging would free"})
        EXPECT_EQ(html.find(media), std::string::npos) << media;
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77393, 7739, s_inst->path("chromium-profile-77393"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.stderrText;
    EXPECT_NE(page.dom.find("Aging or retention reasons"), std::string::npos);
}

}  // namespace

namespace {

// Every row of every table of the database, table by table.
std::string wholeDatabase(const std::string& db, const std::set<std::string>& skipped) {
    std::string out;
    const std::string tables = scalarSqlite(
        db,
        "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
        "LIKE 'sqlite_%' ORDER BY name)");
    std::istringstream names(tables);
    for (std::string table; names >> table;) {
        if (skipped.count(table)) continue;
        const std::string columns = scalarSqlite(
            db, "SELECT group_concat('quote(\"' || name || '\")', ' || '','' || ') FROM pragma_table_info('" + table +
                    "')");
        out +=
            table + ": " +
            scalarSqlite(
                db, "SELECT count(*) || ' ' || coalesce(group_concat(" + columns + ", ' '), '') FROM \"" + table + "\"",
                "", "") +
            "\n";
    }
    return out;
}

}  // namespace

// Task 77391 runs the whole simulation (every chain takes a batch of the
// demo domain) and ends with 0; no table changes but the host's record of
// the job's task.
TEST_F(DataAgingHost, WholeSimulationLeavesThePermanentTablesAsTheyWere) {
    const std::string db = s_inst->path(kManagementDb);
    // The host records the job's task.
    const std::set<std::string> skipped = {"TM_JobTask"};
    const std::string before = wholeDatabase(db, skipped);
    s_inst->setSetting("Reports", "nDebugLevel", "7");
    const ProgramResult r = runHostJob(s_inst->home(), 77391, 77391, 7739);
    s_inst->setSetting("Reports", "nDebugLevel", "1");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const size_t at = r.out.find("Job log: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string log = testfiles::readFile(r.out.substr(at + 9, r.out.find('\n', at) - at - 9));
    for (const char* chain : {"ageAppIdDDBBackup", "ageAppIdByJobs", "ageAppIdByRules", "ageAppIdASR",
                              "ageAppIdSqlData", "ageAppIdLog", "ageAppIdVSAData"})
        EXPECT_NE(log.find(std::string("genReportsDataAgingTroubleShooting::") + chain + "() - ["), std::string::npos)
            << chain << "\n"
            << log;
    EXPECT_NE(log.find("genReportsDataAgingTroubleShooting::getSqlChainLogs() - SQL Logs Chain Check completed."),
              std::string::npos);
    EXPECT_EQ(log.find("Failed"), std::string::npos) << log;
    // Table by table, so that a failure names the tables that changed.
    std::istringstream was(before), is(wholeDatabase(db, skipped));
    for (std::string a, b; std::getline(was, a) && std::getline(is, b);)
        EXPECT_EQ(b, a) << "changed: " << a.substr(0, a.find(':'));
}
