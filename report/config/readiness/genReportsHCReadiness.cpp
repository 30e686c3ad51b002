// The readiness report (report type 7791): driver, request, summary and the
// status rule.
#include "genReportsHCReadiness.h"

#include <climits>
#include <string>

#include "Db/Proc/RptHCReadinessCheck.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"
#include "EvSecurityMgr.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kNoDataColour = "#FF3366";

// Report flag word bits.
constexpr uint64_t kNetworkCheck = 0x1;
constexpr uint64_t kResourceCheck = 0x2;
constexpr uint64_t kIndexCacheCheck = 0x4;
constexpr uint64_t kProblemsOnly = 0x100000;

// The report-type table builds this class for 7791.
const RptReportRegistration kRegistration("genReportsHCReadiness",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsHCReadiness(jobId); });

}  // namespace

genReportsHCReadiness::genReportsHCReadiness(unsigned long long jobId)
    : genReportBase(7791, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsHCReadiness::~genReportsHCReadiness() = default;

int genReportsHCReadiness::combineSectionResults(std::initializer_list<int> results) {
    bool allZero = true;
    for (int r : results) {
        if (r == 1) return GEN_REP_SUCCESS;
        if (r != 0) allZero = false;
    }
    return allZero ? GEN_REP_NO_DATA : GEN_REP_FAILURE;
}

int genReportsHCReadiness::combineApplicationResults(std::initializer_list<int> results) {
    bool failed = false;
    for (int r : results) {
        if (r == 1) return 1;
        if (r == -1) failed = true;
    }
    return failed ? -1 : 0;
}

uint32_t genReportsHCReadiness::readinessOptions() const {
    const CNMessageBase& options = getReportOption().getObject("readinessOptions");
    if (!options.has("mask")) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(options.getInt64("mask")) & 0xFFFFFFFFu);
}

bool genReportsHCReadiness::failuresOnly() const {
    const CNMessageBase& options = getReportOption().getObject("readinessOptions");
    return options.has("failuresOnly") && options.getInt64("failuresOnly") != 0;
}

const htmlMarkup* genReportsHCReadiness::setValue(htmlMarkup value) {
    valueText = std::move(value);
    return &valueText;
}

const htmlMarkup* genReportsHCReadiness::setValueText(const std::string& text) {
    return setValue(htmlMarkup::text(text));
}

bool genReportsHCReadiness::userSeesMediaAgent(EvVisibilityCheck& check, uint64_t mediaAgentId) {
    if (getUserId() == 0) return true;
    const bool yes = check.canSeeMediaAgent(getUserId(), mediaAgentId);
    if (check.lastError() != 0)
        noteLookupError(
            "media agent visibility", "genReportsHCReadiness::insertIndexCacheReadiness",
            rptvt::formatText("Failed to check the visibility of media agent [%llu] for user [%ld]. "
                              "Error [%d]",
                              static_cast<unsigned long long>(mediaAgentId), getUserId(), check.lastError()));
    return yes;
}

bool genReportsHCReadiness::userSeesLibrary(EvVisibilityCheck& check, uint64_t libraryId) {
    if (getUserId() == 0) return true;
    const bool yes = check.canSeeLibrary(getUserId(), libraryId);
    if (check.lastError() != 0)
        noteLookupError("library visibility", "genReportsHCReadiness::insertSpaceRequirementSummary",
                        rptvt::formatText("Failed to check the visibility of library [%llu] for user [%ld]. "
                                          "Error [%d]",
                                          static_cast<unsigned long long>(libraryId), getUserId(), check.lastError()));
    return yes;
}

int32_t genReportsHCReadiness::generateReport() {
    // 1. Header and criteria: the flag word and the media-agent selection.
    // They are the criteria section's alone: without a header block (format
    // 5) the flag word stays 0, whatever was loaded before the run.
    setReportFlags(0);
    insertRptHeader();
    // The readiness procedures take the job id as a 32-bit number: a larger
    // id would name another job, so it is refused rather than cut.
    const unsigned long long jobId = static_cast<unsigned long>(getJobId());
    if (jobId > static_cast<unsigned long long>(INT_MAX)) {
        EvDebug log;
        log.error("genReportsHCReadiness::generateReport",
                  "Job id [%llu] does not fit the 32-bit input of the readiness procedures; no readiness check.",
                  jobId);
        htmlInsertMessage(locTextArgs(kJobIdTooLargeNoticeId, {std::to_string(jobId)}).c_str(), kNoDataColour);
        insertNotes(0, nullptr);
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    // 2. The request and the check.
    hcrId = startReadinessCheck();
    // 3. Summary; 4. its copy into the header file.
    insertSummary();
    const long emailType = getEmailType();
    if (!(skipCopySummaryToHeader() && (emailType == 2 || emailType == 3))) copyToHeader();

    const uint64_t flags = getReportFlags();
    // 5. Space requirements (result not used).
    if (flags & kResourceCheck) insertSpaceRequirementSummary();
    // 6. Network resources and replication sets.
    int network = 0, replication = 0, application = 0, indexCache = 0;
    if (flags & (kNetworkCheck | kResourceCheck)) {
        network = insertNetworkResourceReadiness();
        replication = insertRepSetReadiness();
    }
    // 7. Applications, always.
    application = insertApplicationReadiness();
    // 8. Index caches.
    if (readinessEngine && !getSelectedMediaAgentIds().empty() && (flags & kIndexCacheCheck))
        indexCache = insertIndexCacheReadiness();

    // 9. The status.
    int status = combineSectionResults({network, replication, application, indexCache});
    if (status != GEN_REP_SUCCESS) {
        // A request that could not be registered is a database error; a check
        // that failed is a failure, not "nothing to show".
        if (m_registrationFailed)
            status = GEN_REP_DB_ERROR;
        else if (m_checkFailed)
            status = GEN_REP_FAILURE;
    } else if (m_registrationFailed) {
        status = GEN_REP_DB_ERROR;
    }
    if (status == GEN_REP_NO_DATA) {
        htmlInsertMessage(locText(kNoDataMessageId).c_str(), kNoDataColour);
        setRetStatus(GEN_REP_NO_DATA);
        // No notes for a report without data; the page is still ended.
        if (isReportHTML() && !isTextCode()) htmlEndPage();
    }
    // 10. Notes and legend, then the file is closed.
    insertNotes(0, nullptr);
    if (hasWriteError()) status = GEN_REP_FILE_ERROR;
    if (status != GEN_REP_NO_DATA) setRetStatus(static_cast<genRepStatus>(status));
    return status;
}

int genReportsHCReadiness::startReadinessCheck() {
    static const char* const fn = "genReportsHCReadiness::startReadinessCheck";
    EvDebug log;
    RptHCReadinessCheck rec(nullptr);
    int rc = rec.setValues(static_cast<int>(getJobId()), 0, rightsUserId(fn), "");
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc != 0) {
        log.error(fn, "getOneRow failed from RPTHCReadinessRequest: %s", rec.getErrorStr(rc));
        m_registrationFailed = true;
        return 0;
    }
    hcrId = rec.getDataPtr()->o_HCRId;

    const uint64_t reportFlags = getReportFlags();
    const uint32_t options = readinessOptions();
    unsigned long engineFlags =
        static_cast<unsigned long>(reportFlags & (kNetworkCheck | kResourceCheck | kIndexCacheCheck));
    if (options & 0x1) engineFlags |= 0x08 | 0x10 | 0x40;
    if (options & 0x2) engineFlags |= 0x20;

    std::vector<unsigned long> mediaAgents;
    for (uint64_t id : getSelectedMediaAgentIds()) mediaAgents.push_back(static_cast<unsigned long>(id));
    readinessEngine = std::make_unique<EvHiveCellReadiness>(static_cast<unsigned long>(hcrId), engineFlags,
                                                            static_cast<unsigned long>(getLocaleId()), mediaAgents,
                                                            static_cast<unsigned long>(getUserId()));
    if (readinessEngine->performReadinessCheck(false)) return hcrId;
    log.error(fn, "performReadinessCheck() with [HCRID:%d] failed.", hcrId);
    m_checkFailed = true;
    return 0;
}

void genReportsHCReadiness::insertSummary() {
    OfflineEntitiesCount counts;
    if (!readinessEngine || !readinessEngine->getOfflineEntitiesCount(static_cast<int>(getJobId()), counts)) return;
    // The engine counts what the job's user may see: a user who may see no
    // client, library, drive or media agent has no summary (a table of
    // noughts would stand above the page's no-data line).
    if (counts.firstA == 0 && counts.firstB == 0 && counts.firstC == 0 && counts.firstD == 0) return;
    // Like every section, the summary starts its file of a multi-file report
    // only when it has rows: a report without data keeps its no-data line in
    // the report file, with no empty section file beside it.
    if (isMultiFileReport() && !startNewReportFile(0)) return;

    insertTableTitle(static_cast<uint32_t>(0x3D000020), 3);
    startRow(nullptr);
    insertTableHeader(static_cast<uint32_t>(0x3D00053D), 1, 1);
    insertTableHeader(static_cast<uint32_t>(0x3D0000A7), 1, 1);
    insertTableHeader(static_cast<uint32_t>(0x3D0006AC), 1, 1);
    endRow();
    const struct {
        uint32_t label;
        int32_t first, second;
    } rows[] = {
        {0x3D0007E1, counts.firstD, counts.secondD},
        {0x3D00005D, counts.firstA, counts.secondA},
        {0x3D000072, counts.firstB, counts.secondB},
        {0x3D000116, counts.firstC, counts.secondC},
    };
    const bool text = isReportText();
    for (const auto& r : rows) {
        if (!text) startRow(nullptr);
        insertMsgData(r.label, kWhite, "LEFT", 1, 1);
        insertData(r.first, kWhite, "RIGHT", 1, 1, false);
        insertData(r.second, kWhite, "RIGHT", 1, 1, false);
        endRow();
    }
    if (!isMultiFileReport()) endTable();
}
