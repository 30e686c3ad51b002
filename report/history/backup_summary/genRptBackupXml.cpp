// The XML document of the backup job summary (format 12, and template type
// 1 which the job manager turns into HTML with the job-summary style
// sheet): the declaration, the root element, the title, details and
// criteria, one Rpt::BackupJobDetails per job row and one Rpt::BackupSummary
// per summary row, the virtual machines, the end tag.
#include <cstdio>
#include <cstring>

#include "EvDebug.h"
#include "YvFileOpen.h"
#include "genReportsBackupHistory.h"
#include "genRptXML.h"
#include "yvReportInfoServer.h"

namespace {

// Written once at the start of the document; writeXmlFragment strips the declaration from the
// messages that follow.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
const char* const kRootStart = "<Rpt_BackupJobSummary>\n";
// Also closes the header file's copy of the document head, so a change of the root name has to
// reach both outputs.
const char* const kRootEnd = "</Rpt_BackupJobSummary>";
constexpr uint32_t kNoGroupId = 0x3D00016F;
constexpr uint32_t kRunningId = 0x3D00017A;

}  // namespace

// Serializes one message and adds it to the report as a child of the root. A failure does not stop
// the report: m_xmlFailed is kept, and genBackupHistoryDetailsXml turns it into GEN_REP_FAILURE at
// the end.
bool genReportsBackupHistory::writeXmlFragment(const CNMessageBase& message) {
    std::string text;
    if (message.serialize(text, false) != 0) {
        EvDebug log;
        log.error("genReportsBackupHistory::genBackupHistoryDetailsXml", "Failed to serialize a report message.");
        m_xmlFailed = true;
        return false;
    }
    text += "\n";
    // An XML declaration is allowed only at the very start of a document; one in the middle would
    // make the report unreadable for a parser.
    rptRemoveXmlDeclarations(text);
    writeRaw(text);
    return true;
}

void genReportsBackupHistory::prepareXmlHeaderFile() {
    // The copy is left out only when skipping is asked for and the e-mail type is 2 or 3; either
    // condition alone still copies.
    if (!(skipCopySummaryToHeader() && (getEmailType() == 2 || getEmailType() == 3))) copyToHeader();
    const std::string header = getReportHeaderFile();
    if (header.empty()) return;
    // The header's copy of the document head, closed by the end tag; never
    // written through a link.
    RptOutFile file(platform::fopenForWrite(header, platform::WriteOpen::Append));
    // A header file that cannot be opened is logged and the report itself goes on.
    if (!file) {
        EvDebug log;
        log.debug("genReportsBackupHistory::genBackupHistoryDetailsXml", "Cannot open the header file [%s].",
                  logValue(header).c_str());
        return;
    }
    file.write(kRootEnd, std::strlen(kRootEnd));
    file.close();
}

// Returns a fixed text for ids that name nothing: 0 is "no group", a negative id "not applicable".
// An empty result tells the caller to look up the name of a real id.
std::string genReportsBackupHistory::groupKeyWord(long long id) {
    if (id == 0) return locText(kNoGroupId);
    if (id < 0) return naText();
    return std::string();
}

void genReportsBackupHistory::insertGroupByName(const RptBkpHistoryInfo_t* row, CNMessageBase& summary) {
    const CNMessageBase& sel = jobSelection();
    // Without a grouping in the selection the summary has no groupName at all, rather than an
    // empty one.
    if (!sel.has("groupBy")) return;
    std::string name;
    char buffer[1024];
    switch (groupBy()) {
        case 1:
            name = groupKeyWord(row->o_appType);
            if (name.empty()) name = getAppTypeName(buffer, sizeof buffer, row->o_appTypeName);
            break;
        case 2:
        case 9:
            name = groupKeyWord(row->o_clientId);
            // Each lookup runs only if the one before left the name empty: fixed text, the row's
            // client name, then the name by client id.
            if (name.empty()) name = getClientNameA(*row);
            if (name.empty()) name = groupNameCell(NamedKind::Client, row->o_clientId, "");
            break;
        case 4:
            name = groupKeyWord(row->o_archGroup);
            if (name.empty()) name = groupNameCell(NamedKind::StoragePolicy, row->o_archGroup, row->o_archGroupName);
            break;
        case 18:
            name = groupKeyWord(row->o_clientGrpId);
            if (name.empty()) name = groupNameCell(NamedKind::ClientGroup, row->o_clientGrpId, row->o_cgName);
            break;
        case 14:
            name = groupKeyWord(row->o_MAId);
            if (name.empty()) name = groupNameCell(NamedKind::MediaAgent, row->o_MAId, row->o_MAName);
            break;
        // Other groupings leave before setString, so no groupName is written for them.
        default: return;
    }
    summary.setString("groupName", name);
}

void genReportsBackupHistory::insertSummaryInfoXml(const RptBkpHistoryInfo_t* row) {
    CNMessageBase summary(61, 32);
    insertGroupByName(row, summary);
    const RptBkpHistoryInfo_t& r = *row;
    if (r.o_type == 1 && groupBy() == 2) {
        const std::string client = getClientNameA(r);
        if (!client.empty()) summary.setString("clientName", client);
    }
    summary.setInt64("total", r.o_total);
    summary.setInt64("completed", r.o_success);
    summary.setInt64("completedWithErrors", r.o_partSuc);
    summary.setInt64("furtherJobs", r.o_bkpTime);
    summary.setInt64("killed", r.o_killed);
    // Stays 0 when one of the tested counts is negative, since a difference built from it would
    // mean nothing.
    long long remainder = 0;
    if (r.o_total >= 0 && r.o_success >= 0 && r.o_partSuc >= 0 && r.o_active >= 0 && r.o_state >= 0 &&
        r.o_skipped >= 0 && r.o_committed >= 0)
        // Jobs that completed with warnings (furtherJobs) are not unsuccessful.
        remainder = static_cast<long long>(r.o_total) - r.o_success - r.o_partSuc - r.o_active - r.o_noRun -
                    r.o_killed - r.o_state - r.o_bkpTime - r.o_skipped - r.o_committed;
    // A negative remainder is no count of jobs: 0, as in the HTML summary.
    summary.setInt64("unsuccessful", remainder < 0 ? 0 : remainder);
    summary.setInt64("running", r.o_active);
    summary.setInt64("delayed", r.o_state);
    summary.setInt64("noRun", r.o_noRun);
    // Left out when skipped jobs are already part of the noRun figure, so that a reader does not
    // add them twice.
    if (!m_includeSkippedInNoRun) summary.setInt64("skipped", r.o_skipped);
    // A string and not a number, because summary rows of type 1 grouped by 14 show "not
    // applicable" here.
    summary.setString("noBackup",
                      r.o_type == 1 && groupBy() == 14 ? naText() : std::to_string(static_cast<long long>(r.o_noBkp)));
    summary.setInt64("committed", r.o_committed);
    const long type = getType();
    if (type != 7744) {
        const int unitOption = jobSelection().getObject("jobFilter").getInt("sizeUnit");
        const int unit = sizeUnit();
        if ((unitOption == 1 || unitOption == 2) && !summary.has("sizeUnit"))
            summary.setString("sizeUnit", locText(unitOption == 1 ? 0x3D000275 : 0x3D000274));
        summary.setString("applicationSize", sizeText(r.o_uncompSize, unit));
        // A saving is written only if the compressed size is known and smaller than the original;
        // equal or larger sizes leave the field out.
        if (r.o_compBkpSize > 0 && r.o_uncompSize > 0 && r.o_uncompSize > r.o_compBkpSize)
            summary.setString("compressionSaving", savingPercentText(r.o_uncompSize, r.o_compBkpSize, " "));
        // Unlike the compressed size above, a size on media of 0 is accepted.
        if (r.o_uncompSize > r.o_sizeOnMedia && r.o_uncompSize > 0 && r.o_sizeOnMedia >= 0)
            summary.setString("mediaSaving", savingPercentText(r.o_uncompSize, r.o_sizeOnMedia, " "));
        summary.setString("sizeOnMedia", sizeText(r.o_sizeOnMedia, unit));
    }
    char time[1024];
    summary.setString("startTime",
                      r.o_servStartDate < 1 ? std::string() : std::string(getTimeStr(time, r.o_servStartDate)));
    // Active jobs take precedence: the end time reads "running" even if the row has an end date.
    // Otherwise a row without a start date gets an empty end time too.
    if (r.o_active > 0)
        summary.setString("endTime", locText(kRunningId));
    else
        summary.setString("endTime",
                          r.o_servStartDate >= 1 ? std::string(getTimeStr(time, r.o_servEndDate)) : std::string());
    if (type != 7744) {
        summary.setInt64("objects", r.o_objects);
        summary.setInt64("failedFiles", r.o_failedFiles);
        summary.setInt64("failedFolders", r.o_failedFolders);
    }
    writeXmlFragment(summary);
}

void genReportsBackupHistory::insertJobInfoXml(const RptBkpHistoryInfo_t* row) {
    CNMessageBase job(61, 35);
    fillJobDetails(*row, job);
    writeXmlFragment(job);
}

int genReportsBackupHistory::genBackupHistoryDetailsXml() {
    static const char* const fn = "genReportsBackupHistory::genBackupHistoryDetailsXML";
    EvDebug log;
    // Declaration and root start come first; everything up to the end tag is written as a child of
    // the root.
    writeRaw(kDeclaration);
    writeRaw(kRootStart);
    insertReportTitleXml();
    insertReportDetailsXml();
    insertReportCriteriaXml();
    insertRightsNoticeXml();

    const uint64_t flags = getReportFlags();
    if (flags & (0x20000ULL | 0x80000000000ULL | 0x1000000000ULL)) {
        saveOpenWorkFolder();
        createReportInfoServer();
    }
    // For a report on one job the summary rows are read but not written.
    const long long single = singleJobId();

    RptBkpHistoryInfo rec(nullptr);
    rec.setIsolationType(4);
    setGroupByFlag();
    RptBkpHistoryInfo_t* row = rec.getDataPtr();
    int reportJob = 0;
    if (!selectionJobId(fn, "RptBkpHistoryInfo", reportJob)) return GEN_REP_FAILURE;
    rec.setValues(reportJob);
    bool noData = false;
    bool headerPrepared = false;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        // The callback cannot end the walk, so rows after the "no data" row are ignored here.
        if (noData) return;
        // A type 2 row with neither jobs nor clients without backup stands for an empty report.
        if (row->o_type == 2 && row->o_total == 0 && row->o_noBkp == 0) {
            noData = true;
            return;
        }
        if (row->o_type < 1) {
            // The running-job filter is asked only for jobs with status 0; other jobs are written
            // regardless of it.
            if (row->o_status == 0 && filterRunningJobs(static_cast<int64_t>(flags), row->o_state)) return;
            // Must happen before the first job is written, so that the header file gets the
            // document head without jobs, and once only, as it appends an end tag.
            if (!headerPrepared) {
                headerPrepared = true;
                prepareXmlHeaderFile();
            }
            insertJobInfoXml(row);
            // The job's protected databases after it (option 23.2.35).
            if (columnSwitch(35)) insertDatabaseDetailsXml(row);
            return;
        }
        if (single == 0) insertSummaryInfoXml(row);
    });
    // An empty report is still a closed document: the message takes the place of the machines, and
    // the result is GEN_REP_NO_DATA.
    if (noData) {
        insertReportMessageXml();
        writeRaw(kRootEnd);
        closeReportFile();
        return GEN_REP_NO_DATA;
    }
    // Belongs before the end tag, since a second element after the root would not be well-formed
    // XML.
    insertVMSpecDetailsXml();
    writeRaw(kRootEnd);
    closeReportFile();
    // Checked after the end tag is written, so the rows read before a database error remain in a
    // complete document.
    if (rc != 0) {
        log.error(fn, "Error fetching backup history list for task [%ld]. Error [%s]", genReportBase::getJobId(),
                  rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (m_xmlFailed) return GEN_REP_FAILURE;
    // Write errors are checked last, after the file is closed, and are reported only if neither
    // the database nor the serialization failed.
    return hasWriteError() ? GEN_REP_FILE_ERROR : GEN_REP_SUCCESS;
}
