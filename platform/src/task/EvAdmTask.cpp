// The stored task of a job, read from the management database (see
// EvAdmTask.h for the tables), and the requester routing.
#include "EvAdmTask.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>
#include <string>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvPortability.h"

namespace {

using platformdb::OwnedText;
using platformdb::TableQuery;

struct JobTaskRow {
    long long taskId = 0;
    int runMode = 0;
    long long requestId = 0;
};
const DBColumnDesc kJobTaskColumns[] = {
    {"taskId", 'b', 0, offsetof(JobTaskRow, taskId)},
    {"runMode", 'i', 0, offsetof(JobTaskRow, runMode)},
    {"requestId", 'b', 0, offsetof(JobTaskRow, requestId)},
};

// The owner and the user are read as text: a column that holds anything
// but a whole number (SQLite keeps text in an integer column) must not be
// read as user 0, the user with every right.
struct TaskRow {
    char taskName[256] = {};
    int reportType = 0;
    OwnedText ownerId;
    OwnedText userId;
    int runMode = 0;
    int deleted = 0;
};
const DBColumnDesc kTaskColumns[] = {
    {"taskName", 's', 256, offsetof(TaskRow, taskName)}, {"reportType", 'i', 0, offsetof(TaskRow, reportType)},
    {"ownerId", 's', 0, offsetof(TaskRow, ownerId)},     {"userId", 's', 0, offsetof(TaskRow, userId)},
    {"runMode", 'i', 0, offsetof(TaskRow, runMode)},     {"deleted", 'i', 0, offsetof(TaskRow, deleted)},
};

struct NumberRow {
    long long value = 0;
};
const DBColumnDesc kNumberColumn[] = {{"value", 'b', 0, offsetof(NumberRow, value)}};

struct TextRow {
    OwnedText text;
};
const DBColumnDesc kTextColumn[] = {{"text", 's', 0, offsetof(TextRow, text)}};

const char* const kSource = "EvAdmTask";

// A stored user id: its value, or EvTask::kNotAnId (logged) when the column
// holds no whole number.
int64_t storedUserId(const std::string& text, const char* whose, long long taskId) {
    long long value = 0;
    if (platform::parseDecimal(text, LLONG_MIN, LLONG_MAX, value)) return value;
    EvDebug().error(kSource, "The %s id stored with task [%lld] is not a whole number: [%s].", whose, taskId,
                    logValue(text).c_str());
    return EvTask::kNotAnId;
}

}  // namespace

// ---------------------------------------------------------------------------
// EvTask
// ---------------------------------------------------------------------------

EvTask::~EvTask() = default;

int EvTask::getXMLOptions(std::string& xml, void*) {
    xml.clear();
    if (!m_loaded) return -1;
    // The job's own copy first, then the task's stored options.
    {
        TextRow row;
        TableQuery q("TM_JobOptionsXML", "xmlValue", kTextColumn, 1, &row);
        q.setWhere("jobId = ? AND hiveCellId = 2");
        q.setWhereValues({DBBindValue::ofInt(static_cast<long long>(m_jobId))});
        int rc = q.getOneRow(&row, true);
        if (rc == 0) {
            xml = row.text.str();
            return 0;
        }
        if (rc != DB_NO_DATA) return rc;
    }
    TextRow row;
    TableQuery q("TM_Task", "xmlOptions", kTextColumn, 1, &row);
    q.setWhere("taskId = ?");
    q.setWhereValues({DBBindValue::ofInt(m_taskId)});
    int rc = q.getOneRow(&row, true);
    if (rc == 0) xml = row.text.str();
    return rc == DB_NO_DATA ? 0 : rc;
}

int EvTask::getBitOptions(int optionSet, uint64_t& bits, void*) {
    bits = 0;
    if (!m_loaded) return -1;
    NumberRow row;
    TableQuery q("TM_TaskBitOptions", "bits", kNumberColumn, 1, &row);
    q.setWhere("taskId = ? AND optionSet = ?");
    q.setWhereValues({DBBindValue::ofInt(m_taskId), DBBindValue::ofInt(optionSet)});
    int rc = q.getOneRow(&row, true);
    if (rc == 0) bits = static_cast<uint64_t>(row.value);
    return rc == DB_NO_DATA ? 0 : rc;
}

int EvTask::getOptionInt(int propertyId, int64_t& value, void*) {
    value = 0;
    auto it = m_props.find(propertyId);
    if (it != m_props.end()) value = it->second;
    return 0;
}

int EvTask::setOptionInt(int propertyId, int64_t value, void*) {
    // The task object only: a road that runs the task as another user
    // switches it in memory, and the stored task never changes.
    m_props[propertyId] = value;
    return 0;
}

int64_t EvTask::getUserId() const {
    auto it = m_props.find(kPropUserId);
    return it == m_props.end() ? 0 : it->second;
}

int64_t EvTask::getOwnerId() const {
    auto it = m_props.find(kPropOwnerId);
    return it == m_props.end() ? 0 : it->second;
}

int64_t EvTask::getSubTaskId() const {
    auto it = m_props.find(kPropSubTaskId);
    return it == m_props.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------
// EvAdmTask
// ---------------------------------------------------------------------------

EvAdmTask::EvAdmTask(uint64_t jobId, int, void*) { m_jobId = jobId; }

EvAdmTask::~EvAdmTask() = default;

int EvAdmTask::load(void*) {
    m_loaded = false;
    m_props.clear();
    EvDebug log;
    JobTaskRow job;
    {
        TableQuery q("TM_JobTask", "taskId, runMode, requestId", kJobTaskColumns, 3, &job);
        q.setWhere("jobId = ?");
        q.setWhereValues({DBBindValue::ofInt(static_cast<long long>(m_jobId))});
        int rc = q.getOneRow(&job, true);
        if (rc != 0) {
            if (rc == DB_NO_DATA)
                log.debugLvl(3, kSource, "No task is recorded for job [%llu].",
                             static_cast<unsigned long long>(m_jobId));
            else
                log.error(kSource, "Cannot read the task of job [%llu]: %s", static_cast<unsigned long long>(m_jobId),
                          q.getErrorStr(rc));
            return rc;
        }
    }
    TaskRow task;
    {
        TableQuery q("TM_Task", "taskName, reportType, ownerId, userId, runMode, deleted", kTaskColumns, 6, &task);
        q.setWhere("taskId = ?");
        q.setWhereValues({DBBindValue::ofInt(job.taskId)});
        int rc = q.getOneRow(&task, true);
        if (rc != 0) {
            if (rc != DB_NO_DATA) log.error(kSource, "Cannot read task [%lld]: %s", job.taskId, q.getErrorStr(rc));
            return rc;
        }
        if (task.deleted) return DB_NO_DATA;
    }
    NumberRow sub;
    {
        TableQuery q("TM_SubTask", "min(subTaskId)", kNumberColumn, 1, &sub);
        q.setWhere("taskId = ? AND deleted = 0");
        q.setWhereValues({DBBindValue::ofInt(job.taskId)});
        int rc = q.getOneRow(&sub, true);
        if (rc != 0 && rc != DB_NO_DATA) {
            log.error(kSource, "Cannot read the sub-tasks of task [%lld]: %s", job.taskId, q.getErrorStr(rc));
            return rc;
        }
    }
    m_taskId = job.taskId;
    m_taskName = task.taskName;
    m_reportType = task.reportType;
    m_runMode = job.runMode >= 0 ? job.runMode : task.runMode;
    m_requestId = job.requestId;
    m_props[kPropUserId] = storedUserId(task.userId.str(), "user", job.taskId);
    m_props[kPropOwnerId] = storedUserId(task.ownerId.str(), "owner", job.taskId);
    m_props[kPropSubTaskId] = sub.value;
    // The client of the job's task (property 140003), when the task names one.
    NumberRow client;
    {
        TableQuery q("TM_TaskClient", "clientId", kNumberColumn, 1, &client);
        q.setWhere("taskId = ?");
        q.setWhereValues({DBBindValue::ofInt(job.taskId)});
        int rc = q.getOneRow(&client, true);
        if (rc != 0 && rc != DB_NO_DATA) {
            log.error(kSource, "Cannot read the client of task [%lld]: %s", job.taskId, q.getErrorStr(rc));
            return rc;
        }
        if (rc == 0) m_props[kPropClientId] = client.value;
    }
    m_loaded = true;
    return 0;
}

int EvAdmTask::startJobForTask(uint64_t jobId, int64_t taskId, int runMode, int64_t requestId, std::string* error) {
    DBtran tran(true);
    const std::string job = std::to_string(static_cast<unsigned long long>(jobId));
    int rc = tran.execSql("DELETE FROM TM_JobTask WHERE jobId = " + job);
    if (rc == 0) {
        std::string mode =
            runMode >= 0
                ? std::to_string(runMode)
                : "(SELECT runMode FROM TM_Task WHERE taskId = " + std::to_string(static_cast<long long>(taskId)) + ")";
        rc = tran.execSql("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + job + ", " +
                          std::to_string(static_cast<long long>(taskId)) + ", coalesce(" + mode + ", 0), " +
                          std::to_string(static_cast<long long>(requestId)) + ")");
    }
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0 && error) *error = tran.getErrorStr(rc);
    return rc;
}

int EvAdmTask::claimJobForTask(uint64_t jobId, int64_t taskId, int runMode, int64_t requestId, int64_t& recordedTask,
                               std::string* error) {
    recordedTask = 0;
    // One transaction, whose first statement writes: a second job manager
    // that claims the same job waits for it and then sees this claim.
    DBtran tran(true);
    const std::string job = std::to_string(static_cast<unsigned long long>(jobId));
    const std::string task = std::to_string(static_cast<long long>(taskId));
    const std::string mode =
        "coalesce(" +
        (runMode >= 0 ? std::to_string(runMode) : "(SELECT runMode FROM TM_Task WHERE taskId = " + task + ")") +
        ", 0)";
    const std::string request = std::to_string(static_cast<long long>(requestId));
    int rc = tran.execSql("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) SELECT " + job + ", " + task +
                          ", " + mode + ", " + request +
                          " WHERE NOT EXISTS (SELECT 1 FROM TM_JobTask WHERE jobId = " + job + ")");
    if (rc == 0)
        rc = tran.execSql("UPDATE TM_JobTask SET runMode = " + mode + ", requestId = " + request +
                          " WHERE jobId = " + job + " AND taskId = " + task);
    JobTaskRow row;
    if (rc == 0) {
        TableQuery q("TM_JobTask", "taskId, runMode, requestId", kJobTaskColumns, 3, &row, &tran);
        q.setWhere("jobId = ?");
        q.setWhereValues({DBBindValue::ofInt(static_cast<long long>(jobId))});
        rc = q.getOneRow(&row, true);
        if (rc != 0 && error) *error = q.getErrorStr(rc);
    }
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0) {
        if (error && error->empty()) *error = tran.getErrorStr(rc);
        return rc;
    }
    recordedTask = row.taskId;
    return 0;
}

namespace {

// The runs of jobs are claimed in the management database (TM_JobRun), where
// the jobs are recorded: every host on one database sees every claim,
// whichever installation folder it runs from.  A claim names its process:
// the machine (host name, boot and process-id namespace), the process id and
// the process's start time.  A claim of a process of this machine that no
// longer runs is taken over at once; a claim of another machine's process
// is kept while it renews it (kRenewSeconds), and taken over once it has
// not been renewed for kLeaseSeconds (a host that died there).
const long long kRenewSeconds = 20;
const long long kLeaseSeconds = 120;

struct RunRow {
    long long taskId = 0;
    char machine[512] = {};
    long long pid = 0;
    long long started = 0;
    long long renewedAt = 0;
};
const DBColumnDesc kRunColumns[] = {
    {"taskId", 'b', 0, offsetof(RunRow, taskId)},
    {"machine", 's', 512, offsetof(RunRow, machine)},
    {"pid", 'b', 0, offsetof(RunRow, pid)},
    {"started", 'b', 0, offsetof(RunRow, started)},
    {"renewedAt", 'b', 0, offsetof(RunRow, renewedAt)},
};

std::string firstLine(const std::string& path) {
    std::string text;
    if (!platform::readWholeFile(path, text)) return {};
    const size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    return text;
}

// The start time of a process of this machine (clock ticks after boot), 0
// when it does not run.
long long processStart(long long pid) {
    const std::string stat = firstLine("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Fields after the command: state is field 3, the start time field 22.
    size_t at = close + 1;
    for (int field = 3; field < 22 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
    if (at == std::string::npos) return 0;
    const size_t end = stat.find(' ', at + 1);
    long long ticks = 0;
    return platform::parseDecimal(stat.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1), 0,
                        LLONG_MAX, ticks)
               ? ticks
               : 0;
}

// This process as a claim names it.
struct RunOwner {
    std::string machine;
    long long pid = 0;
    long long started = 0;
};
const RunOwner& thisProcess() {
    static const RunOwner owner = [] {
        RunOwner o;
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        char ns[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
        o.machine = std::string(host) + " " + firstLine("/proc/sys/kernel/random/boot_id") + " " +
                    (n > 0 ? std::string(ns, static_cast<size_t>(n)) : std::string());
        o.pid = static_cast<long long>(::getpid());
        o.started = processStart(o.pid);
        return o;
    }();
    return owner;
}

long long wallSeconds() { return static_cast<long long>(std::time(nullptr)); }

bool ownedByThisProcess(const RunRow& row) {
    const RunOwner& me = thisProcess();
    return row.machine == me.machine && row.pid == me.pid && row.started == me.started;
}

// Whether a claim's process has ended, as far as this machine can tell.
bool claimIsStale(const RunRow& row) {
    const RunOwner& me = thisProcess();
    if (row.machine == me.machine) return processStart(row.pid) != row.started;
    return wallSeconds() - row.renewedAt > kLeaseSeconds;
}

std::string ownerValues() {
    const RunOwner& me = thisProcess();
    const std::string now = std::to_string(wallSeconds());
    return "'" + dbQuoteText(me.machine) + "', " + std::to_string(me.pid) + ", " + std::to_string(me.started) + ", " +
           now + ", " + now;
}

std::string ownerCondition() {
    const RunOwner& me = thisProcess();
    return "machine = '" + dbQuoteText(me.machine) + "' AND pid = " + std::to_string(me.pid) +
           " AND started = " + std::to_string(me.started);
}

// Job ids run from 1 to the largest 64-bit signed number.
bool jobIdInRange(uint64_t jobId) { return jobId >= 1 && jobId <= static_cast<uint64_t>(INT64_MAX); }

// The claims this process holds, renewed by a thread of their own while
// there are any.
class Renewal {
public:
    static Renewal& instance() {
        static Renewal* r = new Renewal;  // outlives static destruction
        return *r;
    }
    void held(uint64_t jobId) {
        std::lock_guard<std::mutex> g(m_lock);
        m_jobs.insert(jobId);
        if (!m_thread.joinable()) {
            m_stop = false;
            m_thread = std::thread([this] { run(); });
        }
    }
    void released(uint64_t jobId) {
        std::thread ending;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_jobs.erase(jobId);
            if (!m_jobs.empty() || !m_thread.joinable()) return;
            m_stop = true;
            ending = std::move(m_thread);
        }
        m_wake.notify_all();
        ending.join();
    }

private:
    void run() {
        std::unique_lock<std::mutex> g(m_lock);
        while (!m_wake.wait_for(g, std::chrono::seconds(kRenewSeconds), [this] { return m_stop; })) {
            g.unlock();
            DBtran tran(true);
            int rc = tran.execSql("UPDATE TM_JobRun SET renewedAt = " + std::to_string(wallSeconds()) + " WHERE " +
                                  ownerCondition());
            if (rc == 0) rc = tran.commitTran();
            if (rc != 0)
                EvDebug().error(kSource, "Cannot renew the claims of this process's job runs: %s",
                                tran.getErrorStr(rc));
            g.lock();
        }
    }
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::set<uint64_t> m_jobs;
    std::thread m_thread;
    bool m_stop = false;
};

// One attempt at the claim of jobId: inserted unless a claim of the job is
// there (the job id is the key: of two hosts that insert it at once one
// fails), then read back in the same transaction.  0 with row set to the
// claim that holds, else a database error code.
int tryClaim(uint64_t jobId, int64_t taskId, RunRow& row, std::string* error) {
    DBtran tran(true);
    const std::string job = std::to_string(static_cast<unsigned long long>(jobId));
    int rc = tran.execSql("INSERT INTO TM_JobRun (jobId, taskId, machine, pid, started, claimedAt, renewedAt) SELECT " +
                          job + ", " + std::to_string(static_cast<long long>(taskId)) + ", " + ownerValues() +
                          " WHERE NOT EXISTS (SELECT 1 FROM TM_JobRun WHERE jobId = " + job + ")");
    if (rc != 0) {
        // Another host's claim of the same id came first: it is read below.
        if (error) *error = tran.getErrorStr(rc);
        tran.rollbackTran();
    }
    TableQuery q("TM_JobRun", "taskId, machine, pid, started, renewedAt", kRunColumns, 5, &row,
                 rc == 0 ? &tran : nullptr);
    q.setIsolationType(0);  // committed claims only
    q.setWhere("jobId = ?");
    q.setWhereValues({DBBindValue::ofInt(static_cast<long long>(jobId))});
    const int read = q.getOneRow(&row, true);
    if (read != 0) {
        if (error && read != DB_NO_DATA) *error = q.getErrorStr(read);
        return read == DB_NO_DATA && rc != 0 ? rc : read;
    }
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0 && error) *error = tran.getErrorStr(rc);
    return rc;
}

// Removes the claim of a process that has ended (only that one: a claim
// taken over since stays).
void removeStaleClaim(uint64_t jobId, const RunRow& row) {
    DBtran tran(true);
    int rc = tran.execSql("DELETE FROM TM_JobRun WHERE jobId = " + std::to_string(static_cast<unsigned long long>(jobId)) +
                          " AND machine = '" + dbQuoteText(row.machine) + "' AND pid = " + std::to_string(row.pid) +
                          " AND started = " + std::to_string(row.started) +
                          " AND renewedAt = " + std::to_string(row.renewedAt));
    if (rc == 0) rc = tran.commitTran();
    if (rc == 0)
        EvDebug().debugLvl(1, kSource, "The run of job [%llu] was claimed by process [%lld] of [%s], which ended: taken over.",
                           static_cast<unsigned long long>(jobId), row.pid, logValue(row.machine).c_str());
}

}  // namespace

int EvAdmTask::claimJobRun(uint64_t jobId, int64_t taskId, std::string* error) {
    if (!jobIdInRange(jobId)) {
        if (error) *error = "job id " + std::to_string(static_cast<unsigned long long>(jobId)) + " is out of range";
        return ERANGE;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        RunRow row;
        std::string detail;
        const int rc = tryClaim(jobId, taskId, row, &detail);
        if (rc != 0) {
            if (error) *error = detail;
            return rc;
        }
        if (ownedByThisProcess(row)) {
            Renewal::instance().held(jobId);
            return 0;
        }
        if (!claimIsStale(row)) return kRunHeldElsewhere;
        removeStaleClaim(jobId, row);
    }
    return kRunHeldElsewhere;
}

int EvAdmTask::claimOwnJobRun(uint64_t& jobId, int64_t taskId, std::string* error) {
    int rc = claimJobRun(jobId, taskId, error);
    if (rc != kRunHeldElsewhere) return rc;
    // Another host runs it: the next job id above it that the job manager
    // has neither recorded nor kept options under (a job's own options are
    // read before its task's), taken by its claim (a job id another host
    // claims is passed over).  Job ids of the host's own stay within 31
    // bits, as every report takes them.
    for (uint64_t candidate = jobId + 1; candidate <= static_cast<uint64_t>(INT32_MAX); ++candidate) {
        bool used = false;
        for (const char* table : {"TM_JobTask", "TM_JobOptionsXML", "TM_JobOptionValues"}) {
            NumberRow row;
            TableQuery q(table, "count(*)", kNumberColumn, 1, &row);
            q.setIsolationType(0);
            q.setWhere("jobId = ?");
            q.setWhereValues({DBBindValue::ofInt(static_cast<long long>(candidate))});
            const int read = q.getOneRow(&row, true);
            if (read != 0 && read != DB_NO_DATA) {
                if (error) *error = q.getErrorStr(read);
                return read;
            }
            used = used || (read == 0 && row.value > 0);
        }
        if (used) continue;
        rc = claimJobRun(candidate, taskId, error);
        if (rc == 0) jobId = candidate;
        if (rc != kRunHeldElsewhere) return rc;
    }
    if (error) *error = "no free job id was found";
    return EBUSY;
}

void EvAdmTask::releaseJobRun(uint64_t jobId) {
    if (!jobIdInRange(jobId)) return;
    DBtran tran(true);
    int rc = tran.execSql("DELETE FROM TM_JobRun WHERE jobId = " + std::to_string(static_cast<unsigned long long>(jobId)) +
                          " AND " + ownerCondition());
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0)
        EvDebug().error(kSource, "Cannot release the run of job [%llu]: %s", static_cast<unsigned long long>(jobId),
                        tran.getErrorStr(rc));
    Renewal::instance().released(jobId);
}

namespace {

struct RunFileRow {
    long long jobId = 0;
    char machine[512] = {};
    long long pid = 0;
    long long started = 0;
    char path[4096] = {};
    long long device = 0;
    long long inode = 0;
    long long ended = 0;
};
const DBColumnDesc kRunFileColumns[] = {
    {"jobId", 'b', 0, offsetof(RunFileRow, jobId)},
    {"machine", 's', 512, offsetof(RunFileRow, machine)},
    {"pid", 'b', 0, offsetof(RunFileRow, pid)},
    {"started", 'b', 0, offsetof(RunFileRow, started)},
    {"path", 's', 4096, offsetof(RunFileRow, path)},
    {"device", 'b', 0, offsetof(RunFileRow, device)},
    {"inode", 'b', 0, offsetof(RunFileRow, inode)},
    {"ended", 'b', 0, offsetof(RunFileRow, ended)},
};

// Device and inode are kept as the 64 bits they are (SQLite's integers are
// signed).
long long storedNumber(uint64_t value) { return static_cast<long long>(value); }

// Runs the statements in one transaction of its own; a failure is logged.
// On SQLite (write-ahead log) the commit is not synced to disk: a row lost
// to a power failure only leaves a file to the retention's clean-up, and a
// forgotten row that comes back names a host that went down with it (any
// later synced commit on the database takes the earlier ones to disk too).
// Each of these notes would otherwise wait for the disk, several a job.
void runFileStatement(const std::vector<std::string>& statements, const char* what) {
    DBtran tran(false);
    const bool unsynced = tran.isSqlite() && tran.execNative("PRAGMA synchronous=NORMAL") == 0;
    int rc = tran.startTran();
    for (size_t i = 0; rc == 0 && i < statements.size(); ++i) rc = tran.execSql(statements[i]);
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0) {
        EvDebug().error(kSource, "Cannot %s: %s", what, tran.getErrorStr(rc));
        tran.rollbackTran();
    }
    // The connection goes back to the pool with every commit synced again.
    if (unsynced) tran.execNative("PRAGMA synchronous=FULL");
}
void runFileStatement(const std::string& sql, const char* what) {
    runFileStatement(std::vector<std::string>{sql}, what);
}

}  // namespace

void EvAdmTask::noteRunFile(uint64_t jobId, const std::string& path, uint64_t device, uint64_t inode) {
    if (!jobIdInRange(jobId) || path.empty()) return;
    const RunOwner& me = thisProcess();
    runFileStatement("INSERT INTO TM_JobRunFile (jobId, machine, pid, started, path, device, inode, ended) VALUES (" +
                         std::to_string(static_cast<unsigned long long>(jobId)) + ", '" + dbQuoteText(me.machine) +
                         "', " + std::to_string(me.pid) + ", " + std::to_string(me.started) + ", '" +
                         dbQuoteText(path) + "', " + std::to_string(storedNumber(device)) + ", " +
                         std::to_string(storedNumber(inode)) + ", 0)",
                     "note a file of a running job");
}

void EvAdmTask::settleRunFiles(uint64_t jobId, const std::vector<std::string>& leftBehind) {
    if (!jobIdInRange(jobId)) return;
    const std::string ofThisRun =
        " WHERE jobId = " + std::to_string(static_cast<unsigned long long>(jobId)) + " AND " + ownerCondition();
    std::string names;
    for (const auto& path : leftBehind) names += (names.empty() ? "'" : ", '") + dbQuoteText(path) + "'";
    std::vector<std::string> statements;
    if (!names.empty())
        statements.push_back("UPDATE TM_JobRunFile SET ended = 1" + ofThisRun + " AND path IN (" + names + ")");
    statements.push_back("DELETE FROM TM_JobRunFile" + ofThisRun + " AND ended = 0");
    runFileStatement(statements, "settle the files of an ended job");
}

int EvAdmTask::abandonedRunFiles(std::vector<RunFile>& files, std::string* error) {
    files.clear();
    RunFileRow row;
    TableQuery q("TM_JobRunFile", "jobId, machine, pid, started, path, device, inode, ended", kRunFileColumns, 8,
                 &row);
    q.setIsolationType(0);
    int count = 0;
    int rc;
    while ((rc = q.getNextRow(&row, &count)) == 0) {
        RunRow owner;
        std::snprintf(owner.machine, sizeof owner.machine, "%s", row.machine);
        owner.pid = row.pid;
        owner.started = row.started;
        // Another machine's process is not seen from here: only what it
        // left behind as ended.
        const bool abandoned =
            row.ended != 0 || (owner.machine == thisProcess().machine && !ownedByThisProcess(owner) &&
                               claimIsStale(owner));
        if (abandoned)
            files.push_back({static_cast<uint64_t>(row.jobId), row.path, static_cast<uint64_t>(row.device),
                             static_cast<uint64_t>(row.inode)});
    }
    if (rc == DB_NO_DATA) return 0;
    if (error) *error = q.getErrorStr(rc);
    return rc;
}

void EvAdmTask::forgetRunFile(const RunFile& file) {
    runFileStatement("DELETE FROM TM_JobRunFile WHERE jobId = " +
                         std::to_string(static_cast<unsigned long long>(file.jobId)) + " AND path = '" +
                         dbQuoteText(file.path) + "' AND device = " + std::to_string(storedNumber(file.device)) +
                         " AND inode = " + std::to_string(storedNumber(file.inode)),
                     "forget a file of an ended job");
}

int EvAdmTask::recordedTaskOfJob(uint64_t jobId, int64_t& taskId, std::string* error) {
    JobTaskRow job;
    TableQuery q("TM_JobTask", "taskId, runMode, requestId", kJobTaskColumns, 3, &job);
    q.setWhere("jobId = ?");
    q.setWhereValues({DBBindValue::ofInt(static_cast<long long>(jobId))});
    const int rc = q.getOneRow(&job, true);
    if (rc == 0)
        taskId = job.taskId;
    else if (rc != DB_NO_DATA && error)
        *error = q.getErrorStr(rc);
    return rc;
}

// ---------------------------------------------------------------------------
// Requester routing
// ---------------------------------------------------------------------------

namespace {
std::mutex& routeLock() {
    static std::mutex m;
    return m;
}
std::map<int64_t, CJySocket>& routes() {
    static std::map<int64_t, CJySocket> r;
    return r;
}
}  // namespace

namespace platform {

void registerRequester(int64_t requestId, CJySocket socket) {
    std::lock_guard<std::mutex> g(routeLock());
    routes()[requestId] = socket;
}

void unregisterRequester(int64_t requestId) {
    std::lock_guard<std::mutex> g(routeLock());
    routes().erase(requestId);
}

CJySocket requesterSocket(int64_t requestId) {
    std::lock_guard<std::mutex> g(routeLock());
    auto it = routes().find(requestId);
    return it == routes().end() ? CJySocket() : it->second;
}

}  // namespace platform
