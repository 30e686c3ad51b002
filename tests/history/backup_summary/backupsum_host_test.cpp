// The backup job summary report through the host program on the demo
// database: the demo task of every type, the report files, the work folder
// for fetched lists, and the page as a browser builds it.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "DemoInstallation.h"
#include "HeadlessBrowser.h"
#include "HtmlCheck.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "HostRuns.h"
#include "TempInstallation.h"
#include "TestFiles.h"

using namespace std::string_literals;

namespace {

ProgramResult runHost(const std::string& home, long long task, int type) {
    return runHostJob(home, static_cast<unsigned long long>(task), static_cast<unsigned long long>(task),
                      static_cast<unsigned long long>(type));
}

std::vector<std::string> reportFiles(const std::string& out) { return hostReportFiles(out); }

using testfiles::baseName;

class BackupSummaryHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-backupsum-host");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static TempInstallation* s_inst;
};
TempInstallation* BackupSummaryHost::s_inst = nullptr;

}  // namespace

TEST_F(BackupSummaryHost, DemoTaskOfEveryTypeWritesItsReportAndLeavesNoWorkFolder) {
    struct Case {
        long long task;
        int type;
        const char* title;  // the file name's title part
        const char* extension;
    };
    const Case cases[] = {
        {77151, 7715, "BackupJobSummary", ".html"},
        {77152, 7715, "BackupJobSummary", ".csv"},
        {77161, 7716, "SnapshotVolumeCreationJobSummary", ".html"},
        {77171, 7717, "MigrationJobSummary", ".html"},
        {77441, 7744, "BackupJobSummary", ".html"},
        {77581, 7758, "BackupJobSummary", ".html"},
        {77881, 7788, "OnlineContentIndexingJobSummary", ".html"},
        {77921, 7792, "ReplicationJobSummary", ".html"},
        {80031, 8003, "ArchiveJobSummary", ".html"},
    };
    // Failed-file lists asked for: the run makes its work folder.
    execSqlite(s_inst->path(kManagementDb),
               "UPDATE TM_TaskBitOptions SET bits = bits | 131072 WHERE taskId IN (77151, 77152);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHost(s_inst->home(), c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = reportFiles(r.out);
        ASSERT_FALSE(files.empty()) << r.out;
        // "<title>_<thread>_<job>_<process>_<time><extension>"
        const std::regex name(std::string(c.title) + "_[0-9]+_" + std::to_string(c.task) + "_[0-9]+_[0-9]+\\" +
                              c.extension);
        bool found = false;
        for (const std::string& f : files) found = found || std::regex_match(baseName(f), name);
        EXPECT_TRUE(found) << r.out;
        // The work folder is gone with the report object.
        std::vector<std::string> left;
        testfiles::listFilesBelow(s_inst->reportsDir(), left);
        for (const std::string& f : left) EXPECT_EQ(f.find("remoteClientFiles_"), std::string::npos) << f;
    }
    const std::string log = testfiles::readFile(s_inst->path("Log Files/ReportServer_77151.log"));
    EXPECT_NE(log.find("Work folder [" + s_inst->reportsDir() + "/remoteClientFiles_"), std::string::npos) << log;
}

TEST_F(BackupSummaryHost, HtmlReportRendersInChromiumWithDescriptionsAsText) {
    execSqlite(s_inst->path(kManagementDb), "UPDATE APP_Client SET clientDescription = '<b>x</b>' WHERE id = 3;");
    const ProgramResult r = runHost(s_inst->home(), 77151, 7715);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = reportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;

    const BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    const std::string& dom = page.dom;
    EXPECT_NE(dom.find("Backup Job Summary"), std::string::npos);         // header
    EXPECT_NE(dom.find("Report criteria"), std::string::npos);            // criteria
    EXPECT_NE(dom.find(">Summary<"), std::string::npos);                  // summary table
    EXPECT_NE(dom.find("Most Frequent Job Errors"s), std::string::npos);  // most frequent errors
    EXPECT_NE(dom.find("Job ID<br>"s), std::string::npos);                // job table
    EXPECT_NE(dom.find("Notes:"), std::string::npos);                     // notes
    // The description is data: its tags are text, not elements.
    EXPECT_NE(dom.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(dom.find("<b>x</b>"), std::string::npos);
}

// The job rows come in the order of the grouping the report shows, also
// when the options leave the group-by to its default (client): the first
// job of each client after the first opens a group (a rule over its row,
// no empty row), not every job; the descriptions are captioned as what
// they describe.
TEST_F(BackupSummaryHost, JobRowsComeInTheOrderOfTheirGroups) {
    // The backups of 16 clients; the snapshots of one client; the
    // migrations of three (the virtual machines' client among them).
    const struct {
        long long task;
        int type;
        size_t minRows, minBreaks, maxBreaks;
    } cases[] = {{77161, 7716, 7, 0, 0}, {77151, 7715, 500, 5, 15}, {77171, 7717, 11, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHost(s_inst->home(), c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::vector<std::string> files = reportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string html = testfiles::readFile(files[0]);
        const size_t breaks = htmlcheck::groupRowCount(html);
        EXPECT_EQ(htmlcheck::emptyRowCount(html), 0u);
        size_t rows = 0;
        for (size_t at = html.find("<tr bgcolor="); at != std::string::npos; at = html.find("<tr bgcolor=", at + 1))
            ++rows;
        EXPECT_GE(rows, c.minRows);
        EXPECT_LE(breaks, c.maxBreaks);
        EXPECT_GE(breaks, c.minBreaks);
    }
    const ProgramResult r = runHost(s_inst->home(), 77151, 7715);
    const std::string html = testfiles::readFile(reportFiles(r.out).at(0));
    EXPECT_NE(html.find("<U>Client description</U>:Management server"), std::string::npos);
    // The description row under a job is its own client's, under its
    // caption.
    const std::string label = "<U>Client description</U>:";
    const size_t jobs = html.find("Job ID<BR>");
    ASSERT_NE(jobs, std::string::npos);
    for (const auto& c : {std::make_pair(">SQL Production 01<"s, "Production SQL Server"s),
                          std::make_pair(">Web 02<"s, "Web console server (standby)"s)}) {
        const size_t job = html.find(c.first, jobs);
        ASSERT_NE(job, std::string::npos) << c.first;
        const size_t at = html.find(label, job);
        ASSERT_NE(at, std::string::npos) << c.first;
        EXPECT_EQ(html.compare(at + label.size(), c.second.size(), c.second), 0) << html.substr(at, 120);
    }
}

// The summary counts agree with the rows: completed with errors are the
// jobs of status 3, the failed ones (status 2) are the unsuccessful count,
// which holds neither the jobs that completed with warnings nor the
// waiting job twice (template layout of task 77157, by storage policy).
TEST_F(BackupSummaryHost, TemplateSummaryCountsAgreeWithTheRows) {
    const ProgramResult r = runHost(s_inst->home(), 77157, 7715);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string html = testfiles::readFile(reportFiles(r.out).at(0));
    const std::string table = htmlcheck::tableHolding(html, ">Summary<");
    ASSERT_FALSE(table.empty());
    // The cells of each row, in order (no regular expression over the page).
    std::vector<std::vector<std::string>> rows;
    for (size_t at = table.find("<tr"); at != std::string::npos; at = table.find("<tr", at + 1)) {
        const size_t end = table.find("</tr>", at);
        const std::string text = table.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::vector<std::string> cells;
        for (size_t c = text.find("<font size=2>"); c != std::string::npos; c = text.find("<font size=2>", c + 1)) {
            const size_t from = c + std::strlen("<font size=2>");
            cells.push_back(text.substr(from, text.find('<', from) - from));
        }
        if (cells.size() >= 8) rows.push_back(cells);
    }
    ASSERT_GE(rows.size(), 2u);
    const std::vector<std::string> header(rows[0].begin(), rows[0].begin() + 9);
    EXPECT_EQ(header, (std::vector<std::string>{"Storage policy", "Total Jobs", "Completed", "Completed with errors",
                                                "Completed with warnings", "Killed", "Unsuccessful", "Running",
                                                "Waiting"}));
    const std::vector<std::string> overall(rows[1].begin(), rows[1].begin() + 9);
    // The backups alone: the 35 jobs of the other summaries' kinds are not
    // among them.  Each job is in one column.
    EXPECT_EQ(overall[0], "All");
    EXPECT_EQ(overall[1], "930");
    EXPECT_EQ(overall[2], "683");
    EXPECT_EQ(overall[4], "32");
    int counted = 0;
    for (size_t i = 2; i < overall.size(); ++i) counted += std::stoi(overall[i]);
    EXPECT_EQ(counted, 930);
    // "All" is the total row's word alone; the jobs of no storage policy (a
    // workflow engine's) read "N/A".
    for (size_t i = 2; i < rows.size(); ++i) EXPECT_NE(rows[i][0], "All") << i;
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2][0], "N/A");
    EXPECT_EQ(rows[2][1], "60");
}

// The demo tasks of the job details: each ends with 0; the page shows the
// details of the jobs that carry them; the text report keeps whole lines.
TEST_F(BackupSummaryHost, JobDetailTasksShowTheirColumns) {
    const ProgramResult r = runHost(s_inst->home(), 77150, 7715);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = reportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string html = testfiles::readFile(files[0]);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "") << "collapsible events and attempts close their blocks";

    const BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    const std::string& dom = page.dom;
    const std::string expected[] = {
        "Media agent went offline during the backup.",                     // failure reason of the failed jobs
        "Change journal was reset &lt;usn&gt;",                            // scan-type change reason of 3000302
        "The system state was backed up by an earlier job of the cycle"s,  // system state of 3000302
        "Job attempts"s,                                                   // attempts (a hidden block)
        "(Drive Pool) DrivePool(ma01)",                                    // the backup phase of 3000301
        "Retained by a hold"s,                                             // retention type of 3000302
        "Infinite"s,                                                       // its unlimited retention
        "Retained by basic retention"s,                                    // the other jobs: their copies' retain times
    };
    for (const std::string& text : expected) EXPECT_NE(dom.find(text), std::string::npos) << text;

    for (const auto& [task, type] : {std::pair<long long, int>{77583, 7758}, {77882, 7788}}) {
        SCOPED_TRACE(task);
        const ProgramResult other = runHost(s_inst->home(), task, type);
        ASSERT_EQ(other.exitCode, 0) << other.out << other.err;
        EXPECT_NE(other.out.find("Status: 0 (success)"), std::string::npos) << other.out;
    }
}

TEST_F(BackupSummaryHost, OptionsTasksShowTheJobOptionsWithoutCredentials) {
    struct DebugLevel {
        DebugLevel() { s_inst->setSetting("Reports", "nDebugLevel", "10"); }
        ~DebugLevel() { s_inst->setSetting("Reports", "nDebugLevel", "1"); }
    } debugLevel;
    // 77883: HTML with collapsible option lists.
    const ProgramResult r = runHost(s_inst->home(), 77883, 7788);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = reportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string html = testfiles::readFile(files[0]);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* text :
         {"<details>", "Share user: svc_backup", "Password: ****", "Storage policy name: Server Plan"})
        EXPECT_NE(page.dom.find(text), std::string::npos) << text;

    // 77584: comma-separated, the options as one field of the job's line.
    const ProgramResult csv = runHost(s_inst->home(), 77584, 7758);
    ASSERT_EQ(csv.exitCode, 0) << csv.out << csv.err;
    EXPECT_NE(csv.out.find("Status: 0 (success)"), std::string::npos) << csv.out;
    const std::string details = testfiles::readFile(bstest::fileEndingWith(reportFiles(csv.out), "_Details.csv"));
    EXPECT_NE(details.find(",Job options"), std::string::npos);
    EXPECT_NE(details.find("Ftp user: upload       Password: ****"), std::string::npos) << details;

    // 771510: the XML document, each job's backup options attached, the
    // credentials masked.
    const ProgramResult xml = runHost(s_inst->home(), 771510, 7715);
    ASSERT_EQ(xml.exitCode, 0) << xml.out << xml.err;
    EXPECT_NE(xml.out.find("Status: 0 (success)"), std::string::npos) << xml.out;
    ASSERT_EQ(reportFiles(xml.out).size(), 1u) << xml.out;
    const std::string document = testfiles::readFile(reportFiles(xml.out)[0]);
    EXPECT_NE(document.find("<backupOptions "), std::string::npos) << document;
    EXPECT_NE(document.find("shareUser=\"svc_backup\""), std::string::npos);
    EXPECT_NE(document.find("password=\"****\""), std::string::npos);

    // Neither report nor any log line holds a stored credential.
    std::string logs;
    for (const ProgramResult* run : {&r, &csv, &xml}) {
        const size_t at = run->out.find("Job log: ");
        ASSERT_NE(at, std::string::npos) << run->out;
        logs += testfiles::readFile(run->out.substr(at + 9, run->out.find('\n', at) - at - 9));
    }
    EXPECT_NE(logs.find("Summary API input : ["), std::string::npos);
    for (const char* secret : {"demo-share-password", "demo-ftp-password", "demo-ftp-token"}) {
        EXPECT_EQ(html.find(secret), std::string::npos) << secret;
        EXPECT_EQ(details.find(secret), std::string::npos) << secret;
        EXPECT_EQ(document.find(secret), std::string::npos) << secret;
        EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
    }
}

// The section tasks: the backups of 77585 carry the database and mailbox
// sections; the snapshot summary 77163 shows the databases of its snapshot
// 3000542, the content-indexing summary 77884 the reference copy of its job
// 3000443; neither shows a backup's section.
TEST_F(BackupSummaryHost, SectionTasksShowDatabasesMailboxesAndReferenceCopies) {
    const ProgramResult csv = runHost(s_inst->home(), 77585, 7758);
    ASSERT_EQ(csv.exitCode, 0) << csv.out << csv.err;
    EXPECT_NE(csv.out.find("Status: 0 (success)"), std::string::npos) << csv.out;
    std::string text;
    for (const std::string& f : reportFiles(csv.out)) text += testfiles::readFile(f);
    const std::string expected[] = {
        "Mailbox Database 01",                              // Exchange databases of 3000201
        "SQLPROD01\\PROD",                                  // SQL Server databases of 3000501
        "/u02/oradata/CDB/system01.dbf",                    // Oracle content of 3001401
        "Shared <Sales>",                                   // a mailbox of 3000701
    };
    for (const std::string& text1 : expected) EXPECT_NE(text.find(text1), std::string::npos) << text1;
    for (const auto& [task, type] : {std::pair<long long, int>{77884, 7788}, {77163, 7716}}) {
        SCOPED_TRACE(task);
        const ProgramResult r = runHost(s_inst->home(), task, type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = reportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string html = testfiles::readFile(files[0]);
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        const BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
        ASSERT_TRUE(page.loaded) << page.stderrText;
        EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
        // Only the jobs of the report's own kind: no backup's section.
        EXPECT_EQ(page.dom.find("Mailbox Database 01"), std::string::npos);
        EXPECT_EQ(page.dom.find("SQLPROD01\\PROD") != std::string::npos, task == 77163);
        EXPECT_EQ(page.dom.find("Reference copy criteria"s) != std::string::npos, task == 77884);
        EXPECT_EQ(page.dom.find("Access denied on \\\\fileserver01\\projects &amp; retried") != std::string::npos,
                  task == 77884);
    }
}
