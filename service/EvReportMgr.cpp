#include "EvReportMgr.h"

#include "EvEvent.h"
#include "YVJobClient.h"

#include <vector>

uint32_t genRptStatusMessageId(int status) {
    switch (status) {
        case 0: return 0x230001E0;
        case 1: return 0x230001E1;
        case 2: return 0x230001E2;
        case 3: return 0x230001E3;
        case 47: return 0x230004A1;
        case 49: return 0x230004A2;
        case 50: return 0x230004A3;
        case 51: return 0x230004A4;
        default: return 0;
    }
}

EvReportMgr::EvReportMgr(unsigned long long reportType, unsigned long long jobId)
    : m_reportType(reportType), m_jobId(jobId) {
    reset();
}

EvReportMgr::~EvReportMgr() { cleanup(); }

void EvReportMgr::reset() { m_status = 1; }

void EvReportMgr::cleanup() {}

int EvReportMgr::onGenerateReport(YVSchedReportClnt* client) {
    EvEvent ev;
    ev.debug("EvReportMgr::onGenerateReport", "Report job: report type [%llu], job id [%llu].", m_reportType,
             m_jobId);
    // No report class exists for any type yet.
    m_status = 49;
    ev.error("EvReportMgr::onGenerateReport",
             "Failed to create a new report object for report type=[%llu] task ID=[%llu].", m_reportType, m_jobId);
    recordPendingCause(client);
    return m_status;
}

void EvReportMgr::recordPendingCause(YVSchedReportClnt* client) {
    if (m_status == 0 || !client) return;
    std::vector<uint64_t> jobs{client->getJobID()};
    if (!client->setPendingCause(genRptStatusMessageId(m_status), jobs, false, 300, 0, 0, 0, false, 0, 0, 0, 0)) {
        EvDebug log;
        log.debug("EvReportMgr::recordPendingCause", "The job manager did not take the pending cause of status [%d].",
                  m_status);
    }
}
