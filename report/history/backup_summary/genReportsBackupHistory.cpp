// The backup job summary report: the object, its settings and work folder,
// and the run (summary table, job table, notes).
#include "genReportsBackupHistory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CNMessageRegistry.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "rptConfigRecords.h"
#include "rptCriteria.h"
#include "report/history/rptRemoteClientFiles.h"
#include "rptReportRegistry.h"
#include "rptValueText.h"
#include "yvReportInfoServer.h"

namespace {

constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kNoDataId = 0x230001E2;
// "No replication jobs were found for the selected criteria."
constexpr uint32_t kNoReplicationJobsId = 0x3D00FA28;
// "No replication jobs of a client you may see were found for the selected
// criteria."
constexpr uint32_t kNoReplicationJobsSeenId = 0x3D00FA29;
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kHeaderColour = "#CCCCCC";
constexpr const char* kAlertColour = "#FF3366";

// The static object's constructor gets the factory under this class's name, so the report can be
// created by name and two numbers without its caller including this class. The object comes from
// new, so whoever receives it has to delete it.
const RptReportRegistration kRegistration(
    "genReportsBackupHistory", [](unsigned long long reportType, unsigned long long jobId) -> genReportBase* {
        return new genReportsBackupHistory(static_cast<unsigned long>(reportType), static_cast<unsigned long>(jobId));
    });

// The summary count columns of the option layout, in cell order after the
// total: field of 23.1.2 (the job-state switches), header id.
struct SummaryCount {
    // This number is looked up in two ways: as "state" plus the number in the job-state options
    // (summaryCountSelected), and in the switch of summaryCountValue. A new entry needs a case
    // there, or its cell shows 0.
    int field;
    uint32_t headerId;
};
// Three loops walk this table: writeSummaryHeader for the captions, summaryHeaderCells for the
// title's width and insertSummaryInfo for the values. All three leave out field 13 while skipped
// jobs count as not run and drop the states that are not selected. Changing that condition in one
// place only shifts values under the wrong captions.
const SummaryCount kSummaryCounts[] = {
    {2, 0x3D00023C}, {4, 0x3D00023D}, {10, 0x3D000AC2}, {5, 0x3D000424}, {3, 0x3D000094},  {6, 0x3D000095},
    {7, 0x3D00023A}, {9, 0x3D000417}, {13, 0x3D000E32}, {8, 0x3D000418}, {12, 0x3D000D08},
};

// Works by subtraction, since the row has no count of its own for these jobs. With 20 in total, 12
// successful, 2 partly successful, 1 active, 1 not run, 1 killed, 1 in o_bkpTime and the rest 0,
// the result is 20-12-2-1-1-1-1 = 2; without withBkpTime it is 3. A negative value in one of the
// tested counts gives 0 instead of a distorted difference.
int unsuccessful(const RptBkpHistoryInfo_t& r, bool withBkpTime) {
    if (r.o_total < 0 || r.o_success < 0 || r.o_partSuc < 0 || r.o_active < 0 || r.o_state < 0 || r.o_skipped < 0 ||
        r.o_committed < 0)
        return 0;
    return r.o_total - r.o_success - r.o_partSuc - r.o_active - r.o_noRun - r.o_killed - r.o_state -
           (withBkpTime ? r.o_bkpTime : 0) - r.o_skipped - r.o_committed;
}

// Field 3 is the one count that is calculated here; the other cases read the row as the query
// delivered it. An unknown field yields 0, so the cell is still written and the columns stay
// aligned.
long long summaryCountValue(const RptBkpHistoryInfo_t& r, int field) {
    switch (field) {
        case 2: return r.o_success;
        case 4: return r.o_partSuc;
        case 10: return r.o_bkpTime;
        case 5: return r.o_killed;
        case 3: return unsuccessful(r, true);
        case 6: return r.o_active;
        case 7: return r.o_state;
        case 9: return r.o_noRun;
        case 13: return r.o_skipped;
        case 8: return r.o_noBkp;
        case 12: return r.o_committed;
        default: return 0;
    }
}

}  // namespace

using B = genReportsBackupHistory;

const char* const statusGroup[6] = {"#FFFFFF", "#66ABDD", "#CC99FF", "#FF99CC", "#CCFFCC", "#FF3366"};

// header, rule, condensed, kind, externalNA, alignment, text getter
const BackupJobColumn backupJob_Native_Template[] = {
    {0x3D00005C, 0, true, 0, false, "LEFT", &B::getHivecell, nullptr},
    {0x3D0000C8, 0, true, 0, false, "LEFT", &B::getTmZone, nullptr},
    {0x3D000088, 0, true, 0, false, "LEFT", &B::getClient, &B::getClientXml},
    {0x3D000420, 0, false, 1, false, "LEFT", &B::getClientGroupsDetails, &B::getClientGroupsDetailsXml},
    {0x3D000089, 2, true, 0, false, "LEFT", &B::getAppType, &B::getAppTypeXml},
    {0x3D00008B, 1, true, 0, false, "LEFT", &B::getInstance, &B::getInstanceXml},
    {0x3D00008C, 1, true, 0, false, "LEFT", &B::getBackupset, &B::getBackupsetXml},
    {0x3D0004EC, 7792, true, 0, false, "LEFT", &B::getBackupset, &B::getBackupsetXml},
    {0x3D00008D, 2, true, 0, false, "LEFT", &B::getSubclient, &B::getSubclientXml},
    {0x3D000280, 0, false, 1, false, "LEFT", &B::getStoragePolicy, &B::getStoragePolicyXml},
    {0x3D000892, 0, true, 0, false, "CENTER", &B::getJobId, &B::getJobIdXml},
    {0x3D000065, 0, true, 0, false, "CENTER", &B::getStatus, &B::getStatusXml},
    {0x3D00093E, 0, false, 0, false, "LEFT", &B::getScheduleName, nullptr},
    {0x3D00007E, 0, true, 0, false, "LEFT", &B::getLevel, &B::getLevelXml},
    {0x3D0004B7, 3, true, 0, true, "LEFT", &B::getScanType, &B::getScanTypeXml},
    {0x3D000081, 0, false, 0, false, "LEFT", &B::getStartTime, &B::getStartTimeXml},
    {0x3D00034D, 1, false, 0, false, "LEFT", &B::getWriteStartTime, &B::getWriteStartTimeXml},
    {0x3D00008E, 0, false, 0, false, "LEFT", &B::getEndTime, &B::getEndTimeXml},
    {0x3D00034E, 1, false, 0, false, "LEFT", &B::getWriteEndTime, &B::getWriteEndTimeXml},
    {0x3D00027D, 0, false, 1, false, "LEFT", &B::getUser, &B::getUserXml},
    {0x3D00073F, 3, true, 0, true, "RIGHT", &B::getSizeOfApplication, &B::getSizeOfApplicationXml},
    {0x3D0004F2, 1, true, 0, false, "RIGHT", &B::getSizeOfTransferredData, &B::getSizeOfTransferredDataXml},
    {0x3D000AA3, 3, true, 0, false, "RIGHT", &B::getSizeOnMedia, &B::getSizeOnMediaXml},
    {0x3D000A7D, 3, true, 0, false, "RIGHT", &B::getSpaceSavingPercent, &B::getSpaceSavingPercentXml},
    {0x3D000C7E, 4, true, 0, false, "RIGHT", &B::getStubSize, &B::getStubSizeXml},
    {0x3D00073E, 3, true, 0, false, "RIGHT", &B::getSizeChange, &B::getSizeChangeXml},
    {0x3D000083, 1, false, 0, false, "RIGHT", &B::getTransferTime, &B::getTransferTimeXml},
    {0x3D000106, 1, false, 0, false, "RIGHT", &B::getCurrentTransferTime, &B::getCurrentTransferTimeXml},
    {0x3D000086, 1, true, 0, false, "RIGHT", &B::getThroughput, &B::getThroughputXml},
    {0x3D000107, 1, false, 0, false, "RIGHT", &B::getCurrentThroughput, &B::getCurrentThroughputXml},
    {0x3D0006AA, 1, false, 0, true, "RIGHT", &B::getObjects, &B::getObjectsXml},
    {0x3D0000C1, 7716, false, 0, false, "LEFT", &B::getKRDestination, &B::getKRDestinationXml},
    {0x3D000091, 1, false, 0, false, "RIGHT", &B::getFailedFiles, &B::getFailedFilesXml},
    {0x3D000090, 1, false, 0, false, "RIGHT", &B::getFailedFolders, &B::getFailedFoldersXml},
    {0x3D000278, 0, false, 1, false, "LEFT", &B::getMedia, &B::getMediaXml},
    {0x3D000115, 0, false, 1, false, "LEFT", &B::getDrive, &B::getDriveXml},
    {0x3D000116, 0, false, 1, false, "LEFT", &B::getMA, &B::getMAXml},
    // Retention, content, reasons, events, attempts and job details
    // (genRptBackupReasons.cpp); options, logs, lists, virtual machines and
    // reference copies come with the detail sections (no text yet).
    {0x3D0007CC, 0, false, 1, false, "LEFT", &B::getRetentionPeriod, &B::getRetentionPeriodXml},
    {0x3D0007DF, 0, false, 1, false, "LEFT", &B::getRetentionType, &B::getRetentionTypeXml},
    {0x3D00027C, 0, false, 2, false, "LEFT", &B::getContents, &B::getScContentXml},
    {0x3D0004B8, 2, false, 2, false, "LEFT", &B::getScanTypeChangeReason, &B::getScanTypeChangeReasonXml},
    {0x3D000C6C, 2, false, 2, false, "LEFT", &B::getSystemStateSkipReason, &B::getSystemStateSkipReasonXml},
    {0x3D00027E, 0, false, 2, false, "LEFT", &B::getFailureReason, &B::getFailureReasonXml},
    {0x3D000A94, 0, false, 2, false, "LEFT", &B::getJobDescription, &B::getJobDescriptionXml},
    {0x3D000A8F, 0, false, 2, false, "LEFT", &B::getClientDescription, &B::getClientDescriptionXml},
    {0x3D000A90, 0, false, 2, false, "LEFT", &B::getIdaDescription, &B::getIdaDescriptionXml},
    {0x3D000A92, 0, false, 2, false, "LEFT", &B::getBkpsetDescription, &B::getBkpsetDescriptionXml},
    {0x3D000A91, 0, false, 2, false, "LEFT", &B::getInstanceDescription, &B::getInstanceDescriptionXml},
    {0x3D000A93, 0, false, 2, false, "LEFT", &B::getSubClientDescription, &B::getSubClientDescriptionXml},
    {0x3D00027F, 0, false, 2, true, "LEFT", &B::getAssociatedEvents, &B::getAssociatedEventsXml},
    {0x3D000350, 0, false, 2, false, "LEFT", &B::getJobAttempts, &B::getJobAttemptsXml},
    {0x3D000279, 0, false, 3, true, "LEFT", &B::getOptionsList, &B::getOptionsListXml},
    {0x3D000ABA, 0, false, 3, false, "LEFT", &B::getDB2LogDetails, &B::getDB2LogDetailsXml},
    {0x3D000826, 0, false, 3, false, "LEFT", &B::getJobDetails, &B::getJobDetailsXml},
    {0x3D00037C, 0, false, 3, true, "LEFT", &B::getArchivedMsg, &B::getArchivedMsgXml},
    {0x3D00027A, 0, false, 3, true, "LEFT", &B::getFailedFileList, &B::getFailedFileListXml},
    {0x3D000481, 0, false, 3, false, "LEFT", &B::getContentIndexingFailure, &B::getContentIndexingFailureXml},
    {0x3D000AD6, 0, false, 3, false, "LEFT", &B::getStubbedFileList, &B::getStubbedFileListXml},
    {0x3D000B5A, 0, false, 2, true, "LEFT", &B::getVMSpecDetails_V10, &B::getVMSpecDetailsXML_V10},
    {0x3D000C70, 0, false, 2, false, "LEFT", &B::getReferenceCopyCriteria, &B::getReferenceCopyCriteriaXml},
    {0x3D000C71, 0, false, 2, false, "LEFT", &B::getReferenceCopyAssociation, &B::getReferenceCopyAssociationXml},
    {0, 0, false, 0, false, nullptr, nullptr, nullptr},
};
// The table ends with a row of zeros and null pointers, which the subtraction leaves out of the
// count. A new column has to go before that row.
const size_t backupJobColumnCount = sizeof backupJob_Native_Template / sizeof backupJob_Native_Template[0] - 1;
const BackupJobColumn* const backupJob = backupJob_Native_Template;

// Gives the share of whole that part does not need, between the two texts: 200 and 50 with " ("
// and ")" give 75 percent in brackets after a blank. It divides by whole, so whole must not be 0;
// insertSummaryInfo calls it only when whole is at least 1 and part is smaller, which also keeps
// the result above 0.
std::string savingPercentText(long long whole, long long part, const char* lead, const char* tail) {
    const float saving = (static_cast<float>(whole) - static_cast<float>(part)) / static_cast<float>(whole) * 100.0f;
    std::string text = lead;
    rptvt::appendFixed(text, static_cast<double>(saving), 2);
    text += '%';
    return text += tail;
}

// Answers true for the exact text "true" only; a setting that is not found, or holds another
// spelling, counts as false. The key is narrowed character by character for the lookup message,
// which works because the keys passed are plain ASCII.
bool isAdvancedSettingTrue(genReportBase& report, const wchar_t* key, const wchar_t* path) {
    std::wstring value;
    const int rc = getAdvanceSettingValue(key, path, L"BOOLEAN", 3, 2, value);
    std::string name;
    for (const wchar_t* k = key; *k; ++k) name += static_cast<char>(*k);
    return report.lookupFound(rc, "isAdvancedSettingTrue", ("the setting " + name).c_str()) && value == L"true";
}

// The flag is cleared before the lookup, so a missing setting, or a value other than 1, leaves it
// false whatever the caller's variable held.
void setSkipRMANFlag(bool& flag) {
    flag = false;
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    unsigned long long value = 0;
    if (info.getNumber("Reports", "bSkipRMANLog", &value) && value == 1) flag = true;
    EvDebug log;
    log.debugLvl(6, "setSkipRMANFlag", "Got skip flag [%ld],%s skip RMAN for Oracle failed file list",
                 static_cast<long>(value), flag ? "" : "Don't ");
}

// Both settings are read once per report object, so a change made while a report runs has no
// effect on it. The skipped-jobs setting works the other way round from isAdvancedSettingTrue: it
// defaults to true, and only the exact text "false" turns it off.
genReportsBackupHistory::genReportsBackupHistory(unsigned long reportType, unsigned long jobId)
    : genReportBase(reportType, jobId) {
    (void)kRegistration;
    setSkipRMANFlag(m_skipRMANLog);
    m_includeSkippedInNoRun = true;
    std::wstring value;
    const int rc = getAdvanceSettingValue(L"bIncludeSkippedInNoRun", L"HiveServDB.Console", L"BOOLEAN", 3, 2, value);
    if (lookupFound(rc, "genReportsBackupHistory::genReportsBackupHistory", "the setting bIncludeSkippedInNoRun") &&
        value == L"false")
        m_includeSkippedInNoRun = false;
}

// The work folder lives as long as the report object, so files in it can still be used after
// generateReport returns. A failed removal is only logged, since a destructor has no result to
// give.
genReportsBackupHistory::~genReportsBackupHistory() {
    // A folder that was never made needs no removal.
    if (m_workFolderMade && !removeDir(getRemoteFileDir())) {
        EvDebug log;
        log.debug("genReportsBackupHistory::~genReportsBackupHistory",
                  "failed to remove the remote client file directory");
    }
}

std::string genReportsBackupHistory::getRemoteFileDir() const { return rptRemoteClientFilesDir(*this); }

// A folder that cannot be made does not stop the run: the method returns without a status and
// m_workFolderMade stays as it was. The flag is set only after success because the destructor
// removes the folder on the strength of it.
void genReportsBackupHistory::saveOpenWorkFolder() {
    const std::string dir = getRemoteFileDir();
    if (!makeWorkFolder(dir, "genReportsBackupHistory::generateReport")) return;
    m_workFolderMade = true;
    EvDebug log;
    log.debug("genReportsBackupHistory::generateReport", "Work folder [%s] created.", dir.c_str());
}

// ---- options ------------------------------------------------------------------

const CNMessageBase& genReportsBackupHistory::jobSelection() const {
    return getReportOption().getObject("jobSelectionOptions");
}

// An option that is not set reads as 0, which matches none of the groupings tested in this report,
// so the tables then have no group column.
int genReportsBackupHistory::groupBy() const {
    const CNMessageBase& sel = jobSelection();
    return sel.has("groupBy") ? sel.getInt("groupBy") : 0;
}

// The answer 0 means that no single job was chosen. genBackupHistoryDetails writes the summary
// header and summary rows only in that case.
long long genReportsBackupHistory::singleJobId() const {
    const CNMessageBase& single = jobSelection().getObject("singleJob");
    return single.has("value") ? single.getInt64("value") : 0;
}

// The switch for all states overrides the individual ones: with it on, field 4 counts as selected
// even when "state4" is off.
bool genReportsBackupHistory::summaryCountSelected(int field) const {
    const CNMessageBase& states = jobSelection().getObject("jobFilter").getObject("jobStates");
    return rptcrit::counts(states, "allStates") || rptcrit::counts(states, ("state" + std::to_string(field)).c_str());
}

// While a RowOptionsScope is alive the answer comes from a bit mask, so that the many questions
// per job row do not search the options by name each time. Field 8, for example, is bit 0x100 of
// the mask. Fields outside 0 to 63 do not fit the mask and go to the options even then.
bool genReportsBackupHistory::columnSwitch(int field) const {
    if (m_rowOptions.active && field >= 0 && field < 64) return (m_rowOptions.columns >> field) & 1u;
    // A switch that the options' message does not describe is off: it is
    // not asked for (asking for a field the class lacks is a fault).
    const CNMessageBase& columns = jobSelection().getObject("columns");
    const std::string name = "column" + std::to_string(field);
    const CNMessageDesc* d = columns.description();
    return d && d->byName(name) && rptcrit::counts(columns, name.c_str());
}

long genReportsBackupHistory::optionNumber(const char* name) const {
    const CNMessageBase& ro = getReportOption();
    return ro.has(name) ? static_cast<long>(ro.getInt64(name)) : 0;
}

// Translates the option's value into the unit number used by getSizeStr and sizeUnitCaption: 1
// becomes 2, 2 becomes 3, and other values or no value become 0. The scope's copy holds the
// translated number, so it is returned without a second translation.
int genReportsBackupHistory::sizeUnit() const {
    if (m_rowOptions.active) return m_rowOptions.sizeUnit;
    const CNMessageBase& filter = jobSelection().getObject("jobFilter");
    const int unit = filter.has("sizeUnit") ? filter.getInt("sizeUnit") : 0;
    return unit == 1 ? 2 : unit == 2 ? 3 : 0;
}

// Unit 0 has no caption, so a size header then stands without a bracketed unit.
std::string genReportsBackupHistory::sizeUnitCaption() const {
    switch (sizeUnit()) {
        case 2: return "(" + locText(0x3D000275) + ")";
        case 3: return "(" + locText(0x3D000274) + ")";
        default: return std::string();
    }
}

// Fills a local copy first, by asking sizeUnit and columnSwitch while the report's own copy is
// still inactive, so the answers come from the options themselves. Only the finished copy, marked
// active, is put into the report. Changes to the options made during the scope's life are not seen
// for the copied fields.
genReportsBackupHistory::RowOptionsScope::RowOptionsScope(const genReportsBackupHistory& report) : m_report(report) {
    RowOptions options;
    options.sizeUnit = report.sizeUnit();
    for (int field = 0; field < 64; ++field)
        if (report.columnSwitch(field)) options.columns |= uint64_t{1} << field;
    options.active = true;
    report.m_rowOptions = options;
}

// Puts back an inactive copy, so later questions read the options again. Being a destructor, it
// runs on each return path of genBackupHistoryDetails. Scopes should not be nested, because the
// end of the inner one also switches off the copy of the outer one.
genReportsBackupHistory::RowOptionsScope::~RowOptionsScope() { m_report.m_rowOptions = RowOptions(); }

// The text is fetched on first use and kept, as it may be needed for many cells. A separate flag
// records the fetch, so a localised text that happens to be empty is not looked up again and
// again.
std::string genReportsBackupHistory::naText() {
    if (!m_naRead) {
        m_na = locText(kNotAvailableId);
        m_naRead = true;
    }
    return m_na;
}

// ---- the run ------------------------------------------------------------------

int32_t genReportsBackupHistory::generateReport() {
    static const char* const fn = "genReportsBackupHistory::generateReport";
    EvDebug log;
    // Starts from success, so a status left by an earlier run of the same object does not survive;
    // the exits below overwrite it where they end differently.
    setRetStatus(GEN_REP_SUCCESS);
    // RptBkpHistoryInfo takes the job id as 32 bits: a larger id is refused
    // before anything is written.
    int reportJob = 0;
    if (!selectionJobId(fn, "RptBkpHistoryInfo", reportJob)) {
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }

    // The XML form takes over the whole run here: the page header, the work folder, the
    // replication section and the notes below belong to the other forms. Its result is also stored
    // as the report's status.
    if (m_isXml) {
        const int xml = genBackupHistoryDetailsXml();
        setRetStatus(static_cast<genRepStatus>(xml));
        return xml;
    }
    // The general XML-with-style-sheet mode is not one of this report's forms.
    if (hasXmlWriter()) {
        log.error(fn, "The XML form of report type [%ld] is not available.", getType());
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    // Column 27 replaces the normal report altogether. The test has to come before
    // insertRptHeader, or the page would already hold this report's header when the archived
    // messages are written.
    if (columnSwitch(27)) return genArchivedMessages();

    insertRptHeader();

    // The work folder and the info server are prepared before the first job row, and only when one
    // of these three flag bits or column 8 or 42 is chosen. A report without them therefore leaves
    // no folder to remove.
    const uint64_t flags = getReportFlags();
    if ((flags & (0x20000ULL | 0x80000000000ULL | 0x1000000000ULL)) || columnSwitch(8) || columnSwitch(42)) {
        saveOpenWorkFolder();
        createReportInfoServer();
    }

    // Each colour member is assigned only when its lookup succeeds, so a missing setting keeps the
    // member's present value. That is also why one variable can serve both lookups.
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    int same = 0;
    if (info.getNumber("DeroVazez", "failedFilesSameColor", &same)) m_failedFilesSameColor = same;
    if (info.getNumber("DeroVazez", "failedFoldersSameColor", &same)) m_failedFoldersSameColor = same;

    // The result starts as success because a report of type 7792 without flag 0x200000000000 skips
    // the job tables; the replication section below can then still set the outcome. Other types go
    // through genBackupHistoryDetails whatever that flag says.
    int result = GEN_REP_SUCCESS;
    if (!(getType() == 7792 && (flags & 0x200000000000ULL) == 0)) result = genBackupHistoryDetails();
    // Only a failure ends the run at this point. A database error or a no-data result goes on, so
    // the replication section still gets its turn.
    if (result == GEN_REP_FAILURE) return result;
    // The section's result replaces that of the job tables unless they met a database error. If
    // the job tables found nothing but the replication section succeeds, the report counts as
    // successful, and the no-data branch below, which leaves out the notes, is not taken.
    if (getType() == 7792 && columnSwitch(37)) {
        if (isMultiFileReport() && !startNewReportFile(3)) return GEN_REP_FAILURE;
        const int replica = genReplicaStats(0, true);
        // A database error of the job tables is not hidden by the section.
        if (result != GEN_REP_DB_ERROR) result = replica;
    }

    // A report without data is that status before its notes: only the
    // no-data line shows, no notes or colour legend after it.
    if (result == GEN_REP_NO_DATA) {
        setRetStatus(GEN_REP_NO_DATA);
        if (isReportHTML()) htmlEndPage();
    }
    insertNotes(0, nullptr);
    // A write error replaces success only. A database error or a no-data result is the more
    // specific answer and stays.
    if (result == GEN_REP_SUCCESS && hasWriteError()) result = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

// The line of a job table without a job: the report's no-data line, but
// where the replication statistics follow on the page, which may list pairs
// the user may see, the table's own words; for a user who may not see every
// client they say that only the jobs of his clients were looked for.
std::string genReportsBackupHistory::noJobsText() {
    if (getType() != 7792 || !columnSwitch(37)) return locText(kNoDataId);
    // User id 0 and a user who sees the whole domain get the general sentence. For others the
    // restricted one is chosen, because replication jobs may exist for clients outside their view.
    return locText(getUserId() != 0 && !userSeesDomain() ? kNoReplicationJobsSeenId : kNoReplicationJobsId);
}

// One query delivers summary rows and job rows in one stream, told apart by o_type: 2 is the
// total, another value from 1 up is a summary row, and the rest are jobs. Summary rows have to
// come first, since the first job row makes startJobTable close the summary table. What precedes
// each table is thus written on demand, when the first row that needs it arrives.
int genReportsBackupHistory::genBackupHistoryDetails() {
    static const char* const fn = "genReportsBackupHistory::genBackupHistoryDetails";
    EvDebug log;
    const long type = getType();
    const bool text = isReportText();
    const int group = groupBy();
    const long long single = singleJobId();
    const long format = getFormat();
    const CNMessageBase& filter = jobSelection().getObject("jobFilter");
    const long topN = filter.has("topNErrors") ? static_cast<long>(filter.getInt64("topNErrors")) : 0;
    m_includeProtectedVMTable = isAdvancedSettingTrue(*this, L"bIncludeProtectedVMTable", L"Reports");
    log.debug(fn, "Report flags [0x%llx], group by [%d], single job [%lld].",
              static_cast<unsigned long long>(getReportFlags()), group, single);

    // Stays 0 for groupings without a group column; writeSummaryHeader and summaryHeaderCells take
    // 0 as "no such cell". Groupings 2 and 9 share the client caption, and grouping 4 has a
    // different caption in report type 7716.
    uint32_t groupHeader = 0;
    switch (group) {
        case 2:
        case 9: groupHeader = 0x3D000088; break;
        case 1: groupHeader = 0x3D000089; break;
        case 4: groupHeader = type == 7716 ? 0x3D00007C : 0x3D000280; break;
        case 14: groupHeader = 0x3D000116; break;
        case 18: groupHeader = 0x3D000420; break;
        default: break;
    }

    RptBkpHistoryInfo rec(nullptr);
    rec.setIsolationType(4);
    // The pointer stays the same for the whole walk while the record behind it is refilled for
    // each row. Anything needed after the current row has to be copied out.
    RptBkpHistoryInfo_t* row = rec.getDataPtr();
    int reportJob = 0;
    if (!selectionJobId(fn, "RptBkpHistoryInfo", reportJob)) return GEN_REP_FAILURE;
    // The job id is the query's input, so it has to be set before forEachRow runs the query.
    rec.setValues(reportJob);

    // Outcome of the walk: -1 going on, else the status it ended with.
    int ended = -1;
    bool first = true;
    bool started = false;
    long long total = 0, listed = 0;
    long long lastKey = -1;
    bool haveKey = false;
    std::string topNXml;
    // From here until the method returns, columnSwitch and sizeUnit answer from the copied
    // options. It stands before the walk so that each row benefits.
    const RowOptionsScope rowOptions(*this);
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (ended >= 0) return;
        // A total row without jobs means that there is nothing to report, unless o_noBkp is above
        // 0: then the summary still has something to show. The message is written only if this is
        // the first row, because otherwise the summary table has already been started.
        if (row->o_type == 2 && row->o_total == 0 && row->o_noBkp == 0) {
            if (first) htmlInsertMessage(noJobsText().c_str(), kAlertColour);
            ended = GEN_REP_NO_DATA;
            return;
        }
        // Runs once, before the first row is written: it notes the totals, sets the grouping,
        // opens the summary file where the report has several files, and writes the summary
        // header.
        if (first) {
            first = false;
            if (row->o_type == 2) {
                total = row->o_total;
                // In the total row o_hivecellId carries the number of jobs listed, not a cell id.
                // startJobTable compares it with the total to decide on the notice about a
                // shortened list. If the first row is not a total row, both numbers stay 0 and no
                // notice appears.
                listed = row->o_hivecellId;
            }
            setGroupByFlag();
            if (isMultiFileReport() && !startNewReportFile(1)) {
                ended = GEN_REP_FAILURE;
                return;
            }
            if (single == 0) writeSummaryHeader(groupHeader);
        }
        // The text is copied because it arrives with the total row but is written by startJobTable
        // when the first job row comes, and by then the record holds that other row. A null text
        // becomes an empty one.
        if (row->o_type == 2 && topN > 0) {
            log.debugLvl(6, fn, "Response XML for most frequent errors: [%s]", row->o_topNXml ? row->o_topNXml : "");
            topNXml = row->o_topNXml ? row->o_topNXml : "";
        }
        if (row->o_type >= 1) {
            if (single == 0) insertSummaryInfo(row);
            return;
        }
        // Formats 4 and 14 show the summary alone, so the first job row ends the walk with
        // success. The closing steps after the loop still run for them.
        if (format == 4 || format == 14) {
            ended = GEN_REP_SUCCESS;
            return;
        }
        if (!started) {
            started = true;
            if (startJobTable(total, listed, topN, topNXml) != GEN_REP_SUCCESS) {
                ended = GEN_REP_FAILURE;
                return;
            }
        }
        // The filter applies only to rows with status 0. It comes after startJobTable, so a report
        // whose jobs are all filtered out still has the job table's header.
        if (row->o_status == 0 && filterRunningJobs(static_cast<int64_t>(getReportFlags()), row->o_state)) return;
        // A gap is put in whenever the key differs from that of the previous row, so rows need to
        // arrive sorted by group. Keys 5, 5, 8 give one gap, before the 8. haveKey keeps the first
        // group from getting one, and is separate from lastKey because -1 could itself be a key.
        if (!text && (group == 2 || group == 1 || group == 4 || group == 14 || group == 18)) {
            const long long key = group == 2    ? row->o_clientId
                                  : group == 1  ? row->o_appType
                                  : group == 4  ? row->o_archGroup
                                  : group == 14 ? row->o_MAId
                                                : row->o_clientGrpId;
            // Groups apart in the job table (the first row of a group drawn
            // with a rule along its top, insertEmptyRow); the condensed
            // layout has no job table (one small table per job, a break
            // between them), so nothing goes between its tables.
            if (haveKey && key != lastKey && format != 3) insertEmptyRow(m_columnCount, nullptr);
            lastKey = key;
            haveKey = true;
        }
        insertJobInfo(row);
    });
    // The three outcomes are tested in this order on purpose: a failure to open a file ends at
    // once, then a database error counts, and only then is an empty result believed. Otherwise a
    // query that broke off before its first row would be reported as "no data".
    if (ended == GEN_REP_FAILURE) return GEN_REP_FAILURE;
    if (rc != 0) {
        log.error(fn, "Error fetching backup history list for task [%ld]. Error [%s]", genReportBase::getJobId(),
                  rec.getErrorStr(rc));
        // The rows already written stay; the open table ends before the notes.
        closeOpenTables();
        return GEN_REP_DB_ERROR;
    }
    if (first && ended < 0) {
        // No row at all.
        htmlInsertMessage(noJobsText().c_str(), kAlertColour);
        return GEN_REP_NO_DATA;
    }
    // Reached when the total row announced no jobs. The message, where one was due, was written
    // inside the walk, so only the tables are closed here.
    if (ended == GEN_REP_NO_DATA) {
        closeOpenTables();
        return GEN_REP_NO_DATA;
    }
    // One endTable is enough for both flags: startJobTable ends the summary table and clears its
    // flag before it opens the job table, so the two are not open together.
    if (m_summaryTableOpen || m_jobTableOpen) endTable();
    m_summaryTableOpen = m_jobTableOpen = false;
    closeOpenTables();
    if (text || m_includeProtectedVMTable) getVMSpecDetails();
    return GEN_REP_SUCCESS;
}

// Called at the first job row, between the two tables. The order matters: the summary table must
// be ended before it is copied to the header, and the frequent errors still belong to the
// summary's file, so they are written before a new file is started.
int genReportsBackupHistory::startJobTable(long long total, long long listed, long topN, const std::string& topNXml) {
    if (m_summaryTableOpen) {
        endTable();
        m_summaryTableOpen = false;
        // The copy is left out only when both hold: the setting asks for it and the e-mail type is
        // 2 or 3. In other cases the summary goes to the header as well.
        if (!(skipCopySummaryToHeader() && (getEmailType() == 2 || getEmailType() == 3))) copyToHeader();
    }
    if (topN > 0) insertTopNFrequentErrors(topNXml);
    // With 500 jobs listed out of 800, the notice names both numbers; when all jobs are listed it
    // is empty and the tests below write nothing.
    const std::string notice =
        listed < total ? locTextArgs(0x3D000E9D, {std::to_string(listed), std::to_string(total)}) : std::string();
    if (isMultiFileReport()) {
        if (!startNewReportFile(2)) return GEN_REP_FAILURE;
        if (!notice.empty()) {
            insertPlainData(notice.c_str());
            endRow();
        }
    }
    // The table object is needed in the condensed layout too, because insertJobInfo writes each
    // job through it. So it is made before that layout's early return, which leaves m_jobTableOpen
    // false: no surrounding table was started, and the caller must not end one.
    makeJobTable();
    if (!cleanTextReport()) {
        if (!notice.empty()) {
            if (isReportText()) {
                insertPlainData(notice.c_str());
            } else {
                writeRaw(htmlText(notice));
                writeRaw("<BR>");
            }
        }
        // The condensed layout writes one small table per job and no job
        // table around them: a table inside a table's rows is no HTML.
        if (getFormat() == 3) return GEN_REP_SUCCESS;
        startTable();
    }
    // The header row: the table and its header row are open (startTable).
    m_jobTable->writeHeader(false);
    // Taken from the header actually written, since the number of columns depends on report type
    // and options. insertEmptyRow uses it for the width of the gap between groups.
    m_columnCount = m_jobTable->headerCells();
    // The plain text form writes the header row without startTable, so it must not be marked as an
    // open table that the caller would end later.
    m_jobTableOpen = !cleanTextReport();
    return GEN_REP_SUCCESS;
}

void genReportsBackupHistory::writeSummaryHeader(uint32_t groupHeader) {
    const long type = getType();
    const bool text = isReportText();
    const int group = groupBy();
    const bool clean = cleanTextReport();
    // Must be set before summaryHeaderCells is called below, which reads it to count the title's
    // columns, and insertTemplateSummaryRow relies on it for each row. Grouping 18 is not in the
    // list, so the template layout has no group cell for it.
    m_templateGroupCell = group == 1 || group == 2 || group == 4 || group == 9 || group == 14;
    if (!clean) {
        // The title spans the header cells that follow.
        insertTableTitle(type == 7792 ? 0x3D0004ED : 0x3D000020, summaryHeaderCells(groupHeader));
        startRow(nullptr);
        m_summaryTableOpen = true;
    }
    // The template layout has a fixed set of columns and ignores the job-state selection. Its
    // captions must stay in the order in which insertTemplateSummaryRow writes the values; the
    // skipped-jobs column is the one that can drop out.
    if (getTemplateType() != 0) {
        // Only groupings whose rows write a group cell have its header.
        if (m_templateGroupCell) insertTableHeader(groupHeader, 1, 1);
        // Every job is counted in one column: those completed with warnings
        // have their own beside those completed with errors.
        static const uint32_t kTemplateHeaders[] = {0x3D000092, 0x3D00023C, 0x3D00023D, 0x3D000AC2,
                                                    0x3D000424, 0x3D000094, 0x3D000095, 0x3D00023A,
                                                    0x3D000418, 0x3D000417, 0x3D000E32, 0x3D000D08,
                                                    0x3D000740};
        for (uint32_t id : kTemplateHeaders) {
            if (id == 0x3D000E32 && m_includeSkippedInNoRun) continue;
            insertTableHeader(id, 1, 1);
        }
        endRow();
        return;
    }
    if (groupHeader) insertTableHeader(groupHeader, 1, 1);
    // Grouping by client has a second column, which insertSummaryInfo fills with the host name.
    // Grouping 9 shows clients too but has no such column.
    if (group == 2) insertTableHeader(0x3D0000E8, 1, 1);
    insertTableHeader(0x3D000092, 1, 1);
    for (const SummaryCount& c : kSummaryCounts) {
        if (c.field == 13 && m_includeSkippedInNoRun) continue;
        if (summaryCountSelected(c.field)) insertTableHeader(c.headerId, 1, 1);
    }
    if (type != 7744) {
        if (text) {
            insertSizeColHeader(0x3D00077A, false);
            insertSizeColHeader(0x3D000AA3, false);
            insertTableHeader(0x3D000A7D, 1, 1);
        } else {
            insertSizeColHeader(0x3D00073F, false);
            // The unit belongs to the size on media, not to the percentage
            // under it.
            htmlMarkup caption = dataMarkup(locText(0x3D000AA3) + sizeUnitCaption());
            caption.appendRaw("<BR>", " ").append(dataMarkup(locText(0x3D000A7D)));
            headerCell(caption);
        }
    }
    if (type == 8003 || type == 7717) insertTableHeader(0x3D000C7E, 1, 1);
    insertTableHeader(0x3D000081, 1, 1);
    insertTableHeader(0x3D000082, 1, 1);
    if (type != 7744) {
        insertTableHeader(0x3D0006AA, 1, 1);
        insertTableHeader(0x3D000091, 1, 1);
        insertTableHeader(0x3D000090, 1, 1);
    }
    endRow();
}

// Repeats the conditions of writeSummaryHeader without writing, because the title needs its span
// before the header cells exist. For an HTML report of type 7717 grouped by client with three
// counts selected, field 13 not among them, it gives 3 for group, host and total, 3 counts, 2
// sizes, 1 for stubs, 2 times and 3 object counts: 14. A column added there has to be added here.
int genReportsBackupHistory::summaryHeaderCells(uint32_t groupHeader) const {
    const long type = getType();
    if (getTemplateType() != 0) return (m_templateGroupCell ? 1 : 0) + (m_includeSkippedInNoRun ? 12 : 13);
    int cells = (groupHeader ? 1 : 0) + (groupBy() == 2 ? 1 : 0) + 1;
    for (const SummaryCount& c : kSummaryCounts)
        if (!(c.field == 13 && m_includeSkippedInNoRun) && summaryCountSelected(c.field)) ++cells;
    if (type != 7744) cells += isReportText() ? 4 : 2;
    if (type == 8003 || type == 7717) ++cells;
    cells += 2;
    if (type != 7744) cells += 3;
    return cells;
}

// Writes the cells in the order in which writeSummaryHeader wrote the captions, with the same
// conditions on type, grouping and selected states. No cell checks its caption, so the two methods
// have to be changed together.
void genReportsBackupHistory::insertSummaryInfo(const RptBkpHistoryInfo_t* row) {
    if (getTemplateType() != 0) {
        insertTemplateSummaryRow(row);
        return;
    }
    const long type = getType();
    const bool text = isReportText();
    const int group = groupBy();
    if (!isReportText()) startRow(nullptr);
    char buffer[1024];
    switch (group) {
        case 1: summaryGroupCell(getAppTypeName(buffer, sizeof buffer, row->o_appTypeName), row->o_appType); break;
        case 2:
        case 9: {
            // The owners follow the name directly in brackets: a client "srv" with the owners
            // "ops" shows as "srv(ops)". A null or empty owner list leaves the name alone.
            std::string name = getClientNameA(*row);
            if (row->o_clientOwnersList && *row->o_clientOwnersList)
                name += std::string("(") + row->o_clientOwnersList + ")";
            summaryGroupCell(name, row->o_clientId);
            // The same id is passed for the host cell as for the name, so in the total row both
            // cells show the word of the key and not an empty host name.
            if (group == 2) summaryGroupCell(row->o_clientHostName, row->o_clientId);
            break;
        }
        // A group that the user may not see is hidden, numbered so that two
        // such rows stay apart.
        case 4:
            summaryGroupCell(groupNameCell(NamedKind::StoragePolicy, row->o_archGroup, row->o_archGroupName),
                             row->o_archGroup);
            break;
        case 18:
            summaryGroupCell(groupNameCell(NamedKind::ClientGroup, row->o_clientGrpId, row->o_cgName),
                             row->o_clientGrpId);
            break;
        case 14: summaryGroupCell(groupNameCell(NamedKind::MediaAgent, row->o_MAId, row->o_MAName), row->o_MAId); break;
        default: break;
    }
    insertData(static_cast<long long>(row->o_total), kWhite, "RIGHT");
    for (const SummaryCount& c : kSummaryCounts) {
        if (c.field == 13 && m_includeSkippedInNoRun) continue;
        if (summaryCountSelected(c.field)) insertData(summaryCountValue(*row, c.field), kWhite, "RIGHT");
    }
    if (type != 7744) {
        const int unit = sizeUnit();
        const std::string s = sizeText(row->o_uncompSize, unit);
        // A percentage is worked out only if the compressed size is above 0 and really smaller
        // than the original. Equal, larger or missing sizes show 0%, which also keeps a zero
        // original size out of the division.
        const bool compressed =
            row->o_compBkpSize > 0 && row->o_compBkpSize < row->o_uncompSize && row->o_uncompSize > 0;
        const std::string m = sizeText(row->o_sizeOnMedia, unit);
        // Here a size of 0 on the media counts as a saving: 1000 bytes with nothing written give
        // 100 percent. A negative size gives 0% instead of a value above 100.
        const bool saved = row->o_sizeOnMedia < row->o_uncompSize && row->o_uncompSize >= 1 && row->o_sizeOnMedia >= 0;
        // The text field keeps its leading blank; the HTML cell brackets the
        // saving after a blank, as the application size cell does.
        const std::string saving = saved ? savingPercentText(row->o_uncompSize, row->o_sizeOnMedia, text ? " " : "")
                                         : "0%";
        if (text) {
            insertData(s.c_str(), kWhite, "LEFT");
            insertData(
                (compressed ? savingPercentText(row->o_uncompSize, row->o_compBkpSize, "") : std::string("0%")).c_str(),
                kWhite, "LEFT");
            insertData(m.c_str(), kWhite, "LEFT");
            insertData(saving.c_str(), kWhite, "LEFT");
        } else {
            insertData((s + (compressed ? savingPercentText(row->o_uncompSize, row->o_compBkpSize, " (", ")")
                                        : std::string(" (0%)")))
                           .c_str(),
                       kWhite, "LEFT");
            insertData((m + " (" + saving + ")").c_str(), kWhite, "LEFT");
        }
    }
    if (type == 8003 || type == 7717) insertSize(row->o_stubSize, kWhite, "RIGHT", 1, 1);
    insertTime(row->o_servStartDate, kWhite, "LEFT", 1, 1);
    // While at least one job of the group is active there is no final end time, so the cell shows
    // a message in place of the date.
    if (row->o_active < 1)
        insertTime(row->o_servEndDate, kWhite, "LEFT", 1, 1);
    else
        insertMsgData(0x3D00017A, kWhite, "LEFT", 1, 1);
    if (type != 7744) {
        insertData(static_cast<long long>(row->o_objects), kWhite, "RIGHT");
        insertData(static_cast<long long>(row->o_failedFiles), kWhite, "RIGHT");
        insertData(static_cast<long long>(row->o_failedFolders), kWhite, "RIGHT");
    }
    endRow();
}

// A summary row's group cell: the group's name, or the word of its key
// (the total row's "All", "N/A" for the jobs of no group).
void genReportsBackupHistory::summaryGroupCell(const std::string& name, long long id) {
    // The word of the key wins over the name passed in. Only a cell with a real name goes through
    // insertHistData, which receives the id as well.
    const std::string word = groupKeyWord(id);
    if (!word.empty())
        insertData(word.c_str(), kWhite, "LEFT");
    else
        insertHistData(name.c_str(), static_cast<long>(id), kWhite, "LEFT", 1, 1);
}

// Writes the fixed columns of the template layout in the order of kTemplateHeaders. Unlike
// insertSummaryInfo it does not ask which states are selected, because each header of that layout
// is written as well.
void genReportsBackupHistory::insertTemplateSummaryRow(const RptBkpHistoryInfo_t* row) {
    const int group = groupBy();
    if (!isReportText()) startRow(nullptr);
    char buffer[1024];
    if (m_templateGroupCell) {
        if (group == 2 || group == 9)
            summaryGroupCell(getClientNameA(*row), row->o_clientId);
        else if (group == 1)
            summaryGroupCell(getAppTypeName(buffer, sizeof buffer, row->o_appTypeName), row->o_appType);
        else if (group == 4)
            summaryGroupCell(groupNameCell(NamedKind::StoragePolicy, row->o_archGroup, row->o_archGroupName),
                             row->o_archGroup);
        else if (group == 14)
            summaryGroupCell(groupNameCell(NamedKind::MediaAgent, row->o_MAId, row->o_MAName), row->o_MAId);
    }
    insertData(static_cast<long long>(row->o_total), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_success), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_partSuc), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_bkpTime), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_killed), kWhite, "RIGHT");
    // Jobs that completed with warnings are not unsuccessful: they have a
    // column of their own.
    insertData(static_cast<long long>(unsuccessful(*row, true)), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_active), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_state), kWhite, "RIGHT");
    // When grouping by media agent, the group rows show "not available" for this count. The total
    // row has o_type 2 and so keeps its number.
    if (row->o_type == 1 && group == 14)
        insertData(naText().c_str(), kWhite, "LEFT");
    else
        insertData(static_cast<long long>(row->o_noBkp), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_noRun), kWhite, "RIGHT");
    if (!m_includeSkippedInNoRun) insertData(static_cast<long long>(row->o_skipped), kWhite, "RIGHT");
    insertData(static_cast<long long>(row->o_committed), kWhite, "RIGHT");
    insertSize(row->o_bkpSize, kWhite, "RIGHT", 1, 1);
    endRow();
}

// ---- the job table -------------------------------------------------------------

bool genReportsBackupHistory::isColumnShown(const BackupJobColumn& c) const {
    // The list columns gate themselves (flag bits and options).
    if (c.headerId == 0x3D00037C || c.headerId == 0x3D000481 || c.headerId == 0x3D000AD6) return true;
    // Columns of kind 0 need no option, and neither does 0x3D000C6C in spite of its kind. The
    // remaining ones appear only if isOptionSelected finds them chosen in the report flags.
    return c.kind == 0 || c.headerId == 0x3D000C6C ||
           isOptionSelected(c.headerId, static_cast<int64_t>(getReportFlags()));
}

// Text reports get the caption without its markup, so a caption of several lines, such as the size
// on media with its saving, can be built once and used for both forms.
void genReportsBackupHistory::headerCell(const htmlMarkup& caption) {
    if (isReportText())
        textInsertData(caption.plain().c_str(), false);
    else
        htmlCell(caption, kHeaderColour, "CENTER", 1, 1, true, false, false, false, nullptr, nullptr);
}

void genReportsBackupHistory::insertJobInfo(const RptBkpHistoryInfo_t* row) {
    const bool text = isReportText();
    // These three members hold findings about a single job. They are cleared before anything can
    // return, so that a row does not show what was found for the job before it.
    m_oracleInstances.clear();
    m_oracleInstanceText.clear();
    m_externalCellJob = -1;
    const std::string rowColour = text ? std::string() : getStatusColor(row);
    const char* colour = rowColour.c_str();
    // For these three application types, a job of the placeholder backup set is left out of the
    // job table entirely: no row and no details. The summary rows come from the query and are not
    // changed by this.
    if ((row->o_appType == 37 || row->o_appType == 62 || row->o_appType == 103) &&
        std::strcmp(row->o_backupSetName, "defaultDummyBackupSet") == 0)
        return;
    if (getFormat() == 3) {
        m_jobTable->writeCondensed(*row, colour);
        return;
    }
    // A job without a job id shows "not available" where it has no value.
    m_jobTable->writeRow(*row, colour, row->o_jobId == 0 ? RptMissing::NotAvailable : RptMissing::Empty);
    // The detail sections follow their own job's row, so the row has to be written first. Rows
    // without a job id have no details, and the condensed layout has returned before this point.
    if (row->o_jobId > 0) {
        getDatabaseDetails(row);
        getMailboxesDetails(row);
    }
}

// Several cells of a row may ask this, so the lookup is done once per job and its answer kept.
// insertJobInfo resets the key to -1 for each row; without that, two neighbouring rows with job id
// 0 but different cells would share the first one's answer.
bool genReportsBackupHistory::externalCell(const RptBkpHistoryInfo_t& row) {
    if (m_externalCellJob != row.o_jobId) {
        m_externalCellJob = row.o_jobId;
        m_externalCell = isExternalHivecellByHivecellId(row.o_hivecellId);
    }
    return m_externalCell;
}

// The order of the tests decides. A row without a job is white, a row with status 0 is coloured by
// its state, and only then do state -1, the failure codes and at last the status count. The result
// is a string, so it does not depend on the local buffer after the return.
std::string genReportsBackupHistory::getStatusColor(const RptBkpHistoryInfo_t* row) {
    char base[16] = "";  // the base's colour helpers write into a buffer
    if (row->o_jobId == 0) return "#FFFFFF";
    if (row->o_status == 0) return getHtmlColorByState(row->o_state, base);
    if (row->o_state == -1) return "#CC9999";
    const int code = row->o_failureErrorCode;
    // Code 12 changes its colour with the skipped-jobs setting: counted as not run, it shares the
    // colour of codes 7, 8 and 11; otherwise it gets its own below.
    if (code == 7 || code == 8 || code == 11 || (code == 12 && m_includeSkippedInNoRun)) return "#FF9999";
    // The legacy colour of a skipped job has no "#"; browsers read it the same.
    if (code == 12) return "EAD5FF";
    return getHtmlColorByStatus(row->o_status, base, false);
}

// ---- inclusion -------------------------------------------------------------------

bool genReportsBackupHistory::isColumnIncluded(unsigned long rule, unsigned long headerId) {
    const long t = getType();
    bool included;
    switch (rule) {
        case 0: {
            included = true;
            if (headerId == 0x3D00005C || headerId == 0x3D0000C8 || headerId == 0x3D00093E) {
                // These three columns exist in text reports only, and only with the setting on.
                // 0x3D00093E is content with any text report, while the other two also need the
                // clean text form.
                const bool setting = regFlag("bIncludeTimeZnInTxt") > 0;
                included = setting && isReportText() && (headerId == 0x3D00093E || cleanTextReport());
            }
            break;
        }
        case 1: included = t != 7716 && t != 7792 && t != 7744; break;
        case 2: included = t != 7792; break;
        case 3: included = t != 7744; break;
        case 4: included = t == 7717 || t == 8003; break;
        default: included = static_cast<long>(rule) == t; break;
    }
    if (static_cast<long>(rule) == t) included = true;
    if (included && isSnapshotOnly() && notSnapShotCol(headerId)) included = false;
    return included;
}

bool genReportsBackupHistory::isSnapshotOnly() const {
    const uint64_t f = getReportFlags();
    // All conditions must hold: with flags 0x200000 the answer is true for type 7716, but 0x600000
    // gives false, because another kind of copy is then reported as well and its columns are
    // needed.
    return getType() == 7716 && (f & 0x200000) && !(f & 0x400000) && !(f & 0x800000);
}

// Lists the columns that a snapshot-only report drops, among them transfer time, throughput,
// destination and application size. isColumnIncluded asks this after its rules, so a column listed
// here disappears even if its rule allows it.
bool genReportsBackupHistory::notSnapShotCol(unsigned long headerId) {
    switch (headerId) {
        case 0x3D000083:
        case 0x3D000086:
        case 0x3D0000C1:
        case 0x3D000105:
        case 0x3D000106:
        case 0x3D000107:
        case 0x3D00073F:
        case 0x3D000740: return true;
        default: return false;
    }
}

// The result is copied into a string before the local buffer goes out of scope, so callers can
// keep several sizes at once, as insertSummaryInfo does.
std::string genReportsBackupHistory::sizeText(long long bytes, int unit) {
    char buffer[1100];
    return getSizeStr(buffer, bytes, unit);
}
