// The per-job report manager.
//
// The job step of the service (ScheduledReportServerSvcInterface.cpp)
// constructs one manager per job with the report type and the job id, runs
// onGenerateReport with the job's scheduled-report client and deletes it.
//
// This is the manager's first form: it knows no report class yet, so every
// job ends with status 49 (no report object for the type) and records the
// pending cause for it on the job.
#pragma once

#include <cstdint>

class YVSchedReportClnt;

// Message id of the user-facing text of a run status (0 when there is none).
// Stands in for the report writer's status map until that map is in place.
uint32_t genRptStatusMessageId(int status);

class EvReportMgr {
public:
    EvReportMgr(unsigned long long reportType, unsigned long long jobId);
    ~EvReportMgr();
    EvReportMgr(const EvReportMgr&) = delete;
    EvReportMgr& operator=(const EvReportMgr&) = delete;

    // Runs the job; returns its status (0 success, 2 no data, other values
    // failures).
    int onGenerateReport(YVSchedReportClnt* client);

    void reset();
    void cleanup();

    unsigned long long getReportType() const { return m_reportType; }
    unsigned long long getJobId() const { return m_jobId; }
    int getStatus() const { return m_status; }

private:
    void recordPendingCause(YVSchedReportClnt* client);

    unsigned long long m_reportType;
    unsigned long long m_jobId;
    int m_status = 1;
};
