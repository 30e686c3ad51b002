// Client classes of the archive (storage policy) manager: ArchiveManagerHS
// and AMSelectiveCopy.  Callers build them on the stack, without a session
// and without a transaction, and free them when their report section ends.
//
// Stand-in: the archive manager answers from its own database; here the
// calls read the demo's tables through the thread's database connection:
//   - getUncopiedMedia: view rpt_uncopied_media (demo/schema/
//     216_storage_policy.sql): the media holding jobs of the policy that are
//     still to be copied to one of its secondary copies, the job copies that
//     wait or are being copied there (RptJcJobCopy through rpt_jc_jobs), on
//     the media of the copy they are copied from (RptJhJobMedia);
//   - AMSelectiveCopy: the selective-copy rule of a copy (RptSpSelectiveRule);
//   - the job lists (getJobListByPolicy, getJobListByAGC, getERJobsByAGC)
//     and isSourceCopy: the view rpt_jc_jobs and the tables RptJcVerification
//     and RptJcDestCopy (demo/schema/217_jobs_in_copies.sql), the jobs of a
//     copy as the job history and the job-copy facts give them, and a job's
//     media on the copy from the job history (RptJhJobMedia, RptJhMedia).
// Each call returns 0, or the database code of the read that failed; a
// failed call leaves its reply lists empty.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <utility>
#include <string>
#include <vector>

class YvSessionSend;
class DBtran;

// Bytes of a policy not yet copied, per copy stream (here: one element per
// secondary copy, the copy number as the stream).
struct UncopiedBytesPerStreamEl_t {
    int32_t streamNumber = 0;
    long long uncopiedBytes = 0;
};

// A medium holding data not yet copied to a secondary copy.
struct GetMediaListByJobCopyEl_t {
    int32_t numJobs = 0;          // jobs on the medium not yet copied
    long long dataSize = 0;       // their bytes
    std::string mediaName;        // the medium's bar code
    std::string libraryName;      // its library
    std::string mediaGroup;       // the scratch pool of the source copy's default data path
    std::string storagePolicyName;
    std::string copyName;         // the copy the data still has to reach
};

// The reply of getUncopiedMedia: the bytes per stream, then the media.
struct GetUncopiedMediaListRet_t {
    std::list<UncopiedBytesPerStreamEl_t> bytesPerStream;
    std::list<GetMediaListByJobCopyEl_t> mediaList;
};

// ---- job lists --------------------------------------------------------------

// The identity of a job: its managed domain, then its id.
struct ArchiveJobId_t {
    int32_t hiveCellId = 2;
    int32_t jobId = 0;
    ArchiveJobId_t() = default;
    ArchiveJobId_t(int32_t cell, int32_t job) : hiveCellId(cell), jobId(job) {}
    bool operator==(const ArchiveJobId_t& o) const { return hiveCellId == o.hiveCellId && jobId == o.jobId; }
    bool operator<(const ArchiveJobId_t& o) const {
        return hiveCellId < o.hiveCellId || (hiveCellId == o.hiveCellId && jobId < o.jobId);
    }
};

// Side-list records of a job list, ordered by the job identity alone.
struct JobMedia_t {
    ArchiveJobId_t jobId;
    std::string mediaLabel;
    JobMedia_t() = default;
    JobMedia_t(const ArchiveJobId_t& id, std::string label) : jobId(id), mediaLabel(std::move(label)) {}
    JobMedia_t(const JobMedia_t&) = default;
    JobMedia_t(JobMedia_t&&) noexcept = default;
    JobMedia_t& operator=(const JobMedia_t&) = default;
    JobMedia_t& operator=(JobMedia_t&&) noexcept = default;
    bool operator<(const JobMedia_t& o) const { return jobId < o.jobId; }
};

struct JobDestCopy_t {
    ArchiveJobId_t jobId;
    std::string copyName;
    bool operator<(const JobDestCopy_t& o) const { return jobId < o.jobId; }
};

struct JobArchCheck_t {
    ArchiveJobId_t jobId;
    int32_t verifyTime = 0;
    int32_t verifyStatus = 0;
    bool operator<(const JobArchCheck_t& o) const { return jobId < o.jobId; }
};

// Request for the jobs of a whole policy.  Range bounds of -1: open; aged
// choice 0 jobs not aged, 1 aged only, 2 both; level -1 every level, else a
// mask (1 full, 2 incremental, 4 differential, 64 synthetic full); copy
// filter 0x10: extended-retention jobs only; client ids empty: every client;
// order 1 by client, 2 by start time, 0 by job.
struct GetJobListByPolicyArgs_t {
    long long reserved1 = 0;
    long long archGroupId = 0;
    long long agedOption = 0;
    long long backupLevel = -1;
    long long fromTime = -1;
    long long toTime = -1;
    long long copyFilter = 0;
    std::vector<int32_t> clientIds;
    long long orderBy = 0;
    long long reserved10 = 0, reserved11 = 0, reserved12 = 0;
};

struct BkpInfoListEl_t {
    ArchiveJobId_t jobId;
    long long clientId = 0;
    std::string clientName;
    long long appTypeId = 0;
    std::string appTypeName, backupSetName, subclientName, instanceName;
    long long startTime = 0, endTime = 0;
    long long opType = 0, backupLevel = 0;
    long long firstCount = 0, secondCount = 0;
    unsigned long long advLevelFlags = 0;
    long long appSize = 0, compressedSize = 0, sizeOnMedia = 0, transferredSize = 0;
    long long marker = 0, retainTime = 0, agedTime = 0;
    long long verifyFlags = 0, verifyTime = 0;
    int32_t stateCode = 0;
};

struct GetJobListByPolicyRet_t {
    std::list<BkpInfoListEl_t> jobList;
    std::string policyName;
};

// Request for the jobs of one copy (the copy list and the extended-
// retention list).  userId > 0: only jobs of clients the user may see.
struct GetJobListByAGCArgs_t {
    long long localeId = 0;
    long long archGroupId = 0;
    long long copyId = 0;
    long long agedOption = 0;
    bool wholeJobs = false;
    bool verificationHistory = false;
    bool withMedia = false;
    long long backupLevel = -1;
    long long fromTime = -1;
    long long toTime = -1;
    long long copyFilter = 0;
    std::vector<int32_t> clientIds;
    long long orderBy = 0;
    long long reserved14 = 0;
    int32_t userId = 0;
};

struct JobInfoListEl_t {
    ArchiveJobId_t jobId;
    long long clientId = 0;
    std::string clientName;
    long long appTypeId = 0;
    std::string appTypeName, backupSetName, subclientName, instanceName;
    long long startTime = 0, endTime = 0;
    long long dataState = 0;
    long long opType = 0, backupLevel = 0;
    long long firstCount = 0, secondCount = 0;
    long long jobFlags = 0;
    unsigned long long auxCopyState = 0;
    unsigned long long advLevelFlags = 0;
    long long verifyTime = 0, verifyStatus = 0;
    std::string note;
    long long attributes = 0;
    long long appSize = 0, compressedSize = 0, sizeOnMedia = 0, transferredSize = 0;
    long long marker = 0, retainTime = 0, copyTime = 0, agedTime = 0;
    std::string clientQualifier;
};

struct ERJobInfoEl_t {
    ArchiveJobId_t jobId;
    long long startTime = 0, endTime = 0;
    long long dataState = 0;
    long long backupLevel = 0;
    std::string firstName;    // the client and subclient of the job
    std::string destination;  // the agent and backup set
    long long jobFlags = 0;
    unsigned long long auxCopyState = 0;
    std::string note;
    long long attributes = 0;
    long long appSize = 0, sizeOnMedia = 0;
    long long verifyStatus = 0, marker = 0, retainTime = 0, copyTime = 0, agedTime = 0;
};

// Replies: the job list in row order, then the side lists, each sorted by
// the job identity, and the names of the copy and the policy.
struct GetJobListByAGCRet_t {
    std::list<JobInfoListEl_t> jobList;
    std::vector<JobMedia_t> mediaList;
    std::vector<JobDestCopy_t> destCopyList;
    std::vector<JobArchCheck_t> verifyList;
    std::string copyName;
    std::string policyName;
};

struct GetERJobsByAGCRet_t {
    std::list<ERJobInfoEl_t> jobList;
    std::vector<JobMedia_t> mediaList;
    std::vector<JobDestCopy_t> destCopyList;
    std::vector<JobArchCheck_t> verifyList;
    std::string copyName;
    std::string policyName;
};

class ArchiveManagerHS {
public:
    explicit ArchiveManagerHS(YvSessionSend* session = nullptr) : m_session(session) {}

    // Media of the policy's jobs not yet copied to its active secondary
    // copies, in copy and medium order; appends to both lists of the reply
    // (the caller clears them).  flags: unused (0).
    int getUncopiedMedia(int policyId, int flags, GetUncopiedMediaListRet_t* reply);

    // The jobs of a whole policy (every copy; one element per job, from its
    // primary copy).  Appends to the job list; 0 or the database code.
    int getJobListByPolicy(GetJobListByPolicyArgs_t* args, GetJobListByPolicyRet_t* reply);
    // The jobs of one copy with their media (when asked), destination copies
    // and verifications.  Appends to the job and media lists, replaces the
    // other side lists; 0 or the database code.
    int getJobListByAGC(GetJobListByAGCArgs_t* args, GetJobListByAGCRet_t* reply);
    // The same for a copy of an extended-retention policy.
    int getERJobsByAGC(GetJobListByAGCArgs_t* args, GetERJobsByAGCRet_t* reply);

    // The three lists above read as a stream: the reply's names and side
    // lists are filled first (as above), then each job is handed to `each`
    // as its row is read, in row order, and never added to the reply's job
    // list, so a copy of a million jobs is not held whole.  `each` returns
    // false to stop early.  0 or the database code; on a failure before the
    // first job nothing is handed, after it the jobs handed stand.
    int forEachJobByPolicy(GetJobListByPolicyArgs_t* args, GetJobListByPolicyRet_t* reply,
                           const std::function<bool(const BkpInfoListEl_t&)>& each);
    int forEachJobByAGC(GetJobListByAGCArgs_t* args, GetJobListByAGCRet_t* reply,
                        const std::function<bool(const JobInfoListEl_t&)>& each);
    int forEachERJobByAGC(GetJobListByAGCArgs_t* args, GetERJobsByAGCRet_t* reply,
                          const std::function<bool(const ERJobInfoEl_t&)>& each);
    // source: another copy of the policy copies from this one; second: the
    // copy is the policy's primary copy (its jobs are written there, not
    // copied).  0, or a negative database code.
    int isSourceCopy(int policyId, int copyId, bool& source, bool& second, DBtran* transaction);

    // ---- storage-manager logins (the media information report's resource
    // pools) ----
    // The login of the storage-manager server of a control host: server
    // name, user name and password in clear.  Stand-in: the table
    // RptMdDfmLogin (demo/schema/215_media_pools.sql) keeps the password in
    // its stored form (YVPassword); it is decrypted only into the caller's
    // text and never logged.  0; kNoDfmLogin when the control host has no
    // login; kDfmPasswordUnreadable when the password cannot be decrypted;
    // or the database code of the read that failed.  The texts are emptied
    // on every failure.  first, second and transaction: unused.
    static constexpr int kNoDfmLogin = -1;
    static constexpr int kDfmPasswordUnreadable = -2;
    int getDFMServerLogin(int first, int second, int controlHostId, std::string& server, std::string& user,
                          std::string& password, DBtran* transaction);

private:
    YvSessionSend* m_session;
};

class AMSelectiveCopy {
public:
    AMSelectiveCopy(int copyId, DBtran* transaction) : m_copyId(copyId), m_tran(transaction) {}

    // Loads the copy's selective-copy rule: 0 (also when the copy has no
    // rule), or the database code.
    int lookupSelectiveCopy();
    // The rule's description into text (appended; empty without a rule).
    // Copy flag 0x1000 selects the last full backup of each period instead
    // of the first.  0, or the code of the failed lookup.
    int getString(std::string& text, int copyFlags);

private:
    int m_copyId;
    DBtran* m_tran;
    bool m_loaded = false;
    int m_lookupResult = 0;
    int m_rule = 0;  // 0: none
    int m_dayNumber = 0;
};
