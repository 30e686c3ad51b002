/*
 * Runs the storage policy report inside the test process and returns its status, output and
 * section files. A RunSetup becomes option XML and setter calls on a report object, which writes
 * under the shared demo installation; the file is then read back and deleted. The SQL helpers
 * reach the same installation's database through installation().
 */
#include "SpTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "report/storage/storage_policy/genReportsStoragePolicies.h"

namespace sptest {

namespace {

// Set by installation() or runReport(), whichever comes first, and not freed here. Once it is set,
// installation() skips its first run.
TempInstallation* g_inst = nullptr;
// Incremented before use, so the first fresh id is 775001 and its HTML file is sp-775001.html.
std::atomic<unsigned long long> g_nextJob{775000};

std::string optionsXml(const RunSetup& s) {
    std::string ro = "<reportOption";
    if (s.hidden) ro += " option36=\"1\"";
    if (s.special) ro += " option48=\"1\"";
    ro += ">";
    std::string xml = "<TMMsg_JobOption><reportJobOption>" + ro + "<commonOpt reportType=\"7750\" userId=\"" +
                      std::to_string(s.userId) + "\"><outputOptions format=\"" + std::to_string(s.format) +
                      "\"/><locale localeId=\"0\"/></commonOpt>";
    if (s.appList || s.media)
        xml += std::string("<configSummaryOptions") + (s.appList ? " flag10=\"1\"" : "") +
               (s.media ? " flag15=\"1\"" : "") + "/>";
    return xml + "</reportOption></reportJobOption></TMMsg_JobOption>";
}

void setUp(genReportsStoragePolicies& report, const RunSetup& s) {
    CNMessageBase options(12, 262);
    EXPECT_EQ(options.unserialize(optionsXml(s)), 0);
    report.setReportOptions(options);
    report.setUserId(s.userId);
    report.setFormat(s.format);
    if (s.format == 2 || s.format == 5) report.setTextDelim(",");
    report.setReportTitle();
    // A constant instead of the clock, so the report time is the same in every run.
    report.setReportTime(static_cast<time_t>(1797000000));
}

}  // namespace

TempInstallation& installation() {
    if (!g_inst) {
        g_inst = &sharedDemoInstallation("rpt-storage-policy");
        // A first run opens the database through the database layer, so that
        // the bodies are loaded before a test stands its own in.
        RunSetup setup;
        setup.format = 1;
        runReport(setup);
    }
    return *g_inst;
}

// BodyOverride's constructor takes its path from here, so the first run is over before a body is
// replaced.
std::string databasePath() { return installation().path(kManagementDb); }

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql, "", ""); }

// Replaces the job's earlier selection; an empty list leaves it with no rows. The run must be
// given the same nonzero jobId to use it.
void selectPolicies(long long jobId, const std::vector<int>& policyIds) {
    std::string sql = "DELETE FROM RptJobSelectionIds WHERE reportJobId = " + std::to_string(jobId) + ";";
    for (int id : policyIds)
        sql += "INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (" + std::to_string(jobId) + ", 4, " +
               std::to_string(id) + ");";
    exec(sql);
}

ReportRun runReport(const RunSetup& s) {
    // Sets the pointer directly, because installation() would put an extra run before this one.
    if (!g_inst) g_inst = &sharedDemoInstallation("rpt-storage-policy");
    ReportRun run;
    run.jobId = s.jobId ? s.jobId : ++g_nextJob;
    const bool text = s.format == 2 || s.format == 5;
    const std::string path = g_inst->path("Reports/sp-" + std::to_string(run.jobId) + (text ? ".csv" : ".html"));
    if (s.hostJobId > 0) {
        // The configuration summary's way: a guest on the host's open file.
        FILE* file = std::fopen(path.c_str(), "w+");
        EXPECT_NE(file, nullptr);
        {
            // The inner block destroys the guest while the lent file is still open; the file is
            // detached first, and only this function closes it.
            genReportsStoragePolicies guest(run.jobId);
            setUp(guest, s);
            guest.setRptFile(file);
            guest.setParentType(7731);
            run.status = guest.insertStoragePolicies(s.hostJobId);
            run.databaseError = guest.hasDatabaseError();
            guest.setRptFile(nullptr);
        }
        // Closing flushes the buffered output, which must happen before the path is read below.
        std::fclose(file);
    } else {
        genReportsStoragePolicies report(run.jobId);
        setUp(report, s);
        EXPECT_TRUE(report.setReportFile(path.c_str()));
        run.status = report.generateReport();
        run.databaseError = report.hasDatabaseError();
    }
    run.output = testfiles::readFile(path);
    std::remove(path.c_str());
    // Section files are collected by job id, so runs need distinct ids to keep theirs apart.
    run.sections = testfiles::takeSectionFiles(g_inst->reportsDir(), run.jobId);
    return run;
}

std::string table(const std::string& html, const std::string& title) { return htmlcheck::tableHolding(html, title); }

std::string tableText(const std::string& markup) { return htmlcheck::cellsText(markup); }

}  // namespace sptest
