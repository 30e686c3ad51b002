// The report-type table and createReportObject.
//
// Every report type maps to one report class; classes built with "type and
// job" are constructed with (report type, job id), classes built with "job"
// with the job id alone (their own type is fixed; the data-aging
// troubleshooting class serves 7738 and 7739 alike).  The class bodies live
// with their reports and register their factory by class name
// (EvRptRegisterReportClass); a type whose class has not registered has no
// report object, as has a type without a row.
#include "EvReportMgr.h"

#include <map>
#include <mutex>
#include <string>

#include "EvEvent.h"
#include "genReportBase.h"

namespace {

struct TypeRow {
    unsigned long long type;
    const char* className;
    bool withType;  // constructed with (type, job) rather than (job)
};

const TypeRow kReportTypes[] = {
    {7705, "genReportsEvents", false},
    {7710, "genReportsSchedule", false},
    {7711, "genReportsSchedSum", false},
    {7713, "genReportsHiveCellGrowth", false},
    {7714, "genReportsStatusTracking", true},
    {7721, "genReportsStatusTracking", true},
    {7723, "genReportsStatusTracking", true},
    {7715, "genReportsBackupHistory", true},
    {7716, "genReportsBackupHistory", true},
    {7717, "genReportsBackupHistory", true},
    {7744, "genReportsBackupHistory", true},
    {7758, "genReportsBackupHistory", true},
    {7788, "genReportsBackupHistory", true},
    {7792, "genReportsBackupHistory", true},
    {8003, "genReportsBackupHistory", true},
    {7718, "genReportsRestoreHistory", true},
    {7719, "genReportsRestoreHistory", true},
    {7720, "genReportsRestoreHistory", true},
    {7733, "genReportsRestoreHistory", true},
    {7759, "genReportsRestoreHistory", true},
    {7789, "genReportsRestoreHistory", true},
    {8014, "genReportsRestoreHistory", true},
    {7724, "genReportsAdminHistory", true},
    {7736, "genReportsAdminHistory", true},
    {7741, "genReportsAdminHistory", true},
    {7742, "genReportsAdminHistory", true},
    {7743, "genReportsAdminHistory", true},
    {7746, "genReportsAdminHistory", true},
    {7751, "genReportsAdminHistory", true},
    {7752, "genReportsAdminHistory", true},
    {7757, "genReportsAdminHistory", true},
    {7762, "genReportsAdminHistory", true},
    {7771, "genReportsAdminHistory", true},
    {7775, "genReportsAdminHistory", true},
    {7782, "genReportsAdminHistory", true},
    {7783, "genReportsAdminHistory", true},
    {7785, "genReportsAdminHistory", true},
    {7786, "genReportsAdminHistory", true},
    {7787, "genReportsAdminHistory", true},
    {7790, "genReportsAdminHistory", true},
    {7794, "genReportsAdminHistory", true},
    {8001, "genReportsAdminHistory", true},
    {8002, "genReportsAdminHistory", true},
    {8004, "genReportsAdminHistory", true},
    {8005, "genReportsAdminHistory", true},
    {8006, "genReportsAdminHistory", true},
    {8009, "genReportsAdminHistory", true},
    {8011, "genReportsAdminHistory", true},
    {8013, "genReportsAdminHistory", true},
    {8015, "genReportsAdminHistory", true},
    {8019, "genReportsAdminHistory", true},
    {7731, "genReportsStorageAssociation", false},
    {7732, "genReportsStubRecallHistory", false},
    {7738, "genReportsDataAgingTroubleShooting", false},
    {7739, "genReportsDataAgingTroubleShooting", false},
    {7740, "genReportsDriveNLibrary", false},
    {7750, "genReportsStoragePolicies", false},
    {7756, "genReportsScratchPool", false},
    {7761, "genReportMediaForRecovery", false},
    {7766, "genReportsMediaInfo", false},
    {7767, "genReportsMediaMovement", false},
    {7770, "genReportsNASBackups", false},
    {7776, "genReportsRA2Details", true},
    {7777, "genReportsRA2Details", true},
    {7778, "genReportsRA2Details", true},
    {7779, "genReportsRA2Details", true},
    {7781, "genReportsRA2Details", true},
    {7793, "genReportsRA2Details", true},
    {7784, "genReportsJobHistory", true},
    {7795, "genReportsJobHistory", true},
    {7791, "genReportsHCReadiness", false},
    {7796, "genReportJobsInAGC", false},
    {7797, "genReportsLicense", false},
    {7798, "genReportsGUIAudit", false},
    {7799, "genReportsUserCapability", false},
    {8007, "genReportsLogMonitoring", false},
    {8010, "genReportsFLA", false},
    {8012, "genReportsWebSchedule", false},
};

const TypeRow* findType(unsigned long long type) {
    for (const auto& row : kReportTypes)
        if (row.type == type) return &row;
    return nullptr;
}

std::mutex& factoryLock() {
    static std::mutex m;
    return m;
}
std::map<std::string, RptReportFactory>& factories() {
    static std::map<std::string, RptReportFactory> f;
    return f;
}

}  // namespace

bool EvRptRegisterReportClass(const std::string& className, RptReportFactory factory) {
    bool known = false;
    for (const auto& row : kReportTypes) known = known || className == row.className;
    if (!known) return false;
    std::lock_guard<std::mutex> g(factoryLock());
    if (factory)
        factories()[className] = std::move(factory);
    else
        factories().erase(className);
    return true;
}

RptReportFactory EvRptReportClassFactory(const std::string& className) {
    std::lock_guard<std::mutex> g(factoryLock());
    const auto it = factories().find(className);
    return it == factories().end() ? RptReportFactory() : it->second;
}

std::string EvRptReportClassName(unsigned long long reportType) {
    const TypeRow* row = findType(reportType);
    return row ? row->className : "";
}

size_t EvRptReportTypeCount() { return sizeof kReportTypes / sizeof kReportTypes[0]; }

// For the host's printout: 0 when the type is not in the report-type table
// (a mistyped type), 1 when it is but its report class is not in this build,
// 2 when a report object can be made for it.
extern "C" __attribute__((visibility("default"))) int RptReportTypeState(unsigned long long reportType) {
    const TypeRow* row = findType(reportType);
    if (!row) return 0;
    return EvRptReportClassFactory(row->className) ? 2 : 1;
}

void EvReportMgr::createReportObject() {
    const TypeRow* row = findType(m_reportType);
    if (!row) {
        EvEvent event;
        event.error("EvReportMgr::createReportObject", "Invalid report type %ld", static_cast<long>(m_reportType));
    } else {
        RptReportFactory factory;
        {
            std::lock_guard<std::mutex> g(factoryLock());
            auto it = factories().find(row->className);
            if (it != factories().end()) factory = it->second;
        }
        if (factory) {
            // A job class fixes its own type; DataAgingTroubleShooting builds
            // 7739 for both of its rows.
            unsigned long long type = row->type == 7738 ? 7739 : row->type;
            genReportBase* report = row->withType ? factory(m_reportType, m_jobId) : factory(type, m_jobId);
            if (report) m_report = report;
        } else {
            EvEvent event;
            event.debugLvl(1, "EvReportMgr::createReportObject",
                           "The report class %s of report type %ld is not available in this build.", row->className,
                           static_cast<long>(m_reportType));
        }
    }
    m_status = m_report ? GEN_REP_SUCCESS : GEN_REP_NO_REPORT_OBJECT;
}
