// The job history report's XML document: the declaration, the root
// Rpt_AllJobReport, the title, details and criteria fragments, then one
// fragment per row of the administrative, backup (7795) and restore (7795)
// sections, and the root's end tag with a line feed.
#include <climits>
#include <cstdio>
#include <cstring>

#include "rptJobDuration.h"
#include "CNMessageBase.h"
#include "EvDebug.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"
#include "genReportsJobHistory.h"
#include "genRptJobHistoryRows.h"
#include "genRptOptions.h"
#include "genRptXML.h"

namespace {

constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kAllCopies = 0x3D000170;
constexpr uint64_t kUserBit = 0x20000000;
constexpr uint64_t kThroughputInMBBit = 0x2000000000ULL;

std::string orEmpty(const char* text) { return text ? text : ""; }

// One update-status line as a plain value: tags dropped and the data back
// as stored (the XML writer escapes it).
std::string plainStatusLine(const std::string& markup) {
    static const struct {
        const char* entity;
        char c;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}};
    std::string text = stripMarkupTags(markup);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& e : kEntities) {
            const size_t n = std::strlen(e.entity);
            if (text.compare(i, n, e.entity) == 0) {
                out += e.c;
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    const size_t first = out.find_first_not_of(" \n");
    const size_t last = out.find_last_not_of(" \n");
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// The update-status lines as one plain value: each client's line starts
// with the report's list mark; the lines are joined by "; " so that two
// clients' lines stay apart.
std::string plainUpdateStatus(const std::string& markup, const std::string& listMark) {
    std::string out;
    size_t from = 0;
    while (from <= markup.size()) {
        const size_t mark = listMark.empty() ? std::string::npos : markup.find(listMark, from);
        const std::string line = plainStatusLine(markup.substr(from, mark == std::string::npos ? std::string::npos
                                                                                                : mark - from));
        if (!line.empty()) out += (out.empty() ? "" : "; ") + line;
        if (mark == std::string::npos) break;
        from = mark + listMark.size();
    }
    return out;
}

using jobhistrows::jobFragments;
using jobhistrows::SectionRun;

}  // namespace

// ---- writing ---------------------------------------------------------------------------

std::string genReportsJobHistory::xmlText(const std::string& text) {
    // Characters that XML 1.0 cannot carry (control characters from the
    // database) are dropped, so a message never fails for its data.
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
        out += ch;
    }
    return out;
}

bool genReportsJobHistory::writeXmlFragment(const CNMessageBase& message, const char* what) {
    std::string text;
    if (message.serialize(text, false) != 0) {
        EvDebug log;
        log.error("genReportsJobHistory::writeXmlFragment", "Failed to serialize the %s message.", what);
        return false;
    }
    text += "\n";
    rptRemoveXmlDeclarations(text);
    writeRaw(text);
    return true;
}

int genReportsJobHistory::getDetailedJobInfoXml() {
    static const char* const fn = "genReportsJobHistory::getDetailedJobInfo";
    EvDebug log;
    writeRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_AllJobReport>\n");
    insertReportTitleXml();
    insertReportDetailsXml();
    insertReportCriteriaXml();
    insertRightsNoticeXml();

    bool noData = true;
    int result = GEN_REP_SUCCESS;
    auto section = [&](int sectionResult, const char* what) {
        if (sectionResult == GEN_REP_SUCCESS) {
            noData = false;
            return true;
        }
        if (sectionResult == GEN_REP_NO_DATA) return true;
        log.error(fn, "failed to %s list", what);
        result = sectionResult;
        return false;
    };
    if (section(getAdminJobInfoXml(), "getAdminJobInfo") && getType() == 7795 &&
        section(getBkpJobInfoXml(), "getBkpJobInfo"))
        section(getRstJobInfoXml(), "getRstJobInfo");
    if (result == GEN_REP_SUCCESS && noData) {
        result = GEN_REP_NO_DATA;
        insertReportMessageXml();
    }
    // A look-up inside a fragment that could not read the database.
    if ((result == GEN_REP_SUCCESS || result == GEN_REP_NO_DATA) && hasDatabaseError()) result = GEN_REP_DB_ERROR;
    // The root is closed on every way out.
    writeRaw("</Rpt_AllJobReport>\n");
    closeReportFile();
    return result;
}

// ---- administrative jobs ---------------------------------------------------------------

void genReportsJobHistory::getSizeXml(const RptAdminHistoryInfo_t& row, CNMessageBase& summary) {
    const long unit = optionSizeUnit();
    if (unit == 1 || unit == 2) summary.setString("sizeUnit", locText(unit == 1 ? 0x3D000275 : 0x3D000274));
    long long count = row.o_auxCopySize;
    if (row.o_opType == 36) count = row.o_totalSize;
    if (row.o_opType == 53) count = row.o_EX_TotalSuccess;
    if (row.o_opType == 11) {
        if (row.o_totalBackupSize < 0) {
            summary.setString("size", locText(kNotAvailable));
            return;
        }
        count = row.o_totalBackupSize;
    }
    char buffer[1100];
    summary.setString("size", getSizeStr(buffer, count, sizeCellUnit()));
}

void genReportsJobHistory::insertSummaryInfoXml(const RptAdminHistoryInfo_t& row) {
    CNMessageBase summary(61, 34);
    RptAdminHistoryInfo_t named = row;
    if (named.o_opType == 0) named.o_opType = 1;
    summary.setString("jobType", xmlText(adminTypeName(named)));
    summary.setInt64("total", row.o_total);
    summary.setInt64("completed", static_cast<uint32_t>(row.o_completed));
    summary.setInt64("completedWithErrors", static_cast<uint32_t>(row.o_cwe));
    summary.setInt64("completedWithWarnings", static_cast<uint32_t>(row.o_cww));
    summary.setInt64("killed", static_cast<uint32_t>(row.o_killed));
    summary.setInt64("failed", static_cast<uint32_t>(row.o_failed));
    summary.setInt64("running", static_cast<uint32_t>(row.o_running));
    summary.setInt64("delayed", static_cast<uint32_t>(row.o_delayed));
    m_xmlFailed = !writeXmlFragment(summary, "administrative summary") || m_xmlFailed;
}

bool genReportsJobHistory::fillAdminJobXml(const RptAdminHistoryInfo_t& r, CNMessageBase& job) {
    char buffer[1100];
    job.setInt64("jobId", r.o_jobId);
    job.setInt64("cellId", r.o_hivecellId);
    if (r.o_hivecellId > 2) job.setString("cellName", xmlText(r.o_cellName));
    job.setInt64("workflowJob", r.o_initFrom == 3 ? 1 : 0);
    job.setInt64("status", r.o_status);
    job.setInt64("state", r.o_state);
    job.setString("statusText", xmlText(adminStatusText(r)));
    // A value the job does not have is the not-available text, as on the
    // page; every row carries the same fields.
    const std::string mountPath = xmlText(orEmpty(r.o_mountPathName));
    setXmlValue(job, "mountPath", mountPath);
    setXmlValue(job, "library", xmlText(r.o_libName));
    setXmlValue(job, "mediaAgent", xmlText(orEmpty(r.o_MAName)));
    job.setString("storagePolicy", xmlText(getStoragePolicyName(buffer, sizeof buffer, r.o_agName)));
    // An auxiliary copy of no copy in particular copies all, as its details
    // say; any other job without a copy has none.
    const bool auxCopy = r.o_opType == 13 || r.o_opType == 104 || r.o_opType == 31;
    setXmlValue(job, "copy",
                r.o_agcId >= 1              ? xmlText(r.o_agcName)
                : auxCopy && r.o_agcId == 0 ? locText(kAllCopies)
                                            : std::string());
    if (r.o_opType == 11) setXmlValue(job, "destination", xmlText(orEmpty(r.o_ER_Destination)));
    job.setString("backupLevel",
                  getBkpLevel(buffer, sizeof buffer, static_cast<unsigned long long>(r.o_ER_BkpLevel), 0, 0));
    getSizeXml(r, job);
    setXmlValue(job, "dumpFolder", mountPath);
    job.setString("jobType", xmlText(adminTypeName(r)));
    if (r.o_opType != 95) setXmlValue(job, "reportName", xmlText(orEmpty(r.o_reportName)));
    setXmlValue(job, "agentName", xmlText(orEmpty(r.o_srmAgentName)));
    job.setString("startTime", getTimeStr(buffer, r.o_startTime));
    // An active job has no end yet (the page reads N/A), only its phase.
    setXmlValue(job, "endTime", r.o_status != 0 ? std::string(getTimeStr(buffer, r.o_endTime)) : std::string());
    if (r.o_status == 0) setXmlValue(job, "currentPhase", xmlText(r.o_currentPhaseName));
    job.setString("elapsedTime", adminDurationText(r));
    setXmlValue(job, "media", xmlText(adminMediaText(r)));
    job.setString("transferTime", getDurationStr(buffer, r.o_totalWriteTime));
    job.setString("throughput", (getReportFlags() & kThroughputInMBBit)
                                    ? getThroughputInMB(buffer, r.o_auxCopySize, r.o_totalWriteTime)
                                    : getThroughputInGB(buffer, r.o_auxCopySize, r.o_totalWriteTime));
    job.setString("totalMedia", getNumStr(buffer, static_cast<long long>(r.o_EX_TotalMedia)));
    job.setString("successfulMedia", getNumStr(buffer, static_cast<long long>(r.o_EX_TotalSuccess)));
    if (r.o_opType != 95) {
        std::string lines;
        getZUpdateStatus(lines, 0, static_cast<unsigned int>(r.o_jobId));
        setXmlValue(job, "updateStatus", xmlText(plainUpdateStatus(lines, m_listMark ? m_listMark : "")));
    }
    job.setString("indexedItems", getNumStr(buffer, static_cast<long long>(r.o_indexedItems + r.o_skippedItems)));
    if (getReportFlags() & kUserBit)
        setXmlValue(job, "user", xmlText(userLoginAsSeen(r.o_userName, "genReportsJobHistory")));
    if (xmlOptionOn(1)) {
        const std::wstring wide = r.o_failureReason ? rptvt::utf8ToWide(r.o_failureReason) : std::wstring();
        std::string reason;
        if (getFailureReasonStr(r.o_failureReason ? wide.c_str() : nullptr, reason, r.o_status))
            getKBHyperLinks(reason, r.o_failReasonIds);
        else
            reason = orEmpty(r.o_failureReason);
        setXmlValue(job, "failureReason", xmlText(reason));
    }
    if (xmlOptionOn(19)) setXmlValue(job, "jobDescription", xmlText(orEmpty(r.o_jobDescription)));
    addEventsXml(r.o_jobId, job);
    getOptionsList(r, job);
    return true;
}

bool genReportsJobHistory::xmlOptionOn(short field) const {
    int64_t on = 0;
    return rptOptionInt(getReportOption(), {23, 2, field}, on) && on != 0;
}

void genReportsJobHistory::addEventsXml(long long jobId, CNMessageBase& job, const char* failReason,
                                        const char* jobDescription) {
    if (xmlOptionOn(1)) setXmlValue(job, "failureReason", xmlText(orEmpty(failReason)));
    if (xmlOptionOn(19)) setXmlValue(job, "jobDescription", xmlText(orEmpty(jobDescription)));
    addEventsXml(jobId, job);
}

void genReportsJobHistory::addEventsXml(long long jobId, CNMessageBase& job) {
    if (!xmlOptionOn(3)) return;
    std::vector<CNMessageBase> events;
    getEventInfo(jobId, &events);
    for (const CNMessageBase& e : events) *job.addObject("associatedEvents") = e;
}

int genReportsJobHistory::getAdminJobInfoXml() {
    static const char* const fn = "genReportsJobHistory::getAdminJobInfoXml";
    EvDebug log;
    int reportJob = 0;
    if (!selectionJobId(fn, "RptAdminHistoryInfo", reportJob)) return GEN_REP_FAILURE;
    const std::string selection = adminSelectionText();
    RptAdminHistoryInfo rec(nullptr);
    int rowsRead = 0;
    bool failed = false;
    m_xmlFailed = false;
    int rc = rec.setValues(reportJob);
    if (rc == 0) {
        RptAdminHistoryInfo_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (failed || m_xmlFailed) return;
            ++rowsRead;
            if (row->o_rowType > 0) {
                insertSummaryInfoXml(*row);
                return;
            }
            CNMessageBase job(61, 11);
            fillAdminJobXml(*row, job);
            if (!writeXmlFragment(job, "administrative job")) failed = true;
        });
    }
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching backup history list for [%s]. Error [%s]", selection.c_str(),
                     rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (failed || m_xmlFailed) return GEN_REP_FAILURE;
    if (rowsRead == 0) {
        log.debugLvl(6, fn, "no row found for [%s] in RptAdminHistoryInfo", selection.c_str());
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}

// ---- backup jobs -----------------------------------------------------------------------

void genReportsJobHistory::fillBackupJobXml(const RptBkpHistoryInfo_t& r, CNMessageBase& job) {
    char buffer[1100];
    std::string client = r.o_clientName;
    if (r.o_clientOwnersList && *r.o_clientOwnersList) client += "(" + std::string(r.o_clientOwnersList) + ")";
    job.setString("client", xmlText(client));
    if (r.o_hivecellId > 2) {
        job.setString("cellName", xmlText(r.o_cellName));
        if (isExternalHivecellByHivecellId(r.o_hivecellId)) job.setInt64("externalHivecell", 1);
    }
    if (r.o_logGroupName[0] && std::strcmp(r.o_logGroupName, r.o_archGroupName) != 0)
        job.setString("logStoragePolicy", xmlText(r.o_logGroupName));
    job.setString("storagePolicy", r.o_appType == 107 ? locText(kNotAvailable) : xmlText(r.o_archGroupName));
    job.setString("agent", xmlText(r.o_appTypeName));
    job.setString("instance", xmlText(bkpInstanceText(r)));
    job.setString("backupSet", xmlText(getBackupSetName(buffer, sizeof buffer, r.o_backupSetName,
                                                        static_cast<unsigned long long>(r.o_appType))));
    job.setString("subclient", xmlText(r.o_subClientName));
    char status[1100] = "";
    if (r.o_jobId == 0)
        std::snprintf(status, sizeof status, "%s", locText(kNotAvailable).c_str());
    else if (r.o_status != 0)
        fillStatus(r.o_status, status, sizeof status, false, true);
    else
        fillRunningState(r.o_state, status, sizeof status, false);
    job.setString("status", xmlText(status));
    job.setInt64("statusCode", r.o_status);
    job.setInt64("state", r.o_state);
    getAdvBkpLevel(buffer, sizeof buffer, static_cast<unsigned long long>(r.o_bkpLevel),
                   static_cast<unsigned long long>(r.o_appType), static_cast<unsigned long long>(r.o_attributes),
                   r.o_opType);
    job.setString("backupLevel", xmlText(buffer));
    job.setString("startTime", getTimeStr(buffer, r.o_servStartDate));
    job.setString("endTime", getTimeStr(buffer, r.o_servEndDate));
    const long unit = optionSizeUnit();
    if (unit == 1 || unit == 2) job.setString("sizeUnit", locText(unit == 1 ? 0x3D000275 : 0x3D000274));
    job.setString("applicationSize", getSizeStr(buffer, r.o_uncompSize, sizeCellUnit()));
    const bool running = r.o_jobId > 0 && r.o_state > 0;
    job.setString("backupSize", getSizeStr(buffer, r.o_bkpSize, sizeCellUnit()));
    job.setString("currentSize", running ? std::string(getSizeStr(buffer, r.o_currentSize, sizeCellUnit())) : "");
    job.setString("transferredData", r.o_transferredDataSize == -1
                                         ? locText(kNotAvailable)
                                         : std::string(getSizeStr(buffer, r.o_transferredDataSize, sizeCellUnit())));
    if (r.o_percentageChange == -200)
        job.setString("sizeChange", locText(kNotAvailable) + "**");
    else if (r.o_percentageChange == -500)
        job.setString("sizeChange", locText(kNotAvailable) + "***");
    else
        job.setString("sizeChange", std::to_string(r.o_percentageChange) + "%");
    if (r.o_compBkpSize > 0 && r.o_uncompSize > r.o_compBkpSize) {
        char saving[64];
        std::snprintf(saving, sizeof saving, "%.2f%%",
                      (static_cast<float>(r.o_uncompSize) - static_cast<float>(r.o_compBkpSize)) /
                          static_cast<float>(r.o_uncompSize) * 100.0f);
        job.setString("compressionSaving", saving);
    }
    const bool current = r.o_jobId != 0 && r.o_state != 0;
    job.setString("transferTime", getDurationStr(buffer, r.o_bkpTime));
    job.setString("currentTransferTime", current ? std::string(getDurationStr(buffer, r.o_currentTime)) : "");
    const bool inMB = getReportFlags() & kThroughputInMBBit;
    auto throughput = [&](long long bytes, int seconds) {
        return std::string(inMB ? getThroughputInMB(buffer, bytes, seconds)
                                : getThroughputInGB(buffer, bytes, seconds));
    };
    // The plain figure for every agent (the table's N/A for agent 106 with a
    // negative size is not part of this fragment).
    job.setString("throughput", throughput(r.o_uncompSize, r.o_bkpTime));
    job.setString("currentThroughput", current ? throughput(r.o_currentSize, r.o_currentTime) : std::string());
    job.setString("objects", getNumStr(buffer, static_cast<long long>(r.o_objects)));
    job.setString("failedFolders",
                  getNumStr(buffer, static_cast<long long>(r.o_scanFolderFailures) + r.o_bkpFolderFailures));
    job.setString("failedFiles", getNumStr(buffer, static_cast<long long>(r.o_scanFileFailures) + r.o_bkpFileFailures));
    if (r.o_opType == 59) job.setInt64("opType59", 1);
    if (r.o_opType == 60) job.setInt64("opType60", 1);
    const uint32_t scanIds[] = {0x3D0004B4, 0x3D0004B5, 0x3D0004B6};
    job.setString("scanType",
                  r.o_scanType >= 1 && r.o_scanType <= 3 ? locText(scanIds[r.o_scanType - 1]) : locText(kNotAvailable));
    job.setString("writeStartTime", getTimeStr(buffer, r.o_writeStartTime));
    job.setString("writeEndTime", getTimeStr(buffer, r.o_writeEndTime));
    if (r.o_scanType != 0 && r.o_scanTypeChangeReason && *r.o_scanTypeChangeReason)
        job.setString("scanTypeChangeReason", xmlText(r.o_scanTypeChangeReason));
    job.setString("user", xmlText(userLoginAsSeen(r.o_userName, "genReportsJobHistory").c_str()));
    addEventsXml(r.o_jobId, job, r.o_failReason, r.o_jobDescription);
}

int genReportsJobHistory::getBkpJobInfoXml() {
    static const char* const fn = "genReportsJobHistory::getBkpJobInfoXml";
    EvDebug log;
    int reportJob = 0;
    if (!selectionJobId(fn, "RptBkpHistoryInfo", reportJob)) return GEN_REP_FAILURE;
    // The media list is the backup job summary's (its first "YV_MAGNETIC"
    // shown as disk media, later ones dropped), under this report's flags.
    genReportsBackupHistory media(7795, static_cast<unsigned long>(reportJob));
    media.setReportFlags(getReportFlags());
    media.setLocaleId(getLocaleId());
    RptBkpHistoryInfo rec(nullptr);
    const SectionRun run = jobFragments(rec, reportJob, [&](const RptBkpHistoryInfo_t& row) {
        CNMessageBase job(61, 35);
        // The job id and its marks (restarted, workflow, content indexed,
        // attribute, data status, aged, the job information's copy mark) as
        // the backup job summary sets them; its true-up field is not part of
        // this fragment.
        media.getJobIdXml(row, job);
        job.clear("trueUp");
        fillBackupJobXml(row, job);
        getSnapDestinationXml(row, job);
        getRetentionXml(row, job, media);
        media.getMediaXml(row, job);
        media.getDriveXml(row, job);
        getMediaAgentXml(row, job);
        getSubClientContentXml(row, job);
        return writeXmlFragment(job, "backup job");
    });
    if (media.hasDatabaseError())
        noteLookupError("media of a job", fn, "the media list of a backup job could not be read");
    const int rc = run.rc;
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching backup history list for [%s]. Error [%s]", "", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (run.failed) return GEN_REP_FAILURE;
    if (run.written == 0) {
        if (!run.stopped) log.debugLvl(6, fn, "No backup history jobs found for [%s]", "");
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}

// ---- restore jobs ----------------------------------------------------------------------

void genReportsJobHistory::fillRestoreJobXml(const RptRstHistoryInfo_t& r, CNMessageBase& job) {
    char buffer[1100];
    job.setInt64("hivecellId", r.o_hivecellId);
    if (r.o_hivecellId > 2) job.setString("hivecellName", xmlText(r.o_cellName));
    job.setInt64("jobId", r.o_jobId);
    if (r.o_initFrom == 3) job.setInt64("workflowJob", 1);
    if (r.o_optype == 48) job.setInt64("opType48", 1);
    char status[1100] = "";
    if (r.o_status != 0)
        fillStatus(r.o_status, status, sizeof status, false, true);
    else
        fillRunningState(r.o_state, status, sizeof status, false);
    job.setString("status", xmlText(status));
    job.setString("agent", xmlText(appTypeValue(r.o_appTypeName)));
    job.setString("instance", xmlText(getInstanceName(buffer, sizeof buffer, r.o_instanceName,
                                                      static_cast<unsigned long long>(r.o_appType))));
    static const char* const fn = "genReportsJobHistory::fillRestoreJobXml";
    job.setString("sourceClient", xmlText(nameCell(NamedKind::Client, r.o_srcClientId, r.o_srcClientName, fn)));
    job.setString("destinationClient",
                  xmlText(nameCell(NamedKind::Client, r.o_destClientId, r.o_destClientName, fn)));
    job.setString("backupSet", xmlText(r.o_backupSetName));
    const long long duration = rptJobSeconds(r.o_status == 0, r.o_duration, static_cast<long long>(getDataTime()),
                                             r.o_startTime, r.o_endTime, r.o_duration);
    job.setString("duration", getDurationStr(buffer, duration));
    job.setString("startTime", getTimeStr(buffer, r.o_startTime));
    job.setString("endTime", getTimeStr(buffer, r.o_endTime));
    job.setString("totalObjects", getNumStr(buffer, static_cast<long long>(r.o_object)));
    job.setString("failedObjects", getNumStr(buffer, static_cast<long long>(r.o_totFailed)));
    job.setString("skippedObjects", getNumStr(buffer, static_cast<long long>(r.o_totSkipped)));
    job.setString("successfulObjects", getNumStr(buffer, static_cast<long long>(r.o_totSuc)));
    const long unit = optionSizeUnit();
    if (unit == 1 || unit == 2) job.setString("sizeUnit", locText(unit == 1 ? 0x3D000275 : 0x3D000274));
    job.setString("restoredSize", getSizeStr(buffer, r.o_rstSize, sizeCellUnit()));
    job.setString("user", xmlText(userLoginAsSeen(r.o_userName, "genReportsJobHistory").c_str()));
    job.setString("media", xmlText(mediaListAsSeen(r.o_mediaList, "genReportsJobHistory")));
    addEventsXml(r.o_jobId, job, r.o_failReason, r.o_jobDescription);
}

int genReportsJobHistory::getRstJobInfoXml() {
    static const char* const fn = "genReportsJobHistory::getRstJobInfoXml";
    EvDebug log;
    int reportJob = 0;
    if (!selectionJobId(fn, "RptRstHistoryInfo", reportJob)) return GEN_REP_FAILURE;
    RptRstHistoryInfo rec(nullptr);
    const SectionRun run = jobFragments(rec, reportJob, [&](const RptRstHistoryInfo_t& row) {
        CNMessageBase job(61, 17);
        fillRestoreJobXml(row, job);
        return writeXmlFragment(job, "restore job");
    });
    const int rc = run.rc;
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching restore history job list for [%d]. Error [%s]", reportJob,
                     rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (run.failed) return GEN_REP_FAILURE;
    if (run.written == 0) {
        if (!run.stopped) log.debugLvl(6, fn, "No restore history jobs found for [%d]", reportJob);
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}
