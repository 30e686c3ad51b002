// Which of a job's stored options an option summary shows.
//
//   JobOptionsFilterer filterer(jobId, opType, appType);
//   filterer.filterXml(&jobOption);      // a TMMsg::JobOption (12/262)
//
// The rule of this installation: a job of a backup operation type (4, 18,
// 59, 60, 65) shows its backup options (member 1 of the job option) and its
// common options (member 4) only; the other members (report-job options and
// whatever else the stored document carries) are removed.  Jobs of other
// operation types keep the message as it is.  The job id and agent type are
// kept for the log and for rules by agent type, of which there are none
// yet.  A message that is not a job option, or null, is left alone.
//
// Threading: an object belongs to one thread; separate objects may filter
// on separate threads at once.
#pragma once

#include <cstdint>

class CNMessageBase;

class JobOptionsFilterer {
public:
    JobOptionsFilterer(int64_t jobId, int opType, int appType) : m_jobId(jobId), m_opType(opType), m_appType(appType) {}
    // Removes the options not to be shown; true when anything was removed.
    bool filterXml(CNMessageBase* jobOption) const;

    // True for the operation types whose jobs are backups.
    static bool isBackupOperation(int opType);

private:
    int64_t m_jobId;
    int m_opType;
    int m_appType;
};
