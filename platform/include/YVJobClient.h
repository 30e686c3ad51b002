// Job control.
//
// The report server talks to the platform's job manager through three
// clients: YVJobCtrlClient (puts the job under job control), YVSchedReportClnt
// (registers a report job, reports its completion) and their base
// YVJobClient (pending causes).  The clients forward to the job manager that
// the host installs with platform::setJobManager(); without one every call
// fails.
//
// JobManagerRecorder is a complete in-process job manager: it records every
// call, can refuse registrations (for tests), and lets the host wait for a
// job's completion.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One pending cause as the job manager receives it.
struct JobPendingCause {
    uint64_t jobId = 0;            // the job the client belongs to
    uint32_t messageId = 0;        // catalogue id of the cause's text
    std::vector<uint64_t> jobIds;  // jobs the cause names
    bool overwrite = false;
    int messageType = 0;  // 300: a report job's failure
    int reserved1 = 0, reserved2 = 0, reserved3 = 0;
    bool reserved4 = false;
    int reserved5 = 0, reserved6 = 0, reserved7 = 0, reserved8 = 0;
};

class IJobManager {
public:
    virtual ~IJobManager() = default;
    // YVJobCtrlClient::Init: the job is under job control.
    virtual bool attachJobControl(uint64_t jobId, const std::string& host, const std::string& clientName) = 0;
    // YVJobCtrlClient::finishedWorkWithoutExit.
    virtual void releaseJobControl(uint64_t jobId) = 0;
    // YVSchedReportClnt::initClient: true when the job is registered.
    virtual bool registerReportJob(const std::string& host, uint64_t jobId) = 0;
    // YVSchedReportClnt::complete: true when the completion was taken.
    virtual bool completeJob(uint64_t jobId, int status) = 0;
    // YVJobClient::setPendingCause.
    virtual bool addPendingCause(const JobPendingCause& cause) = 0;
    // The job has started work under a time limit of its own (a program it
    // runs, such as its PDF converter) that lasts until untilSteadyMs
    // (platform::steadyClockMs): a job manager that gives jobs up after a
    // wait of its own waits at least that long.  Nothing by default.
    virtual void jobNeedsTimeUntil(uint64_t jobId, long long untilSteadyMs) {
        (void)jobId;
        (void)untilSteadyMs;
    }
};

namespace platform {
// Installs the job manager (null removes it).  The manager must outlive its
// installation.
void setJobManager(IJobManager* manager);
// Installs a shared job manager: a client call in progress keeps it alive, so
// the installer may drop its own reference as soon as it uninstalls it.
void setJobManager(std::shared_ptr<IJobManager> manager);
IJobManager* jobManager();
// The installed manager, held for the length of one client call.
std::shared_ptr<IJobManager> jobManagerRef();
// Milliseconds of the steady clock (the clock of job limits and waits).
long long steadyClockMs();
// Tells the job manager that the job works under a limit of its own until
// untilSteadyMs (IJobManager::jobNeedsTimeUntil); nothing without a job
// manager or a job (id 0).
void jobNeedsTimeUntil(uint64_t jobId, long long untilSteadyMs);
}  // namespace platform

class YVJobClient {
public:
    YVJobClient() = default;
    virtual ~YVJobClient();
    uint64_t getJobID() const { return m_jobId; }

    // Records a pending cause on the job; true when the job manager took it.
    bool setPendingCause(uint32_t messageId, const std::vector<uint64_t>& jobIds, bool overwrite, int messageType,
                         int reserved1, int reserved2, int reserved3, bool reserved4, int reserved5, int reserved6,
                         int reserved7, int reserved8);

protected:
    uint64_t m_jobId = 0;
};

class YVSchedReportClnt : public YVJobClient {
public:
    YVSchedReportClnt();
    ~YVSchedReportClnt() override;
    // Registers the job with the job manager on host; true when registered.
    bool initClient(const char* host, uint64_t jobId);
    // Reports the job's final status; true when the job manager took it.
    bool complete(int status);
    // Reports the final status of a job that was never registered (its
    // installation does not name the job manager's host or client), so that
    // the job manager does not wait for a job that will never run; true
    // when the job manager took it.
    static bool completeUnregistered(uint64_t jobId, int status);
    bool isRegistered() const { return m_registered; }

private:
    bool m_registered = false;
};

class YVJobCtrlClient {
public:
    explicit YVJobCtrlClient(int verboseLevel = 0);
    ~YVJobCtrlClient();
    bool Init(uint64_t jobId, const char* host, int controlFlags, int platformType, bool a, bool b, void* callback,
              const char* clientName, bool c);
    // Releases the job from job control (wait: milliseconds, unused here).
    void finishedWorkWithoutExit(int waitMs);

private:
    uint64_t m_jobId = 0;
    bool m_attached = false;
};

// An in-process job manager that records everything.
class JobManagerRecorder : public IJobManager {
public:
    struct Registration {
        uint64_t jobId;
        std::string host;
        bool accepted;
        long long steadyMs;  // steady-clock time of the attempt, milliseconds
    };
    struct Completion {
        uint64_t jobId;
        int status;
    };

    // The next n registrations are refused (~0u: all of them).
    void refuseRegistrations(unsigned n);
    // Called (outside the recorder's lock) at the start of every
    // registration or completion: tests use them to hold a pool thread.
    void setRegistrationHook(std::function<void(uint64_t jobId)> hook);
    void setCompletionHook(std::function<void(uint64_t jobId, int status)> hook);

    std::vector<Registration> registrations(uint64_t jobId) const;
    std::vector<Completion> completions() const;
    std::vector<JobPendingCause> pendingCauses(uint64_t jobId) const;
    std::vector<uint64_t> attachedJobs() const;
    std::vector<uint64_t> releasedJobs() const;
    // Waits until the job completed; false on time-out.
    bool waitForCompletion(uint64_t jobId, long timeoutMs, int* status = nullptr);
    // Waits until n registration attempts of the job were made.
    bool waitForRegistrations(uint64_t jobId, size_t n, long timeoutMs);
    // Waits until job control of the job was given back.
    bool waitForRelease(uint64_t jobId, long timeoutMs);

    // The latest end of the limits the job said it works under
    // (jobNeedsTimeUntil), in steady-clock milliseconds; 0 when none.
    long long jobOwnLimitMs(uint64_t jobId) const;
    // When a wait for the job that started at startSteadyMs and may last
    // waitMs ends: with followJob (a wait that nobody chose, the host's
    // default) it lasts at least waitMs past the job's own latest limit too,
    // so that a job within its own limits is never given up; without it
    // (a wait given explicitly) it is startSteadyMs + waitMs.
    long long waitEndMs(uint64_t jobId, long long startSteadyMs, long long waitMs, bool followJob) const;
    // Waits until the job completed or the wait (waitEndMs, which a limit
    // the job announces meanwhile lengthens) has run out; false then.
    bool waitForCompletionFrom(uint64_t jobId, long long startSteadyMs, long long waitMs, bool followJob,
                               int* status = nullptr);

    bool attachJobControl(uint64_t jobId, const std::string& host, const std::string& clientName) override;
    void releaseJobControl(uint64_t jobId) override;
    bool registerReportJob(const std::string& host, uint64_t jobId) override;
    bool completeJob(uint64_t jobId, int status) override;
    bool addPendingCause(const JobPendingCause& cause) override;
    void jobNeedsTimeUntil(uint64_t jobId, long long untilSteadyMs) override;

private:
    long long waitEndLocked(uint64_t jobId, long long startSteadyMs, long long waitMs, bool followJob) const;

    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    unsigned m_refuse = 0;
    std::function<void(uint64_t)> m_registrationHook;
    std::function<void(uint64_t, int)> m_completionHook;
    std::vector<Registration> m_registrations;
    std::vector<Completion> m_completions;
    std::vector<JobPendingCause> m_causes;
    std::vector<uint64_t> m_attached;
    std::vector<uint64_t> m_released;
    std::map<uint64_t, long long> m_ownLimits;  // job id: steady-clock ms
};
