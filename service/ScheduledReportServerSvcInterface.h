// The door of the report server library.
//
// The host loads the library, calls the exported GetOnDemandSvcLibInstance()
// and drives the returned service object through IOnDemandSvcInterface.
// Every SubmitJob queues one report job, which runs in two steps:
//   registration  (pool "ScheduleReportServerAck"): the job is put under job
//                 control and registered with the job manager (up to 11
//                 attempts, one second apart);
//   job step      (pool "ScheduleReportServerJob"): the job's log is opened,
//                 the argument line ("-t type -a task -j job") is read, an
//                 EvReportMgr runs the job, and its status goes to the job
//                 manager as the completion.
// Both pools run at most [Reports] "nScheduledReportsMaxThreads" threads
// (default 20, from 1 to 128: a larger count is cut to 128, and one below 1
// starts no service).
#pragma once

#include "IOnDemandSvcInterface.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

class YvThreadPool;
class YVJobCtrlClient;
class YVSchedReportClnt;

// The record of one job, handed from SubmitJob to the registration step and
// on to the job step; whoever holds it last frees it (freeRecord).
struct schedRepThreadDataTag {
    int64_t jobId = 0;
    char* argLine = nullptr;                         // owned, new[]
    YVJobCtrlClient* jobCtrlClient = nullptr;        // owned
    YVSchedReportClnt* schedReportClient = nullptr;  // owned
};

// What the job step reads from the argument line.
struct ScheduledReportArgs {
    long reportType = 0;  // "-t"
    long taskId = 0;      // "-a"
    uint64_t jobId = 0;   // "-j" (preset: the record's job id)
};

class ScheduleReportServerSvcInterface : public IOnDemandSvcInterface {
public:
    // Reads the thread count and starts both pools; throws
    // std::runtime_error("Failed to initialize threadpool.") when a pool
    // does not start.
    ScheduleReportServerSvcInterface();
    // Waits (without limit) until the threads of the job pool, then of the
    // acknowledgement pool, have ended.
    ~ScheduleReportServerSvcInterface() override;

    CJyError Initialize(int argc, char** argv, std::string& text, int& value, IOnDemandSvcApp* app) override;
    CJyError SubmitJob(const std::string& params, CNSession::OnDemandServiceStatusType& status,
                       CNSession::OnDemandServiceMode mode) override;
    CJyError IncomingMsgXMLCallback(CYvNetworkServer::YvnCallback_e kind, CYvNetworkServer* server, uint64_t sessionId,
                                    CNMessageBase* message) override;
    CJyError IncomingMsgXDRCallback(CYvNetworkServer::YvnCallback_e kind, CYvNetworkServer* server, uint64_t sessionId,
                                    uint32_t length, yvsDatabuf_v2* buffer) override;
    // Stops the threads of the acknowledgement pool, then of the job pool:
    // running steps finish (a registration that is still retrying gives up),
    // queued jobs are dropped and freed without a completion.
    CJyError KillAllJobs() override;
    void CleanUp() override;

    static void* LaunchAckReportJobThreadProc(void* record);
    static void* LaunchScheduledReportJobThreadProc(void* record);

    // Reads the argument line: blank-separated tokens; "-t", "-a" and "-j"
    // take the next token as their value; other tokens are skipped.  An
    // option at the end without a value keeps the preset value.  A value
    // must be decimal digits in range: the report type 0..2147483647, the
    // task id 0..LONG_MAX, the job id 1..INT64_MAX.  False, with the reason in
    // error, when one is not or an option is given twice (args then keeps
    // what was read before it).  SubmitJob also refuses a "-j" that is not
    // the message's job id.
    static bool ParseArgLine(const char* argLine, ScheduledReportArgs& args, std::string* error = nullptr);
    // The size above which job parameters are refused unread: [Reports]
    // "nJobParametersMaxBytes" (absent or 0: 1 MiB).
    static size_t jobParametersMaxBytes();
    // Frees a record with everything in it.
    static void freeRecord(schedRepThreadDataTag* record);
    // Threads the job pool and the acknowledgement pool have now (0 when
    // not started), and jobs waiting in their queues: what the service
    // shows of its load.
    static size_t jobPoolThreads();
    static size_t ackPoolThreads();
    static size_t jobsQueued();

    // The number of registration attempts before a job is dropped, and the
    // pause after each refused attempt.
    static const int kRegistrationAttempts = 11;
    static const unsigned kRegistrationPauseMs = 1000;
    static const size_t kJobParametersDefaultMaxBytes = 1024 * 1024;
    // Threads of each pool: [Reports] "nScheduledReportsMaxThreads", from 1
    // to kMaxThreads.  A job holds about six descriptors at once (its
    // database and journal files, its log, its report), so the jobs of the
    // largest pool stay within the usual limit of 1,024 open files.
    static const long long kDefaultMaxThreads = 20;
    static const long long kMaxThreads = 128;

    static ScheduleReportServerSvcInterface* ms_servicePtr;
    static std::mutex ms_factoryLock;

private:
    static YvThreadPool* m_threadPoolJob;
    static YvThreadPool* m_threadPoolAck;
};

extern "C" {
// The exported factory: the process-wide service object, or null when it
// cannot be built (a later call tries again).
__attribute__((visibility("default"))) IOnDemandSvcInterface* GetOnDemandSvcLibInstance();
}
