// Runs report jobs through the service, as the job host does, on a
// throw-away installation with its own copy of the demo database.
//
//   ReportJobRunner runner;                          // installation, database, service
//   BodyOverride body(runner.databasePath(), "RptX", "SELECT ...;");
//   ReportJobResult r = runner.run(7001, 7713, 1);   // job id, report type, task id
//   EXPECT_EQ(r.status, GEN_REP_SUCCESS);
//   EXPECT_TRUE(r.causes.empty());
//   ASSERT_EQ(r.files.size(), 1u);                   // paths in the report folder
//
// The demo database is built once per test program (sharedDemoInstallation)
// and copied into each runner's installation, so a test may change its copy
// freely; the copy is opened once through the database layer when the
// runner is made, so its procedure bodies are loaded and a BodyOverride on
// databasePath() holds for the jobs that follow.  The runner's installation is the focused one while the runner
// lives (one runner at a time per process).  run() empties the report
// folder first, so that `files` holds what this job wrote (the style-sheet
// folder "XSLs" aside), records the job's task as the job manager does
// (EvAdmTask::startJobForTask, the task's own run mode), submits
// "-t <type> -a <task> -j <job>" and waits for
// the job's completion (a generous readiness limit; a job that does not
// complete fails the test and gives status -1).  Tasks are numbered report
// type x 10 + n in the demo database; a job id may be any unused number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EvEvent.h"
#include "YVJobClient.h"

class TempInstallation;
class ServiceHarness;
class LogCapture;

struct ReportJobResult {
    int status = -1;                      // the status the job completed with
    std::vector<JobPendingCause> causes;  // pending causes recorded on the job
    std::vector<std::string> files;       // files in the report folder, full paths, sorted
                                          // (the report's passing header file "temp_..." left out)
    std::vector<EvEventRecord> events;    // events the job raised
};

class ReportJobRunner {
public:
    explicit ReportJobRunner(const std::string& tag = "rpt-report-job");
    ~ReportJobRunner();
    ReportJobRunner(const ReportJobRunner&) = delete;
    ReportJobRunner& operator=(const ReportJobRunner&) = delete;

    TempInstallation& installation() { return *m_inst; }
    std::string databasePath() const;
    // Every log line since the runner was made.
    LogCapture& logs() { return *m_logs; }

    ReportJobResult run(long long jobId, int reportType, long long taskId);

private:
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<LogCapture> m_logs;
    std::unique_ptr<ServiceHarness> m_harness;
};
