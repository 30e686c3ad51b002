// The administrative job history through the host program on the demo
// database: the demo task of every type in HTML, comma-separated text and XML,
// the page as a browser builds it, the work folder and the fetched lists.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

using testfiles::baseName;

// The report files the host lists, without the work folder 7787 keeps.
std::vector<std::string> reportFilesOf(const std::string& out) {
    std::vector<std::string> files;
    for (const std::string& f : hostReportFiles(out))
        if (f.find("remoteClientFiles_") == std::string::npos) files.push_back(f);
    return files;
}

class AdminHistoryHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-adminhist-host");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static std::vector<std::string> workFolders() {
        std::vector<std::string> found;
        for (const std::string& name : s_inst->list("Reports"))
            if (name.find("remoteClientFiles_") != std::string::npos) found.push_back(name);
        return found;
    }
    static TempInstallation* s_inst;
};
TempInstallation* AdminHistoryHost::s_inst = nullptr;

// A job that still runs (no end time) started before the demo's clock and
// less than a day before it, as a running job does; a job of the job
// history reads there (RptJhAdminJob).
TEST_F(AdminHistoryHost, RunningJobsStartedShortlyBeforeTheDemoClock) {
    const std::string db = s_inst->path(kManagementDb);
    const std::string jobs =
        "(SELECT j.jobId, coalesce(h.startTime, j.startTime) AS startTime, coalesce(h.endTime, j.endTime) AS endTime "
        "FROM RptAhAdminJob j LEFT JOIN RptJhAdminJob h ON h.jobId = j.jobId)";
    EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM " + jobs + " WHERE endTime = 0"), "1");
    EXPECT_EQ(scalarSqlite(db,
                           "SELECT group_concat(jobId) FROM " + jobs + ", RptDemoClock c WHERE endTime = 0 "
                           "AND (startTime >= c.t OR startTime < c.t - 86400)",
                           "", ""),
              "");
}

// What the demo tasks' administrative jobs show is the demo domain's: every
// storage policy, copy (a copy of that policy, by its name), library, media
// agent, domain, deduplication store, medium and client their rows name
// exists under that name, as do the media the erase jobs list in the spool;
// each job ran within the demo's history (not before its oldest job, not
// after its clock), and a job the job history also holds reads the same in
// both.  The rows are those the history body gives each demo task's report
// job, run as the administrator; the job history's own are those it gives a
// report job of every job.
TEST_F(AdminHistoryHost, AdministrativeJobsNameTheDemoDomain) {
    const std::string db = s_inst->path("facts.db");
    std::filesystem::copy_file(s_inst->path(kManagementDb), db, std::filesystem::copy_options::overwrite_existing);
    const std::string reportJobs = scalarSqlite(
        db, "SELECT group_concat(jobId, ' ') FROM (SELECT DISTINCT t.jobId FROM TM_JobTask t "
            "JOIN RptAhTaskJob a ON a.taskId = t.taskId ORDER BY 1)");
    ASSERT_NE(reportJobs, "");
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptAdminHistoryInfo.sql";
    // 999999901: every job of the job history, of no demo task.
    std::vector<std::string> argv = {
        "/usr/bin/sqlite3", "-bail", db,
        "INSERT OR REPLACE INTO RptJobSelection (reportJobId, fromTime, toTime, userId) "
        "SELECT DISTINCT t.jobId, 0, 0, 0 FROM TM_JobTask t JOIN RptAhTaskJob a ON a.taskId = t.taskId "
        "UNION ALL SELECT 999999901, 0, 4000000000, 0;"};
    std::istringstream jobs(reportJobs + " 999999901");
    bool first = true;
    for (std::string job; jobs >> job;) {
        argv.push_back(".parameter set :reportJobId " + job);
        argv.push_back(".output /dev/null");
        argv.push_back(".read " + body);
        argv.push_back(".output stdout");
        argv.push_back(first ? "CREATE TABLE ah_rows AS SELECT " + job + " AS reportJobId, * FROM rah_rows WHERE sk = 1;"
                             : "INSERT INTO ah_rows SELECT " + job + ", * FROM rah_rows WHERE sk = 1;");
        first = false;
    }
    argv.push_back(R"SQL(
WITH RECURSIVE
jobs AS (SELECT * FROM ah_rows WHERE reportJobId <> 999999901),
history AS (SELECT * FROM ah_rows WHERE reportJobId = 999999901),
media (jobId, barcode, rest) AS (
  SELECT o_jobId, '', coalesce(o_MediaUsed, '') || ',' FROM jobs
  UNION ALL SELECT o_jobId, '', coalesce(o_barcode, '') || ',' FROM jobs
  UNION ALL SELECT jobId, trim(substr(rest, 1, instr(rest, ',') - 1)), substr(rest, instr(rest, ',') + 1)
    FROM media WHERE rest <> ''),
catalog (jobId, client, rest) AS (
  SELECT o_jobId, NULL, coalesce(o_catalogJobInfoXml, '') FROM jobs
  UNION ALL SELECT jobId, substr(rest, instr(rest, 'client="') + 8,
                                 instr(substr(rest, instr(rest, 'client="') + 8), '"') - 1),
                   substr(rest, instr(rest, 'client="') + 8)
    FROM catalog WHERE instr(rest, 'client="') > 0),
first AS (SELECT min(t) AS t FROM (SELECT min(servStartDate) AS t FROM JMBkpStats
                                   UNION ALL SELECT min(startTime) FROM RptJhAdminJob))
SELECT DISTINCT 'job ' || o_jobId || ': storage policy ' || o_agName FROM jobs
 WHERE o_agName <> '' AND o_agName NOT IN (SELECT name FROM archGroup)
UNION ALL
SELECT DISTINCT 'job ' || o_jobId || ': copy ' || o_agcId || ' ' || o_agName || ' / ' || o_agcName FROM jobs
 WHERE (o_agcId <> 0 OR o_agcName <> '')
   AND NOT EXISTS (SELECT 1 FROM archGroupCopy c JOIN archGroup g ON g.id = c.archGroupId
                    WHERE c.id = o_agcId AND c.name = o_agcName AND g.name = o_agName)
UNION ALL
SELECT DISTINCT 'job ' || o_jobId || ': library ' || coalesce(nullif(o_libName, ''), o_libraryName) FROM jobs
 WHERE (o_libName <> '' AND o_libName NOT IN (SELECT LibraryName FROM MMLibrary))
    OR (coalesce(o_libraryName, '') <> '' AND o_libraryName NOT IN (SELECT LibraryName FROM MMLibrary))
UNION ALL
SELECT DISTINCT 'job ' || o_jobId || ': media agent ' || o_MAName FROM jobs
 WHERE coalesce(o_MAName, '') <> '' AND o_MAName NOT IN (SELECT name FROM APP_Client)
UNION ALL
SELECT DISTINCT 'job ' || o_jobId || ': domain ' || o_hivecellId || ' ' || o_cellName FROM jobs
 WHERE o_cellName <> ''
   AND NOT EXISTS (SELECT 1 FROM APP_HiveCell h WHERE h.id = o_hivecellId AND h.aliasName = o_cellName)
UNION ALL
SELECT DISTINCT 'job ' || o_jobId || ': store ' || o_sidbStore FROM jobs
 WHERE coalesce(o_sidbStore, '') <> ''
   AND NOT EXISTS (SELECT 1 FROM RptSpStore s JOIN RptSpStorePartition p ON p.storeId = s.storeId
                     JOIN APP_Client m ON m.id = p.clientId
                    WHERE o_sidbStore IN (s.name, s.name || ' (' || m.name || ')'))
UNION ALL
SELECT DISTINCT 'job ' || jobId || ': medium ' || barcode FROM media
 WHERE barcode <> '' AND barcode NOT IN (SELECT BarCode FROM MMMedia UNION SELECT barcode FROM RptJhMedia)
UNION ALL
SELECT DISTINCT 'job ' || jobId || ': catalogued client ' || client FROM catalog
 WHERE client IS NOT NULL AND client NOT IN (SELECT name FROM APP_Client)
UNION ALL
SELECT DISTINCT 'job ' || u.jobId || ': updated client ' || u.clientId || ' ' || u.clientName
  FROM JMMorvaneUpdateStatus u JOIN jobs j ON j.o_jobId = u.jobId
 WHERE NOT EXISTS (SELECT 1 FROM APP_Client k WHERE k.id = u.clientId AND k.name = u.clientName)
UNION ALL
SELECT DISTINCT 'job ' || m.jobId || ': monitored client ' || m.clientName
  FROM RptAhLmClientStatus m JOIN jobs j ON j.o_jobId = m.jobId
 WHERE m.clientName NOT IN (SELECT name FROM APP_Client)
UNION ALL
SELECT DISTINCT 'job ' || o_jobId || ': ran ' || datetime(o_startTime, 'unixepoch') || ' to '
       || CASE o_endTime WHEN 0 THEN 'now' ELSE datetime(o_endTime, 'unixepoch') END
  FROM jobs, first, RptDemoClock c
 WHERE o_startTime < first.t OR o_startTime > c.t OR o_endTime > c.t
    OR (o_endTime <> 0 AND o_endTime < o_startTime)
UNION ALL
SELECT DISTINCT 'job ' || j.o_jobId || ': reads otherwise in the job history' FROM jobs j JOIN history h
    ON h.o_jobId = j.o_jobId AND h.o_hivecellId = j.o_hivecellId
 WHERE (j.o_opType, j.o_status, j.o_state, j.o_startTime, j.o_endTime, j.o_totalWriteTime, j.o_agName,
        j.o_agcName, j.o_libName, coalesce(j.o_MAName, ''), j.o_totalSize, j.o_auxCopySize, coalesce(j.o_failureReason, ''))
    IS NOT (h.o_opType, h.o_status, h.o_state, h.o_startTime, h.o_endTime, h.o_totalWriteTime, h.o_agName,
        h.o_agcName, h.o_libName, coalesce(h.o_MAName, ''), h.o_totalSize, h.o_auxCopySize, coalesce(h.o_failureReason, ''));
)SQL");
    const ProgramResult r = runProgram(argv, 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    // The media the demo's erase jobs list in the spool are the domain's.
    const std::string erased = std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool/erased";
    for (const auto& entry : std::filesystem::directory_iterator(erased)) {
        std::istringstream lines(testfiles::readFile(entry.path().string()));
        for (std::string barcode; std::getline(lines, barcode);)
            EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM (SELECT BarCode AS b FROM MMMedia UNION SELECT barcode "
                                       "FROM RptJhMedia UNION SELECT barCode FROM RptSpScratchMedia) WHERE b = " +
                                           sqlText(barcode)),
                      "1")
                << entry.path().filename().string() << ": medium " << barcode;
    }
    std::filesystem::remove(db);
}

}  // namespace

// Demo task 6 writes text without the header block and names no delimiter:
// the fields of both section files are still separated and quoted, each line
// as wide as its header, and neither file carries a byte-order mark (no
// comma was asked for).
TEST_F(AdminHistoryHost, TextTaskWithoutADelimiterSeparatesItsFields) {
    const ProgramResult r = runHostJob(s_inst->home(), 6, 6, 7724);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = reportFilesOf(r.out);
    ASSERT_EQ(files.size(), 2u) << r.out;
    bool details = false, summary = false;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        EXPECT_EQ(f.substr(f.size() - 4), ".txt");
        const std::string text = testfiles::readFile(f);
        EXPECT_NE(text.compare(0, 3, "\xEF\xBB\xBF"), 0);
        EXPECT_EQ(delimitedWidthProblem(text), "") << text;
        if (text.find("Job ID,Status,Job Type,Start Time,End Time,") != std::string::npos) details = true;
        if (text.find("Job Type,Total Jobs,Completed,") != std::string::npos) summary = true;
        EXPECT_EQ(text.find("Job IDStatus"), std::string::npos) << text;
    }
    EXPECT_TRUE(details);
    EXPECT_TRUE(summary);
}

// The demo task of every type in HTML, comma-separated text and XML, all
// jobs in one host process, each once: the types whose cells read more than
// the history row run their own tasks in text (type x 10 + 2) and XML
// (x 10 + 3), the others copies of their HTML task with the format
// rewritten.  Status 0, the files and their names, balanced HTML, every
// delimited line as wide as its table's header, XML that Xerces-C reads up
// to its root's end tag; the spool holds the difference files of 7786.
TEST_F(AdminHistoryHost, DemoTaskOfEveryTypeInEachFormat) {
    const std::string db = s_inst->path(kManagementDb);
    s_inst->setSetting("Reports", "dReportInfoSpoolDir", std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    const std::set<int> ownTasks = {7724, 7771, 7783, 8004, 8001, 7775, 8005, 8015, 7786};
    const std::set<int> updateTypes = {7724, 7771, 7783, 8004};
    struct Format {
        int code;
        const char* option;  // the output option of the format
        const char* extension;
        int taskOffset;  // of the type's own task
    };
    const Format formats[] = {{1, "format=\"1\"", "\\.html", 1},
                              {2, "format=\"2\" delimiter=\",\"", "\\.csv", 2},
                              {12, "format=\"12\"", "\\.xml", 3}};
    struct Run {
        int type;
        const Format* format;
        long long task;
    };
    std::vector<Run> runs;
    std::vector<HostTask> batch;
    std::set<long long> keepsWorkFolder;  // the jobs of 7787
    for (const TypeCaptions& t : typeCaptions()) {
        for (const Format& format : formats) {
            const bool own = ownTasks.count(t.type) != 0;
            long long task = t.type * 10LL + (own ? format.taskOffset : 1);
            if (!own && format.code != 1) {
                // A copy of the HTML task in this format, as a task of its own.
                const long long html = task;
                task = 900000000LL + t.type * 10LL + format.taskOffset;
                execSqlite(db, "CREATE TEMP TABLE copied AS SELECT * FROM TM_Task WHERE taskId = " +
                                   std::to_string(html) + "; UPDATE copied SET taskId = " + std::to_string(task) +
                                   ", xmlOptions = replace(xmlOptions, '" + formats[0].option + "', '" + format.option +
                                   "'); INSERT INTO TM_Task SELECT * FROM copied;");
            }
            runs.push_back({t.type, &format, task});
            batch.push_back({static_cast<unsigned long long>(task), 0});
            if (t.type == 7787) keepsWorkFolder.insert(task);
        }
    }
    const HostBatch host = runHostBatch(s_inst->home(), batch, 4);
    ASSERT_EQ(host.program.exitCode, 0) << host.program.out << host.program.err;
    for (const Run& run : runs) {
        SCOPED_TRACE(std::to_string(run.type) + " format " + std::to_string(run.format->code));
        const HostJobPrintout* job = host.job(run.task);
        ASSERT_NE(job, nullptr) << host.program.out;
        EXPECT_EQ(job->status, 0);
        std::vector<std::string> files;
        for (const std::string& f : job->files)
            if (f.find("remoteClientFiles_") == std::string::npos) files.push_back(f);
        ASSERT_FALSE(files.empty());
        // "<title>_<thread>_<job>_<process>_<time><extension>", and the
        // section files of the multi-file types.
        const std::regex name("[A-Za-z]+_([0-9]+_)?" + std::to_string(run.task) + "_[0-9]+_[0-9]+(_Summary|_Details)?" +
                              run.format->extension);
        for (const std::string& f : files) EXPECT_TRUE(std::regex_match(baseName(f), name)) << f;
        const bool multiFile = run.format->code == 2 && run.type != 8015 && run.type != 8019;
        EXPECT_EQ(files.size(), multiFile ? 3u : 1u);
        for (const std::string& f : files) {
            const std::string content = testfiles::readFile(f);
            if (run.format->code == 1) {
                EXPECT_EQ(htmlcheck::balanceProblem(content), "");
            }
            if (run.format->code == 2) {
                EXPECT_EQ(delimitedWidthProblem(content), "") << f << "\n" << content;
            }
            if (run.format->code == 12) {
                const XmlParsed p = parseXml(content);
                EXPECT_EQ(p.errors, 0u) << content;
                EXPECT_EQ(p.root, "Rpt_AdminJobReport");
                EXPECT_EQ(content.substr(content.size() - std::min<size_t>(content.size(), 21)),
                          "</Rpt_AdminJobReport>");
                // The client cells of the update types have no XML form.
                if (updateTypes.count(run.type)) {
                    EXPECT_EQ(content.find("fileserver01"), std::string::npos);
                }
            }
        }
    }
    // The work folder goes with the report object; 7787 keeps the files it
    // fetched, and a folder nothing was fetched into goes with it too (the
    // demo's spool is read in place): "remoteClientFiles_<time>_<job>".
    for (const std::string& folder : workFolders()) {
        const long long job = std::stoll(folder.substr(folder.rfind('_') + 1));
        EXPECT_EQ(keepsWorkFolder.count(job), 1u) << folder;
        EXPECT_FALSE(s_inst->list("Reports/" + folder).empty()) << folder << " is left empty";
        removeTempTree(s_inst->path("Reports/" + folder));
    }
    execSqlite(db, "DELETE FROM TM_Task WHERE taskId > 900000000;");
    s_inst->removeSetting("Reports", "dReportInfoSpoolDir");
}

// 7746, 7787, 7724, 8015 and 7786 as a browser builds them: no script error;
// data shows as text; the options row of 7746 escaped.  The updated and
// monitored client web01 is given a name with mark-up for the run.
TEST_F(AdminHistoryHost, CompliancesAndContentIndexingRenderInChromium) {
    const std::string db = s_inst->path(kManagementDb);
    execSqlite(db,
               "UPDATE JMMorvaneUpdateStatus SET clientName = 'web01 <dmz> & edge' WHERE jobId = 33077241 AND clientId = 6; "
               "UPDATE RptAhLmClientStatus SET clientName = 'web01 <dmz> & edge' WHERE jobId = 33080151 AND clientName = 'web01';");
    s_inst->setSetting("Reports", "dReportInfoSpoolDir", std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    struct Case {
        long long task;
        int type;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {77461, 7746, {"Tag run &amp; review", "portal &lt;main&gt;", "Copy &amp; verify", "q3 &lt;draft&gt;.xlsx"}},
        {77871, 7787, {"engine%20one%20%26%20co", "Search results"s}},
        // The update job's client rows under its spanning cells, and the
        // event of the job that could not reach a client; the
        // log-monitoring client table under its job.
        {77241,
         7724,
         {"fileserver01", "web01 &lt;dmz&gt; &amp; edge", "Download Software", "Updated", "Update failed",
          "Software update could not reach client [web01]; it stays at its installed level."}},
        {80151, 8015, {"Client Status"s, "web01 &lt;dmz&gt; &amp; edge", "Index server not reachable"s}},
        // The pair and difference tables from the spool's difference files.
        {77861, 7786, {"Suspended &lt;paused&gt;", "D:\\Ledger\\&lt;draft&gt; &amp; notes.txt", "No differing files"s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = reportFilesOf(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
        ASSERT_TRUE(page.loaded) << page.stderrText;
        EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
        for (const std::string& text : c.shown) EXPECT_NE(page.dom.find(text), std::string::npos) << text;
    }
    s_inst->removeSetting("Reports", "dReportInfoSpoolDir");
    execSqlite(db,
               "UPDATE JMMorvaneUpdateStatus SET clientName = 'web01' WHERE jobId = 33077241 AND clientId = 6; "
               "UPDATE RptAhLmClientStatus SET clientName = 'web01' WHERE jobId = 33080151 AND clientName = 'web01 <dmz> & edge';");
}

// What the text files say: the summary counts a job that completed with
// errors under "Completed with errors" and a failed job under
// "Unsuccessful", as their rows show them; the job types are named; an
// auxiliary copy that wrote to new media carries its mark; the auxiliary
// copies are counted per storage policy.
TEST_F(AdminHistoryHost, TextCountsAndCaptionsAgreeWithTheRows) {
    struct Case {
        long long task;
        int type;
        const char* file;
        std::vector<std::vector<std::string>> records;  // records the file holds, whole
    };
    const Case cases[] = {
        {77242,
         7724,
         "_Summary.csv",
         {{"Job Type", "Total Jobs", "Completed", "Completed with errors", "Completed with warnings", "Killed",
           "Unsuccessful", "Running", "Waiting", ""},
          {"Download Software", "2", "0", "1", "0", "0", "1", "0", "0", ""}}},
        {77242,
         7724,
         "_Details.csv",
         {{"Job ID", "Status", "Job Type", "Start Time", "End Time", "Elapsed time", "User", "Client", "Task Status",
           "Details", "Failure reason", "Events", ""}}},
        {77752, 7775, "_Details.csv", {}},
        // The auxiliary copies counted per storage policy, as their rows
        // name them.
        {77752,
         7775,
         "_Summary.csv",
         {{"Storage Policy", "Total Jobs", "Completed", "Completed with errors", "Completed with warnings", "Killed",
           "Unsuccessful", "Running", "Waiting", ""},
          {"All", "2", "2", "0", "0", "0", "0", "0", "0", ""},
          {"File Archive", "1", "1", "0", "0", "0", "0", "0", "0", ""},
          {"Server Plan", "1", "1", "0", "0", "0", "0", "0", "0", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + c.file);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        std::string text;
        for (const std::string& f : reportFilesOf(r.out))
            if (f.size() > std::strlen(c.file) &&
                f.compare(f.size() - std::strlen(c.file), std::string::npos, c.file) == 0)
                text = testfiles::readFile(f);
        ASSERT_FALSE(text.empty()) << r.out;
        const delimited::Records records = delimited::parse(text, ',');
        ASSERT_EQ(records.error, "");
        for (const auto& want : c.records)
            EXPECT_NE(std::find(records.records.begin(), records.records.end(), want), records.records.end())
                << want[0] << "\n"
                << text;
        if (c.type == 7775 && std::string(c.file) == "_Details.csv") {
            EXPECT_NE(text.find("\n33077751(N),Completed,"), std::string::npos) << text;
            EXPECT_EQ(text.find("administrative"), std::string::npos) << text;
            // The copy of Cloud Silo's two jobs: its data size is what it
            // transferred and wrote, their size on media.
            bool seen = false;
            for (const auto& record : records.records)
                if (!record.empty() && record[0] == "33077752" && record.size() > 9) {
                    seen = true;
                    EXPECT_EQ(std::vector<std::string>(record.begin() + 7, record.begin() + 10),
                              (std::vector<std::string>{"5605560100", "5605560100", "5605560100"}));
                }
            EXPECT_TRUE(seen) << text;
        }
    }
}

// A spool entry that is a link to a file elsewhere is not fetched: the list
// shows that it could not be read, and nothing after it (no "None" as if it
// had been read and found empty), in HTML and in delimited text; the file it
// points at is neither read nor removed.
TEST_F(AdminHistoryHost, AListThatPointsOutsideIsRefused) {
    const std::string db = s_inst->path(kManagementDb);
    const std::string spool = s_inst->path("spool");
    s_inst->writeFile("outside/secret.txt", "SECRET-ENTRY\n");
    s_inst->writeFile("spool/erased/.keep", "");
    ASSERT_EQ(::symlink(s_inst->path("outside/secret.txt").c_str(), (spool + "/erased/33077571_1.txt").c_str()), 0);
    s_inst->setSetting("Reports", "dReportInfoSpoolDir", spool);
    // The text task: a copy of the HTML task in comma-separated text.
    execSqlite(db,
               "CREATE TEMP TABLE copied AS SELECT * FROM TM_Task WHERE taskId = 77571; UPDATE copied SET taskId = "
               "900077572, xmlOptions = replace(xmlOptions, 'format=\"1\"', 'format=\"2\" delimiter=\",\"'); "
               "INSERT INTO TM_Task SELECT * FROM copied;");
    struct Case {
        long long task;
        const char* file;      // the file that holds the job table
        const char* unread;    // the row of the list that could not be read, whole
    };
    const Case cases[] = {
        {77571, ".html", "<U>Erased media</U>:<BR><UL style=\"margin:0;padding:0\"><LI>The result list could not be read</UL></font></TD></TR>"},
        {900077572, "_Details.csv", "\n(Erased media) The result list could not be read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, 7757);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::string text = testfiles::readFile(testfiles::fileEndingWith(hostReportFiles(r.out), c.file));
        EXPECT_EQ(text.find("SECRET-ENTRY"), std::string::npos);
        EXPECT_NE(text.find(c.unread), std::string::npos) << text;
        EXPECT_EQ(text.find("None"), std::string::npos) << text;
    }
    s_inst->removeSetting("Reports", "dReportInfoSpoolDir");
    execSqlite(db, "DELETE FROM TM_Task WHERE taskId = 900077572;");
    EXPECT_EQ(s_inst->readFile("outside/secret.txt"), "SECRET-ENTRY\n");
    EXPECT_TRUE(workFolders().empty());
}

// The lists, links and options that HTML shows in rows across the table
// under a job are lines of their own in the details text, after the job's
// line: each list one line, its entries separated by "; ", the options one
// line each (lines_under_job_7746.csv: the failed item of 33077461 ran
// into "Job option:").  The job line keeps its header's fields.
TEST_F(AdminHistoryHost, ListsUnderAJobAreALineOfTheirOwnInText) {
    struct Case {
        long long task;
        int type;
        const char* job;                     // the first field of the job's line
        std::vector<std::string> lines;      // the one-field lines after it, in order
    };
    const Case cases[] = {
        {77462, 7746, "33077463", {"(Processed Files) N/A", "(Failed Files) N/A"}},
        {77462,
         7746,
         "33077462",
         {"(Processed Files) --SharePoint-- https://portal/sites/hr/page1.aspx; https://portal/sites/hr/page2.aspx",
          "(Failed Files) --SharePoint-- The result list could not be read"}},
        {77872,
         7787,
         "33077872",
         {"(Search results) http://web01.corp.example.net/webconsole/cireports/cistates.jsp?type=eDiscovery"}},
    };
    s_inst->setSetting("Reports", "dReportInfoSpoolDir", std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + " job " + c.job);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::string details =
            testfiles::readFile(testfiles::fileEndingWith(reportFilesOf(r.out), "_Details.csv"));
        const delimited::Records text = delimited::parse(details, ',');
        ASSERT_EQ(text.error, "") << details;
        size_t header = 0;
        while (header < text.records.size() && text.records[header].size() < 2) ++header;
        ASSERT_LT(header, text.records.size()) << details;
        size_t at = header + 1;
        while (at < text.records.size() && text.records[at][0].rfind(c.job, 0) != 0) ++at;
        ASSERT_LT(at, text.records.size()) << details;
        EXPECT_EQ(text.records[at].size(), text.records[header].size()) << details;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_LT(at + 1 + i, text.records.size()) << details;
            const std::vector<std::string>& line = text.records[at + 1 + i];
            ASSERT_EQ(line.size(), 1u) << details;
            // The search link goes on with its query; the rest are whole.
            if (c.type == 7787)
                EXPECT_EQ(line[0].rfind(c.lines[i], 0), 0u) << line[0];
            else
                EXPECT_EQ(line[0], c.lines[i]);
        }
    }
    s_inst->removeSetting("Reports", "dReportInfoSpoolDir");
}

// The options of a job in the details text: every line of the rendered
// options a line of its own, after the job's lists (byte for byte).
TEST_F(AdminHistoryHost, JobOptionsAreLinesOfTheirOwnInText) {
    s_inst->setSetting("Reports", "dReportInfoSpoolDir", std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    const ProgramResult r = runHostJob(s_inst->home(), 77462, 77462, 7746);
    s_inst->removeSetting("Reports", "dReportInfoSpoolDir");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string details = testfiles::readFile(testfiles::fileEndingWith(reportFilesOf(r.out), "_Details.csv"));
    const size_t from = details.find("\n33077461,");
    ASSERT_NE(from, std::string::npos) << details;
    const size_t lists = details.find('\n', from + 1);
    ASSERT_NE(lists, std::string::npos) << details;
    expectGoldenFile("adminhist", "lines_under_job_7746.csv", details.substr(lists + 1));
}

// A report job whose id does not fit the 32-bit input of the history
// procedure: cut to 32 bits, 4295044707 is report job 77411, whose stored
// selection (task 77411) lists job 3200001 as if it were this report's.
TEST_F(AdminHistoryHost, JobIdBeyond32BitsEndsWithStatus1AndNoReport) {
    const ProgramResult r = runHostJob(s_inst->home(), 4295044707ULL, 77361, 7736);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 1 "), std::string::npos) << r.out;
    EXPECT_TRUE(reportFilesOf(r.out).empty()) << r.out;
    EXPECT_EQ(r.out.find("3200001"), std::string::npos) << r.out;
}
