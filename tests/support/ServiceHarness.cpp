/*
 * Loads the report library, finds its factory by name and puts a recorder in place as the
 * platform's job manager. A job goes from runJob through submit, jobParams and submitRaw to the
 * service's SubmitJob, and its outcome comes back through the recorder, not through the call.
 */
#include "ServiceHarness.h"

#include "CNMessageBase.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

ServiceHarness::ServiceHarness() {
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here with a
    // message and not in the middle of a job.
    m_handle = ::dlopen(RPT_LIBRARY_PATH, RTLD_NOW);
    if (!m_handle) {
        ADD_FAILURE() << "dlopen(" << RPT_LIBRARY_PATH << ") failed: " << ::dlerror();
        return;
    }
    m_factory = reinterpret_cast<GetOnDemandSvcLibInstance_t>(::dlsym(m_handle, ON_DEMAND_SVC_FACTORY_NAME));
    if (!m_factory) ADD_FAILURE() << "the library exports no " << ON_DEMAND_SVC_FACTORY_NAME;
    m_jobManager = std::make_shared<JobManagerRecorder>();
    platform::setJobManager(m_jobManager);
}

ServiceHarness::~ServiceHarness() {
    // Only this harness's own recorder is taken out; one installed since then stays.
    if (platform::jobManager() == m_jobManager.get()) platform::setJobManager(nullptr);
    // The library stays loaded: the process-wide service lives in it.
}

IOnDemandSvcInterface* ServiceHarness::service() const { return m_factory ? m_factory() : nullptr; }

std::string ServiceHarness::jobParams(int64_t jobId, const std::string& argLine) {
    CNMessageBase message("JobManager::BriskReplicatorODSParam");
    message.setInt64("jobId", jobId);
    message.setString("argLine", argLine);
    std::string xml;
    EXPECT_EQ(message.serialize(xml), 0);
    return xml;
}

CNSession::OnDemandServiceStatusType ServiceHarness::submit(int64_t jobId, const std::string& argLine) {
    return submitRaw(jobParams(jobId, argLine));
}

CNSession::OnDemandServiceStatusType ServiceHarness::submitRaw(const std::string& params) {
    // Stays -1 when there is no service object, a mark that the job was not submitted.
    auto status = static_cast<CNSession::OnDemandServiceStatusType>(-1);
    IOnDemandSvcInterface* svc = service();
    if (!svc) {
        ADD_FAILURE() << "no service object";
        return status;
    }
    CJyError rc = svc->SubmitJob(params, status, CNSession::ODS_MODE_DEFAULT);
    EXPECT_FALSE(rc.IsError()) << rc.GetErrorText();
    return status;
}

// For job 7001, type 7713 and task 1 the argument line is "-t 7713 -a 1 -j 7001". The status
// submit returns is not used: the result is what the recorder was told at completion.
int ServiceHarness::runJob(int64_t jobId, int reportType, long long taskId, long waitMs) {
    submit(jobId,
           "-t " + std::to_string(reportType) + " -a " + std::to_string(taskId) + " -j " + std::to_string(jobId));
    int status = -1;
    EXPECT_TRUE(jobManager().waitForCompletion(static_cast<uint64_t>(jobId), waitMs, &status))
        << "job " << jobId << " did not complete";
    return status;
}
