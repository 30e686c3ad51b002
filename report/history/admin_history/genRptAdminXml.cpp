// The administrative job history's XML document (root Rpt_AdminJobReport):
// title, details and criteria, then one Rpt::AdminJobSummary per reported
// job, filled by the XML twin of every column the report type includes.
//
// A column's XML twin is found through its text getter (kTwins below): most
// twins set one text field from the text getter's value, the others
// (identity, status, copy, size, job type, report name, end time, the
// compliance parts, data-aging options, reason, description, events, links
// and fetched lists) set their fields themselves.  Columns without a twin
// (VM operation cells, task option and status, path type, catalog, options
// list ...) put nothing into the document.  Summary rows have no XML form
// and are left out.  Every text from the database, a job's stored documents
// or the clients is cleaned for XML 1.0 before it enters a message
// (xmlValue), so a job's message never fails for its data.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "EvDebug.h"
#include "YvText.h"
#include "genReportsAdminHistory.h"
#include "report/history/job_history/genReportsJobHistory.h"
#include "genRptXML.h"
#include "rptValueText.h"

namespace {

using X = genReportsAdminHistory;

constexpr unsigned long kSummaryKey = 399310001UL;
const CNFieldRef kJobId = {1, 1, kSummaryKey, 16793401U, 0, 0};
const CNFieldRef kCellId = {2, 2, kSummaryKey, 16793402U, 0, 0};
const CNFieldRef kCellName = {3, 3, kSummaryKey, 16793403U, 0, 0};
const CNFieldRef kWorkflowJob = {4, 7, kSummaryKey, 16793404U, 0, 0};
const CNFieldRef kParentJobId = {5, 8, kSummaryKey, 16793405U, 0, 0};
const CNFieldRef kNewMedia = {6, 12, kSummaryKey, 16793406U, 0, 0};
const CNFieldRef kStatus = {7, 13, kSummaryKey, 16793407U, 0, 0};
const CNFieldRef kState = {8, 14, kSummaryKey, 16793408U, 0, 0};
const CNFieldRef kStatusText = {9, 15, kSummaryKey, 16793409U, 0, 0};
const CNFieldRef kMountPath = {10, 19, kSummaryKey, 16793410U, 0, 0};
const CNFieldRef kLibrary = {11, 23, kSummaryKey, 16793411U, 0, 0};
const CNFieldRef kMediaAgent = {12, 27, kSummaryKey, 16793412U, 0, 0};
const CNFieldRef kStoragePolicy = {13, 31, kSummaryKey, 16793413U, 0, 0};
const CNFieldRef kCopy = {15, 39, kSummaryKey, 16793414U, 0, 0};
const CNFieldRef kBackupLevel = {16, 43, kSummaryKey, 16793415U, 0, 0};
const CNFieldRef kSizeUnit = {17, 47, kSummaryKey, 16793416U, 0, 0};
const CNFieldRef kSize = {18, 51, kSummaryKey, 16793417U, 0, 0};
const CNFieldRef kDumpFolder = {19, 55, kSummaryKey, 16793418U, 0, 0};
const CNFieldRef kJobType = {20, 59, kSummaryKey, 16793419U, 0, 0};
const CNFieldRef kAgentName = {21, 63, kSummaryKey, 16793420U, 0, 0};
const CNFieldRef kReportName = {22, 67, kSummaryKey, 16793421U, 0, 0};
const CNFieldRef kStartTime = {23, 71, kSummaryKey, 16793422U, 0, 0};
const CNFieldRef kEndTime = {24, 75, kSummaryKey, 16793423U, 0, 0};
const CNFieldRef kElapsedTime = {25, 79, kSummaryKey, 16793424U, 0, 0};
const CNFieldRef kCurrentPhase = {26, 83, kSummaryKey, 16793425U, 0, 0};
const CNFieldRef kMedia = {27, 87, kSummaryKey, 16793426U, 0, 0};
const CNFieldRef kTransferTime = {28, 91, kSummaryKey, 16793427U, 0, 0};
const CNFieldRef kThroughput = {29, 95, kSummaryKey, 16793428U, 0, 0};
const CNFieldRef kTotalMedia = {30, 99, kSummaryKey, 16793429U, 0, 0};
const CNFieldRef kSuccessfulMedia = {31, 103, kSummaryKey, 16793430U, 0, 0};
const CNFieldRef kIndexedItems = {33, 111, kSummaryKey, 16793432U, 0, 0};
const CNFieldRef kSuccessfulItems = {34, 115, kSummaryKey, 16793433U, 0, 0};
const CNFieldRef kFailedItems = {35, 119, kSummaryKey, 16793434U, 0, 0};
const CNFieldRef kSkippedItems = {36, 123, kSummaryKey, 16793435U, 0, 0};
const CNFieldRef kUser = {37, 127, kSummaryKey, 16793436U, 0, 0};
const CNFieldRef kCompliancePolicy = {38, 131, kSummaryKey, 16793437U, 0, 0};
const CNFieldRef kFailureReason = {46, 145, kSummaryKey, 16793439U, 0, 0};
const CNFieldRef kJobDescription = {49, 151, kSummaryKey, 16793442U, 0, 0};
const CNFieldRef kAssociatedEvents = {50, 155, kSummaryKey, 16793443U, 61, 46};
const CNFieldRef kBytesTransferred = {55, 160, kSummaryKey, 16793448U, 0, 0};
const CNFieldRef kBytesWritten = {56, 161, kSummaryKey, 16793449U, 0, 0};
const CNFieldRef kSearchEngine = {59, 167, kSummaryKey, 16793450U, 0, 0};
const CNFieldRef kFolderCount = {60, 171, kSummaryKey, 16793451U, 0, 0};
const CNFieldRef kMonitoringPolicy = {61, 175, kSummaryKey, 16793452U, 0, 0};

// The longest current-phase name the message takes.
constexpr size_t kPhaseChars = 4999;

// The XML twin of a text getter: a member that sets the fields itself, or
// the one text field that receives the text getter's value (nothing when
// the getter has no value).  A twin may be withheld from one report type
// whose column shows the value in HTML and text only.
struct AdminXmlTwin {
    RptCell (X::*text)(const AdminRow&);
    void (X::*xml)(const AdminRow&, CNMessageBase&);
    const CNFieldRef* field;
    long notForType1;
    long notForType2;
};

const AdminXmlTwin kTwins[] = {
    {&X::getJobId, &X::getJobIdXml, nullptr, 0, 0},
    {&X::getStatus, &X::getStatusXml, nullptr, 0, 0},
    {&X::getMountPathName, nullptr, &kMountPath, 0, 0},
    {&X::getLibrary, nullptr, &kLibrary, 0, 0},
    {&X::getMA, nullptr, &kMediaAgent, 0, 0},
    {&X::getStoragePolicy, nullptr, &kStoragePolicy, 0, 0},
    {&X::getCopy, &X::getCopyXml, nullptr, 0, 0},
    {&X::getLevel, nullptr, &kBackupLevel, 0, 0},
    {&X::getMonitoringPolicy, nullptr, &kMonitoringPolicy, 0, 0},
    {&X::getSearchEngine, nullptr, &kSearchEngine, 0, 0},
    {&X::getSize, &X::getSizeXml, nullptr, 7741, 0},
    {&X::getDumpFolder, nullptr, &kDumpFolder, 0, 0},
    {&X::getJobType, &X::getJobTypeXml, nullptr, 7724, 7794},
    {&X::getSRMAgentName, nullptr, &kAgentName, 0, 0},
    {&X::getReportType, &X::getReportTypeXml, nullptr, 0, 0},
    {&X::getStartTime, nullptr, &kStartTime, 0, 0},
    {&X::getEndTime, &X::getEndTimeXml, nullptr, 0, 0},
    {&X::getElapsedTime, nullptr, &kElapsedTime, 0, 0},
    {&X::getMedia, nullptr, &kMedia, 7741, 0},
    {&X::getTransferTime, nullptr, &kTransferTime, 7741, 0},
    {&X::getThroughput, &X::getThroughputXml, nullptr, 7741, 0},
    {&X::getTotal, nullptr, &kTotalMedia, 0, 0},
    {&X::getTotalSuccess, nullptr, &kSuccessfulMedia, 0, 0},
    {&X::getIndexedItemCount, nullptr, &kIndexedItems, 0, 0},
    {&X::getSuccessCount, nullptr, &kSuccessfulItems, 0, 0},
    {&X::getFailedCount, nullptr, &kFailedItems, 0, 0},
    {&X::getSkippedCount, nullptr, &kSkippedItems, 0, 0},
    {&X::getFoldersCount, nullptr, &kFolderCount, 0, 0},
    {&X::getUser, nullptr, &kUser, 0, 0},
    {&X::getBytesTransferred, &X::getBytesTransferredXml, nullptr, 0, 0},
    {&X::getWriteSize, &X::getWriteSizeXml, nullptr, 0, 0},
    {&X::getCompliancePolicy, nullptr, &kCompliancePolicy, 0, 0},
    {&X::getSearchInfo, &X::getSearchInfoXml, nullptr, 0, 0},
    {&X::getTaggingInfo, &X::getTaggingInfoXml, nullptr, 0, 0},
    {&X::getMossInfo, &X::getMossInfoXml, nullptr, 0, 0},
    {&X::getResultSetInfo, &X::getResultSetInfoXml, nullptr, 0, 0},
    {&X::getLegalHoldInfo, &X::getLegalHoldInfoXml, nullptr, 0, 0},
    {&X::getInfoMgtJobFiles, &X::getInfoMgtJobFilesXml, nullptr, 0, 0},
    {&X::getInfoMgtJobFailedFiles, &X::getInfoMgtJobFailedFilesXml, nullptr, 0, 0},
    {&X::getDataAgingOptions, &X::getDataAgingOptionsXml, nullptr, 0, 0},
    {&X::getIndexedItems, &X::getIndexedItemsXml, nullptr, 0, 0},
    {&X::getFailedItems, &X::getFailedItemsXml, nullptr, 0, 0},
    {&X::getEraseObjects, &X::getEraseObjectsXml, nullptr, 0, 0},
    {&X::getFailureReason, &X::getFailureReasonXml, nullptr, 0, 0},
    {&X::getJobDescription, &X::getJobDescriptionXml, nullptr, 0, 0},
    {&X::getAssociatedEvents, &X::getAssociatedEventsXml, nullptr, 0, 0},
};

const AdminXmlTwin* twinOf(const AdminColumn& column, long type) {
    for (const AdminXmlTwin& t : kTwins)
        if (t.text == column.text) return (type == t.notForType1 || type == t.notForType2) ? nullptr : &t;
    return nullptr;
}

std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// ---- the document ----------------------------------------------------------------------

void genReportsAdminHistory::fillJobSummary(const AdminRow& row, CNMessageBase& summary) {
    RptColumnTable<genReportsAdminHistory, RptAdminHistoryInfo_t> jobTable(*this, adminJob, adminJobRows);
    fillJobSummary(row, summary, jobTable.includedColumns());
}

void genReportsAdminHistory::fillJobSummary(const AdminRow& row, CNMessageBase& summary,
                                            const std::vector<const AdminColumn*>& columns) {
    const long type = getType();
    // Counts of one job never show for another (the count cell sets them).
    m_failedItems = m_successItems = m_skippedItems = m_folderItems = -1;
    for (const AdminColumn* c : columns) {
        const AdminXmlTwin* twin = twinOf(*c, type);
        if (!twin) continue;
        if (twin->xml) {
            (this->*(twin->xml))(row, summary);
            continue;
        }
        const RptCell cell = (this->*(twin->text))(row);
        if (cell.hasValue())
            setXmlValue(summary, *twin->field, xmlValue(cell.plain()));
        else if (fieldInEveryRow(*c))
            setXmlValue(summary, *twin->field, std::string());
    }
}

bool genReportsAdminHistory::fieldInEveryRow(const AdminColumn& column) const {
    // The columns that have a cell or a field in every job row of the page
    // and the text: the table's own, and the optional ones selected (a
    // line under the row has its field in the text).
    const int kind = adminRuleKind(column.rule);
    return kind == 0 ||
           ((kind == 1 || kind == 2) && isOptionSelected(column.captionId, static_cast<int64_t>(getReportFlags())));
}

int genReportsAdminHistory::genAdminHistoryDetailsXml() {
    static const char* const fn = "genReportsAdminHistory::genAdminHistoryDetailsXml";
    EvDebug log;
    RptColumnTable<genReportsAdminHistory, RptAdminHistoryInfo_t> jobTable(*this, adminJob, adminJobRows);
    const std::vector<const AdminColumn*>& columns = jobTable.includedColumns();
    RptAdminHistoryInfo rec(nullptr);
    RptAdminHistoryInfo_t* row = rec.getDataPtr();
    int reportJob = 0;
    if (!selectionJobId(fn, "RptAdminHistoryInfo", reportJob)) return GEN_REP_FAILURE;

    writeRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_AdminJobReport>\n");
    insertReportTitleXml();
    insertReportDetailsXml();
    insertReportCriteriaXml();
    insertRightsNoticeXml();

    rec.setValues(reportJob);
    const int64_t flags = static_cast<int64_t>(getReportFlags());
    long rowsRead = 0;
    bool serialiseFailed = false;
    std::string text;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        ++rowsRead;
        // Summary rows belong to the HTML and text summary table only.
        if (row->o_rowType > 0) return;
        if (row->o_status == 0 && filterRunningJobs(flags, row->o_state)) return;
        CNMessageBase summary("Rpt::AdminJobSummary");
        fillJobSummary(*row, summary, columns);
        if (summary.serialize(text, false) != 0) {
            // A job that cannot be written is a failure, never a silently
            // missing part.
            if (!serialiseFailed)
                log.error(fn, "Failed to serialize the summary of job [%d].", static_cast<int>(row->o_jobId));
            serialiseFailed = true;
            return;
        }
        text += "\n";
        rptRemoveXmlDeclarations(text);
        writeRaw(text);
    });
    // Without a row the document says so, as the page does.
    if (rc == 0 && rowsRead == 0) insertReportMessageXml();
    // The document is ended and its file closed on every way out.
    writeRaw("</Rpt_AdminJobReport>");
    closeReportFile();
    if (rc != 0) {
        log.error(fn, "Error fetching admin history for task [%ld]. Error [%s]", genReportBase::getJobId(),
                  rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (rowsRead == 0) {
        log.debug("genReportsAdminHistoryXml::genAdminHistoryDetails", "no row found for [%ld] in RptAdminHistoryInfo",
                  genReportBase::getJobId());
        setRetStatus(GEN_REP_NO_DATA);
        return GEN_REP_NO_DATA;
    }
    if (serialiseFailed) return GEN_REP_FAILURE;
    return hasDatabaseError() ? GEN_REP_DB_ERROR : GEN_REP_SUCCESS;
}

std::string genReportsAdminHistory::xmlValue(const std::string& text) {
    // Through the wide form: a byte that starts no character becomes U+FFFD;
    // surrogates, U+FFFE, U+FFFF and numbers beyond U+10FFFF are no
    // characters at all and go, as control characters do.
    std::wstring wide = rptvt::utf8ToWide(text.c_str());
    wide.erase(std::remove_if(wide.begin(), wide.end(),
                              [](wchar_t c) {
                                  const uint32_t cp = static_cast<uint32_t>(c);
                                  return (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF ||
                                         cp > 0x10FFFF;
                              }),
               wide.end());
    return genReportsJobHistory::xmlText(rptvt::wideToUtf8(wide.c_str()));
}

// ---- the XML twins that set their fields themselves ------------------------------------

void genReportsAdminHistory::getJobIdXml(const AdminRow& row, CNMessageBase& summary) {
    summary.setInt64(kJobId, row.o_jobId);
    summary.setInt64(kCellId, row.o_hivecellId);
    if (row.o_hivecellId > 2) summary.setString(kCellName, xmlValue(row.o_cellName));
    if (getType() == 7741) summary.setString(kParentJobId, xmlValue(orEmpty(row.o_parentJobid)));
    if (getType() == 7775 && row.o_AC_NewMediaFlag != 0) summary.setInt64(kNewMedia, 1);
    summary.setInt64(kWorkflowJob, row.o_initFrom == 3 ? 1 : 0);
}

void genReportsAdminHistory::getStatusXml(const AdminRow& row, CNMessageBase& summary) {
    summary.setInt64(kStatus, row.o_status);
    summary.setInt64(kState, row.o_state);
    summary.setString(kStatusText, xmlValue(getStatus(row).plain()));
}

void genReportsAdminHistory::getCopyXml(const AdminRow& row, CNMessageBase& summary) {
    // As the copy's cell: a job of no copy in particular copies all.
    setXmlValue(summary, kCopy, xmlValue(getCopy(row).plain()));
}

void genReportsAdminHistory::getSizeXml(const AdminRow& row, CNMessageBase& summary) {
    const std::string caption = sizeUnitLabel();
    if (!caption.empty() && !summary.isSet(kSizeUnit)) summary.setString(kSizeUnit, caption);
    summary.setString(kSize, xmlValue(sizeCell(row, true).plain()));
}

void genReportsAdminHistory::getThroughputXml(const AdminRow& row, CNMessageBase& summary) {
    summary.setString(kThroughput, xmlValue(throughputCell(row, true).plain()));
}

void genReportsAdminHistory::getJobTypeXml(const AdminRow& row, CNMessageBase& summary) {
    if (row.o_opType == 0) {
        // A job without an operation type shows the first type's name.
        char buffer[1024] = "";
        summary.setString(kJobType, getAdminTypeName(buffer, sizeof buffer, 1));
        return;
    }
    summary.setString(kJobType, xmlValue(getJobType(row).plain()));
}

void genReportsAdminHistory::getReportTypeXml(const AdminRow& row, CNMessageBase& summary) {
    if (row.o_opType != 95) summary.setString(kReportName, xmlValue(orEmpty(row.o_reportName)));
}

void genReportsAdminHistory::getEndTimeXml(const AdminRow& row, CNMessageBase& summary) {
    if (row.o_status != 0) {
        summary.setString(kEndTime, xmlValue(getEndTime(row).plain()));
        return;
    }
    std::string phase = xmlValue(orEmpty(row.o_currentPhaseName));
    platform::utf8Cut(phase, kPhaseChars);
    summary.setString(kCurrentPhase, phase);
}

void genReportsAdminHistory::getBytesTransferredXml(const AdminRow& row, CNMessageBase& summary) {
    summary.setInt64(kBytesTransferred, row.o_nwTransBytes);
}

void genReportsAdminHistory::getWriteSizeXml(const AdminRow& row, CNMessageBase& summary) {
    summary.setInt64(kBytesWritten, row.o_dataWritten);
}

void genReportsAdminHistory::getFailureReasonXml(const AdminRow& row, CNMessageBase& summary) {
    const char* reason = failureReasonShown(row);
    if (reason && *reason)
        summary.setString(kFailureReason, xmlValue(reason));
    else if (getReportFlags() & 0x40000)
        setXmlValue(summary, kFailureReason, std::string());
}

void genReportsAdminHistory::getJobDescriptionXml(const AdminRow& row, CNMessageBase& summary) {
    const char* description = jobDescriptionShown(row);
    if (description && *description)
        summary.setString(kJobDescription, xmlValue(description));
    else if (getReportFlags() & 0x8000000000000ULL)
        setXmlValue(summary, kJobDescription, std::string());
}

void genReportsAdminHistory::getAssociatedEventsXml(const AdminRow& row, CNMessageBase& summary) {
    if (!(getReportFlags() & 0x4000)) return;
    std::vector<CNMessageBase> events;
    getEventInfo(static_cast<long long>(row.o_jobId), &events);
    for (const CNMessageBase& event : events) {
        CNMessageBase* entry = summary.addObject(kAssociatedEvents);
        if (!entry) return;
        *entry = event;
        for (const char* text : {"client", "subsystem", "time", "text"})
            if (entry->has(text)) entry->setString(text, xmlValue(entry->getString(text)));
    }
}
