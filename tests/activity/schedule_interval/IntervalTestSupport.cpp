/*
 * Runs the schedule interval report inside the test process on a shared demo installation and
 * returns its status with the text it wrote. runReport turns a RunSetup into an options document,
 * registers a source for the task's flag word, drives the report object, then reads and deletes
 * its file. SQL run through exec changes that same installation, so tests must undo it.
 */
#include "IntervalTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "report/activity/schedule_interval/genReportsSchedule.h"
#include "rptCriteria.h"

namespace intervaltest {

namespace {

std::atomic<unsigned long long> g_nextJob{771000};

// The period and taskKinds strings are pasted in unescaped, so they must be well-formed attribute
// text; an empty period leaves out timeRange altogether.
std::string optionsXml(const RunSetup& s) {
    std::string xml = std::string("<TMMsg_JobOption><reportJobOption><reportOption") +
                      (s.jobOptions ? " option34=\"1\"" : "") + "><commonOpt reportType=\"7710\" userId=\"1\"";
    if (s.templateType) xml += " reportTemplateType=\"" + std::to_string(s.templateType) + "\"";
    xml += "><outputOptions format=\"" + std::to_string(s.format) + "\"/><locale localeId=\"0\"/></commonOpt>";
    xml += "<entitySelection allClients=\"1\"/>";
    if (!s.period.empty()) xml += "<timeRange " + s.period + "/>";
    xml += "<scheduleOptions><taskOptions " + s.taskKinds + "/></scheduleOptions>";
    return xml + "</reportOption></reportJobOption></TMMsg_JobOption>";
}

}  // namespace

TempInstallation& installation() { return sharedDemoInstallation("rpt-schedule-interval"); }

std::string databasePath() { return installation().path(kManagementDb); }

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

ReportRun runReport(const RunSetup& s) {
    TempInstallation& inst = installation();
    ReportRun run;
    // Counting up before use gives 771001 to the first run, and each run in the process its own
    // file name.
    const unsigned long long jobId = ++g_nextJob;
    const unsigned long long flags = s.flags;
    rptcrit::TaskOptionSource source;
    source.bitOptions = [flags](long, uint64_t& bits) {
        bits = flags;
        return true;
    };
    rptcrit::setTaskOptionSource(source);
    const bool text = s.format == 2 || s.format == 5;
    const std::string path = inst.path("Reports/interval-" + std::to_string(jobId) + (text ? ".csv" : ".html"));
    {
        // The inner block destroys the report before the flag source is reset and the file is
        // read.
        genReportsSchedule report(jobId);
        CNMessageBase options(12, 262);
        EXPECT_EQ(options.unserialize(optionsXml(s)), 0);
        report.setReportOptions(options);
        report.setUserId(1);
        report.setFormat(s.format);
        if (text) report.setTextDelim(",");
        report.setRptTemplate(s.templateType);
        report.setReportTitle();
        report.setReportTime(static_cast<time_t>(1765000000));
        EXPECT_TRUE(report.setReportFile(path.c_str()));
        run.status = report.generateReport();
    }
    // Without this reset the source would go on giving this run's flags to later code.
    rptcrit::setTaskOptionSource({});
    run.output = testfiles::readFile(path);
    std::remove(path.c_str());
    return run;
}

}  // namespace intervaltest
