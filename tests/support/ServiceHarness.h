// ServiceHarness: drives the report server library as the host does.
//
//   TempInstallation inst;      // first: the service reads its settings
//   LogCapture logs;            // every log line of the process from now on
//   ServiceHarness h;           // dlopen()s the built library by its path
//   auto status = h.submit(900, "-t 7715 -a 12 -j 345");
//   int result;
//   ASSERT_TRUE(h.jobManager().waitForCompletion(900, 30000, &result));
//
// The harness loads libreportserver.so with dlopen from RPT_LIBRARY_PATH
// (the same file the tests link, so the process holds one copy), looks up
// the exported factory GetOnDemandSvcLibInstance, and installs a fresh
// JobManagerRecorder as the platform's job manager.  The recorder is shared
// with the platform: the harness uninstalls it when it ends, and a pool
// thread of the service that is still inside a call to it keeps it alive
// until that call returns.
//
// The service object is process-wide: the first factory call in a process
// reads the thread count from the installation focused at that moment.
#pragma once

#include "IOnDemandSvcInterface.h"
#include "LogCapture.h"
#include "YVJobClient.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ServiceHarness {
public:
    ServiceHarness();
    ~ServiceHarness();
    ServiceHarness(const ServiceHarness&) = delete;
    ServiceHarness& operator=(const ServiceHarness&) = delete;

    // The exported factory (never null: the constructor fails the test).
    GetOnDemandSvcLibInstance_t factory() const { return m_factory; }
    // factory(); null when the service cannot be built.
    IOnDemandSvcInterface* service() const;
    JobManagerRecorder& jobManager() { return *m_jobManager; }

    // The serialised job parameter message JobManager::BriskReplicatorODSParam.
    static std::string jobParams(int64_t jobId, const std::string& argLine);
    // SubmitJob with jobParams(jobId, argLine); the test fails when the call
    // itself returns an error.
    CNSession::OnDemandServiceStatusType submit(int64_t jobId, const std::string& argLine);
    CNSession::OnDemandServiceStatusType submitRaw(const std::string& params);
    // Submits the job of a stored task as the scheduler does ("-t <report
    // type> -a <task id> -j <job id>") and waits up to waitMs for it to
    // complete: the job's status, or -1 and a failed test when it did not
    // complete in that time (a generous readiness limit, not a speed check).
    int runJob(int64_t jobId, int reportType, long long taskId, long waitMs);

private:
    void* m_handle = nullptr;
    GetOnDemandSvcLibInstance_t m_factory = nullptr;
    std::shared_ptr<JobManagerRecorder> m_jobManager;
};
