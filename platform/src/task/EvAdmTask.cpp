// The stored task of a job, read from the management database (see
// EvAdmTask.h for the tables), and the requester routing.
#include "EvAdmTask.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <string>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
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

namespace {

// Job ids of the host's own stay within 31 bits, as every report takes them.
const long long kLastOwnJobId = INT32_MAX;
// Searches for a free job id, each after another host claimed the one found.
const int kFreeIdAttempts = 64;

// The next job id above `after` that is free: no job is recorded under it,
// no options are kept under it (a job's own options are read before its
// task's) and no process has claimed its run.  One query: the first free id
// is `after` + 1 or one past an id in use, so those are the only candidates,
// and each is looked up in every table by its key.  0 when there is none up
// to kLastOwnJobId, else a database error code (detail in *error).
int nextFreeJobId(uint64_t after, uint64_t& freeId, std::string* error) {
    static const char* const kTables[] = {"TM_JobTask", "TM_JobOptionsXML", "TM_JobOptionValues", "TM_JobRun"};
    std::string used = "SELECT CAST(? AS BIGINT) AS jobId";
    std::string joins, unused;
    std::vector<DBBindValue> values = {DBBindValue::ofInt(static_cast<long long>(after))};
    char alias = 'a';
    for (const char* table : kTables) {
        used += std::string(" UNION ALL SELECT jobId FROM ") + table + " WHERE jobId > ? AND jobId < ?";
        values.push_back(DBBindValue::ofInt(static_cast<long long>(after)));
        values.push_back(DBBindValue::ofInt(kLastOwnJobId));
        joins += std::string(" LEFT JOIN ") + table + " " + alias + " ON " + alias + ".jobId = u.jobId + 1";
        unused += std::string(unused.empty() ? "" : " AND ") + alias + ".jobId IS NULL";
        ++alias;
    }
    values.push_back(DBBindValue::ofInt(kLastOwnJobId));
    NumberRow row;
    const std::string from = "(" + used + ") u" + joins;
    TableQuery q(from.c_str(), "coalesce(min(u.jobId + 1), 0)", kNumberColumn, 1, &row);
    q.setIsolationType(0);  // committed rows only
    q.setWhere("u.jobId < ? AND %s", unused.c_str());
    q.setWhereValues(values);
    const int rc = q.getOneRow(&row, true);
    if (rc != 0) {
        if (error) *error = q.getErrorStr(rc);
        return rc;
    }
    freeId = static_cast<uint64_t>(row.value);
    return 0;
}

}  // namespace

int EvAdmTask::claimOwnJobRun(uint64_t& jobId, int64_t taskId, std::string* error) {
    int rc = claimJobRun(jobId, taskId, error);
    if (rc != kRunHeldElsewhere) return rc;
    // Another host runs it: the next free job id above it, taken by its
    // claim.  Another host that claims the same id first makes it used, and
    // the search is made again.
    for (int attempt = 0; attempt < kFreeIdAttempts; ++attempt) {
        uint64_t candidate = 0;
        rc = nextFreeJobId(jobId, candidate, error);
        if (rc != 0) return rc;
        if (candidate == 0) break;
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

// The journal of a process's report-folder files.  A line each:
//   "job files" TAB machine TAB pid TAB start time        first, the process
//   "+ job device inode length path"                        a job made the file
//   "! job device inode length path"                        an ended job left it
//   "~ job device inode length path"                        forgotten
//   "- job"                                                 the job has ended
// A path is written with its length in bytes, so any name is read back
// whole; reading stops at the first line that is not whole (a process
// killed while it wrote).
const char* const kJournalFolder = "JobFiles";
const char* const kJournalTitle = "job files";
// Where journals that the clean-up cannot finish are set aside, inside the
// journal folder: kept for a look, never read again.
const char* const kSetAsideFolder = "SetAside";
// A running process starts its journal anew from what it holds in memory
// once the journal has grown past this.
const off_t kJournalRewriteSize = 1 << 20;
// A journal left empty (its process stopped before its first line) is
// removed once it is this old.
const long long kEmptyJournalSeconds = 3600;

struct NotedFile {
    uint64_t jobId = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string path;
    bool operator==(const NotedFile& o) const {
        return jobId == o.jobId && device == o.device && inode == o.inode && path == o.path;
    }
};

// What a journal says: the files of running jobs and those left behind.
struct JournalState {
    std::map<uint64_t, std::vector<NotedFile>> running;
    std::vector<NotedFile> left;

    void apply(char op, const NotedFile& f) {
        if (op == '+') {
            running[f.jobId].push_back(f);
        } else if (op == '!') {
            left.push_back(f);
        } else if (op == '~') {
            for (auto it = left.begin(); it != left.end(); ++it)
                if (*it == f) {
                    left.erase(it);
                    return;
                }
            auto job = running.find(f.jobId);
            if (job == running.end()) return;
            for (auto it = job->second.begin(); it != job->second.end(); ++it)
                if (*it == f) {
                    job->second.erase(it);
                    if (job->second.empty()) running.erase(job);
                    return;
                }
        } else if (op == '-') {
            running.erase(f.jobId);
        }
    }
    bool empty() const { return running.empty() && left.empty(); }
    std::vector<NotedFile> all() const {
        std::vector<NotedFile> out(left);
        for (const auto& job : running) out.insert(out.end(), job.second.begin(), job.second.end());
        return out;
    }
};

std::string journalHeader(const RunOwner& owner) {
    return std::string(kJournalTitle) + "\t" + owner.machine + "\t" + std::to_string(owner.pid) + "\t" +
           std::to_string(owner.started) + "\n";
}

std::string journalLine(char op, const NotedFile& f) {
    std::string line(1, op);
    line += " " + std::to_string(static_cast<unsigned long long>(f.jobId));
    if (op != '-')
        line += " " + std::to_string(static_cast<unsigned long long>(f.device)) + " " +
                std::to_string(static_cast<unsigned long long>(f.inode)) + " " + std::to_string(f.path.size()) + " " +
                f.path;
    return line + "\n";
}

// Reads a journal's text: its process and what it says.  False when the
// text does not begin with a whole first line.
bool readJournal(const std::string& text, RunOwner& owner, JournalState& state) {
    const size_t end = text.find('\n');
    if (end == std::string::npos) return false;
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
        const size_t tab = text.find('\t', at);
        if (tab == std::string::npos || tab > end) {
            fields.push_back(text.substr(at, end - at));
            break;
        }
        fields.push_back(text.substr(at, tab - at));
        at = tab + 1;
    }
    if (fields.size() != 4 || fields[0] != kJournalTitle ||
        !platform::parseDecimal(fields[2], 1, LLONG_MAX, owner.pid) ||
        !platform::parseDecimal(fields[3], 0, LLONG_MAX, owner.started))
        return false;
    owner.machine = fields[1];
    // A number and the blank after it, or false.
    auto number = [&](size_t& at, unsigned long long& value) {
        const size_t blank = text.find_first_of(" \n", at);
        if (blank == std::string::npos || blank == at) return false;
        long long parsed = 0;
        if (!platform::parseDecimal(text.substr(at, blank - at), 0, LLONG_MAX, parsed)) return false;
        value = static_cast<unsigned long long>(parsed);
        at = blank;
        return true;
    };
    for (size_t at = end + 1; at + 2 < text.size();) {
        const char op = text[at];
        if (std::strchr("+!~-", op) == nullptr || text[at + 1] != ' ') break;
        at += 2;
        NotedFile f;
        unsigned long long job = 0;
        if (!number(at, job)) break;
        f.jobId = job;
        if (op == '-') {
            if (text[at] != '\n') break;
            state.apply(op, f);
            at += 1;
            continue;
        }
        unsigned long long device = 0, inode = 0, length = 0;
        if (text[at] != ' ' || !number(++at, device) || text[at] != ' ' || !number(++at, inode) || text[at] != ' ' ||
            !number(++at, length) || text[at] != ' ' || length > text.size() - at - 1 ||
            at + 1 + length >= text.size() || text[at + 1 + length] != '\n')
            break;
        f.device = device;
        f.inode = inode;
        f.path = text.substr(at + 1, length);
        state.apply(op, f);
        at += 1 + length + 1;
    }
    return true;
}

// The base home of the focused installation, below which its journals are
// kept; empty without a focus.
std::string journalFolderPath() {
    const char* focus = YVPI_Focus::getFocus();
    if (!focus || !*focus) return {};
    return YVPI_PlatformBase().getBaseHomeDirectory();
}

platform::UniqueFd openJournalFolder(bool create) {
    const std::string base = journalFolderPath();
    if (base.empty()) {
        errno = ENOENT;
        return platform::UniqueFd();
    }
    return platform::UniqueFd(platform::openFolderBelow(base, kJournalFolder, create, 0700));
}

// The journal's text, read without following a link; false when it is no
// plain file or cannot be read.
bool readJournalFile(int folder, const std::string& name, std::string& text, struct stat& st) {
    platform::UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// This process's journals, one per installation folder it noted files in,
// and what each holds.
struct OwnJournal {
    platform::UniqueFd folder;
    platform::UniqueFd fd;
    std::string name;
    off_t size = 0;
    bool failed = false;  // could not be made or written: notes in memory only
    int error = 0;        // errno of the failure
    JournalState state;
};

struct OwnJournals {
    std::mutex lock;
    std::map<std::string, OwnJournal> byFolder;  // the folder's path
};

OwnJournals& ownJournals() {
    static OwnJournals* j = new OwnJournals;  // outlives the jobs' threads
    return *j;
}

void journalFailed(OwnJournal& j, const std::string& folder, const char* what, bool report = true) {
    j.error = errno ? errno : EIO;
    if (!j.failed && report)
        EvDebug().error(kSource, "Cannot %s the journal [%s] of this process's report files below [%s]: %s; a "
                        "file its jobs make is noted in memory only, and left to the retention should the "
                        "process die.",
                        what, logValue(j.name).c_str(), logValue(folder).c_str(), std::strerror(errno));
    j.failed = true;
    j.fd.reset();
}

// Makes a journal of this process under a name no file has: the process
// id and start time ("-2", "-3", ... after them should another machine's
// process have taken the name).
bool makeJournal(OwnJournal& j, const std::string& folder, bool report = true) {
    const RunOwner& me = thisProcess();
    j.folder = openJournalFolder(true);
    if (!j.folder) {
        journalFailed(j, folder, "make the folder of", report);
        return false;
    }
    const std::string stem = std::to_string(me.pid) + "-" + std::to_string(me.started);
    for (int n = 1; n < 100 && !j.fd; ++n) {
        j.name = n == 1 ? stem : stem + "-" + std::to_string(n);
        j.fd.reset(::openat(j.folder.get(), j.name.c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!j.fd && errno != EEXIST) break;
    }
    const std::string header = journalHeader(me);
    if (!j.fd || !platform::writeAll(j.fd.get(), header.data(), header.size())) {
        journalFailed(j, folder, "make", report);
        return false;
    }
    j.size = static_cast<off_t>(header.size());
    return true;
}

void appendToJournal(OwnJournal& j, const std::string& folder, const std::string& lines) {
    if (j.failed || lines.empty()) return;
    if (!j.fd && !makeJournal(j, folder)) return;
    if (!platform::writeAll(j.fd.get(), lines.data(), lines.size())) {
        journalFailed(j, folder, "write");
        return;
    }
    j.size += static_cast<off_t>(lines.size());
}

// The lines that say what a journal holds now, without its history.
std::string stateLines(const JournalState& state) {
    std::string text;
    for (const auto& f : state.left) text += journalLine('!', f);
    for (const auto& job : state.running)
        for (const auto& f : job.second) text += journalLine('+', f);
    return text;
}

// A journal that holds nothing goes back to its first line; one that has
// grown past kJournalRewriteSize is written anew from memory (a new file
// renamed over it, so that a reader sees the one or the other whole).
void keepJournalSmall(OwnJournal& j, const std::string& folder) {
    if (!j.fd) return;
    const std::string header = journalHeader(thisProcess());
    if (j.state.empty()) {
        if (j.size > static_cast<off_t>(header.size()) && ::ftruncate(j.fd.get(), static_cast<off_t>(header.size())) == 0)
            j.size = static_cast<off_t>(header.size());
        return;
    }
    if (j.size <= kJournalRewriteSize) return;
    const std::string text = header + stateLines(j.state);
    const std::string next = j.name + ".new";
    platform::UniqueFd fd(::openat(j.folder.get(), next.c_str(),
                                   O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return;
    if (!platform::writeAll(fd.get(), text.data(), text.size()) ||
        ::renameat(j.folder.get(), next.c_str(), j.folder.get(), j.name.c_str()) != 0) {
        ::unlinkat(j.folder.get(), next.c_str(), 0);
        return;
    }
    j.fd = std::move(fd);
    j.size = static_cast<off_t>(text.size());
}

// What an entry of the journal folder that is no journal is.
const char* entryKind(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISREG(mode)) return "a file that cannot be read";
    return "a device";
}

// Moves an entry of the journal folder (open as folder) that the clean-up
// cannot finish into its kSetAsideFolder, under its own name (a number
// added should that be taken), and says so once: later clean-ups no longer
// read it, and the files it names are left to the report folder's
// retention.  An entry that cannot be moved is said once per process.
void setAsideEntry(int folder, const std::string& name, const std::string& why) {
    const std::string folderPath = platform::joinPath(journalFolderPath(), kJournalFolder);
    platform::UniqueFd aside(platform::openFolderAt(folder, kSetAsideFolder, true, 0700));
    std::string placed;
    int error = aside ? 0 : errno;
    for (int n = 1; aside && n < 100 && placed.empty(); ++n) {
        const std::string target = n == 1 ? name : name + "-" + std::to_string(n);
        if (::renameat2(folder, name.c_str(), aside.get(), target.c_str(), RENAME_NOREPLACE) == 0)
            placed = target;
        else if ((error = errno) != EEXIST)
            break;
    }
    if (!placed.empty()) {
        EvDebug().error(kSource,
                        "The journal [%s] of job files in [%s] cannot be finished here: %s. It is set aside as "
                        "[%s/%s]; the files it names are left to the report folder's retention.",
                        logValue(name).c_str(), logValue(folderPath).c_str(), logValue(why).c_str(), kSetAsideFolder,
                        logValue(placed).c_str());
        return;
    }
    static std::mutex lock;
    static std::set<std::string> told;
    {
        std::lock_guard<std::mutex> g(lock);
        if (!told.insert(folderPath + "/" + name).second) return;
    }
    EvDebug().error(kSource,
                    "The journal [%s] of job files in [%s] cannot be finished here: %s; nor can it be set aside: %s.",
                    logValue(name).c_str(), logValue(folderPath).c_str(), logValue(why).c_str(),
                    std::strerror(error));
}

}  // namespace

int EvAdmTask::openRunJournal(std::string* error) {
    const std::string folder = journalFolderPath();
    if (folder.empty()) return 0;  // no installation: nothing is noted
    OwnJournals& all = ownJournals();
    std::lock_guard<std::mutex> g(all.lock);
    OwnJournal& j = all.byFolder[folder];
    if (j.fd) return 0;
    // Tried again for each job: the folder may have been mended.  What the
    // process noted in memory meanwhile goes into the new journal.
    j.failed = false;
    j.name.clear();
    if (makeJournal(j, folder, false)) appendToJournal(j, folder, stateLines(j.state));
    if (!j.failed) return 0;
    if (error)
        *error = platform::joinPath(folder, kJournalFolder) + (j.name.empty() ? "" : "/" + j.name) + ": " +
                 std::strerror(j.error);
    return j.error;
}

int EvAdmTask::setAsideRunJournal(const std::string& journal, const std::string& why) {
    if (journal.empty() || journal.find('/') != std::string::npos || journal == "." || journal == "..") return EINVAL;
    {
        OwnJournals& all = ownJournals();
        std::lock_guard<std::mutex> g(all.lock);
        const auto own = all.byFolder.find(journalFolderPath());
        if (own != all.byFolder.end() && own->second.name == journal) return EBUSY;  // this process's own
    }
    platform::UniqueFd folder = openJournalFolder(false);
    if (!folder) return errno;
    setAsideEntry(folder.get(), journal, why);
    return 0;
}

void EvAdmTask::noteRunFile(uint64_t jobId, const std::string& path, uint64_t device, uint64_t inode) {
    if (!jobIdInRange(jobId) || path.empty()) return;
    const std::string folder = journalFolderPath();
    if (folder.empty()) return;
    const NotedFile f{jobId, device, inode, path};
    OwnJournals& all = ownJournals();
    std::lock_guard<std::mutex> g(all.lock);
    OwnJournal& j = all.byFolder[folder];
    j.state.apply('+', f);
    appendToJournal(j, folder, journalLine('+', f));
}

void EvAdmTask::settleRunFiles(uint64_t jobId, const std::vector<std::string>& leftBehind) {
    if (!jobIdInRange(jobId)) return;
    OwnJournals& all = ownJournals();
    std::lock_guard<std::mutex> g(all.lock);
    for (auto& entry : all.byFolder) {
        OwnJournal& j = entry.second;
        const auto job = j.state.running.find(jobId);
        if (job == j.state.running.end()) continue;
        // What the job left behind and its end, in one write: a process
        // killed in between leaves every note of the job, never the end
        // without what was left.
        std::string lines;
        for (const auto& f : job->second)
            for (const auto& path : leftBehind)
                if (f.path == path) {
                    j.state.left.push_back(f);
                    lines += journalLine('!', f);
                    break;
                }
        j.state.running.erase(job);
        NotedFile end;
        end.jobId = jobId;
        lines += journalLine('-', end);
        appendToJournal(j, entry.first, lines);
        keepJournalSmall(j, entry.first);
    }
}

int EvAdmTask::abandonedRunFiles(std::vector<RunFile>& files, std::string* error) {
    files.clear();
    const std::string folderPath = journalFolderPath();
    if (folderPath.empty()) return 0;
    std::string ownName;
    {
        OwnJournals& all = ownJournals();
        std::lock_guard<std::mutex> g(all.lock);
        const auto own = all.byFolder.find(folderPath);
        if (own != all.byFolder.end()) {
            ownName = own->second.name;
            for (const auto& f : own->second.state.left) files.push_back({f.jobId, f.path, f.device, f.inode, ownName});
        }
    }
    platform::UniqueFd folder = openJournalFolder(false);
    const int dupped = folder ? ::dup(folder.get()) : -1;
    DIR* dir = dupped >= 0 ? ::fdopendir(dupped) : nullptr;
    if (!dir) {
        const int why = errno;
        if (dupped >= 0) ::close(dupped);
        if (why == ENOENT) return 0;  // no job has noted a file yet
        if (error) *error = platform::joinPath(folderPath, kJournalFolder) + ": " + std::strerror(why);
        return why;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    ::closedir(dir);
    const RunOwner& me = thisProcess();
    for (const auto& name : names) {
        if (!ownName.empty() && (name == ownName || name == ownName + ".new")) continue;
        if (name == kSetAsideFolder) continue;
        std::string text;
        struct stat st {};
        // What the clean-up cannot finish is set aside, said once, so that
        // no later job reads it again.
        if (!readJournalFile(folder.get(), name, text, st)) {
            const int why = errno;
            struct stat entry {};
            if (::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
            setAsideEntry(folder.get(), name,
                          std::string("it is ") + entryKind(entry.st_mode) +
                              (S_ISREG(entry.st_mode) ? std::string(" (") + std::strerror(why) + ")" : ""));
            continue;
        }
        RunOwner owner;
        JournalState state;
        if (!readJournal(text, owner, state)) {
            // A journal is made with its first line: one without it that
            // is this old is none (an empty one is a process's that
            // stopped at once).
            if (wallSeconds() - static_cast<long long>(st.st_mtime) > kEmptyJournalSeconds) {
                if (st.st_size == 0)
                    ::unlinkat(folder.get(), name.c_str(), 0);
                else
                    setAsideEntry(folder.get(), name, "its first line is not a journal's");
            }
            continue;
        }
        // Another machine's process is not seen from here: its journal is
        // set aside (an installation's base home is one machine's).  A
        // process of this one that runs keeps its notes.
        if (owner.machine != me.machine) {
            setAsideEntry(folder.get(), name, "it is the journal of a process of another machine [" + owner.machine + "]");
            continue;
        }
        if ((owner.pid == me.pid && owner.started == me.started) || processStart(owner.pid) == owner.started)
            continue;
        if (state.empty()) {
            ::unlinkat(folder.get(), name.c_str(), 0);
            continue;
        }
        for (const auto& f : state.all()) files.push_back({f.jobId, f.path, f.device, f.inode, name});
    }
    return 0;
}

void EvAdmTask::forgetRunFile(const RunFile& file) {
    const NotedFile f{file.jobId, file.device, file.inode, file.path};
    const std::string line = journalLine('~', f);
    const std::string folderPath = journalFolderPath();
    {
        OwnJournals& all = ownJournals();
        std::lock_guard<std::mutex> g(all.lock);
        const auto own = all.byFolder.find(folderPath);
        if (own != all.byFolder.end() && own->second.name == file.journal) {
            own->second.state.apply('~', f);
            appendToJournal(own->second, folderPath, line);
            keepJournalSmall(own->second, folderPath);
            return;
        }
    }
    // A journal of a process that has ended: only the clean-up, under its
    // lock, writes it now.
    platform::UniqueFd folder = openJournalFolder(false);
    if (!folder || file.journal.empty() || file.journal.find('/') != std::string::npos) return;
    platform::UniqueFd fd(::openat(folder.get(), file.journal.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !platform::writeAll(fd.get(), line.data(), line.size()))
        EvDebug().error(kSource, "Cannot forget [%s] in the journal [%s] of a process that ended: %s",
                        logValue(file.path).c_str(), logValue(file.journal).c_str(), std::strerror(errno));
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
