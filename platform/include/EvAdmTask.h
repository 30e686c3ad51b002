// The stored task of a job (EvTask, EvAdmTask) and the routing of replies to
// a requester who waits for a job's result.
//
// A report job runs one stored administrative task.  The task object is
// built from the job id, loaded from the management database, and asked for
// its options: the XML option document, option bit words, the owner and the
// user the report runs for, the run mode and the id of the request of a
// waiting requester.
//
// Stand-in: the platform keeps its tasks in its own tables; here they are
// rows of the management database:
//   TM_JobTask (jobId, taskId, runMode, requestId)   which task a job runs,
//                                                    written by the job
//                                                    manager when it starts
//                                                    the job (startJobForTask)
//   TM_Task (taskId, taskName, reportType, ownerId, userId, runMode,
//            xmlOptions, deleted)                    the stored task
//   TM_SubTask (subTaskId, ..., taskId, ...)         its sub-tasks
//   TM_TaskBitOptions (taskId, optionSet, bits)      option bit words
//   TM_JobOptionsXML (jobId, hiveCellId, xmlValue)   a job's own copy of the
//                                                    options (when present it
//                                                    wins over the task's)
//   TM_TaskClient (taskId, clientId)                 the client a task works
//                                                    on (property 140003)
//   TM_JobRun (jobId, taskId, machine, pid, started, the runs that job
//              claimedAt, renewedAt)                 managers hold (claimJobRun)
// Values reach SQL as bound parameters only.
//
// The report-folder files of running jobs (noteRunFile) are kept out of the
// management database: each process notes them in a journal of its own,
// a file of the installation's private folder "<base home>/JobFiles"
// (mode 0700), appended to without waiting for the disk.  A job's notes
// never commit anything on another connection while jobs read and write
// the database on theirs, and a journal outlives a process that is killed.
//
// Property ids of the property interface: 140003 client id, 140019 user id,
// 140021 owner id, 140028 sub-task id.  Getters start from 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "EvReturnData.h"

class EvTask {
public:
    static constexpr int kPropClientId = 140003;
    static constexpr int kPropUserId = 140019;
    static constexpr int kPropOwnerId = 140021;
    static constexpr int kPropSubTaskId = 140028;
    // The owner or user id of a stored task whose column holds no whole
    // number: outside every range of user ids, so it is refused.
    static constexpr int64_t kNotAnId = INT64_MIN;

    EvTask() = default;
    virtual ~EvTask();
    EvTask(const EvTask&) = delete;
    EvTask& operator=(const EvTask&) = delete;

    // Loads the task; 0 when it was loaded.
    virtual int load(void* reserved = nullptr) = 0;
    // The job's options as one XML document; 0 on success (a task without
    // options gives 0 and an empty text).
    virtual int getXMLOptions(std::string& xml, void* reserved = nullptr);
    // Option bit word of a set (0 when the task has none); 0 on success.
    virtual int getBitOptions(int optionSet, uint64_t& bits, void* reserved = nullptr);
    // Integer property; 0 on success.  value starts from 0.
    virtual int getOptionInt(int propertyId, int64_t& value, void* reserved = nullptr);
    // Sets an integer property of this task object; 0 on success.  The
    // stored task is never written: switching the user or the owner holds
    // for this object only.
    virtual int setOptionInt(int propertyId, int64_t value, void* reserved = nullptr);

    virtual int getRunMode() const { return m_runMode; }
    virtual int64_t getRequestId() const { return m_requestId; }
    virtual int64_t getUserId() const;
    virtual int64_t getTaskOwnerId() const { return getOwnerId(); }
    virtual int64_t getTaskId() const { return m_taskId; }
    uint64_t getJobId() const { return m_jobId; }
    const std::string& getTaskName() const { return m_taskName; }
    int getReportType() const { return m_reportType; }
    bool isLoaded() const { return m_loaded; }

    // Property access (ids 140019, 140021, 140028).
    void setUserId(int64_t id) { setOptionInt(kPropUserId, id); }
    int64_t getOwnerId() const;
    void setOwnerId(int64_t id) { setOptionInt(kPropOwnerId, id); }
    int64_t getSubTaskId() const;

protected:
    uint64_t m_jobId = 0;
    int64_t m_taskId = 0;
    std::string m_taskName;
    int m_reportType = 0;
    int m_runMode = 0;
    int64_t m_requestId = 0;
    bool m_loaded = false;
    std::map<int, int64_t> m_props;
};

class EvAdmTask : public EvTask {
public:
    // (job id, 0, null) as the report road builds it.
    EvAdmTask(uint64_t jobId, int flags, void* reserved);
    ~EvAdmTask() override;

    // Loads the job's task row, its task and its first sub-task.  0 when
    // loaded; 100 when the job has no task or the task does not exist or is
    // deleted; any other value is a database error code.
    int load(void* reserved = nullptr) override;

    // The job manager's side: records that jobId runs taskId (replacing an
    // earlier record of the job).  runMode < 0 takes the task's own run
    // mode.  0 on success, else a database error code (detail in *error).
    static int startJobForTask(uint64_t jobId, int64_t taskId, int runMode, int64_t requestId,
                               std::string* error = nullptr);

    // The job manager's side for a job id that belongs to one task: records
    // that jobId runs taskId unless the job is recorded for another task,
    // which keeps its record.  Check and record are one transaction, so two
    // job managers that claim one job id for two tasks at once never both
    // get it.  0 with recordedTask set to the task the job runs (taskId when
    // the claim holds, the other task when it does not); any other value is
    // a database error code (detail in *error).
    static int claimJobForTask(uint64_t jobId, int64_t taskId, int runMode, int64_t requestId, int64_t& recordedTask,
                               std::string* error = nullptr);

    // The job manager's side: one run of a job at a time on the management
    // database, whatever task it runs and from whichever installation folder
    // its host runs.  Claims the run of jobId (for taskId) for this process
    // until releaseJobRun: a row of TM_JobRun keyed by the job id, inserted
    // unless another is there, in one transaction.  A claim names its
    // process (machine, process id and start time) and is renewed while the
    // process holds it: a claim of a process of this machine that ended is
    // taken over at once, another machine's once it has not been renewed
    // for two minutes, so a job manager that dies leaves no lasting claim.
    // 0 when claimed (or this process holds it already), kRunHeldElsewhere
    // when another process runs the job, else an error code (detail in
    // *error).
    static constexpr int kRunHeldElsewhere = -1;
    static int claimJobRun(uint64_t jobId, int64_t taskId, std::string* error = nullptr);
    // The host's own job: claims jobId's run as claimJobRun does; when
    // another process runs it, claims the next job id above it (up to 2^31
    // - 1) that is not recorded, has no options of its own and that no
    // process has claimed, and sets jobId to it.
    static int claimOwnJobRun(uint64_t& jobId, int64_t taskId, std::string* error = nullptr);
    static void releaseJobRun(uint64_t jobId);

    // The files a job makes in the report folder, noted in the journal of
    // this process (named as a claim names it: machine, process id and
    // start time), so that what a job leaves behind is found by a later
    // one: the files of a job whose process died (a killed host) and those
    // it could not remove.  The journal is a file of its own per process
    // in the focused installation's "<base home>/JobFiles"; each note is
    // appended with one write, without waiting for the disk (a process
    // killed keeps what it wrote; a note a power failure takes leaves its
    // file to the retention).  The process keeps its notes in memory too,
    // and starts its journal anew from them once it has grown past a
    // mebibyte.
    struct RunFile {
        uint64_t jobId = 0;
        std::string path;
        uint64_t device = 0;
        uint64_t inode = 0;
        std::string journal;  // the journal's name in the folder
    };
    // Notes that the job running in this process made the file.
    static void noteRunFile(uint64_t jobId, const std::string& path, uint64_t device, uint64_t inode);
    // The job has ended: the notes of its files go, except those named in
    // leftBehind (files it wanted gone and could not remove), which stay as
    // left behind for a later job.
    static void settleRunFiles(uint64_t jobId, const std::vector<std::string>& leftBehind);
    // The noted files that no running job owns: those this process's jobs
    // left behind, and every file noted by a process of this machine that
    // no longer runs (another process now has its id).  Another machine's
    // journals are not judged from here: they are set aside (an
    // installation's base home belongs to one machine), as is every entry
    // of the journal folder that is no journal, each with one log line, so
    // that no later job reads them again.  A journal of a process that
    // ended with nothing left in it is removed.  Called under the clean-up
    // lock "REPORT_CLEANUP".  0, or errno (detail in *error).
    static int abandonedRunFiles(std::vector<RunFile>& files, std::string* error = nullptr);
    // Forgets the note of one file (removed, or no longer the file noted).
    static void forgetRunFile(const RunFile& file);
    // Makes this process's journal for the focused installation when it has
    // none yet (one that could not be made is tried again), without a log
    // line: a job calls it before it makes a file in the report folder, and
    // fails when it cannot.  0, or errno (detail in *error).
    static int openRunJournal(std::string* error = nullptr);
    // Sets aside the journal of a process that has ended that the clean-up
    // cannot finish (it names files outside the report folder): it moves
    // into the journal folder's "SetAside" folder, with one log line that
    // says why, and is read no more.  Entries of the journal folder that
    // are no journal (a link, a FIFO, a file without a journal's first
    // line) and journals of another machine are set aside so by
    // abandonedRunFiles.  0, or errno (EBUSY for this process's own).
    static int setAsideRunJournal(const std::string& journal, const std::string& why);

    // The task recorded for jobId (the job manager's side, before it records
    // another).  0 with taskId set; 100 when no task is recorded for the job;
    // any other value is a database error code (detail in *error).
    static int recordedTaskOfJob(uint64_t jobId, int64_t& taskId, std::string* error = nullptr);
};

// Requesters waiting for a reply.  The platform finds the connection of a
// request by its id; here the requester (the host, a test) registers its
// connection under the request id before the job runs.
namespace platform {
void registerRequester(int64_t requestId, CJySocket socket);
void unregisterRequester(int64_t requestId);
// The requester's connection; an invalid socket when none is registered.
CJySocket requesterSocket(int64_t requestId);
}  // namespace platform
