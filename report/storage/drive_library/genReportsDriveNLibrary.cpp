// The library and drive report (report type 7740): the driver, embedding
// and the cell pieces the sections share.
#include "genReportsDriveNLibrary.h"

#include <climits>
#include <string>

#include "EvDebug.h"
#include "rptReportRegistry.h"

namespace {

constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNoData = 0x230001E2;
// "The job counts and sizes of a library take in every job written to it,
// those of clients you may not see as well."
constexpr uint32_t kCountsOfEveryClient = 0x3D00FA2A;
constexpr const char* kNoticeColour = "#FF3366";
// Bit of the flag word that asks for the drives under each tape library.
constexpr long long kDriveDetails = 0x400;

// The report-type table builds this class for 7740.
const RptReportRegistration kRegistration("genReportsDriveNLibrary",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsDriveNLibrary(jobId); });

}  // namespace

genReportsDriveNLibrary::genReportsDriveNLibrary(unsigned long long jobId)
    : genReportBase(7740, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsDriveNLibrary::~genReportsDriveNLibrary() = default;

// ---- the run ------------------------------------------------------------------

int32_t genReportsDriveNLibrary::generateReport() {
    static const char* const fn = "genReportsDriveNLibrary::genDriveAndLibraryDetailsReport";
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    if (!isMediaAgentInstalled(&outcome)) {
        // A question the database could not answer is no "no": the report
        // stops with the database error, still without writing anything.
        if (outcome == RPT_LOOKUP_DB_ERROR) return GEN_REP_DB_ERROR;
        EvDebug().debugLvl(6, fn, "No media agent is installed in the domain.");
        return GEN_REP_NO_MEDIA_AGENT;
    }
    if (!selectionJobId(fn, "RptGetMagLibs", m_ownJobId)) return GEN_REP_FAILURE;

    insertRptHeader();
    openTable();
    int status = insertLibInfo(0, 0);
    closeTable();
    if (status != GEN_REP_SUCCESS) {
        // No library to list is no data, not a fault of the report: the page
        // is the no-data line, without notes (and the line that says rows
        // were left out for a user who may not see the whole domain).  A
        // failure is not "no data".
        if (status == GEN_REP_NO_DATA) {
            EvDebug().debugLvl(6, fn, "No library of the selection to list.");
            if (m_seen.failed())
                noteLookupError("rights check", fn,
                                "Could not check whether user [" + std::to_string(getUserId()) +
                                    "] may see every library.");
            htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
            setRetStatus(GEN_REP_NO_DATA);
            if (!isReportText()) htmlEndPage();
        } else {
            EvDebug().error(fn, "The libraries could not be listed (status [%d]).", status);
        }
    } else {
        openTable();
        status = insertLibNDiveProfInfo(0);
        closeTable();
        if (status != GEN_REP_SUCCESS) {
            EvDebug().error(fn, "insertLibNDiveProfInfo");
        } else {
            openTable();
            status = insertMAProfInfo(0);
            closeTable();
            if (status != GEN_REP_SUCCESS) EvDebug().error(fn, "insertMAProfInfo");
        }
    }
    // The jobs and sizes of a library are the library's, whoever's jobs
    // they are: a user who may not see every entity reads that they take
    // in jobs he is not shown.
    if (status == GEN_REP_SUCCESS && !m_seen.seesAll())
        htmlInsertMessage(locText(kCountsOfEveryClient).c_str(), kNoticeColour);
    insertNotes(0, nullptr);
    // A section or a lookup that met a database error: the report holds
    // what could be read and is no success.
    if (m_sectionFailed || hasDatabaseError()) return GEN_REP_DB_ERROR;
    if (status == GEN_REP_SUCCESS && hasWriteError()) return GEN_REP_FILE_ERROR;
    return status;
}

int genReportsDriveNLibrary::insertLibInfo(long long jobId, long long flags) {
    static const char* const fn = "genReportsDriveNLibrary::insertLibInfo";
    m_notAvailable = locText(kNotAvailable);
    m_embedded = jobId > 0;
    if (m_embedded) {
        // The procedures take the job id as 32 bits: a larger id names
        // another job's selection, so it is refused, never cut.
        if (jobId > INT_MAX) {
            EvDebug().error(fn, "Job id [%lld] does not fit the 32-bit input of RptGetMagLibs.", jobId);
            return GEN_REP_FAILURE;
        }
        m_nothingWritten = false;
        setReportFlags(static_cast<uint64_t>(flags));
    } else {
        if (m_ownJobId == 0 && !selectionJobId(fn, "RptGetMagLibs", m_ownJobId)) return GEN_REP_FAILURE;
        m_nothingWritten = true;
        setReportFlags(getReportFlags() | static_cast<uint64_t>(kDriveDetails));
    }
    const int id = static_cast<int>(jobId);
    const int paths = insertMagLibInfo(id, kSpan);
    if (paths > 0 && m_nothingWritten) m_nothingWritten = false;
    insertNonMagLibInfo(id, kSpan);
    return m_nothingWritten ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
}

// ---- shared pieces ------------------------------------------------------------------

int genReportsDriveNLibrary::procedureJobId(int jobId) const { return jobId > 0 ? jobId : m_ownJobId; }

void genReportsDriveNLibrary::openTable() {
    m_tableWanted = true;
    m_tableWritten = false;
}

void genReportsDriveNLibrary::tableForRows() {
    if (!m_tableWanted || m_tableWritten || !getRptFile()) return;
    m_tableWritten = true;
    if (isReportText()) {
        textInsertNewline();
        return;
    }
    // A table without the writer's open header row: every row the sections
    // write is a whole row of its own.
    writeRaw("<BR>");
    htmlStartTableCenter();
}

void genReportsDriveNLibrary::closeTable() {
    if (m_tableWritten) endTable();
    m_tableWanted = m_tableWritten = false;
}

void genReportsDriveNLibrary::separatorRow(int span) { insertEmptyRow(span, nullptr); }

void genReportsDriveNLibrary::noteSectionFailure(const char* fn, const char* source, const char* error) {
    m_sectionFailed = true;
    EvDebug().debugLvl(6, fn, "Error fetching info from %s. Error [%s]", source, error);
}

RptCell genReportsDriveNLibrary::na() {
    if (m_notAvailable.empty()) m_notAvailable = locText(kNotAvailable);
    return RptCell::value(m_notAvailable);
}

RptCell genReportsDriveNLibrary::figure(const char* text) {
    return text && *text ? RptCell::value(text) : na();
}

htmlMarkup genReportsDriveNLibrary::underlined(uint32_t captionId) const {
    htmlMarkup m;
    if (!isReportText()) m.appendRaw("<U>").appendText(locText(captionId)).appendRaw("</U>:");
    return m;
}

void genReportsDriveNLibrary::addMark(htmlMarkup& text, const std::string& mark) const {
    text.appendRaw("<SUP>", "(").appendText(mark).appendRaw("</SUP>", ")");
}

RptCell genReportsDriveNLibrary::descriptionCell(const char* text) {
    const std::string description = text ? text : "";
    if (isReportText()) return RptCell::value(description);
    if (description.empty()) return RptCell::markup(htmlMarkup());
    htmlMarkup cell = underlined(0x3D00009D);
    // The description's web addresses become links to themselves (http and
    // https only); the rest of it stays data.
    std::string linked = htmlText(description);
    getHyperLinkedDescription(linked);
    cell.appendRaw(linked, description);
    return RptCell::markup(cell);
}

std::string genReportsDriveNLibrary::reasonText(std::string text) const {
    if (isReportText()) replaceChr(text, '\n', ' ');
    return text;
}

const std::string& genReportsDriveNLibrary::jobsOfLibrary(int libId) {
    if (libId != m_jobsLib) {
        m_jobsLib = libId;
        m_jobsText.clear();
        getJobsAndThroughputText({16, 0, 0, 0, libId, 0, 0, 0}, libId, "genReportsDriveNLibrary", m_jobsText);
    }
    return m_jobsText;
}

bool genReportsDriveNLibrary::otherDomainOf(int id, int& lastId, bool& answer,
                                            bool (genReportBase::*test)(int, rptLookupOutcome*)) {
    if (id != lastId) {
        lastId = id;
        rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
        answer = (this->*test)(id, &outcome);
        // Not answered: treated as another domain's (N/A), and the report
        // ends with 3.
        if (outcome == RPT_LOOKUP_DB_ERROR) answer = true;
    }
    return answer;
}

bool genReportsDriveNLibrary::otherDomainLibrary(int libId) {
    return otherDomainOf(libId, m_domainLib, m_domainAnswer, &genReportBase::isExternalHivecellByLibraryId);
}

const char* genReportsDriveNLibrary::libraryColour(int enabled, int broken, int softState, int extAttribute) const {
    if (enabled == 0 || broken != 0 || softState == 0) return "#FF99CC";
    return (extAttribute & 0x200) ? "#FFCC99" : "#CCFFCC";
}
