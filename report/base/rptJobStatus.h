// Statuses of a job as the job manager records them: the status column of
// the job statistics and the o_status of the history rows.  They are job
// statuses, not report statuses (genRepStatus.h); the numbers are the job
// manager's and never change.
#pragma once

enum rptJobStatus : int {
    RPT_JOB_RUNNING = 0,  // running or waiting: the row's state says which
    RPT_JOB_COMPLETED = 1,
    RPT_JOB_FAILED = 2,
    RPT_JOB_COMPLETED_WITH_ERRORS = 3,
    RPT_JOB_KILLED = 4,
    RPT_JOB_SUSPENDED = 5,
    RPT_JOB_FAILED_TO_START = 9,
    RPT_JOB_COMPLETED_WITH_WARNINGS = 14,
};

// A job that the reports name "Failed": it failed, or it never started.
inline bool rptJobFailed(int status) { return status == RPT_JOB_FAILED || status == RPT_JOB_FAILED_TO_START; }
