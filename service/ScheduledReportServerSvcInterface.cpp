#include "ScheduledReportServerSvcInterface.h"
#include "YvText.h"

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "EvReportMgr.h"
#include "YVJobClient.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "YvPortability.h"
#include "YvProcess.h"
#include "YvThreadPool.h"
#include "genReportBase.h"

#include <malloc.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace {

const unsigned kLogId = 0x59662179;
const unsigned long kDisconnectTag = 0x09000102;
const char* const kParamClass = "JobManager::BriskReplicatorODSParam";

// Frees a record that a pool dropped without running it.
void discardRecord(YvThreadPool::WorkFunction, void* data) {
    auto* record = static_cast<schedRepThreadDataTag*>(data);
    if (!record) return;
    EvDebug log;
    log.debug("ScheduleReportServerSvcInterface", "JOB [%ld]: Dropped before it ran.",
              static_cast<long>(record->jobId));
    ScheduleReportServerSvcInterface::freeRecord(record);
}

// Starts the pool behind slot unless a running one is there already.  A pool
// that is not running (it failed to start, or was stopped) is replaced.
[[noreturn]] void poolsDoNotStart() {
    EvDebug log;
    log.error("ScheduleReportServerSvcInterface", "Failed to initialize threadpool.");
    throw std::runtime_error("Failed to initialize threadpool.");
}

void startPool(YvThreadPool*& slot, const char* name, unsigned count) {
    if (slot && slot->isRunning()) return;
    delete slot;  // no threads left in a pool that is not running
    slot = new YvThreadPool();
    slot->setDiscardHandler(&discardRecord);
    if (!slot->initThreadPool(name, 600, 1, count, 0)) poolsDoNotStart();
}

// The job parameters as a log shows them: credentials masked, control
// characters escaped, at most 2,000 bytes (cut on a character boundary).
std::string paramsForLog(const std::string& params) { return CNXmlForLog(params, 2000); }

// Sleeps ms milliseconds on a pool thread; false (early) when the pool is
// being terminated.
bool pauseUnlessTerminated(unsigned ms) {
    const unsigned slice = 50;
    for (unsigned slept = 0; slept < ms; slept += slice) {
        if (YvThreadPool::terminationRequested()) return false;
        JYSLEEP(ms - slept < slice ? ms - slept : slice);
    }
    return !YvThreadPool::terminationRequested();
}

}  // namespace

ScheduleReportServerSvcInterface* ScheduleReportServerSvcInterface::ms_servicePtr = nullptr;
std::mutex ScheduleReportServerSvcInterface::ms_factoryLock;
YvThreadPool* ScheduleReportServerSvcInterface::m_threadPoolJob = nullptr;
YvThreadPool* ScheduleReportServerSvcInterface::m_threadPoolAck = nullptr;

size_t ScheduleReportServerSvcInterface::jobPoolThreads() {
    return m_threadPoolJob ? m_threadPoolJob->threadCount() : 0;
}

size_t ScheduleReportServerSvcInterface::ackPoolThreads() {
    return m_threadPoolAck ? m_threadPoolAck->threadCount() : 0;
}

size_t ScheduleReportServerSvcInterface::jobsQueued() {
    return (m_threadPoolJob ? m_threadPoolJob->queuedCount() : 0) +
           (m_threadPoolAck ? m_threadPoolAck->queuedCount() : 0);
}

extern "C" IOnDemandSvcInterface* GetOnDemandSvcLibInstance() {
    std::lock_guard<std::mutex> g(ScheduleReportServerSvcInterface::ms_factoryLock);
    if (ScheduleReportServerSvcInterface::ms_servicePtr) return ScheduleReportServerSvcInterface::ms_servicePtr;
    try {
        ScheduleReportServerSvcInterface::ms_servicePtr = new ScheduleReportServerSvcInterface();
    } catch (const std::runtime_error&) {
        // The half-built object was freed by the language; a later call tries again.
        return nullptr;
    }
    return ScheduleReportServerSvcInterface::ms_servicePtr;
}

namespace {

// Jobs follow each other on the same pool threads, each taking and giving
// back about the same memory (SQLite page caches of every statement's
// ephemeral tables, report rows, buffers).  With glibc's defaults the free
// memory at the top of a thread's heap above 128 KB goes back to the system
// after each job and the next job faults it in again, and blocks from 128 KB
// on are mapped and unmapped each time.  Freed memory is kept up to 64 MB a
// heap and blocks up to 4 MB come from the heaps, so a thread's jobs reuse
// it.  An administrator's own malloc tunables (GLIBC_TUNABLES) win.
constexpr int kTrimThresholdBytes = 64 * 1024 * 1024;
constexpr int kMmapThresholdBytes = 4 * 1024 * 1024;

void keepFreedMemoryForTheNextJobs() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.")) return;
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
}

}  // namespace

ScheduleReportServerSvcInterface::ScheduleReportServerSvcInterface() {
    keepFreedMemoryForTheNextJobs();
    long long count = kDefaultMaxThreads;
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    // A count the pools cannot take (none, or a negative one) starts no
    // service; one above the largest is cut to it (both logged).
    if (!info.getNumberInRange("Reports", "nScheduledReportsMaxThreads", 1, kMaxThreads, kDefaultMaxThreads, count,
                               "the service does not start"))
        poolsDoNotStart();
    EvDebug log;
    log.debug("ScheduleReportServerSvcInterface",
              "Initializing Scheduled Report On Demand Service threadpool with [%lld] max threads.", count);
    platform::setWrittenFileObserver(&EvReportMgr::noteReportFolderFile);
    startPool(m_threadPoolJob, "ScheduleReportServerJob", static_cast<unsigned>(count));
    startPool(m_threadPoolAck, "ScheduleReportServerAck", static_cast<unsigned>(count));
}

ScheduleReportServerSvcInterface::~ScheduleReportServerSvcInterface() {
    if (m_threadPoolJob) m_threadPoolJob->waitForAllThreads(true, true, true, -1);
    if (m_threadPoolAck) m_threadPoolAck->waitForAllThreads(true, true, true, -1);
    std::lock_guard<std::mutex> g(ms_factoryLock);
    if (ms_servicePtr == this) ms_servicePtr = nullptr;
}

CJyError ScheduleReportServerSvcInterface::Initialize(int, char**, std::string&, int&, IOnDemandSvcApp*) {
    return CJyError::Success();
}

void ScheduleReportServerSvcInterface::CleanUp() {}

CJyError ScheduleReportServerSvcInterface::IncomingMsgXDRCallback(CYvNetworkServer::YvnCallback_e, CYvNetworkServer*,
                                                                  uint64_t, uint32_t, yvsDatabuf_v2*) {
    return CJyError::Success();
}

void ScheduleReportServerSvcInterface::freeRecord(schedRepThreadDataTag* record) {
    if (!record) return;
    delete[] record->argLine;
    delete record->jobCtrlClient;
    delete record->schedReportClient;
    delete record;
}

CJyError ScheduleReportServerSvcInterface::SubmitJob(const std::string& params,
                                                     CNSession::OnDemandServiceStatusType& status,
                                                     CNSession::OnDemandServiceMode) {
    EvDebug log;
    // Parameters far beyond any real job are refused before the parser
    // spends the host's thread on them.
    const size_t maxBytes = jobParametersMaxBytes();
    if (params.size() > maxBytes) {
        log.error("SubmitJob",
                  "Job parameters of [%zu] bytes refused: more than [Reports] nJobParametersMaxBytes [%zu]. "
                  "Start: [%s]",
                  params.size(), maxBytes, paramsForLog(params.substr(0, 200)).c_str());
        status = CNSession::ODS_STATUS_INVALID_PARAMS;
        return CJyError::Success();
    }
    CNMessageBase message(kParamClass);
    // A job without its id cannot be registered: treat it like unreadable
    // parameters.
    if (!message.isValid() || message.unserialize(params) != 0 || !message.has("jobId")) {
        log.error("SubmitJob", "Failed to unserialize ODS params [%s]", paramsForLog(params).c_str());
        status = CNSession::ODS_STATUS_INVALID_PARAMS;
        return CJyError::Success();
    }
    // The id names the job to the job manager: a wrong one would complete
    // another job.
    const int64_t messageJobId = message.getInt64("jobId");
    std::string argLine = message.getString("argLine");
    ScheduledReportArgs args;
    args.jobId = static_cast<uint64_t>(messageJobId);
    std::string why;
    if (messageJobId <= 0)
        why = "job id [" + std::to_string(messageJobId) + "] is not a number in 1.." + std::to_string(INT64_MAX);
    else if (ParseArgLine(argLine.c_str(), args, &why) && args.jobId != static_cast<uint64_t>(messageJobId))
        // The line would run another job's task and complete this job with
        // its status.
        why = "-j [" + std::to_string(args.jobId) + "] is not the job id [" + std::to_string(messageJobId) +
              "] of the message";
    if (!why.empty()) {
        log.error("SubmitJob", "Job parameters refused: %s. Parameters [%s]", logValue(why).c_str(),
                  paramsForLog(params).c_str());
        status = CNSession::ODS_STATUS_INVALID_PARAMS;
        return CJyError::Success();
    }
    auto* record = new schedRepThreadDataTag();
    record->jobId = messageJobId;
    record->argLine = new char[argLine.size() + 1];
    std::memcpy(record->argLine, argLine.c_str(), argLine.size() + 1);

    const long jobId = static_cast<long>(record->jobId);  // the record is not ours once queued
    if (!m_threadPoolAck || !m_threadPoolAck->doWork(&LaunchAckReportJobThreadProc, record)) {
        log.error("SubmitJob", "JOB [%ld]: The service is shutting down; the job was not queued.", jobId);
        freeRecord(record);
        status = CNSession::ODS_STATUS_FAILED;
        return CJyError::Success();
    }
    log.debug("SubmitJob", "JOB [%ld]: Launched the thread.", jobId);
    status = CNSession::ODS_STATUS_QUEUED;
    return CJyError::Success();
}

namespace {

// A job that cannot be registered because a setting it needs is missing
// still ends, with status 1 and the reason: the job manager is told at
// once, so that nothing waits for a job that will never run.
void endUnregistered(EvDebug& log, long jobId, const std::string& why) {
    log.error("LaunchAckReportJobThreadProc", "JOB [%ld]: The job cannot be registered: %s. It ends with status [%d].",
              jobId, logValue(why).c_str(), static_cast<int>(GEN_REP_FAILURE));
    if (!YVSchedReportClnt::completeUnregistered(static_cast<uint64_t>(jobId), GEN_REP_FAILURE))
        log.error("LaunchAckReportJobThreadProc", "JOB [%ld]: Error in notifying the job manager of completion", jobId);
}

}  // namespace

void* ScheduleReportServerSvcInterface::LaunchAckReportJobThreadProc(void* data) {
    static const char* const fn = "LaunchAckReportJobThreadProc";
    auto* record = static_cast<schedRepThreadDataTag*>(data);
    if (!record) return nullptr;
    EvDebug log;
    log.setJobId(static_cast<uint64_t>(record->jobId));
    const long jobId = static_cast<long>(record->jobId);
    bool queued = false;

    do {
        YVPI_DeroVazezr server;
        if (!server.setFocus(YVPI_Focus::getFocus())) {
            log.debug(fn, "JOB [%ld]: Failed at YVPI_DeroVazezr.setFocus.", jobId);
            endUnregistered(log, jobId, "no installation folder is focused, so its settings cannot be read");
            break;
        }
        if (server.invalidYVPlatform() || !server.getDeroVazezrHostName() || !server.getDeroVazezrClientName()) {
            log.debug(fn, "JOB [%ld]: Failed at getDeroVazezrHostName.", jobId);
            const bool noHost = !server.getDeroVazezrHostName(), noClient = !server.getDeroVazezrClientName();
            const std::string settings = platform::joinPath(YVPI_Focus::getFocus(), "settings.ini");
            endUnregistered(log, jobId,
                            noHost && noClient
                                ? "the settings [DeroVazez] sDeroVazezHostName and sDeroVazezClientName are missing "
                                  "or empty in " + settings
                            : noHost || noClient
                                ? std::string("the setting [DeroVazez] ") +
                                      (noHost ? "sDeroVazezHostName" : "sDeroVazezClientName") +
                                      " is missing or empty in " + settings
                                : std::string("the installation's platform settings are not valid"));
            break;
        }
        const std::string host = server.getDeroVazezrHostName();
        const std::string clientName = server.getDeroVazezrClientName();

        record->jobCtrlClient = new (std::nothrow) YVJobCtrlClient(0);
        if (!record->jobCtrlClient) {
            log.error(fn, "Failed to create a new YVJobCtrlClient object");
            break;
        }
        if (!record->jobCtrlClient->Init(static_cast<uint64_t>(record->jobId), host.c_str(), 1, 1, true, true, nullptr,
                                         clientName.c_str(), false)) {
            log.error(fn, "Failed to init the YVJobCtrlClient object");
            break;
        }
        record->schedReportClient = new (std::nothrow) YVSchedReportClnt();
        if (!record->schedReportClient) {
            log.error(fn, "Failed to create a new YVSchedReportClnt object");
            break;
        }

        int failures = 0;
        for (;;) {
            if (record->schedReportClient->initClient(host.c_str(), static_cast<uint64_t>(record->jobId))) {
                if (m_threadPoolJob && m_threadPoolJob->doWork(&LaunchScheduledReportJobThreadProc, record)) {
                    queued = true;
                } else {
                    log.error(fn, "JOB [%ld]: The service is shutting down; the job was not started.", jobId);
                }
                break;
            }
            bool goOn = pauseUnlessTerminated(kRegistrationPauseMs);
            if (++failures >= kRegistrationAttempts) {
                log.debugLvl(1, fn, "Error initializing job object.");
                break;
            }
            if (!goOn) {
                log.debug(fn, "JOB [%ld]: The service is shutting down; registration abandoned.", jobId);
                break;
            }
        }
    } while (false);

    if (!queued) freeRecord(record);  // dropped: the job manager is told nothing
    log.setJobId(0);
    return nullptr;
}

size_t ScheduleReportServerSvcInterface::jobParametersMaxBytes() {
    unsigned long long bytes = 0;
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    if (!info.getNumber("Reports", "nJobParametersMaxBytes", &bytes) || bytes == 0 || bytes > SIZE_MAX)
        return kJobParametersDefaultMaxBytes;
    return static_cast<size_t>(bytes);
}

void* ScheduleReportServerSvcInterface::LaunchScheduledReportJobThreadProc(void* data) {
    static const char* const fn = "LaunchScheduledReportJobThreadProc";
    auto* record = static_cast<schedRepThreadDataTag*>(data);
    if (!record) return nullptr;
    const int64_t jobId = record->jobId;
    YVSchedReportClnt* reportClient = record->schedReportClient;
    YVJobCtrlClient* ctrlClient = record->jobCtrlClient;
    char* argCopy = nullptr;
    if (record->argLine) {
        size_t n = std::strlen(record->argLine) + 1;
        argCopy = new char[n];
        std::memcpy(argCopy, record->argLine, n);
    }

    auto* fileInstance = new EvDebugFileInstance();
    auto* event = new EvEvent();
    auto* log = new EvDebug();
    ThLvlEvDebugFileInstance* binding = nullptr;
    EvReportMgr* manager = nullptr;

    if (!event->initialize(1, kLogId, 0, nullptr, "") ||
        !fileInstance->open(EvDebugFileInstance::jobLogName(static_cast<uint64_t>(jobId))) ||
        !log->initialize(fileInstance, kLogId, 0, false, "")) {
        // Without its log the job cannot run, but the job manager still
        // waits for it: it ends as a failure, told in the process log.
        EvDebug plain;
        plain.error(fn, "JOB [%ld]: Failed to initialize log file for scheduleReport; the job ends with status [%d].",
                    static_cast<long>(jobId), static_cast<int>(GEN_REP_FAILURE));
        if (!reportClient || !reportClient->complete(GEN_REP_FAILURE))
            plain.error(fn, "JOB [%ld]: Error in notifying the job manager of completion", static_cast<long>(jobId));
    } else {
        log->setJobId(static_cast<uint64_t>(jobId));
        YVPI_Focus::setFocus(YVPI_Focus::getFocus());
        binding = new ThLvlEvDebugFileInstance(fileInstance);

        ScheduledReportArgs args;
        args.jobId = static_cast<uint64_t>(jobId);
        ParseArgLine(argCopy, args);  // SubmitJob refused a line that does not read
        log->debug(fn, "JOB [%ld]: report type [%ld], task id [%ld], job id [%llu].", static_cast<long>(jobId),
                   args.reportType, args.taskId, static_cast<unsigned long long>(args.jobId));

        manager = new (std::nothrow) EvReportMgr(static_cast<unsigned long long>(args.reportType), args.jobId);
        if (!manager) {
            log->debug(fn, "Failed to create a new EvReportMgr object for report type=[%ld] taskId=[%ld].",
                       args.reportType, args.taskId);
        } else {
            int status = GEN_REP_FAILURE;
            bool thrown = true;
            try {
                status = manager->onGenerateReport(reportClient);
                thrown = false;
            } catch (const std::exception& e) {
                log->error(fn, "JOB [%ld]: The report job ended with an exception: %s", static_cast<long>(jobId),
                           e.what());
                status = GEN_REP_FAILURE;
            } catch (...) {
                log->error(fn, "JOB [%ld]: The report job ended with an unknown exception.", static_cast<long>(jobId));
                status = GEN_REP_FAILURE;
            }
            // A job ended by an exception made no report: what it wrote is removed.
            if (thrown) manager->discardUnmadeReport(status);
            if (status == GEN_REP_NO_DATA) status = GEN_REP_SUCCESS;  // no data counts as success
            // The report and its files are closed before the job manager
            // hears of the end: a report that failed still holds the last
            // bytes of its file until then.
            delete manager;
            manager = nullptr;
            // What it made in the report folder is its own no more, except
            // what it could not remove.
            EvReportMgr::settleReportFolderFiles(static_cast<uint64_t>(jobId));
            // Its record of the files it wrote ends with the job.
            platform::endJobWrites(static_cast<uint64_t>(jobId));
            log->debug(fn, "JOB [%ld]: Finished with status [%d].", static_cast<long>(jobId), status);
            if (!reportClient || !reportClient->complete(status))
                log->debug(fn, "Error in notifying the job manager of completion");
        }
    }

    // Clean-up.
    delete manager;
    platform::endJobWrites(static_cast<uint64_t>(jobId));
    delete[] argCopy;
    delete reportClient;
    record->schedReportClient = nullptr;
    if (ctrlClient) ctrlClient->finishedWorkWithoutExit(120000);
    delete ctrlClient;
    record->jobCtrlClient = nullptr;
    delete[] record->argLine;
    delete record;
    delete binding;
    log->setJobId(0);
    delete log;
    delete event;
    delete fileInstance;
    return nullptr;
}

CJyError ScheduleReportServerSvcInterface::KillAllJobs() {
    if (m_threadPoolAck) m_threadPoolAck->terminateAllThreads();
    if (m_threadPoolJob) m_threadPoolJob->terminateAllThreads();
    // Then the programs the jobs started (a PDF converter) end: a job that
    // is given up leaves nothing running, and its thread, seeing the
    // termination, removes its files.
    if (const size_t killed = YvProcess::KillAllRunning()) {
        EvDebug log;
        log.error("KillAllJobs", "Ended [%zu] child process groups of jobs that were given up.", killed);
    }
    return CJyError::Success();
}

CJyError ScheduleReportServerSvcInterface::IncomingMsgXMLCallback(CYvNetworkServer::YvnCallback_e kind,
                                                                  CYvNetworkServer* server, uint64_t sessionId,
                                                                  CNMessageBase* message) {
    static const char* const fn = "IncomingMsgXMLCallback";
    EvDebug log;
    CJyError result = CJyError::Success();
    if (message) log.debug(fn, " msg received is [%lx] ", message->getTagId());
    if (!server) return result;

    CYvNetwork* network = nullptr;
    result = server->AcquireSession(sessionId, &network);
    const bool acquired = !result.IsError();
    if (!acquired) log.error(fn, "Cannot acquire network session [%llu].", static_cast<unsigned long long>(sessionId));

    if (kind == CYvNetworkServer::YVN_CALLBACK_MESSAGE) {
        if (!message) {
            log.debug(fn, "Message callback without a message: ignored.");
        } else {
            if (message->getTagId() == kDisconnectTag && acquired && network) network->ReplyDisconnect(120, true);
            server->CleanXmlBuffer(message);
        }
    }
    if (!acquired) return result;
    return server->ReleaseSession(sessionId);
}
