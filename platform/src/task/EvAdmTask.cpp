// The stored task of a job, read from the management database (see
// EvAdmTask.h for the tables), and the requester routing.
#include "EvAdmTask.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <mutex>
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

// The lock file of job runs, open for the process's life (its locks go
// with the process).  It holds no data: it is opened without following a
// link, never written.
std::mutex& runLockMutex() {
    static std::mutex m;
    return m;
}

int runLockFile(std::string* error) {
    static int fd = -1;
    static std::string openedFor;
    const std::string path = platform::joinPath(YVPI_PlatformBase().getBaseHomeDirectory(), "JobRuns.lock");
    if (fd >= 0 && openedFor == path) return fd;
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (opened < 0) {
        const int err = errno;
        if (error) *error = "cannot open " + path + ": " + std::strerror(err);
        errno = err;
        return -1;
    }
    if (fd >= 0) ::close(fd);
    fd = opened;
    openedFor = path;
    return fd;
}

// Job ids run from 1 to the largest 64-bit signed number: job N locks the
// byte at N - 1.
bool jobIdInRange(uint64_t jobId) { return jobId >= 1 && jobId <= static_cast<uint64_t>(INT64_MAX); }

bool lockRun(int fd, uint64_t jobId, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(jobId - 1);
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

int EvAdmTask::claimJobRun(uint64_t jobId, std::string* error) {
    if (!jobIdInRange(jobId)) {
        if (error) *error = "job id " + std::to_string(static_cast<unsigned long long>(jobId)) + " is out of range";
        return ERANGE;
    }
    std::lock_guard<std::mutex> g(runLockMutex());
    const int fd = runLockFile(error);
    if (fd < 0) return errno ? errno : EIO;
    if (lockRun(fd, jobId, F_WRLCK)) return 0;
    const int err = errno;
    if (err == EAGAIN || err == EACCES) return kRunHeldElsewhere;
    if (error) *error = std::string("cannot lock the run of the job: ") + std::strerror(err);
    return err;
}

void EvAdmTask::releaseJobRun(uint64_t jobId) {
    if (!jobIdInRange(jobId)) return;
    std::lock_guard<std::mutex> g(runLockMutex());
    const int fd = runLockFile(nullptr);
    if (fd >= 0) lockRun(fd, jobId, F_UNLCK);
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
