/*
 * Runs the report object inside the test process on one shared demo installation and collects what
 * it wrote. runReport turns a RunSetup into option XML, loads it into the report through setUp,
 * lets it write to a file under Reports, then reads that file back and removes it. The
 * installation pointer, the job counter and the task option source are process-wide, so the source
 * is set for each run and cleared after it.
 */
#include "SchedTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "report/activity/schedule_list/genReportsSchedSum.h"
#include "rptCriteria.h"

namespace schedtest {

namespace {

TempInstallation* g_inst = nullptr;
std::atomic<unsigned long long> g_nextJob{771100};

std::string optionsXml(const RunSetup& s) {
    std::string xml = std::string("<TMMsg_JobOption><reportJobOption><reportOption") +
                      (s.jobOptions ? " option34=\"1\"" : "") + "><commonOpt reportType=\"7711\" userId=\"" +
                      std::to_string(s.userId) + "\"";
    // A template type of 0 leaves the attribute out altogether instead of sending a zero.
    if (s.templateType) xml += " reportTemplateType=\"" + std::to_string(s.templateType) + "\"";
    xml += "><outputOptions format=\"" + std::to_string(s.format) + "\"/><locale localeId=\"0\"/></commonOpt>";
    xml += "<entitySelection " + s.clients + "/>";
    xml += "<scheduleOptions><taskOptions " + s.taskKinds + "/></scheduleOptions>";
    return xml + "</reportOption></reportJobOption></TMMsg_JobOption>";
}

void setUp(genReportsSchedSum& report, const RunSetup& s) {
    CNMessageBase options(12, 262);
    EXPECT_EQ(options.unserialize(optionsXml(s)), 0);
    report.setReportOptions(options);
    report.setUserId(s.userId);
    report.setFormat(s.format);
    if (s.format == 2 || s.format == 5) report.setTextDelim(",");
    report.setRptTemplate(s.templateType);
    report.setReportTitle();
    // A fixed time keeps the report's time the same in each run, whatever the clock says.
    report.setReportTime(static_cast<time_t>(1765000000));
}

}  // namespace

TempInstallation& installation() {
    // The first call also makes one default run and drops its result. g_inst must be set before
    // that run, since runReport looks at the pointer itself. If runReport was called first, the
    // pointer is already set and this extra run is skipped.
    if (!g_inst) {
        g_inst = &sharedDemoInstallation("rpt-schedule-list");
        RunSetup setup;
        runReport(setup);
    }
    return *g_inst;
}

std::string databasePath() { return installation().path(kManagementDb); }

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql, "", ""); }

ReportRun runReport(const RunSetup& s) {
    if (!g_inst) g_inst = &sharedDemoInstallation("rpt-schedule-list");
    ReportRun run;
    // The counter is raised before use, so the first fresh id is 771101. The id names the report
    // file and selects the section files collected at the end.
    const unsigned long long jobId = s.jobId ? s.jobId : ++g_nextJob;
    const unsigned long long flags = s.flags;
    rptcrit::TaskOptionSource source;
    // The flag word is captured by value, and the same word is answered whichever task is asked
    // about.
    source.bitOptions = [flags](long, uint64_t& bits) {
        bits = flags;
        return true;
    };
    rptcrit::setTaskOptionSource(source);
    const bool text = s.format == 2 || s.format == 5;
    const std::string path = g_inst->path("Reports/sched-" + std::to_string(jobId) + (text ? ".csv" : ".html"));
    if (s.embedded) {
        FILE* file = std::fopen(path.c_str(), "w+");
        // The inner scope destroys the guest before the lent file is closed, and the file is
        // detached from it first, so the guest never holds a closed handle.
        EXPECT_NE(file, nullptr);
        {
            genReportsSchedSum guest(jobId);
            setUp(guest, s);
            guest.setRptFile(file);
            guest.setParentType(7731);
            run.status = guest.insertScheduleInfo(s.span, true);
            run.databaseError = guest.hasDatabaseError();
            guest.setRptFile(nullptr);
        }
        std::fclose(file);
    } else {
        genReportsSchedSum report(jobId);
        setUp(report, s);
        EXPECT_TRUE(report.setReportFile(path.c_str()));
        run.status = report.generateReport();
        run.databaseError = report.hasDatabaseError();
    }
    rptcrit::setTaskOptionSource({});
    run.output = testfiles::readFile(path);
    std::remove(path.c_str());
    run.sections = testfiles::takeSectionFiles(g_inst->reportsDir(), jobId);
    return run;
}

std::string tableText(const std::string& markup) { return htmlcheck::cellsText(markup); }

}  // namespace schedtest
