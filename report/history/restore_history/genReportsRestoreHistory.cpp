// The restore history report: the object, its options and work folder, and
// the HTML and delimited-text run (summary table, job table, notes).
#include "genReportsRestoreHistory.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "EvDebug.h"
#include "rptCriteria.h"
#include "report/history/rptRemoteClientFiles.h"
#include "rptReportRegistry.h"

namespace {

constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kNoDataId = 0x230001E2;
constexpr uint32_t kNoneId = 0x3D00016F;
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kAlertColour = "#FF3366";
// Either of these two bits makes generateReport prepare the work folder and makes columnShown
// admit the file-list column, so both places have to test the same pair.
constexpr uint64_t kFailedFilesFlag = 0x20000ULL;
constexpr uint64_t kRestoredFilesFlag = 0x200000000ULL;
constexpr uint64_t kThroughputInMBFlag = 0x2000000000ULL;

// The lambda is the factory for this report. It returns a plain new object and keeps no pointer to
// it, so ownership passes to whoever calls it.
const RptReportRegistration kRegistration(
    "genReportsRestoreHistory", [](unsigned long long reportType, unsigned long long jobId) -> genReportBase* {
        return new genReportsRestoreHistory(static_cast<unsigned long>(reportType), static_cast<unsigned long>(jobId));
    });

// The summary count columns after the total: switch of 23.1.2, header id.
struct SummaryCount {
    const char* field;
    uint32_t headerId;
};
// The order here is the column order. summaryColumns, writeSummaryHeader and insertSummaryInfo
// each walk this table with the same selection test, which keeps the title span, headers and
// values in line. A new entry also needs its own branch in summaryCountValue, or it shows the
// remainder.
const SummaryCount kSummaryCounts[] = {
    {"state2", 0x3D00023C}, {"state4", 0x3D00023D}, {"state10", 0x3D000AC2}, {"state5", 0x3D000424},
    {"state3", 0x3D000094}, {"state6", 0x3D000095}, {"state7", 0x3D00023A},
};

// A field without a branch of its own, such as "state3", gets the remainder. With a total of 10, 6
// successes, 1 partial, 1 in o_totSuc, 1 killed and nothing in o_active or o_state, the remainder
// is 1.
long long summaryCountValue(const RptRstHistoryInfo_t& r, const char* field) {
    if (!std::strcmp(field, "state2")) return r.o_success;
    if (!std::strcmp(field, "state4")) return r.o_partSuc;
    if (!std::strcmp(field, "state10")) return r.o_totSuc;
    if (!std::strcmp(field, "state5")) return r.o_killed;
    if (!std::strcmp(field, "state6")) return r.o_active;
    if (!std::strcmp(field, "state7")) return r.o_state;
    // The jobs that did not end well: what the other counts leave.
    if (r.o_total < 0 || r.o_success < 0 || r.o_active < 0 || r.o_state < 0 || r.o_killed < 0 || r.o_partSuc < 0)
        return 0;
    // The cast on the first operand makes the whole chain of subtractions run in 64 bits.
    return static_cast<long long>(r.o_total) - r.o_success - r.o_active - r.o_state - r.o_totSuc - r.o_partSuc -
           r.o_killed;
}

// Columns whose HTML cell holds two values ("first<BR>second").
bool opensPair(uint32_t id) { return id == 0x3D000892 || id == 0x3D0000C4 || id == 0x3D0000A4 || id == 0x3D000C2B; }
// insertJobInfo puts the text left waiting by an opening column in front of the value of a closing
// one. The ids in both tests have to agree with the caption branches of writeJobTableHeader, or
// headers and cells no longer match.
bool closesPair(uint32_t id) { return id == 0x3D000065 || id == 0x3D0000A5 || id == 0x3D000C2C || id == 0x3D0000C6; }

}  // namespace

// Construction only hands the two ids to the base. Options are read and the work folder is made
// when generateReport runs.
genReportsRestoreHistory::genReportsRestoreHistory(unsigned long reportType, unsigned long jobId)
    : genReportBase(reportType, jobId) {
    (void)kRegistration;
}

genReportsRestoreHistory::~genReportsRestoreHistory() { removeWorkFolder(); }

// The fetched lists are read once the report is written: the folder goes
// then, before the job completes and its report folder is published; the
// destructor removes what a run that ended early left.
void genReportsRestoreHistory::removeWorkFolder() {
    // The client is bound to the folder, so it is released before the folder is deleted. It is
    // released as well when no folder was made.
    m_reportInfoServer.reset();
    if (!m_workFolderMade) return;
    // Clearing the flag before the removal makes a second call harmless: the destructor does not
    // try again after generateReport has already called this, even when that removal failed.
    m_workFolderMade = false;
    if (!removeDir(m_remoteFileDir)) {
        EvDebug log;
        log.debug("genReportsRestoreHistory::~genReportsRestoreHistory",
                  "failed to remove the remote client file directory");
    }
}

// ---- options --------------------------------------------------------------------

namespace {
const CNMessageBase& jobSelectionOf(const genReportBase& r) {
    return r.getReportOption().getObject("jobSelectionOptions");
}
}  // namespace

bool genReportsRestoreHistory::groupBySet() const { return jobSelectionOf(*this).has("groupBy"); }

// An unset option and an explicit 0 both give 0 here, which adds no group column. groupBySet tells
// the two apart.
int genReportsRestoreHistory::groupBy() const { return groupBySet() ? jobSelectionOf(*this).getInt("groupBy") : 0; }

// "allStates" turns every count on, whatever the field's own switch says.
bool genReportsRestoreHistory::summaryCountSelected(const char* field) const {
    const CNMessageBase& states = jobSelectionOf(*this).getObject("jobFilter").getObject("jobStates");
    return rptcrit::counts(states, "allStates") || rptcrit::counts(states, field);
}

bool genReportsRestoreHistory::columnSwitch(const char* field) const {
    return rptcrit::counts(jobSelectionOf(*this).getObject("columns"), field);
}

bool genReportsRestoreHistory::reportOptionSet(const char* field) const {
    return rptcrit::counts(getReportOption(), field);
}

// A separate flag marks the text as read, so even an empty text is looked up once. insertJobInfo
// asks for it for each plain cell without a value.
std::string genReportsRestoreHistory::naText() {
    if (!m_naRead) {
        m_na = locText(kNotAvailableId);
        m_naRead = true;
    }
    return m_na;
}

// ---- work folder ------------------------------------------------------------------

std::string genReportsRestoreHistory::remoteFileDirPath() const { return rptRemoteClientFilesDir(*this); }

// Makes the work folder (0700) when this run has not made it yet and binds
// a report-information client to it, one for the run: a job row that asks
// again keeps the client (and the spool listing it keeps).  A folder that
// cannot be made is logged (a name that is taken already ends the report
// with the file-error status); the client is still bound, but to no folder,
// so nothing is fetched (the lists show that they could not be read).
void genReportsRestoreHistory::prepareWorkFolder(const char* tag, bool /*logSystemError*/) {
    const std::string dir = remoteFileDirPath();
    // The path is stored only when the folder was really made by this run, and removeWorkFolder
    // deletes that stored path. A directory that was there before is therefore never deleted by
    // this report.
    if (!m_workFolderMade && makeWorkFolder(dir, tag)) {
        m_workFolderMade = true;
        m_remoteFileDir = dir;
    }
    // Lists are fetched only into the work folder this run made.
    std::string folder = m_workFolderMade ? dir : std::string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes are stripped for this comparison, so "/a/b/" counts as "/a/b", while a lone
    // "/" stays as it is. A client already bound to the same folder is kept.
    if (m_reportInfoServer && m_reportInfoServer->folder() == folder) return;
    m_reportInfoServer.reset(
        new yvReportInfoServer(m_workFolderMade ? dir.c_str() : "", static_cast<int>(getLocaleId())));
    m_reportInfoServer->setHtml(!isReportText());
}

// ---- the run ----------------------------------------------------------------------

int32_t genReportsRestoreHistory::generateReport() {
    static const char* const fn = "genReportsRestoreHistory::generateReport";
    setRetStatus(GEN_REP_SUCCESS);
    // RptRstHistoryInfo takes the job id as 32 bits: a larger id is refused
    // before anything is written.
    int reportJob = 0;
    // Only the check matters at this point, since the converted number is not used further here.
    // genRestoreHistoryDetails converts the id again and passes that value to the procedure.
    if (!selectionJobId(fn, "RptRstHistoryInfo", reportJob)) {
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    // Either the XML flag or format 12 selects XML. Such a run gets no report header and no notes
    // from this method.
    const bool xml = m_isXml || getFormat() == 12;
    if (!xml) insertRptHeader();

    m_reportInfoServer.reset();
    // The folder has to be ready before the rows are walked, because the file lists are fetched
    // while the job rows are written.
    if (getReportFlags() & (kFailedFilesFlag | kRestoredFilesFlag)) prepareWorkFolder(fn, true);

    int result = xml ? genRestoreHistoryDetailsXml() : genRestoreHistoryDetails();
    // This stands before the result is examined, so a failed run gives up its folder here too.
    removeWorkFolder();
    if (result == GEN_REP_FAILURE) {
        setRetStatus(GEN_REP_FAILURE);
        return result;
    }
    // The XML document is complete and its file closed: no notes.
    if (!xml) {
        // Without data only the no-data line shows: no notes after it.
        if (result == GEN_REP_NO_DATA) {
            setRetStatus(GEN_REP_NO_DATA);
            if (isReportHTML()) htmlEndPage();
        }
        insertNotes(0, nullptr);
    }
    // A write error is looked at first and wins: once it has changed the result, the database test
    // no longer applies. Neither test replaces a no-data or database-error result that the walk
    // returned.
    if (result == GEN_REP_SUCCESS && hasWriteError()) result = GEN_REP_FILE_ERROR;
    if (result == GEN_REP_SUCCESS && hasDatabaseError()) result = GEN_REP_DB_ERROR;
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

// This must equal the number of header cells that writeSummaryHeader writes, because the title
// spans them. Grouped by 2 with three counts selected it is 1 group cell, 1 total, 3 counts and 3
// for size, start and end: 8.
int genReportsRestoreHistory::summaryColumns() const {
    const int group = groupBy();
    int cells = (group == 1 || group == 2 || group == 8 || group == 9) ? 1 : 0;
    cells += 1;
    for (const SummaryCount& c : kSummaryCounts)
        if (summaryCountSelected(c.field)) ++cells;
    return cells + 3;
}

void genReportsRestoreHistory::writeSummaryHeader() {
    const int group = groupBy();
    if (!cleanTextReport()) {
        // The title spans the header cells that follow.
        insertTableTitle(0x3D000020, summaryColumns());
        startRow(nullptr);
    }
    // Groupings 2, 8 and 9 share one caption, while insertSummaryInfo decides between source and
    // destination client. Any grouping outside 1, 2, 8 and 9 has no group cell in the header, the
    // row or the column count.
    if (group == 8 || group == 9 || group == 2) insertTableHeader(0x3D000088, 1, 1);
    if (group == 1) insertTableHeader(0x3D000089, 1, 1);
    insertTableHeader(0x3D000092, 1, 1);
    for (const SummaryCount& c : kSummaryCounts)
        if (summaryCountSelected(c.field)) insertTableHeader(c.headerId, 1, 1);
    insertSizeColHeader(0x3D000096, false);
    insertTableHeader(0x3D000081, 1, 1);
    insertTableHeader(0x3D000082, 1, 1);
    endRow();
}

// The cells must follow the order of writeSummaryHeader: group, total, selected counts, size,
// start, end.
void genReportsRestoreHistory::insertSummaryInfo(const RptRstHistoryInfo_t& row) {
    if (!isReportText()) startRow(nullptr);
    // A group keyed by a client is named as the user may read the client
    // (numbered where hidden), never by its id.
    auto groupCell = [&](const char* name, long id) {
        // An id of 0 means the row names no group member, so the "none" message is shown in place
        // of a name.
        if (id == 0)
            insertMsgData(kNoneId, kWhite, "LEFT", 1, 1);
        else
            insertData(groupNameCell(NamedKind::Client, id, name).c_str(), kWhite, "LEFT", 1, 1);
    };
    char buffer[1024];
    switch (groupBy()) {
        case 1:
            if (row.o_appType == 0)
                insertMsgData(kNoneId, kWhite, "LEFT", 1, 1);
            else
                groupCell(getAppTypeName(buffer, sizeof buffer, row.o_appTypeName), row.o_appType);
            break;
        case 2:
        case 9: groupCell(row.o_srcClientName, row.o_srcClientId); break;
        case 8: groupCell(row.o_destClientName, row.o_destClientId); break;
        default: break;
    }
    insertData(static_cast<long long>(row.o_total), kWhite, "RIGHT");
    for (const SummaryCount& c : kSummaryCounts)
        if (summaryCountSelected(c.field)) insertData(summaryCountValue(row, c.field), kWhite, "RIGHT");
    insertSize(row.o_rstSize, kWhite, "RIGHT", 1, 1);
    insertTime(row.o_startTime, kWhite, "LEFT", 1, 1);
    // While the row still counts active jobs, a message takes the place of the end time. With a
    // count of 0 the time itself is shown.
    if (row.o_active < 1)
        insertTime(row.o_endTime, kWhite, "LEFT", 1, 1);
    else
        insertMsgData(0x3D00017A, kWhite, "LEFT", 1, 1);
    endRow();
}

// One walk over a single result set writes both tables: a row with o_total above 0 is a summary
// row, the others are job rows. Summary rows have to arrive first, because the summary table is
// closed at the first job row and is not opened again.
int genReportsRestoreHistory::genRestoreHistoryDetails() {
    static const char* const fn = "genReportsRestoreHistory::genRestoreHistoryDetails";
    EvDebug log;
    const long format = getFormat();
    const bool condensed = format == 3;
    const bool text = isReportText();
    const bool clean = cleanTextReport();
    // With the filter on but no failedItemsStatus given, the minimum is 0, so rows with no failed
    // items pass as well.
    const bool failedItemsFilter = getReportOption().has("failedItemsOnly");
    const long long minimumFailed = failedItemsFilter && getReportOption().has("failedItemsStatus")
                                        ? getReportOption().getInt("failedItemsStatus")
                                        : 0;

    log.debug(fn, "Report flags [0x%llx], group by [%d], options [%s].",
              static_cast<unsigned long long>(getReportFlags()), groupBy(),
              logValue(getReportOption().toRedactedXml()).c_str());

    RptRstHistoryInfo rec(nullptr);
    rec.setIsolationType(4);
    // This pointer refers to the record's own row data, which changes with each fetch. Whatever
    // must outlast a row, such as lastKey, is copied out.
    RptRstHistoryInfo_t* row = rec.getDataPtr();
    int reportJob = 0;
    if (!selectionJobId(fn, "RptRstHistoryInfo", reportJob)) return GEN_REP_FAILURE;
    rec.setValues(reportJob);

    int ended = -1;  // -1 going on, else the status the walk ended with
    bool first = true;
    bool summarySeen = false;
    bool summaryOpen = false;
    bool jobTableStarted = false;
    bool jobTableOpen = false;
    long long lastKey = -1;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        // The callback returns nothing that could stop the walk, so the rows after an end or a
        // failure are still fetched and are passed over here.
        if (ended >= 0) return;
        if (row->o_type == 2 && row->o_total == 0) {
            // The no-data marker: first, it is the whole answer; later it
            // ends the rows, and the report still ends with 2.
            if (first) htmlInsertMessage(locText(kNoDataId).c_str(), kAlertColour);
            ended = GEN_REP_NO_DATA;
            return;
        }
        // Headers wait for the first real row. A result that is empty or holds just the marker
        // therefore shows the no-data line without an empty table above it.
        if (first) {
            first = false;
            setGroupByFlag();
            if (isMultiFileReport() && !startNewReportFile(0)) {
                ended = GEN_REP_FAILURE;
                return;
            }
            if (!condensed) {
                writeSummaryHeader();
                // Clean text has no table to close, so the flag stays false there and endTable is
                // not called for it later. jobTableOpen follows the same rule.
                summaryOpen = !clean;
            }
        }
        // The test applies to summary rows as well as job rows. With a minimum of 5, a row with 4
        // failed items is dropped and one with 5 is kept.
        if (failedItemsFilter && row->o_totFailed < minimumFailed) return;
        if (row->o_total > 0) {
            summarySeen = true;
            if (!condensed) insertSummaryInfo(*row);
            return;
        }
        // The order of this one-time switch matters: the summary table is closed before it is
        // copied to the header, and the copy is made before a multi-file report moves on to its
        // second file.
        if (!jobTableStarted) {
            jobTableStarted = true;
            if (summaryOpen) {
                endTable();
                summaryOpen = false;
            }
            if (!condensed && summarySeen &&
                !(skipCopySummaryToHeader() && (getEmailType() == 2 || getEmailType() == 3)))
                copyToHeader();
            if (isMultiFileReport() && !startNewReportFile(1)) {
                ended = GEN_REP_FAILURE;
                return;
            }
            // insertJobInfo writes delimited text and the condensed layout through this walker, so
            // it must exist before the first job row is written.
            m_walker.reset(new RptColumnTable<genReportsRestoreHistory, RptRstHistoryInfo_t>(*this, restoreJob,
                                                                                             restoreJobColumnCount));
            if (!condensed) {
                if (!clean) startTable();
                writeJobTableHeader();
                jobTableOpen = !clean;
            }
        }
        // Only rows whose o_status is 0 are tested; a row with a status is written whatever its
        // o_state. Testing before the group key is compared means that a dropped row cannot cause
        // a blank line.
        if (row->o_status == 0 && filterRunningJobs(static_cast<int64_t>(getReportFlags()), row->o_state)) return;
        if (!text) {
            const uint64_t flags = getReportFlags();
            // The first grouping bit that is set decides the key, in the order source client,
            // destination client, o_appType.
            const long long key = (flags & 0x20)   ? row->o_srcClientId
                                  : (flags & 0x40) ? row->o_destClientId
                                  : (flags & 0x80) ? row->o_appType
                                                   : -1;
            if ((flags & 0xE0) && !condensed) {
                // The starting value -1 prevents a blank line above the first group. Keys 5, 5, 7
                // give one blank line, before the 7. Rows must arrive sorted by the key, since
                // each change of key adds a line.
                if (lastKey != -1 && key != lastKey) insertEmptyRow(m_columnCount, nullptr);
                lastKey = key;
            }
        }
        insertJobInfo(*row);
        // The returned code is not used, so a job without machines or with a failed machine query
        // does not end the walk.
        if (getType() == 8014) insertReplicationVMInfo(row->o_jobId);
    });
    if (ended == GEN_REP_FAILURE) return GEN_REP_FAILURE;
    m_walker.reset();
    // The error is tested before the no-row case, so a query that fails before its first row is
    // reported as a database error and not as no data.
    if (rc != 0) {
        log.error(fn, "Error fetching backup history list for task [%ld]. Error [%s]", genReportBase::getJobId(),
                  rec.getErrorStr(rc));
        // The rows already written stay; the open tables end before the notes.
        closeOpenTables();
        return GEN_REP_DB_ERROR;
    }
    // If the marker row ended the walk, its no-data line is already written. The test on ended
    // keeps it from appearing twice.
    if (first) {
        if (ended < 0) htmlInsertMessage(locText(kNoDataId).c_str(), kAlertColour);
        return GEN_REP_NO_DATA;
    }
    // Rows did arrive, but the failed-items filter dropped them all. A job row dropped by
    // filterRunningJobs does not lead here, because jobTableStarted is set before that test.
    if (!summarySeen && !jobTableStarted) {
        log.debugLvl(6, fn, "no row found for [%ld] in rptRstHistoryInfo", genReportBase::getJobId());
        closeOpenTables();
        return GEN_REP_NO_DATA;
    }
    // Job rows without a summary row are rows written: the table is closed
    // and the report is a success.
    if (summaryOpen || jobTableOpen) endTable();
    closeOpenTables();
    return ended == GEN_REP_NO_DATA ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
}

// ---- the job table -----------------------------------------------------------------

bool genReportsRestoreHistory::columnOfType(const RestoreJobColumn& c) {
    const long type = getType();
    const uint32_t id = c.captionId;
    // These two ids are settled before the type tests, so for types 7718 and 7733 they do not need
    // the kRestoreColumnAllTypes bit.
    if (id == 0x3D00005C || id == 0x3D0000C8) return cleanTextReport() && regFlag("bIncludeTimeZnInTxt") > 0;
    if ((type == 7718 || type == 7733) && !(c.rule & kRestoreColumnAllTypes)) return false;
    if (type == 7789 && (id == 0x3D00008B || id == 0x3D00008C)) return false;
    return true;
}

bool genReportsRestoreHistory::columnShown(const RestoreJobColumn& c) {
    if (!columnOfType(c)) return false;
    switch (columnKind(c)) {
        case 0: return true;
        case 3:
            // The file lists, when a list is asked for: rows under the job
            // row in HTML, a field of its own in delimited text.
            return (getReportFlags() & (kFailedFilesFlag | kRestoredFilesFlag)) != 0;
        // Kinds 1 and 2 both end here and follow the option tied to their caption id.
        default: return isOptionSelected(c.captionId, static_cast<int64_t>(getReportFlags()));
    }
}

// This walks the columns with the same tests as insertJobInfo, so each header cell stands above
// its value. It also sets m_columnCount, which the blank group lines and the full-width rows use
// as their span.
void genReportsRestoreHistory::writeJobTableHeader() {
    const bool text = isReportText();
    const uint64_t flags = getReportFlags();
    m_columnCount = 0;
    std::string pending;
    auto headerCell = [&](const std::string& caption) {
        ++m_columnCount;
        insertTableHeader(caption.c_str(), 1, 1);
    };
    for (size_t i = 0; i < restoreJobColumnCount; ++i) {
        const RestoreJobColumn& c = restoreJob[i];
        if (!columnOfType(c)) {
            // A column that does not belong to the report type discards the waiting caption, so
            // half a caption cannot slip into an unrelated cell. A column that is merely switched
            // off leaves it waiting for the closing column.
            pending.clear();
            continue;
        }
        if (!columnShown(c)) continue;
        const uint32_t id = c.captionId;
        const int kind = columnKind(c);
        std::string caption = locText(id);
        if (id == 0x3D000084) {
            const long unit = optionSizeUnit();
            // Unit 1 adds the text 0x3D000275 in brackets and unit 2 adds 0x3D000274. With any
            // other unit the caption stays plain.
            if (unit == 1 || unit == 2) caption += " (" + locText(unit == 1 ? 0x3D000275 : 0x3D000274) + ")";
            headerCell(caption);
            continue;
        }
        if (id == 0x3D000086) {
            headerCell(locText((flags & kThroughputInMBFlag) ? 0x3D000087 : 0x3D000086));
            continue;
        }
        if (text) {
            // One field per column of the walker's rows.
            headerCell(caption);
            continue;
        }
        // In HTML, kinds 2 and 3 become rows below the job row, so they get no header cell and do
        // not count towards the span.
        if (kind >= 2) continue;
        // Two-line cells: the first caption waits for the second.
        if (id == 0x3D000892 || id == 0x3D0000C4) {
            pending = caption + "\n";
            continue;
        }
        if (id == 0x3D0000A4) {
            pending = locText(0x3D000088) + "\n";
            continue;
        }
        if (id == 0x3D000C2B) {
            pending = locText(0x3D000420) + "\n";
            continue;
        }
        // These columns add their values inside a shared cell, so they have no caption of their
        // own and the waiting caption is kept.
        if (id == 0x3D0000C5 || id == 0x3D000439) continue;
        if (id == 0x3D000065)
            caption = pending + locText(0x3D000066);
        else if (id == 0x3D0000A5 || id == 0x3D000C2C)
            caption = pending + locText(0x3D000067);
        else if (id == 0x3D0000C6)
            caption = pending + locText(0x3D000068);
        pending.clear();
        ++m_columnCount;
        htmlMarkup cell;
        // The line feed is only an internal separator: "A\nB" becomes A, a raw break, then B. Both
        // halves go in as text, and the break alone is added as markup.
        const size_t cut = caption.find('\n');
        if (cut == std::string::npos) {
            cell = htmlMarkup::text(caption);
        } else {
            cell = htmlMarkup::text(caption.substr(0, cut));
            cell.appendRaw("<BR>", " ").appendText(caption.substr(cut + 1));
        }
        insertTableHeader(cell, 1, 1);
    }
    endRow();
}

// A status other than 0 decides the colour, otherwise the state does. The result is returned as a
// string, so it does not depend on the local buffer.
std::string genReportsRestoreHistory::rowColour(const RptRstHistoryInfo_t& row) {
    char buffer[16] = "";
    if (row.o_status != 0) return getHtmlColorByStatus(row.o_status, buffer, false);
    return getHtmlColorByState(row.o_state, buffer);
}

void genReportsRestoreHistory::insertJobInfo(const RptRstHistoryInfo_t& row) {
    if (isReportText()) {
        m_walker->writeRow(row, "");
        return;
    }
    // The string is held in a local because colour points into it until the last row of this job
    // has been written.
    const std::string colourText = rowColour(row);
    const char* colour = colourText.c_str();
    if (getFormat() == 3) {
        m_walker->writeCondensed(row, colour);
        return;
    }
    startRow(colour);
    htmlMarkup pending;
    // Full-width cells are collected while the job row is open and written after it has ended,
    // since each needs a row of its own.
    std::vector<RptCell> below;
    for (size_t i = 0; i < restoreJobColumnCount; ++i) {
        const RestoreJobColumn& c = restoreJob[i];
        if (!columnOfType(c)) {
            pending = htmlMarkup();
            continue;
        }
        if (!columnShown(c) || !c.text) continue;
        const RptCell cell = (this->*(c.text))(row);
        if (columnKind(c) >= 2) {
            // A full-width column without a value adds no row, whereas a plain cell without a
            // value shows the not-available text to keep the columns aligned.
            if (cell.hasValue()) below.push_back(cell);
            continue;
        }
        const uint32_t id = c.captionId;
        const htmlMarkup value = cell.hasValue() ? cell.html() : htmlMarkup::text(naText());
        if (opensPair(id)) {
            pending = value;
            if (id == 0x3D0000A4 || id == 0x3D000C2B) pending.appendRaw("/");
            pending.appendRaw("<BR>");
            continue;
        }
        // Suppose 0x3D0000C4, this id, 0x3D000439 and 0x3D0000C6 follow in that order with the
        // values 100, 90, 4 and 6. The one cell then reads 100, a line break and (90/4/6).
        if (id == 0x3D0000C5) {
            pending.appendRaw("(").append(value).appendRaw("/");
            continue;
        }
        if (id == 0x3D000439) {
            pending.append(value).appendRaw("/");
            continue;
        }
        htmlMarkup content = value;
        if (closesPair(id)) {
            // For o_appType 106 the waiting values are discarded and the last value stands alone,
            // without brackets.
            if (id == 0x3D0000C6 && row.o_appType == 106) {
                content = value;
            } else {
                content = pending;
                content.append(value);
                if (id == 0x3D0000C6) content.appendRaw(")");
            }
            pending = htmlMarkup();
        }
        insertData(content, colour, c.layout.align, 1, 1, false, nullptr);
    }
    endRow();
    // The rows keep the job's colour and span m_columnCount cells, so writeJobTableHeader must
    // have run before.
    for (const RptCell& cell : below) {
        startRow(colour);
        insertData(cell.html(), colour, "LEFT", m_columnCount, 1, false, nullptr);
        endRow();
    }
}
