// The job history report's restore jobs section: one row per restore job of
// RptRstHistoryInfo (or one small table per job in the condensed format),
// with the media used and the rows under each job.
#include <climits>

#include "EvDebug.h"
#include "genReportsJobHistory.h"
#include "report/history/restore_history/genReportsRestoreHistory.h"
#include "genRptJobHistoryRows.h"

namespace {

// Must equal the HTML column count: job, six captions from agent to end time, then size,
// throughput, user and media, which is 1 + 6 + 4 = 11.
constexpr int kRestoreSpan = 11;
// Chooses both the throughput value and its caption, so the condensed table, the header and
// restoreTexts have to test the same bit.
constexpr uint64_t kThroughputInMBBit = 0x2000000000ULL;

// Caption and field of each entity description. Header and rows both walk this array, so its order
// is the column order in delimited text. There is no subclient entry for a restore.
const std::pair<uint32_t, char * RptRstHistoryInfo_t::*> kEntityDescriptions[] = {
    {0x3D000A8F, &RptRstHistoryInfo_t::o_clientDesc},
    {0x3D000A90, &RptRstHistoryInfo_t::o_idaDesc},
    {0x3D000A92, &RptRstHistoryInfo_t::o_bkpSetDesc},
    {0x3D000A91, &RptRstHistoryInfo_t::o_instanceDesc}};

// Cell texts of one restore, shared by the condensed table and the table row. Times, size and
// media are not here because they are written straight from the row.
struct RestoreRowTexts {
    std::string job, marks, status, agent, instance, size, throughput, source, destination;
};

}  // namespace

namespace {
// Builds the texts for both layouts. The text argument only affects how the status is written, so
// the condensed layout passes false.
RestoreRowTexts restoreTexts(genReportsJobHistory& report, const RptRstHistoryInfo_t& r, bool text) {
    RestoreRowTexts t;
    t.job = std::to_string(static_cast<long long>(r.o_jobId));
    if (r.o_hivecellId > 2) t.job += "(" + std::string(r.o_cellName) + ")";
    if (r.o_initFrom == 3) report.addSymbol(t.marks, "* ");
    if (r.o_optype == 48) {
        // The helper gets the string that the next symbol will follow: the marks if there are
        // some, otherwise the job number. It has to run before addSymbol, which would make the
        // marks non-empty.
        genReportBase::shouldIAddComma(t.marks.empty() ? t.job : t.marks);
        report.addSymbol(t.marks, "1");
    }
    // Reused by the calls below; each result is copied into t before the next one overwrites it.
    char buffer[1100] = "";
    if (r.o_status != 0)
        report.fillStatus(r.o_status, buffer, sizeof buffer, false, !text);
    else
        report.fillRunningState(r.o_state, buffer, sizeof buffer, false);
    t.status = buffer;
    t.agent = report.getAppTypeName(buffer, sizeof buffer, r.o_appTypeName);
    // A restore is the row of both its clients: the one the user may not
    // see reads hidden (the procedure leaves its name out).
    t.source = report.nameCell(genReportBase::NamedKind::Client, r.o_srcClientId, r.o_srcClientName,
                               "genReportsJobHistory::restoreTexts");
    t.destination = report.nameCell(genReportBase::NamedKind::Client, r.o_destClientId, r.o_destClientName,
                                    "genReportsJobHistory::restoreTexts");
    t.instance =
        report.getInstanceName(buffer, sizeof buffer, r.o_instanceName, static_cast<unsigned long long>(r.o_appType));
    if (report.getReportFlags() & kThroughputInMBBit)
        t.throughput = report.getThroughputInMB(buffer, r.o_rstSize, r.o_duration);
    else
        t.throughput = report.getThroughputInGB(buffer, r.o_rstSize, r.o_duration);
    return t;
}

std::string rowColour(genReportsJobHistory& report, const RptRstHistoryInfo_t& r) {
    char colour[16] = "";
    // A status of 0 means there is no final status yet, so the colour comes from the state. Unlike
    // the backup rows, restores have no special colours for job 0 or for error codes.
    if (r.o_status != 0) return report.getHtmlColorByStatus(r.o_status, colour, false);
    return report.getHtmlColorByState(r.o_state, colour);
}
}  // namespace

void genReportsJobHistory::getOptionsList(const RptRstHistoryInfo_t& row, const char* colour, int span) {
    // No rewrite is passed: the backup level text that the backup rows replace has no counterpart
    // here, so the options appear as rendered.
    insertJobOptionsRow(row.o_jobId, colour, span, nullptr);
}

// Writes one restore as a complete two-column table, opened and closed here. It holds neither the
// media list nor the extra rows or the options row, which only the table layout writes.
void genReportsJobHistory::getRstInfoCondensed(const RptRstHistoryInfo_t& r) {
    const RestoreRowTexts t = restoreTexts(*this, r, false);
    const std::string colour = rowColour(*this, r);
    const char* c = colour.c_str();
    htmlStartTableCenter();
    startRow(c);
    insertData(htmlMarkup::text(locText(0x3D000892) + "(" + locText(0x3D000065) + ")"), c, "LEFT", 1, 1, true, nullptr);
    insertData(jobStatusMarkup(t.job, t.marks, t.status), c, "LEFT", 1, 1, false, nullptr);
    endRow();
    insertCondensedRowMsgid(0x3D000089, t.agent.c_str(), c, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D00008B, t.instance.c_str(), c, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D0000A4, t.source.c_str(), c, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D0000A5, t.destination.c_str(), c, "LEFT", "LEFT", 1);
    // Start and end time differ only in caption and value, so one loop writes both rows in that
    // order.
    for (const auto& time : {std::make_pair(0x3D000081u, r.o_startTime), std::make_pair(0x3D000082u, r.o_endTime)}) {
        startRow(c);
        insertData(locText(time.first).c_str(), c, "LEFT", 1, 1, true, false, nullptr);
        insertTime(time.second, c, "LEFT", 1, 1);
        endRow();
    }
    startRow(c);
    insertData(locText(0x3D000084).c_str(), c, "LEFT", 1, 1, true, false, nullptr);
    insertSize(r.o_rstSize, c, "RIGHT", 1, 1);
    endRow();
    insertCondensedRowMsgid((getReportFlags() & kThroughputInMBBit) ? 0x3D000087 : 0x3D000086, t.throughput.c_str(), c,
                            "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D00027D, userLoginAsSeen(r.o_userName, "genReportsJobHistory").c_str(), c, "LEFT",
                            "LEFT", 1);
    endTable();
}

// Runs the restore section in the same way as the backup one: jobFragments calls the lambda for
// each row, the first job opens the table, and the outcome becomes a GEN_REP_ code.
int genReportsJobHistory::getRstJobInfo() {
    static const char* const fn = "genReportsJobHistory::getRstJobInfo";
    EvDebug log;
    const bool text = isTextCode();
    const bool condensed = getFormat() == 3;
    const bool clean = cleanTextReport();
    const bool descriptions = entityDescriptionsOn();
    int reportJob = 0;
    // Leaves before any output, so there is no table to close.
    if (!selectionJobId(fn, "RptRstHistoryInfo", reportJob)) return GEN_REP_FAILURE;

    RptRstHistoryInfo rec(nullptr);
    bool tableOpen = false;
    const jobhistrows::SectionRun run =
        jobhistrows::jobFragments(rec, reportJob, [&](const RptRstHistoryInfo_t& r) {
            // Each condensed job closes its own table, so tableOpen must stay false on this path.
            if (condensed) {
                getRstInfoCondensed(r);
                return true;
            }
            // Title and captions are written with the first job, so an empty selection produces no
            // table.
            if (!tableOpen) {
                if (!clean) {
                    insertTableTitle(0x3D000037, kRestoreSpan);
                    startRow(nullptr);
                } else {
                    startTable();
                }
                insertTableHeaderParenth2(0x3D000892, 0x3D000065, 1, 1);
                for (uint32_t id : {0x3D000089u, 0x3D00008Bu, 0x3D0000A4u, 0x3D0000A5u, 0x3D000081u, 0x3D000082u})
                    insertTableHeader(id, 1, 1);
                // This id has to be one that getSizeColCondensed accepts; otherwise HTML would get
                // no cell here and the later captions would move one column to the left.
                insertSizeColHeader(0x3D000084);
                insertTableHeader((getReportFlags() & kThroughputInMBBit) ? 0x3D000087u : 0x3D000086u, 1, 1);
                insertTableHeader(0x3D00027Du, 1, 1);
                insertTableHeader(0x3D0009A2u, 1, 1);
                if (text) {
                    std::vector<uint32_t> captions;
                    for (const auto& d : kEntityDescriptions) captions.push_back(d.first);
                    insertJobExtrasHeaders(captions);
                }
                // Delimited text: the first job's line start ends the header line.
                if (!text) endRow();
                tableOpen = true;
            }
            const RestoreRowTexts t = restoreTexts(*this, r, text);
            const std::string colour = text ? std::string() : rowColour(*this, r);
            // Points into colour, which must outlive the cells and extras written below.
            const char* c = colour.c_str();
            startRow(c);
            if (text) {
                insertData((t.job + t.marks).c_str(), c, "CENTER", 1, 1);
                insertData(t.status.c_str(), c, "CENTER", 1, 1);
            } else {
                insertData(jobStatusMarkup(t.job, t.marks, t.status), c, "CENTER", 1, 1, false, nullptr);
            }
            insertData(t.agent.c_str(), c, "LEFT", 1, 1);
            insertData(t.instance.c_str(), c, "LEFT", 1, 1);
            insertData(t.source.c_str(), c, "LEFT", 1, 1);
            insertData(t.destination.c_str(), c, "LEFT", 1, 1);
            insertTime(r.o_startTime, c, "LEFT", 1, 1);
            insertTime(r.o_endTime, c, "LEFT", 1, 1);
            insertSize(r.o_rstSize, c, "RIGHT", 1, 1);
            insertData(t.throughput.c_str(), c, "LEFT", 1, 1);
            insertData(userLoginAsSeen(r.o_userName, "genReportsJobHistory").c_str(), c, "LEFT", 1, 1);
            const std::string media = mediaListAsSeen(r.o_mediaList, "genReportsJobHistory");
            if (text) {
                insertData(media.c_str(), c, "LEFT", 1, 1);
            } else {
                // HTML gets the media list as mark-up from mediaLines, while delimited text writes
                // the list as one plain field.
                insertData(genReportsRestoreHistory::mediaLines(media), c, "LEFT", 1, 1, false, nullptr);
                // Closes the HTML row before the extras add rows of their own. Delimited text
                // keeps its line open for them.
                endRow();
            }
            JobExtras extras;
            extras.jobId = r.o_jobId;
            extras.status = r.o_status;
            extras.failReason = r.o_failReason;
            // With these ids insertJobExtras can add knowledge base links to the failure reason.
            extras.failReasonIds = r.o_failReasonIds;
            extras.jobDescription = r.o_jobDescription;
            if (descriptions)
                for (const auto& d : kEntityDescriptions)
                    extras.entityDescriptions.emplace_back(d.first, r.*(d.second));
            insertJobExtras(extras, c, kRestoreSpan);
            // Delimited text: the next job's line start, or the table's end,
            // ends the line (an end here would leave a blank line under it).
            if (!text) getOptionsList(r, c, kRestoreSpan);
            return true;
        });
    const int rc = run.rc;
    const int jobRows = run.written;
    const bool stopped = run.stopped;

    // Comes before the checks below, so the table is closed on an error as well.
    if (tableOpen) endTable();
    // Checked before the count, so an error after some rows still returns a database error and not
    // success.
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching restore history job list for [%d]. Error [%s]", reportJob,
                     rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (jobRows == 0) {
        // A stopped run is not logged as having found nothing, though it returns the same code.
        if (!stopped) log.debugLvl(6, fn, "No restore history jobs found for [%d]", reportJob);
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}
