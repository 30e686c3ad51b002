#include "ReportJob.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "DemoInstallation.h"
#include "EvAdmTask.h"
#include "LogCapture.h"
#include "ServiceHarness.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "DBtable.h"

namespace {

constexpr long kWaitMs = 120000;

}  // namespace

ReportJobRunner::ReportJobRunner(const std::string& tag) {
    const std::string source = sharedDemoInstallation("rpt-report-job-demo").path(kManagementDb);
    m_inst.reset(new TempInstallation(tag));
    installDatabaseCopy(*m_inst, source);
    // Open the copy once through the database layer: the procedure bodies
    // are loaded now, so that a BodyOverride made later stays in force.
    {
        DBtran open(false);
        EXPECT_TRUE(open.isSqlite());
    }
    m_logs.reset(new LogCapture());
    m_harness.reset(new ServiceHarness());
    EXPECT_NE(m_harness->service(), nullptr);
}

ReportJobRunner::~ReportJobRunner() {
    m_harness.reset();
    m_logs.reset();
    dbconfig::resetThreadConnection();
    m_inst.reset();
}

std::string ReportJobRunner::databasePath() const { return m_inst->path(kManagementDb); }

ReportJobResult ReportJobRunner::run(long long jobId, int reportType, long long taskId) {
    std::vector<std::string> before;
    testfiles::listFilesBelow(m_inst->reportsDir(), before, {"XSLs"});
    for (const std::string& f : before) std::remove(f.c_str());

    // The job manager records which task the job runs, then starts it.
    std::string error;
    EXPECT_EQ(EvAdmTask::startJobForTask(static_cast<uint64_t>(jobId), taskId, -1, 0, &error), 0) << error;
    ReportJobResult r;
    r.status = m_harness->runJob(jobId, reportType, taskId, kWaitMs);
    r.causes = m_harness->jobManager().pendingCauses(static_cast<uint64_t>(jobId));
    testfiles::listFilesBelow(m_inst->reportsDir(), r.files, {"XSLs"});
    // The report's header file ("temp_<report>") is the report object's own;
    // the object removes it after the job manager learned of the completion.
    r.files.erase(std::remove_if(r.files.begin(), r.files.end(),
                                 [](const std::string& f) { return f.find("/temp_") != std::string::npos; }),
                  r.files.end());
    std::sort(r.files.begin(), r.files.end());
    r.events = EvEventJournal::entriesForJob(static_cast<uint64_t>(jobId));
    return r;
}
