// The end-user-security road: one report per permission group.
//
// This build decides whether a job asks for the road (the end-user security
// switch of its common report options) but does not build the per-group
// reports yet: such a job ends with status 1 and the log says why, so it is
// never run as an ordinary report that would show every user's data.
#include "EvReportMgr.h"

#include <string>

#include "EvAdmTask.h"
#include "EvEvent.h"
#include "rptOptionFields.h"

bool EvReportMgr::IsEndUserSecurityEnabled(EvAdmTask& task) {
    std::string xml;
    if (task.getXMLOptions(xml, nullptr) != 0 || xml.empty()) return false;
    CNMessageBase options(12, 262);
    if (options.unserialize(xml) != 0) return false;
    const CNMessageBase& common = options.getObject(RptJobOpt::reportJobOption)
                                      .getObject(RptReportJob::reportOption)
                                      .getObject(RptOption::commonOpt);
    // Read without a presence test.
    return common.getInt64(RptCommon::endUserSecurity) != 0;
}

int EvReportMgr::InitEndUserSecurity(EvAdmTask& task, EvEvent& event) {
    const char* fn = "EvReportMgr::InitEndUserSecurity";
    if (!task.isLoaded() && task.load(nullptr) != 0) {
        event.error(fn, "unable to get adminTask [%ld] from DB - exiting.", static_cast<long>(m_jobId));
        return 47;
    }
    std::string xml;
    if (task.getXMLOptions(xml, nullptr) != 0) {
        event.error(fn, "unable to get XML option string for adminTask [%ld].", static_cast<long>(m_jobId));
        return 50;
    }
    CNMessageBase options(12, 262);
    if (options.unserialize(xml) != 0) {
        event.error(fn, "XML Message unserilization failed");
        return 51;
    }
    event.error(fn, "End-user security is switched on for job [%ld], but per-user reports are not available in "
                    "this build; no report is generated.",
                static_cast<long>(m_jobId));
    return 1;
}

int EvReportMgr::CheckEndUserSecurity(EvAdmTask&, std::string, EvEvent&) { return 1; }

int EvReportMgr::GenerateReportWithSecurity(EvAdmTask&, std::string, YVSchedReportClnt*, EvEvent&) { return 1; }
