// Client classes of the archive (storage policy) manager: ArchiveManagerHS
// and AMSelectiveCopy.  Callers build them on the stack, without a session
// and without a transaction, and free them when their report section ends.
//
// Stand-in: the archive manager answers from its own database; here the
// calls read the demo's tables through the thread's database connection:
//   - getUncopiedMedia: view rpt_uncopied_media (demo/schema/
//     216_storage_policy.sql): the media holding jobs of the policy that have
//     not yet been copied to one of its active secondary copies, by the
//     job-history model (backup jobs of JMBkpStats, their primary media in
//     RptJhJobMedia, the copies they reached in RptStJobCopy);
//   - AMSelectiveCopy: the selective-copy rule of a copy (RptSpSelectiveRule).
// Each call returns 0, or the database code of the read that failed; a
// failed call leaves its reply lists empty.
#pragma once

#include <cstdint>
#include <list>
#include <string>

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

class ArchiveManagerHS {
public:
    explicit ArchiveManagerHS(YvSessionSend* session = nullptr) : m_session(session) {}

    // Media of the policy's jobs not yet copied to its active secondary
    // copies, in copy and medium order; appends to both lists of the reply
    // (the caller clears them).  flags: unused (0).
    int getUncopiedMedia(int policyId, int flags, GetUncopiedMediaListRet_t* reply);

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
