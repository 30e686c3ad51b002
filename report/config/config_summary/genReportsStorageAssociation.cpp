// The configuration summary report (report type 7731): members, the section
// driver, the option and selection tests and the timing facility.
#include "genReportsStorageAssociation.h"
#include "genRptCsSectionHold.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "EvDebug.h"
#include "YVClient.h"
#include "YVPlatformInfo.h"
#include "rptCriteria.h"
#include "rptReportRegistry.h"

namespace {

using SA = genReportsStorageAssociation;

// The report-type table builds this class for 7731.
const RptReportRegistration kRegistration("genReportsStorageAssociation",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsStorageAssociation(jobId); });

// The process's monotonic clock in nanoseconds.
class SteadyProfileClock : public RptProfileClock {
public:
    long long ticks() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    long long frequency() override { return 1000000000LL; }
};

constexpr uint32_t kNoDataId = 0x230001E2;  // "The report holds no data for the selected criteria."
constexpr const char* kNoDataColour = "#FF3366";

// How the driver reads a section's result.
enum class Reading {
    Status,        // 0 data; 2 silent; other values logged with the error line
    StatusSilent,  // 0 data; other values not logged (3 still fails the report)
    TrueResult,    // 1 data (3 fails the report)
    None,          // no data either way (3 still fails the report)
};

// When a step runs.
enum class Runs {
    Always,
    Option,           // `option` on
    AnyServerOption,  // option 3, 4, 5, 9 or 11
    MediaAgentOrLibrary,
    ClientsOption34,  // report option member 34, then the client selection
    StoragePolicy,
};

struct Step {
    const char* key;  // timing key
    Runs runs;
    int option;
    int (SA::*write)();
    Reading reading;
    const char* errorLine;
};

// The sections in their order.  Section 6 (media agents) and section 8
// (clients) have their own handling in the driver.
const Step kSteps[] = {
    {"getUpdateServicePackInfo", Runs::Option, 2, &SA::getUpdateServicePackInfo, Reading::StatusSilent,
     "failed to getUpdateServicePackInfo"},
    {"getIncludeUpdateCaches", Runs::Option, 18, &SA::getRemoteUpdateCacheProperties, Reading::Status,
     "failed to getRemoteUpdateCacheProperties"},
    {"getScheduleList", Runs::Always, 0, &SA::getScheduleList, Reading::None, "failed to getScheduleList"},
    {"getHSInfo", Runs::AnyServerOption, 0, &SA::getHSInfo, Reading::Status, "failed to getHSInfo"},
    {"insertFastServerInfo", Runs::Option, 17, &SA::insertFastServerInfo, Reading::TrueResult,
     "failed to insertFastServerInfo"},
    {"getMAInfo&getIndexCacheInfo", Runs::MediaAgentOrLibrary, 0, &SA::getMAInfo, Reading::Status,
     "failed to getMAInfo"},
    {"getIndexCacheContent", Runs::Option, 24, &SA::getIndexCacheContent, Reading::Status,
     "Failed to get Index Cache Content"},
    {"getClientInfo", Runs::ClientsOption34, 0, &SA::getClientInfo, Reading::Status, "failed to getClientInfo"},
    {"getSubclientPolicyInfo", Runs::Option, 16, &SA::insertSubclientPolicyInfo, Reading::Status,
     "failed to execute insertSubclientPolicyInfo"},
    {"getStoragePolicyInfo", Runs::StoragePolicy, 0, &SA::getStoragePolicyInfo, Reading::Status,
     "failed to getStoragePolicyInfo"},
    {"getUserInfo", Runs::Option, 6, &SA::getUserInfo, Reading::Status, "failed to getUserInfo"},
    {"getComplianceInfo", Runs::Always, 0, &SA::getComplianceInfo, Reading::Status, "failed to getComplianceInfo"},
    {"getRegistryKeyInfo", Runs::Option, 25, &SA::getRegistryKeyInfo, Reading::Status,
     "failed to get Registry Key Info"},
    {"getPrePostInfo", Runs::Option, 26, &SA::getPrePostInfo, Reading::Status, "failed to get PrePost Info"},
    {"getDLPInfo", Runs::Option, 27, &SA::getDLPInfo, Reading::Status, "failed to get DLP Info"},
};

// An entity list's first entry marks all (its flags' member 0) or names one.
bool firstEntrySelects(const CNMessageBase& ro, const char* list, const char* idField) {
    if (!ro.has(list)) return false;
    const std::vector<CNMessageBase>& entries = ro.getList(list);
    if (entries.empty()) return false;
    const CNMessageBase& first = entries.front();
    if (first.has("flags") && rptcrit::counts(first.getObject("flags"), "allMark")) return true;
    return first.has(idField);
}

bool listHasEntries(const CNMessageBase& message, const char* list) {
    return message.has(list) && !message.getList(list).empty();
}

}  // namespace

genReportsStorageAssociation::genReportsStorageAssociation(unsigned long long jobId)
    : genReportBase(7731, static_cast<unsigned long>(jobId)), m_clock(std::make_shared<SteadyProfileClock>()) {
    (void)kRegistration;
    m_profiling = getRegFlag("bProfiling") != 0;
}

genReportsStorageAssociation::~genReportsStorageAssociation() = default;

void genReportsStorageAssociation::setProfileClock(std::shared_ptr<RptProfileClock> clock) {
    m_clock = clock ? std::move(clock) : std::make_shared<SteadyProfileClock>();
}

// ---- options and selections ---------------------------------------------------

bool genReportsStorageAssociation::optionOn(int member) const {
    const CNMessageBase& ro = getReportOption();
    if (!ro.has("configSummaryOptions")) return false;
    const std::string field = "flag" + std::to_string(member);
    return rptcrit::counts(ro.getObject("configSummaryOptions"), field.c_str());
}

bool genReportsStorageAssociation::mediaAgentOrLibrarySelected() const {
    const CNMessageBase& ro = getReportOption();
    if (!ro.has("mediaAgentList") || !ro.has("libraryList")) return false;
    return mediaAgentSelected() || librarySelected();
}

bool genReportsStorageAssociation::mediaAgentSelected() const {
    return firstEntrySelects(getReportOption(), "mediaAgentList", "mediaAgentId");
}

bool genReportsStorageAssociation::librarySelected() const {
    return firstEntrySelects(getReportOption(), "libraryList", "libraryId");
}

bool genReportsStorageAssociation::clientSelected() const {
    const CNMessageBase& ro = getReportOption();
    if (!ro.has("entitySelection")) return false;
    const CNMessageBase& es = ro.getObject("entitySelection");
    return rptcrit::counts(es, "allClients") || listHasEntries(es, "clientList") ||
           listHasEntries(es, "clientGroupList");
}

bool genReportsStorageAssociation::storagePolicySelected() const {
    const CNMessageBase& ro = getReportOption();
    if (!listHasEntries(ro, "storagePolicyCopyList")) return false;
    const CNMessageBase& first = ro.getList("storagePolicyCopyList").front();
    return rptcrit::counts(first, "allStoragePolicies") || first.has("storagePolicyId");
}

// ---- the driver -------------------------------------------------------------------

int32_t genReportsStorageAssociation::generateReport() {
    static const char* const fn = "genReportsStorageAssociation::generateReport";
    EvDebug log;
    {
        YVHiveCellInfo domain;
        domain.setFocus(YVPI_Focus::getFocus());
        m_hiveCellId = static_cast<int>(domain.id());
    }
    insertRptHeader();
    // Text without a header writes no criteria, but the sections list what
    // the criteria's selections hold (agent types, media agents, clients):
    // the criteria step runs all the same and writes nothing in this format.
    if (getFormat() == 5) insertReportingCriteria();

    bool noData = true;
    bool databaseFailed = false;
    bool first = true;
    // One section writer with its output held: a section with nothing to
    // show (its 2, or no true result) that did not fail leaves nothing on
    // the page; a failed one (a lookup error included) keeps what it could
    // write.
    auto runHeld = [this](int (SA::*write)(), bool trueResult) {
        const bool lookupFailedBefore = hasDatabaseError();
        SectionHold hold(*this);
        const int result = (this->*write)();
        const bool failed = result == GEN_REP_DB_ERROR || m_sectionDatabaseError ||
                            (!lookupFailedBefore && hasDatabaseError());
        const bool nothing = trueResult ? result != 1 : result == GEN_REP_NO_DATA;
        const std::string held = hold.finish(failed || !nothing);
        if (!held.empty()) writeRaw(held);
        return result;
    };
    for (const Step& step : kSteps) {
        const bool clients = step.runs == Runs::ClientsOption34;
        // The client step alone is timed inside its option test.
        if (clients && !rptcrit::counts(getReportOption(), "option34")) continue;
        profileEachFieldBegin(step.key);
        if (first) {
            // The single-field delimiter that the embedded sections receive.
            readTextReportDelimiter();
            first = false;
        }
        bool runs = false;
        switch (step.runs) {
            case Runs::Always: runs = true; break;
            case Runs::Option: runs = optionOn(step.option); break;
            case Runs::AnyServerOption:
                runs = optionOn(3) || optionOn(4) || optionOn(5) || optionOn(9) || optionOn(11);
                break;
            case Runs::MediaAgentOrLibrary: runs = mediaAgentOrLibrarySelected(); break;
            case Runs::ClientsOption34: runs = clientSelected(); break;
            case Runs::StoragePolicy: runs = storagePolicySelected(); break;
        }
        if (runs) {
            m_sectionDatabaseError = false;
            // The update status of the clients is shown with their update
            // information refreshed first.
            if (step.write == &SA::getUpdateServicePackInfo) syncClientUpdates();
            int result = runHeld(step.write, step.reading == Reading::TrueResult);
            bool counted = result == GEN_REP_SUCCESS;
            if (step.runs == Runs::MediaAgentOrLibrary && result == GEN_REP_SUCCESS && optionOn(24)) {
                // The index caches belong to the media-agent step: its result
                // is the last writer's, counted only when both gave 0.
                result = runHeld(&SA::getIndexCacheInfo, false);
                counted = result == GEN_REP_SUCCESS;
            }
            const bool failed = result == GEN_REP_DB_ERROR || m_sectionDatabaseError;
            // The tables of a whole section that the notes explain.
            if (counted) {
                if (step.write == &SA::getClientInfo) {
                    tableShown(NotedTable::Clients);
                    tableShown(NotedTable::Subclients);
                }
                if (step.write == &SA::insertSubclientPolicyInfo) tableShown(NotedTable::Subclients);
                if (step.write == &SA::getStoragePolicyInfo) tableShown(NotedTable::StoragePolicies);
                if (step.write == &SA::getUserInfo) tableShown(NotedTable::Users);
                if (step.write == &SA::getRegistryKeyInfo) tableShown(NotedTable::RegistryKeys);
            }
            switch (step.reading) {
                case Reading::Status:
                    if (counted) noData = false;
                    if ((result != GEN_REP_SUCCESS && result != GEN_REP_NO_DATA) || failed)
                        log.debug(fn, "%s", step.errorLine);
                    break;
                case Reading::StatusSilent:
                    if (counted) noData = false;
                    if (failed) log.debug(fn, "%s", step.errorLine);
                    break;
                case Reading::TrueResult:
                    if (result == 1) noData = false;
                    if (failed) log.debug(fn, "%s", step.errorLine);
                    break;
                case Reading::None:
                    if (failed) log.debug(fn, "%s", step.errorLine);
                    break;
            }
            if (failed) databaseFailed = true;
        }
        profileEachFieldEnd(step.key);
    }

    int status = noData ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
    if (databaseFailed || hasDatabaseError()) status = GEN_REP_DB_ERROR;
    if (status == GEN_REP_NO_DATA) {
        // No section had anything to show (and none of them is on the page):
        // the page is the no-data line, without notes.
        htmlInsertMessage(locText(kNoDataId).c_str(), kNoDataColour);
        setRetStatus(GEN_REP_NO_DATA);
        if (!isReportText()) htmlEndPage();
    }
    insertNotes(0);
    printProfile();
    if (hasWriteError()) status = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(status));
    return status;
}

// ---- timing facility ----------------------------------------------------------------

void genReportsStorageAssociation::profileEachFieldBegin(const char* key) {
    if (!m_profiling) return;
    m_profileStart[key] = m_clock->ticks();
}

void genReportsStorageAssociation::profileEachFieldEnd(const char* key) {
    if (!m_profiling) return;
    const long long now = m_clock->ticks();
    const unsigned long long frequency = static_cast<unsigned long long>(m_clock->frequency());
    if (frequency == 0) return;
    const auto start = m_profileStart.find(key);
    const long long elapsed = now - (start == m_profileStart.end() ? 0 : start->second);
    EvDebug log;
    const auto total = m_profileTotal.find(key);
    if (total == m_profileTotal.end()) {
        m_profileTotal[key] = elapsed;
        m_profileCount[key] = 1;
        log.debug("profileEachFieldEnd", "Profile: %s %lld seconds", key,
                  static_cast<long long>(static_cast<unsigned long long>(elapsed) / frequency));
        return;
    }
    const long long before = total->second;
    const long long after = before + elapsed;
    const unsigned long long beforeSeconds = static_cast<unsigned long long>(before) / frequency;
    const unsigned long long afterSeconds = static_cast<unsigned long long>(after) / frequency;
    // A repeated key is logged again only when this completion adds more
    // than 30 whole seconds.
    if (beforeSeconds + 30 < afterSeconds)
        log.debug("profileEachFieldEnd", "Profile: %s %lld seconds", key, static_cast<long long>(afterSeconds));
    total->second = after;
    ++m_profileCount[key];
}

void genReportsStorageAssociation::printProfile() {
    if (!m_profiling) return;
    const unsigned long long frequency = static_cast<unsigned long long>(m_clock->frequency());
    if (frequency == 0) return;
    EvDebug log;
    for (const auto& entry : m_profileTotal)
        log.debug("printProfile", "ProfileFinal: %s %lld seconds count %lld", entry.first.c_str(),
                  static_cast<long long>(static_cast<unsigned long long>(entry.second) / frequency),
                  m_profileCount[entry.first]);
}
