/*
 * Runs the report object inside the test process on one shared demo installation and hands back
 * what it wrote. A run takes a fresh job id, installs a task option source that answers with the
 * run's flags, lets setUp feed the options in as XML, then reads the output files back and deletes
 * them. The option source is set globally and put back after the run, so runs must follow one
 * another and not overlap.
 */
#include "JicTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "rptCriteria.h"
#include "report/storage/jobs_in_copies/genReportJobsInAGC.h"

namespace jictest {

namespace {

// Incremented before use, so the first run is job 779601. The id goes into the file names and
// keeps the files of one run apart from those of another.
std::atomic<unsigned long long> g_nextJob{779600};

std::string optionsXml(const RunSetup& s) {
    // The three strings are spliced in unescaped: the attributes need their own quotes, and the
    // selection must be well-formed elements.
    return "<TMMsg_JobOption><reportJobOption><reportOption " + s.reportOptionAttributes +
           "><commonOpt reportType=\"7796\" userId=\"" + std::to_string(s.userId) + "\" " + s.commonAttributes +
           "><outputOptions format=\"" + std::to_string(s.format) + "\"/><locale localeId=\"0\"/></commonOpt>" +
           s.selection + "</reportOption></reportJobOption></TMMsg_JobOption>";
}

}  // namespace

void setUp(genReportJobsInAGC& report, const RunSetup& s) {
    installation();
    CNMessageBase options(12, 262);
    EXPECT_EQ(options.unserialize(optionsXml(s)), 0) << optionsXml(s);
    report.setReportOptions(options);
    report.setUserId(s.userId);
    report.setFormat(s.format);
    // runReport picks the .csv ending by the same two formats, so the two tests must agree.
    if (s.format == 2 || s.format == 5) report.setTextDelim(",");
    report.setReportTitle();
    report.setReportTime(static_cast<time_t>(1797200000));
    report.setReportFlags(s.flags);
}

TempInstallation& installation() { return sharedDemoInstallation("rpt-jobs-in-copies"); }

std::string databasePath() { return installation().path(kManagementDb); }

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

ReportRun runReport(const RunSetup& s, const std::function<int(genReportJobsInAGC&)>& body) {
    TempInstallation& inst = installation();
    ReportRun run;
    const unsigned long long jobId = ++g_nextJob;
    const bool text = s.format == 2 || s.format == 5;
    const std::string path = inst.path("Reports/jic-" + std::to_string(jobId) + (text ? ".csv" : ".html"));
    // The header reads the flag word of the job's task: this run's.
    rptcrit::TaskOptionSource source;
    const uint64_t flags = s.flags;
    source.bitOptions = [flags](long, uint64_t& bits) {
        bits = flags;
        return true;
    };
    rptcrit::setTaskOptionSource(source);
    {
        // The report is destroyed at the end of this block, before its file is read back.
        genReportJobsInAGC report(jobId);
        setUp(report, s);
        EXPECT_TRUE(report.setReportFile(path.c_str()));
        run.status = body ? body(report) : report.generateReport();
    }
    // Without this the next reader of task options would still get this run's flags.
    rptcrit::setTaskOptionSource(rptcrit::TaskOptionSource());
    run.output = testfiles::readFile(path);
    std::remove(path.c_str());
    const std::string mark = "_" + std::to_string(jobId) + "_";
    std::vector<std::string> paths;
    testfiles::listFilesBelow(inst.reportsDir(), paths);
    for (const std::string& file : paths) {
        const std::string name = testfiles::baseName(file);
        if (name.find(mark) == std::string::npos) continue;
        // The key lies between the last underscore and the last dot: a_779601_silo.csv has them at
        // 8 and 13, which gives "silo".
        const size_t under = name.rfind('_'), dot = name.rfind('.');
        if (under == std::string::npos || dot == std::string::npos || dot < under) continue;
        run.sections[name.substr(under + 1, dot - under - 1)] = testfiles::readFile(file);
        std::remove(file.c_str());
    }
    return run;
}

}  // namespace jictest
