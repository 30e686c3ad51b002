// The job history report (7784, 7795): the driver, the embedded sections
// and the administrative jobs section.
#include "rptJobDuration.h"
#include "genReportsJobHistory.h"

#include <climits>
#include <cstdio>

#include "CNMessageBase.h"
#include "EvAdmTask.h"
#include "EvDebug.h"
#include "YVClient.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"
#include "report/history/genReportsStubRecallHistory.h"
#include "genRptJobOptions.h"
#include "rptCriteria.h"
#include "rptReportRegistry.h"
#include "rptValueText.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
// Used for the messages of sections without data and for the rows of administrative jobs whose
// task status is not zero.
constexpr const char* kAlertColour = "#FF3366";
constexpr const char* kHeadingColour = "#000080";
// The list around the detail lines of an administrative job (HTML).
constexpr const char* kDetailsListStart = "<UL style=\"margin: 0px; padding-left: 16px;\">";
constexpr const char* kDetailsListEnd = "</UL>";

// Section headings (format 3) and the messages of sections without data.
constexpr uint32_t kAdminHeading = 0x3D000035;
constexpr uint32_t kBackupHeading = 0x3D0008AB;
constexpr uint32_t kRestoreHeading = 0x3D000037;
constexpr uint32_t kNoAdminJobs = 0x3D000BFB;
// The two sizes of an auxiliary copy's details: the data it copied
// ("Data Copied", as the copies' reports caption it) and the job's data
// ("Data Size").
constexpr uint32_t kDataCopiedId = 0x3D000B6D;
constexpr uint32_t kDataSizeId = 0x3D000B2C;
constexpr uint32_t kNoBackupJobs = 0x3D000BFC;
constexpr uint32_t kNoReplicaStats = 0x3D000BFD;
constexpr uint32_t kNoRestoreJobs = 0x3D000BFE;
constexpr uint32_t kNoStubRecalls = 0x3D000BFF;

// Flag-word bits of the administrative section.
constexpr uint64_t kEventsBit = 0x4000;
constexpr uint64_t kFailureReasonBit = 0x40000;
// Decides whether the user column exists. The column count, the headers, the job rows and the
// condensed layout all test it and must stay in step.
constexpr uint64_t kUserBit = 0x20000000;
constexpr uint64_t kDescriptionBit = 0x8000000000000ULL;

// The factory hands out a new object through a raw pointer, so whoever asks for the report has to
// release it.
const RptReportRegistration kRegistration(
    "genReportsJobHistory", [](unsigned long long reportType, unsigned long long jobId) -> genReportBase* {
        return new genReportsJobHistory(static_cast<unsigned long>(reportType), static_cast<unsigned long>(jobId));
    });

// An empty list gives false.
bool oneOf(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

// The report type selects the content: 7784 writes the administrative jobs alone, with a summary
// table and durations, while 7795 adds the backup, replication, restore and stub recall sections.
genReportsJobHistory::genReportsJobHistory(unsigned long reportType, unsigned long jobId)
    : genReportBase(reportType, jobId) {
    (void)kRegistration;
}

genReportsJobHistory::~genReportsJobHistory() = default;

// ---- the driver ----------------------------------------------------------------------

int32_t genReportsJobHistory::generateReport() {
    static const char* const fn = "genReportsJobHistory::generateReport";
    // Each way out sets the status again to the value it returns, so the stored status and the
    // return value agree.
    setRetStatus(GEN_REP_SUCCESS);
    // The history procedures take the job id as 32 bits: a larger id is
    // refused before anything is written.
    int reportJob = 0;
    // The converted id is not used further here. Each section that needs it converts it again, but
    // testing it first keeps a refused report from writing even its header.
    if (!selectionJobId(fn, "RptAdminHistoryInfo", reportJob)) {
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    // The XML document of the job history comes with its backup and
    // restore sections.
    if (m_isXml || hasXmlWriter() || getFormat() == 12) {
        // The XML way returns before the page header and the notes, which belong to the HTML and
        // text forms.
        const int xml = getDetailedJobInfoXml();
        setRetStatus(static_cast<genRepStatus>(xml));
        return xml;
    }
    insertRptHeader();
    int result = getDetailedJobInfo();
    if (result == GEN_REP_NO_DATA) {
        // No notes for a report without data; the page is still ended.
        setRetStatus(GEN_REP_NO_DATA);
        if (isReportHTML() && !isTextCode()) htmlEndPage();
    }
    insertNotes(0, nullptr);
    // A write error replaces success and no data, the two results that would otherwise hide it. A
    // database or general failure keeps its own code.
    if ((result == GEN_REP_SUCCESS || result == GEN_REP_NO_DATA) && hasWriteError()) result = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

void genReportsJobHistory::sectionHeading(uint32_t id) { htmlInsertMessage(locText(id).c_str(), kHeadingColour); }
void genReportsJobHistory::sectionMessage(uint32_t id) { htmlInsertMessage(locText(id).c_str(), kAlertColour); }

// Writes the sections in a fixed order under two failure rules. A failed administrative, backup or
// restore section ends the report with its code at once; a failed embedded section is logged and
// the later ones still run.
int genReportsJobHistory::getDetailedJobInfo() {
    static const char* const fn = "genReportsJobHistory::getDetailedJobInfo";
    EvDebug log;
    const bool all = getType() == 7795;
    const bool condensed = getFormat() == 3;
    const bool multiFile = isMultiFileReport();
    bool noData = true;
    // The worst failure of an embedded section: the report still writes the
    // sections after it and ends with it.
    int embeddedFailure = GEN_REP_SUCCESS;

    // A job section's result: 0 data, 2 none (its message), other: the
    // report stops with it.
    auto jobSection = [&](int result, uint32_t message, const char* what) {
        // One section with rows is enough to make the whole report count as having data.
        if (result == GEN_REP_SUCCESS) {
            noData = false;
        } else if (result == GEN_REP_NO_DATA) {
            sectionMessage(message);
        } else {
            log.error(fn, "failed to %s list", what);
            return false;
        }
        return true;
    };
    auto embeddedSection = [&](int result, uint32_t message, const char* what) {
        if (result == GEN_REP_SUCCESS) {
            noData = false;
        } else if (result == GEN_REP_NO_DATA) {
            sectionMessage(message);
        } else {
            log.error(fn, "The %s section failed with status [%d]; the report goes on without it.", what, result);
            // The first failure is kept. If the replication statistics return GEN_REP_DB_ERROR and
            // the stub recalls then fail in another way, the report ends with GEN_REP_DB_ERROR.
            if (embeddedFailure == GEN_REP_SUCCESS) embeddedFailure = result;
        }
    };
    auto openFile = [&](int index) {
        // A report in one file goes on in the file already open. In a multi-file report indexes 2
        // to 5 are started from here, while getAdminJobInfo starts 1 for its summary and 0 for its
        // jobs.
        if (!multiFile || startNewReportFile(index)) return true;
        log.error(fn, "The section file [%d] of the report could not be started.", index);
        return false;
    };

    // 1. Administrative jobs.
    if (condensed && all) sectionHeading(kAdminHeading);
    // Both report types run this section; for 7784 it is the only one, so its result decides the
    // report.
    const int admin = getAdminJobInfo();
    if (!jobSection(admin, kNoAdminJobs, "getAdminJobInfo")) return admin;
    if (all) {
        // 2. Backup jobs.
        if (condensed) sectionHeading(kBackupHeading);
        if (!openFile(2)) return GEN_REP_FAILURE;
        const int backup = getBkpJobInfo();
        if (!jobSection(backup, kNoBackupJobs, "getBkpJobInfo")) return backup;
        // 3. Replication statistics of the backup job summary.
        if (!openFile(3)) return GEN_REP_FAILURE;
        embeddedSection(embeddedReplicaStats(), kNoReplicaStats, "replication statistics");
        // 4. Restore jobs.
        if (condensed) sectionHeading(kRestoreHeading);
        if (!openFile(4)) return GEN_REP_FAILURE;
        const int restore = getRstJobInfo();
        if (!jobSection(restore, kNoRestoreJobs, "getRstJobInfo")) return restore;
        // 5. Stub recall history.
        if (!openFile(5)) return GEN_REP_FAILURE;
        embeddedSection(embeddedStubRecall(), kNoStubRecalls, "stub recall history");
    }
    // Tested before the no-data case, so a failed embedded section is reported even if no other
    // section had rows, and also if they all had.
    if (embeddedFailure != GEN_REP_SUCCESS) return embeddedFailure;
    if (noData) {
        setRetStatus(GEN_REP_NO_DATA);
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}

// The replication table is drawn by a backup history object of type 7792 that lives for this call
// and writes into this report's output.
int genReportsJobHistory::embeddedReplicaStats() {
    int jobId = 0;
    if (!selectionJobId("genReportsJobHistory::embeddedReplicaStats", "RptGetReplicaStats", jobId))
        return GEN_REP_FAILURE;
    genReportsBackupHistory guest(7792, static_cast<unsigned long>(jobId));
    lendOutputTo(guest);
    // The guest's table is an argument of takeOutputBack and is therefore written completely
    // before that call starts, while the output is still lent. The guest must stay alive until the
    // output has been taken back.
    return takeOutputBack(guest, guest.genReplicaStats(jobId, false));
}

// Works as the replication section does: lend the output, let the guest write its table, take the
// output back together with the guest's result. The guest's own job id is the one passed to the
// table.
int genReportsJobHistory::embeddedStubRecall() {
    int jobId = 0;
    if (!selectionJobId("genReportsJobHistory::embeddedStubRecall", "RptStubRecallHistory", jobId))
        return GEN_REP_FAILURE;
    genReportsStubRecallHistory guest(static_cast<unsigned long>(jobId));
    lendOutputTo(guest);
    return takeOutputBack(guest, guest.genStubRecallHistoryDetails(jobId));
}

// ---- the administrative jobs section ---------------------------------------------------

bool genReportsJobHistory::needStatusWhere(int64_t flags, std::string& out) {
    std::string list;
    // Puts the separator before every value but the first.
    auto add = [&](const char* value) { list += (list.empty() ? "" : ", ") + std::string(value); };
    if (flags & 0x100) add("1");
    if (flags & 0x1000000) add("3");
    // One flag stands for two status values here. Flags 0x300 give "status in (1, 2, 9)": 1 from
    // 0x100, then 2 and 9 from 0x200.
    if (flags & 0x200) {
        add("2");
        add("9");
    }
    if (flags & 0x80000) add("4");
    // With no status flag set the caller's text stays untouched, and false tells it not to add an
    // "AND".
    if (list.empty()) return false;
    out += "status in (" + list + ")";
    return true;
}

// In the administrative section this text goes to the log messages; the procedure itself receives
// just the job id. Changing a condition here changes what is logged, not which rows are read.
std::string genReportsJobHistory::adminSelectionText() const {
    std::string selection = "WHERE opType <> 39";
    std::string status;
    if (needStatusWhere(static_cast<int64_t>(getReportFlags()), status)) selection += " AND " + status;
    // A period bound of 0 or less is left open. With bounds 1000 and 2000 the text describes jobs
    // that overlap the period: they ended at 1000 or later and started at 2000 or earlier.
    if (getReportPeriodStart() > 0) selection += " AND servEnd>=" + std::to_string(getReportPeriodStart());
    if (getReportPeriodEnd() > 0) selection += " AND servStart<=" + std::to_string(getReportPeriodEnd());
    return selection;
}

bool genReportsJobHistory::optionOn(const char* field) const { return rptcrit::counts(getReportOption(), field); }

// The five fixed columns are job with status, type, start, end and details; 7784 adds the duration
// and the user bit adds the user, which makes seven with both. The table title and the rows under
// a job span this number, so a new column has to be counted here too.
int genReportsJobHistory::adminColumnCount() const {
    return 5 + (getType() == 7784 ? 1 : 0) + ((getReportFlags() & kUserBit) ? 1 : 0);
}

// Job 512 of a cell named "east" reads "512(east)" when the cell id is above 2; ids up to 2 show
// the number alone. Initiator value 3 adds the footnote mark.
std::string genReportsJobHistory::adminJobText(const RptAdminHistoryInfo_t& row) {
    std::string text = std::to_string(static_cast<long long>(row.o_jobId));
    if (row.o_hivecellId > 2) text += "(" + std::string(row.o_cellName) + ")";
    if (row.o_initFrom == 3) addSymbol(text, "* ");
    return text;
}

// The HTML form: the job id and domain name as data, the footnote mark as
// the report's own mark-up.
htmlMarkup genReportsJobHistory::adminJobMarkup(const RptAdminHistoryInfo_t& row) {
    std::string job = std::to_string(static_cast<long long>(row.o_jobId));
    if (row.o_hivecellId > 2) job += "(" + std::string(row.o_cellName) + ")";
    // The mark is collected apart from the job text so that it can be appended raw, while the id
    // and the cell name are treated as data.
    std::string marks;
    if (row.o_initFrom == 3) addSymbol(marks, "* ");
    htmlMarkup m = htmlMarkup::text(job);
    m.appendRaw(marks, marks);
    return m;
}

// Status 0 means that the job has no final status yet, so its running state is shown instead. The
// result is copied into a string, as the buffer ends with the call.
std::string genReportsJobHistory::adminStatusText(const RptAdminHistoryInfo_t& row) {
    char buffer[1024] = "";
    if (row.o_status != 0)
        fillStatus(row.o_status, buffer, sizeof buffer, false, !isTextCode());
    else
        fillRunningState(row.o_state, buffer, sizeof buffer, false);
    return buffer;
}

// Types 35 and 31 get a name from their level or cloud id when one matches; everything else falls
// back to the general type name. Type 0 has a caption of its own in the summary table, but in a
// job row it gets the general name.
std::string genReportsJobHistory::adminTypeName(const RptAdminHistoryInfo_t& row, bool summaryRow) {
    uint32_t id = 0;
    if (row.o_opType == 35) {
        switch (row.o_ER_BkpLevel) {
            case 1: id = 0x23000657; break;
            case 2: id = 0x23000658; break;
            case 3: id = 0x2300076A; break;
            default: break;
        }
    } else if (row.o_opType == 31) {
        // A negative cloud id leaves id at 0 and so leads to the general name.
        id = row.o_cloudId == 0 ? 0x3D0001D5 : (row.o_cloudId > 0 ? 0x3D000EB2 : 0);
    }
    if (id != 0) return locText(id);
    if (row.o_opType == 0 && summaryRow) return locText(0x3D00016F);
    char buffer[1024] = "";
    return getAdminTypeName(buffer, sizeof buffer, row.o_opType);
}

// The source of the media list depends on the type: 11 has its stored text interpreted by
// getERMedia, 10 asks getPruneMedia by job id, and the rest use the stored text. A null column
// gives an empty list. All three pass through mediaListAsSeen before they are returned.
std::string genReportsJobHistory::adminMediaText(const RptAdminHistoryInfo_t& row) {
    std::string media;
    if (row.o_opType == 11) {
        if (row.o_MediaUsed) getERMedia(rptvt::utf8ToWide(row.o_MediaUsed).c_str(), media);
    } else if (row.o_opType == 10) {
        getPruneMedia(0, row.o_jobId, media);
    } else {
        media = textOf(row.o_MediaUsed);
    }
    return mediaListAsSeen(media, "genReportsJobHistory::adminMediaText");
}

std::string genReportsJobHistory::adminDurationText(const RptAdminHistoryInfo_t& row) {
    // An active job (or one without its end) has run up to the report's time.
    const bool running = row.o_status == 0 || row.o_endTime <= 0;
    const long long ended = rptEndedSeconds(row.o_startTime, row.o_endTime);
    char buffer[1024];
    // A running job needs the report's data time in place of an end time. Both the running flag
    // and the ended seconds are passed, and rptJobSeconds picks between them.
    return getDurationStr(buffer,
                          rptJobSeconds(running, ended, static_cast<long long>(getDataTime()), row.o_startTime));
}

// A nonzero task status comes first: even a job with a final status is then drawn in the alert
// colour. Otherwise the final status decides, and without one the running state does.
std::string genReportsJobHistory::adminRowColour(const RptAdminHistoryInfo_t& row) {
    if (row.o_taskStatus != 0) return kAlertColour;
    char colour[16];
    if (row.o_status != 0) return getHtmlColorByStatus(row.o_status, colour, false);
    return getHtmlColorByState(row.o_state, colour);
}

void genReportsJobHistory::addLine(htmlMarkup& text, uint32_t labelId, const std::string& value) {
    // A label is written only with a value after it.
    if (value.empty()) return;
    // The mark is the report's own mark-up and goes in raw; label and value are data and go in as
    // text.
    text.appendRaw(m_listMark, m_listMark).appendText(locText(labelId) + ": ").appendText(value);
    // Delimited text has no list items, so a space separates one detail from the next. The mark-up
    // form of this piece is empty.
    if (isTextCode()) text.appendRaw("", " ");
}

// Builds the details cell from lines that depend on the operation type. The order of the
// statements is the order on the page, and since addLine drops empty values, fields can be passed
// without testing them first.
htmlMarkup genReportsJobHistory::adminDetails(const RptAdminHistoryInfo_t& row) {
    htmlMarkup d;
    // Shared by all the formatting calls below. This works because addLine takes the value as a
    // std::string, which is copied before the next call overwrites the buffer.
    char buffer[1024];
    const int op = row.o_opType;
    // Copy id 0 has no name to show, so a fixed text stands in for it.
    const auto copyName = [&] { return row.o_agcId == 0 ? locText(0x3D000170) : std::string(row.o_agcName); };
    if (row.o_libraryId != 0) addLine(d, 0x3D00005D, row.o_libName);
    // A storage policy id of 0 or 1 writes no policy line.
    if (row.o_agId > 1) addLine(d, 0x3D00007B, getStoragePolicyName(buffer, sizeof buffer, row.o_agName));
    if (row.o_reportName && oneOf(op, {39, 61, 69, 90, 93, 95})) addLine(d, 0x3D0000A3, row.o_reportName);
    if (op == 11) {
        addLine(d, 0x3D0000C1, textOf(row.o_ER_Destination));
        addLine(d, 0x3D00007E,
                getBkpLevel(buffer, sizeof buffer, static_cast<unsigned long long>(row.o_ER_BkpLevel), 0, 0));
        addLine(d, 0x3D000740, getSizeStr(buffer, row.o_totalBackupSize, 0));
    }
    if (op == 13 || op == 104) addLine(d, 0x3D000080, copyName());
    if (op == 31) addLine(d, 0x3D0000FE, copyName());
    // An auxiliary copy shows two sizes: what it copied, and the size of
    // the job's data; each caption says which ("Size" twice did not).
    const bool auxCopy = op == 13 || op == 104 || op == 31;
    // For an auxiliary copy this is the first of two sizes; the second comes at the end of the
    // details, where the total size switches to the "Data Size" caption.
    if (auxCopy) addLine(d, kDataCopiedId, getSizeStr(buffer, row.o_auxCopySize, 0));
    // Type 11 goes through adminMediaText because its stored text must be interpreted first. The
    // other types, 10 included, show the stored list, so no media lookup by job id takes place
    // here.
    if (row.o_MediaUsed && *row.o_MediaUsed)
        addLine(d, 0x3D000073,
                op == 11 ? adminMediaText(row)
                         : mediaListAsSeen(row.o_MediaUsed, "genReportsJobHistory::adminMediaText"));
    if (oneOf(op, {35, 67, 68, 79})) {
        std::string lines;
        getZUpdateStatus(lines, 0, static_cast<unsigned int>(row.o_jobId));
        // The update-status lines are the report's own mark-up with their
        // data escaped.
        d.appendRaw(lines, lines);
    }
    if (op == 63) addLine(d, 0x3D00005E, textOf(row.o_MAName));
    if (op == 80) {
        addLine(d, 0x3D0000AF, row.o_agcName);
        addLine(d, 0x3D000A9F, textOf(row.o_sidbStore));
    }
    if (op == 17) addLine(d, 0x3D0007F5, textOf(row.o_reportName));
    if (op == 62) {
        // Type 62 shows a fixed text as its type line and puts the report's name on a line of its
        // own.
        addLine(d, 0x3D0000A3, locText(0x3D00079D));
        addLine(d, 0x3D0007F5, textOf(row.o_reportName));
        // The null test must stay in front, because the comparison builds a std::string from the
        // pointer. An agent called "Unknown" is treated as having none.
        if (row.o_srmAgentName && std::string(row.o_srmAgentName) != "Unknown")
            addLine(d, 0x3D000089, row.o_srmAgentName);
    }
    if (op == 86) addLine(d, 0x3D000C43, textOf(row.o_monitorPolicy));
    if (op == 71) addLine(d, 0x3D0009AA, textOf(row.o_mountPathName));
    if (op == 72) addLine(d, 0x3D0009A9, textOf(row.o_mountPathName));
    if (op == 71 || op == 72) addLine(d, 0x3D0009AB, locText(row.o_InvenType != 0 ? 0x3D0009AD : 0x3D0009AC));
    if (op == 20 || op == 32 || op == 36) {
        addLine(d, 0x3D0000A7, getNumStr(buffer, static_cast<long long>(row.o_EX_TotalMedia)));
        addLine(d, 0x3D000482, getNumStr(buffer, static_cast<long long>(row.o_EX_TotalSuccess)));
    }
    // Takes the markup by reference and appends to it. It may add all its lines, just the two
    // client lines or none, depending on how far its lookups get.
    if (op == 89) getLazarineJobDetails(row, d);
    // A size of zero or less writes no line. The caption depends on the type: a job of type 13
    // reads "Data Size" here, to tell it from "Data Copied" above.
    if (row.o_totalSize > 0)
        addLine(d, auxCopy ? kDataSizeId : 0x3D000096, getSizeStr(buffer, row.o_totalSize, sizeCellUnit()));
    return d;
}

// Without any detail lines no list is opened, so the cell does not hold an empty one.
void genReportsJobHistory::insertAdminDetails(const RptAdminHistoryInfo_t& row, const char* colour) {
    htmlMarkup details = adminDetails(row);
    // In HTML the lines are list items: they go inside a list of their own.
    if (!isTextCode() && !details.empty())
        details = htmlMarkup::raw(kDetailsListStart).append(details).appendRaw(kDetailsListEnd);
    insertValue(details, colour, "LEFT");
}

// Each job becomes a small table of its own with one label and value per row, so no column count
// has to match. The duration row is asked for by 7784.
void genReportsJobHistory::getAdminJobInfoCondensed(const RptAdminHistoryInfo_t& row, bool withDuration) {
    const std::string colour = adminRowColour(row);
    const char* c = colour.c_str();
    htmlStartTableCenter();
    const std::string jobLabel = locText(0x3D000892) + "(" + locText(0x3D000065) + ")";
    startRow(c);
    insertData(jobLabel.c_str(), c, "LEFT", 1, 1, true, false, nullptr);
    htmlMarkup job = adminJobMarkup(row);
    // The status goes under the job id in HTML; the plain form puts a space there instead.
    job.appendRaw("<BR>", " ").appendText(adminStatusText(row));
    insertData(job, c, "LEFT", 1, 1, false, nullptr);
    endRow();
    insertCondensedRowMsgid(0x3D0000A3, adminTypeName(row).c_str(), c, "LEFT", "LEFT", 1);
    startRow(c);
    insertData(locText(0x3D000081).c_str(), c, "LEFT", 1, 1, true, false, nullptr);
    insertTime(row.o_startTime, c, "LEFT", 1, 1);
    endRow();
    startRow(c);
    insertData(locText(0x3D000082).c_str(), c, "LEFT", 1, 1, true, false, nullptr);
    insertTime(row.o_endTime, c, "LEFT", 1, 1);
    endRow();
    if (withDuration) insertCondensedRowMsgid(0x3D00047E, adminDurationText(row).c_str(), c, "LEFT", "LEFT", 1);
    // The same flag that adds the user column to the full table adds a row here.
    if (getReportFlags() & kUserBit)
        insertCondensedRowMsgid(0x3D00027D, userLoginAsSeen(row.o_userName, "genReportsJobHistory").c_str(), c, "LEFT",
                                "LEFT", 1);
    endTable();
}

// Reads the procedure's rows in one pass and sorts them by row type: above 0 is a line of the
// summary by type, anything else is a job. The summary rows have to come first, since the first
// job row closes their table and opens the job table.
int genReportsJobHistory::getAdminJobInfo() {
    static const char* const fn = "genReportsJobHistory::getAdminJobInfo";
    EvDebug log;
    const uint64_t flags = getReportFlags();
    const bool text = isTextCode();
    const bool condensed = getFormat() == 3;
    const bool clean = cleanTextReport();
    const bool multiFile = isMultiFileReport();
    const bool is7784 = getType() == 7784;
    const int span = adminColumnCount();

    const std::string selection = adminSelectionText();

    int reportJob = 0;
    if (!selectionJobId(fn, "RptAdminHistoryInfo", reportJob)) return GEN_REP_FAILURE;

    RptAdminHistoryInfo rec(nullptr);
    // The two counters answer different questions: rowsRead tells whether a summary row is the
    // very first row, jobRows whether the section has data.
    int rowsRead = 0;
    int jobRows = 0;
    bool summaryOpen = false;
    bool jobTableOpen = false;
    int failure = GEN_REP_SUCCESS;  // a section file that did not open
    // A nonzero result skips the reading and is handled with the fetch errors after the tables are
    // closed.
    int rc = rec.setValues(reportJob);
    if (rc == 0) {
        RptAdminHistoryInfo_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, row, [&] {
            ++rowsRead;
            // The callback returns nothing and so cannot stop the reading. After a file failure
            // the remaining rows are fetched and ignored.
            if (failure != GEN_REP_SUCCESS) return;
            const RptAdminHistoryInfo_t& r = *row;
            if (condensed) {
                // The condensed layout has no summary table; its summary rows are skipped and not
                // counted as jobs.
                if (r.o_rowType > 0) return;
                ++jobRows;
                getAdminJobInfoCondensed(r, is7784);
                return;
            }
            if (r.o_rowType > 0) {
                // 7795 drops the summary rows, although they have already been counted in
                // rowsRead.
                if (!is7784) return;
                char number[1024];
                // Only the first row of the result can open the summary table.
                if (rowsRead == 1) {
                    if (multiFile && !startNewReportFile(1)) {
                        failure = GEN_REP_FAILURE;
                        return;
                    }
                    if (!clean) {
                        // Nine columns: the type name and eight counts. The title's span, the
                        // header ids and the values of each row must agree on this number.
                        insertTableTitle(0x3D000020, 9);
                        startRow(nullptr);
                    }
                    for (uint32_t id : {0x3D0000A3u, 0x3D000092u, 0x3D00023Cu, 0x3D00023Du, 0x3D000AC2u, 0x3D000424u,
                                        0x3D000094u, 0x3D000095u, 0x3D00023Au})
                        insertTableHeader(id, 1, 1);
                    endRow();
                    summaryOpen = true;
                }
                if (!summaryOpen) return;  // summary rows after job rows have no table
                if (!clean) startRow(kWhite);
                insertData(adminTypeName(r, true).c_str(), kWhite, "LEFT", 1, 1);
                // The order must follow the header ids above, because the values are matched to
                // the columns by position alone.
                for (long long n :
                     {r.o_total, r.o_completed, r.o_cwe, r.o_cww, r.o_killed, r.o_failed, r.o_running, r.o_delayed})
                    insertData(getNumStr(number, n), kWhite, "RIGHT", 1, 1);
                endRow();
                return;
            }
            // The headers wait for the first job row, so a section without jobs leaves no empty
            // table behind.
            if (++jobRows == 1) {
                if (summaryOpen) {
                    endTable();
                    summaryOpen = false;
                }
                // Runs once, after the summary table is closed and before the job file or the job
                // table is started, so no job line has been written yet. It is skipped when
                // skipCopySummaryToHeader holds and the mail type is 2 or 3.
                if (!(skipCopySummaryToHeader() && (getEmailType() == 2 || getEmailType() == 3))) copyToHeader();
                if (multiFile && !startNewReportFile(0)) {
                    failure = GEN_REP_FAILURE;
                    return;
                }
                if (!clean) {
                    insertTableTitle(0x3D000035, span);
                    startRow(nullptr);
                } else if (!multiFile) {
                    // A section file of its own starts with the header line;
                    // after other text the table takes a line of its own.
                    startTable();
                }
                insertTableHeaderParenth2(0x3D000892, 0x3D000065, 1, 1);
                insertTableHeader(0x3D0000A3u, 1, 1);
                insertTableHeader(0x3D000081u, 1, 1);
                insertTableHeader(0x3D000082u, 1, 1);
                // This condition and the user test below are repeated where the job's cells are
                // written and in adminColumnCount. A change in one place shifts the cells away
                // from their headers.
                if (is7784) insertTableHeader(0x3D00047Eu, 1, 1);
                if (flags & kUserBit) insertTableHeader(0x3D00027Du, 1, 1);
                insertTableHeader(0x3D0000A2u, 1, 1);
                // In HTML the extras are rows under the job and need no heading; in delimited text
                // they are further fields of the same line.
                if (text) insertJobExtrasHeaders({});
                // Delimited text: the first job's line start ends the header line.
                if (!text) endRow();
                jobTableOpen = true;
            }
            const std::string colour = adminRowColour(r);
            const char* c = colour.c_str();
            startRow(c);
            if (text) {
                insertData(adminJobText(r).c_str(), c, "CENTER", 1, 1);
                // Delimited text gives the status a field of its own, whereas HTML puts it in the
                // job's cell below the id.
                insertData(adminStatusText(r).c_str(), c, "CENTER", 1, 1);
            } else {
                htmlMarkup job = adminJobMarkup(r);
                job.appendRaw("<BR>", " ").appendText(adminStatusText(r));
                insertData(job, c, "CENTER", 1, 1, false, nullptr);
            }
            insertData(adminTypeName(r).c_str(), c, "LEFT", 1, 1);
            insertTime(r.o_startTime, c, "LEFT", 1, 1);
            insertTime(r.o_endTime, c, "LEFT", 1, 1);
            if (is7784) insertData(adminDurationText(r).c_str(), c, "LEFT", 1, 1);
            if (flags & kUserBit)
                insertData(userLoginAsSeen(r.o_userName, "genReportsJobHistory").c_str(), c, "LEFT", 1, 1);
            insertAdminDetails(r, c);
            // HTML closes the job's row first, because the extras and options that follow span the
            // whole table. In delimited text the line stays open so that the extras can join it.
            if (!text) endRow();

            JobExtras extras;
            extras.jobId = static_cast<long long>(r.o_jobId);
            extras.status = r.o_status;
            extras.failReason = r.o_failureReason;
            extras.failReasonIds = r.o_failReasonIds;
            extras.jobDescription = r.o_jobDescription;
            // Must follow the details cell: in delimited text the extras continue this line and
            // have to line up with the headings added after the details header.
            insertJobExtras(extras, c, span);
            // Delimited text: the next job's line start, or the table's end,
            // ends the line (an end here would leave a blank line under it).
            if (!text) getOptionsList(r, c, span);
        });
    }

    // Tables are closed on every way out.
    if (summaryOpen) endTable();
    // At most one of the two tables is open here, as the first job row clears summaryOpen before
    // it opens its own.
    if (jobTableOpen) endTable();
    // A file that could not be started takes precedence over a fetch error from the same pass.
    if (failure != GEN_REP_SUCCESS) return failure;
    // A fetch that breaks off part way is an error even when job rows were written; those rows
    // stay in the report.
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching backup history list for [%s]. Error [%s]", selection.c_str(),
                     rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    // Summary rows without any job row still count as no data, which is why rowsRead is not tested
    // here.
    if (jobRows == 0) {
        log.debugLvl(6, fn, "no row found for [%s] in RptAdminHistoryInfo", selection.c_str());
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}

// ---- job options -------------------------------------------------------------------

void genReportsJobHistory::getOptionsList(const RptAdminHistoryInfo_t& row, const char* colour, int span) {
    insertJobOptionsRow(row.o_jobId, colour, span, nullptr);
}

void genReportsJobHistory::getOptionsList(const RptAdminHistoryInfo_t& row, CNMessageBase& summary) {
    // Both tests come before the options are read, so a report without this option costs no lookup
    // per job.
    if (!optionOn("option34") || row.o_jobId == 0) return;
    // A report that is mailed or published carries no credential: the
    // message goes in redacted.
    CNMessageBase redacted(12, 262);
    // The options reach the summary only after both reading and redaction have worked. On either
    // failure the summary simply has no "jobOptions", and the unredacted text is not used in their
    // place.
    switch (genRptReadRedactedJobOption(*this, "genReportsJobHistory::getOptionsList", row.o_jobId, redacted)) {
        case RptRedactedJobOption::readFailed: return;
        case RptRedactedJobOption::redactFailed: {
            EvDebug log;
            log.debugLvl(6, "genReportsJobHistory::getOptionsList", "XML Message unserilization failed");
            return;
        }
        case RptRedactedJobOption::done: break;
    }
    *summary.object("jobOptions") = redacted;
}

// ---- bare-metal recovery ----------------------------------------------------------

void genReportsJobHistory::getLazarineJobDetails(const RptAdminHistoryInfo_t& row, htmlMarkup& details) {
    // Follows the job's options down to its virtual machine request and adds up to six lines:
    // client and host name first, then the vCenter values and the address. Any missing piece is
    // logged and ends the search, and lines already added stay.
    static const char* const fn = "genReportsJobHistory::getLazarineJobDetails";
    EvDebug log;
    const int jobId = row.o_jobId;
    // Stays as it is unless the first protocol of the first network interface says that DHCP is
    // off.
    std::string ip = "DHCP";

    EvAdmTask task(static_cast<uint64_t>(static_cast<int64_t>(jobId)), 0, nullptr);
    std::string xml;
    // The XML is asked for only once the task has loaded; a nonzero result from either call ends
    // the lookup before any line is added.
    if (task.load() != 0 || task.getXMLOptions(xml, nullptr) != 0) {
        log.debugLvl(6, fn, "Error. Failed to get job Options List. Job Id [%d]", jobId);
        return;
    }
    // The options may hold credentials: the log gets them redacted.
    log.debugLvl(10, fn, "Job options XML for job [%d] : [%s]", jobId, CNXmlForLog(xml).c_str());

    int64_t clientId = 0;
    // Both a failed read and a client id of 0 count as no client.
    if (task.getOptionInt(EvTask::kPropClientId, clientId, nullptr) != 0 || clientId == 0) {
        log.debugLvl(6, fn, "Failed to get clientid for job [ %d ], clientId [%d]", jobId, static_cast<int>(clientId));
        return;
    }
    YVClient client(static_cast<int>(clientId));
    std::string displayName, hostName;
    if (client.getDisplayName(displayName) != 0) {
        log.debugLvl(6, fn, "Failed to get Client name for client id [ %d ]", static_cast<int>(clientId));
        return;
    }
    if (client.getNetworkHostname(hostName, nullptr) != 0) {
        log.debugLvl(6, fn, "Failed to get Client host name for client id [ %d ]", static_cast<int>(clientId));
        return;
    }
    // These two lines need nothing from the options XML, so they are added before it is parsed and
    // remain when a later step gives up.
    addLine(details, 0x3D00094E, displayName);
    addLine(details, 0x3D000B62, hostName);

    CNMessageBase jobOption(12, 262);
    if (!jobOption.isValid()) {
        log.debugLvl(6, fn, "Failed to Intitialize  TMMsg::JobOption for job [ %d ]", jobId);
        return;
    }
    if (jobOption.unserialize(xml) != 0) {
        log.debugLvl(6, fn, "Failed to unserialize TMMsg::JobOption from string [%s].", CNXmlForLog(xml).c_str());
        return;
    }
    const CNMessageBase& options = jobOption.getObject("reportJobOption");
    if (!jobOption.has("reportJobOption") || !options.has("vmRequest")) {
        log.debugLvl(6, fn, "Failed to get job XML options. VM options not set.");
        return;
    }
    const CNMessageBase& vm = options.getObject("vmRequest");
    // The list is tested for being empty before front() is used, which is undefined on an empty
    // list. Only the first request is shown.
    if (!vm.has("vmOpReq") || vm.getList("vmOpReq").empty()) {
        log.debugLvl(6, fn, "Failed to get job XML options. Lazarine Mode options not set.");
        return;
    }
    // Held by value, so the parts taken from it below stay valid for the rest of the method.
    const CNMessageBase request = vm.getList("vmOpReq").front();
    if (!request.has("details") || !request.getObject("details").has("vCenter")) {
        log.debugLvl(6, fn, "Failed to get vCenter options.");
        return;
    }
    const CNMessageBase& vCenter = request.getObject("details").getObject("vCenter");
    const std::string vCenterName = vCenter.getString("vCenterName");
    const std::string esxServer = vCenter.getString("esxServer");
    // The data store is optional: without it the name is empty and addLine leaves its line out,
    // while the other values are still shown.
    const std::string dataStore = vCenter.has("dataStore") ? vCenter.getObject("dataStore").getString("name") : "";
    const CNMessageBase& response = request.getObject("response");
    // The vCenter values have been read by now but not added, so a request without client
    // information in its response shows none of them.
    if (!request.has("response") || !response.has("clients") || response.getList("clients").empty()) {
        log.debugLvl(6, fn, "Failed to get Uni Press Response options.");
        return;
    }
    const CNMessageBase clientInfo = response.getList("clients").front();
    const CNMessageBase& interfaces = clientInfo.getObject("network").getObject("interfaces");
    // Missing network information is not an error. Each level is tested before its first element
    // is taken, and any gap leaves the address as "DHCP".
    if (interfaces.has("interface") && !interfaces.getList("interface").empty()) {
        const CNMessageBase& first = interfaces.getList("interface").front();
        if (first.has("protocol") && !first.getList("protocol").empty()) {
            const CNMessageBase& protocol = first.getList("protocol").front();
            // The stored address is used when DHCP is 0. If it is empty, addLine drops the address
            // line altogether.
            if (protocol.getInt64("dhcp") == 0) ip = protocol.getObject("address").getString("ip");
        }
    }
    addLine(details, 0x3D000B5E, vCenterName);
    addLine(details, 0x3D000B5F, esxServer);
    addLine(details, 0x3D000B60, dataStore);
    addLine(details, 0x3D000B61, ip);
    log.debugLvl(10, fn, "Lazarine mode job details result string : [%s]", details.plain().c_str());
}
