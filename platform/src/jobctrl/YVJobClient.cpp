/*
 * Carries job calls from small client objects to one process-wide job manager, and supplies a
 * manager that records those calls in memory. The clients fetch the installed manager anew for
 * each call and report failure, or do nothing, when there is none. Report and job control clients
 * must first register or attach, and remember whether that was accepted. The recorder keeps its
 * lists under one mutex and wakes waiting threads through one condition variable, so a thread can
 * wait for what another thread's client reports.
 */
#include "YVJobClient.h"

#include "EvDebug.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {
// Guards only the g_manager pointer. Calls into the manager are made after it is released, on a
// shared copy.
std::mutex g_managerLock;
std::shared_ptr<IJobManager> g_manager;

// The steady clock does not jump when the system time is changed. Limits and start times passed to
// the recorder must be on this same scale.
long long steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

namespace platform {
void setJobManager(IJobManager* manager) {
    // Not owned: the caller keeps it alive while it is installed.
    setJobManager(std::shared_ptr<IJobManager>(manager, [](IJobManager*) {}));
}
void setJobManager(std::shared_ptr<IJobManager> manager) {
    std::shared_ptr<IJobManager> previous;
    {
        std::lock_guard<std::mutex> g(g_managerLock);
        // The old manager is moved out so that its destructor runs after the unlock. If it ran
        // under the lock and asked for the job manager, it would block on this non-recursive
        // mutex.
        previous = std::move(g_manager);
        g_manager = manager && manager.get() ? std::move(manager) : nullptr;
    }
    // previous is released here, outside the lock.
}
// The shared reference ends with this statement, so the raw pointer does not keep the manager
// alive. It may be used only while the manager stays installed or is held elsewhere; otherwise use
// jobManagerRef.
IJobManager* jobManager() { return jobManagerRef().get(); }
long long steadyClockMs() { return steadyMs(); }
// Job id 0 is ignored, and so is the call when no manager is installed.
void jobNeedsTimeUntil(uint64_t jobId, long long untilSteadyMs) {
    if (jobId == 0) return;
    if (std::shared_ptr<IJobManager> manager = jobManagerRef()) manager->jobNeedsTimeUntil(jobId, untilSteadyMs);
}
// Returns a copy, so the manager lives until the caller is done even if another is installed
// meanwhile.
std::shared_ptr<IJobManager> jobManagerRef() {
    std::lock_guard<std::mutex> g(g_managerLock);
    return g_manager;
}
}  // namespace platform

// ---------------------------------------------------------------------------
YVJobClient::~YVJobClient() = default;

// Packs the arguments with this client's job id and passes them on; the reserved values are
// forwarded unread. The result is the manager's own answer.
bool YVJobClient::setPendingCause(uint32_t messageId, const std::vector<uint64_t>& jobIds, bool overwrite,
                                  int messageType, int reserved1, int reserved2, int reserved3, bool reserved4,
                                  int reserved5, int reserved6, int reserved7, int reserved8) {
    std::shared_ptr<IJobManager> manager = platform::jobManagerRef();
    if (!manager) {
        log_error("YVJobClient::setPendingCause", "No job manager: pending cause 0x%08x of job [%llu] dropped",
                  messageId, static_cast<unsigned long long>(m_jobId));
        return false;
    }
    JobPendingCause cause;
    cause.jobId = m_jobId;
    cause.messageId = messageId;
    cause.jobIds = jobIds;
    cause.overwrite = overwrite;
    cause.messageType = messageType;
    cause.reserved1 = reserved1;
    cause.reserved2 = reserved2;
    cause.reserved3 = reserved3;
    cause.reserved4 = reserved4;
    cause.reserved5 = reserved5;
    cause.reserved6 = reserved6;
    cause.reserved7 = reserved7;
    cause.reserved8 = reserved8;
    return manager->addPendingCause(cause);
}

YVSchedReportClnt::YVSchedReportClnt() = default;
YVSchedReportClnt::~YVSchedReportClnt() = default;

// The host is tested for null because the manager's call takes a std::string, which cannot be
// built from a null pointer. The answer is kept in m_registered, which complete() requires.
bool YVSchedReportClnt::initClient(const char* host, uint64_t jobId) {
    m_jobId = jobId;
    std::shared_ptr<IJobManager> manager = platform::jobManagerRef();
    if (!manager || !host) return false;
    m_registered = manager->registerReportJob(host, jobId);
    return m_registered;
}

bool YVSchedReportClnt::complete(int status) {
    std::shared_ptr<IJobManager> manager = platform::jobManagerRef();
    if (!manager || !m_registered) return false;
    return manager->completeJob(m_jobId, status);
}

// Skips the registration that complete() insists on and takes the job id from the caller.
bool YVSchedReportClnt::completeUnregistered(uint64_t jobId, int status) {
    std::shared_ptr<IJobManager> manager = platform::jobManagerRef();
    return manager && manager->completeJob(jobId, status);
}

YVJobCtrlClient::YVJobCtrlClient(int) {}
YVJobCtrlClient::~YVJobCtrlClient() = default;

bool YVJobCtrlClient::Init(uint64_t jobId, const char* host, int, int, bool, bool, void*, const char* clientName,
                           bool) {
    m_jobId = jobId;
    std::shared_ptr<IJobManager> manager = platform::jobManagerRef();
    if (!manager || !host || !clientName) return false;
    m_attached = manager->attachJobControl(jobId, host, clientName);
    return m_attached;
}

// Clearing m_attached makes a second call do nothing, so one successful Init leads to at most one
// release. It is cleared even if no manager is installed any more.
void YVJobCtrlClient::finishedWorkWithoutExit(int) {
    if (!m_attached) return;
    if (std::shared_ptr<IJobManager> manager = platform::jobManagerRef()) manager->releaseJobControl(m_jobId);
    m_attached = false;
}

// ---------------------------------------------------------------------------
void JobManagerRecorder::refuseRegistrations(unsigned n) {
    std::lock_guard<std::mutex> g(m_lock);
    // The next n registrations are refused. The value ~0u is not counted down, so it refuses until
    // this is called again.
    m_refuse = n;
}

void JobManagerRecorder::setRegistrationHook(std::function<void(uint64_t)> hook) {
    std::lock_guard<std::mutex> g(m_lock);
    m_registrationHook = std::move(hook);
}

void JobManagerRecorder::setCompletionHook(std::function<void(uint64_t, int)> hook) {
    std::lock_guard<std::mutex> g(m_lock);
    m_completionHook = std::move(hook);
}

// Refused attempts are returned too, marked by their accepted field.
std::vector<JobManagerRecorder::Registration> JobManagerRecorder::registrations(uint64_t jobId) const {
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<Registration> out;
    for (const auto& r : m_registrations)
        if (r.jobId == jobId) out.push_back(r);
    return out;
}

std::vector<JobManagerRecorder::Completion> JobManagerRecorder::completions() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_completions;
}

std::vector<JobPendingCause> JobManagerRecorder::pendingCauses(uint64_t jobId) const {
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<JobPendingCause> out;
    for (const auto& c : m_causes)
        if (c.jobId == jobId) out.push_back(c);
    return out;
}

std::vector<uint64_t> JobManagerRecorder::attachedJobs() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_attached;
}

std::vector<uint64_t> JobManagerRecorder::releasedJobs() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_released;
}

// Releases stay in the list, so one that came before the call is found at once. False means the
// timeout passed without one.
bool JobManagerRecorder::waitForRelease(uint64_t jobId, long timeoutMs) {
    std::unique_lock<std::mutex> lk(m_lock);
    return m_cv.wait_for(lk, std::chrono::milliseconds(timeoutMs),
                         [&] { return std::find(m_released.begin(), m_released.end(), jobId) != m_released.end(); });
}

bool JobManagerRecorder::waitForCompletion(uint64_t jobId, long timeoutMs, int* status) {
    std::unique_lock<std::mutex> lk(m_lock);
    // Points into m_completions. It stays valid because wait_for returns with the lock held, so
    // nothing can be appended before the status is read.
    const Completion* found = nullptr;
    auto done = [&] {
        for (const auto& c : m_completions)
            if (c.jobId == jobId) {
                found = &c;
                return true;
            }
        return false;
    };
    if (!m_cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), done)) return false;
    if (status) *status = found->status;
    return true;
}

long long JobManagerRecorder::jobOwnLimitMs(uint64_t jobId) const {
    std::lock_guard<std::mutex> g(m_lock);
    const auto it = m_ownLimits.find(jobId);
    return it == m_ownLimits.end() ? 0 : it->second;
}

// The caller must hold m_lock. With start 1000 and wait 500 the end is 1500; if the job is
// followed and announced a limit of 3000, it becomes 3500. A limit of 800 would give 1300, so 1500
// stands.
long long JobManagerRecorder::waitEndLocked(uint64_t jobId, long long startSteadyMs, long long waitMs,
                                            bool followJob) const {
    const long long end = startSteadyMs + waitMs;
    if (!followJob) return end;
    const auto it = m_ownLimits.find(jobId);
    return it == m_ownLimits.end() ? end : std::max(end, it->second + waitMs);
}

long long JobManagerRecorder::waitEndMs(uint64_t jobId, long long startSteadyMs, long long waitMs,
                                        bool followJob) const {
    std::lock_guard<std::mutex> g(m_lock);
    return waitEndLocked(jobId, startSteadyMs, waitMs, followJob);
}

// Completions are looked at before the clock, so one already recorded succeeds even when the wait
// has run out.
bool JobManagerRecorder::waitForCompletionFrom(uint64_t jobId, long long startSteadyMs, long long waitMs,
                                               bool followJob, int* status) {
    std::unique_lock<std::mutex> lk(m_lock);
    for (;;) {
        for (const auto& c : m_completions)
            if (c.jobId == jobId) {
                if (status) *status = c.status;
                return true;
            }
        // The end is read again at each wake-up: a limit the job announced
        // meanwhile moves it.
        const long long left = waitEndLocked(jobId, startSteadyMs, waitMs, followJob) - steadyMs();
        if (left <= 0) return false;
        // No predicate is needed: a spurious wake-up or one for another job just goes round the
        // loop and tests again.
        m_cv.wait_for(lk, std::chrono::milliseconds(left));
    }
}

void JobManagerRecorder::jobNeedsTimeUntil(uint64_t jobId, long long untilSteadyMs) {
    std::lock_guard<std::mutex> g(m_lock);
    // A first announcement starts from 0, and the maximum keeps a limit from moving back: 5000
    // followed by 4000 stays 5000. Waiters are woken so that they work out their end again.
    long long& limit = m_ownLimits[jobId];
    limit = std::max(limit, untilSteadyMs);
    m_cv.notify_all();
}

// Counts attempts, refused ones included, so n can be reached without any accepted registration.
bool JobManagerRecorder::waitForRegistrations(uint64_t jobId, size_t n, long timeoutMs) {
    std::unique_lock<std::mutex> lk(m_lock);
    return m_cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] {
        size_t count = 0;
        for (const auto& r : m_registrations)
            if (r.jobId == jobId) ++count;
        return count >= n;
    });
}

bool JobManagerRecorder::attachJobControl(uint64_t jobId, const std::string&, const std::string&) {
    std::lock_guard<std::mutex> g(m_lock);
    // No wake-up is sent, since none of the waits looks at the attached jobs.
    m_attached.push_back(jobId);
    return true;
}

void JobManagerRecorder::releaseJobControl(uint64_t jobId) {
    std::lock_guard<std::mutex> g(m_lock);
    m_released.push_back(jobId);
    m_cv.notify_all();
}

bool JobManagerRecorder::registerReportJob(const std::string& host, uint64_t jobId) {
    std::function<void(uint64_t)> hook;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // The hook is copied under the lock and run without it, so it may call the recorder itself
        // without a deadlock. While it runs, this registration is not yet in the list.
        hook = m_registrationHook;
    }
    if (hook) hook(jobId);
    std::lock_guard<std::mutex> g(m_lock);
    bool accepted = true;
    // After refuseRegistrations(2) two calls are refused and the third is accepted. The count is
    // shared by all jobs.
    if (m_refuse > 0) {
        accepted = false;
        if (m_refuse != ~0u) --m_refuse;
    }
    m_registrations.push_back(Registration{jobId, host, accepted, steadyMs()});
    m_cv.notify_all();
    return accepted;
}

bool JobManagerRecorder::completeJob(uint64_t jobId, int status) {
    std::function<void(uint64_t, int)> hook;
    {
        std::lock_guard<std::mutex> g(m_lock);
        hook = m_completionHook;
    }
    // Runs before the completion is recorded, so a thread in waitForCompletion cannot see this
    // completion until the hook has returned.
    if (hook) hook(jobId, status);
    std::lock_guard<std::mutex> g(m_lock);
    m_completions.push_back(Completion{jobId, status});
    m_cv.notify_all();
    return true;
}

bool JobManagerRecorder::addPendingCause(const JobPendingCause& cause) {
    std::lock_guard<std::mutex> g(m_lock);
    m_causes.push_back(cause);
    m_cv.notify_all();
    return true;
}
