// The backup status tracking grid (report types 7714, 7721, 7723).
#include "genReportsStatusTracking.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "EvDebug.h"
#include "EvScheduleMgr.h"
#include "YvText.h"
#include "rptReportRegistry.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kHeaderColour = "#CCCCCC";
constexpr const char* kAlertColour = "#FF3366";
constexpr uint32_t kNoDataId = 0x230001E2;
constexpr uint32_t kTimeRangeId = 0x3D00003F;
constexpr uint32_t kSecondaryFirstId = 0x3D000E03;
constexpr uint32_t kDateId = 0x3D0000CE;
constexpr uint32_t kTotalId = 0x3D0000A7;
constexpr uint32_t kStatusId = 0x3D000065;
constexpr uint32_t kNotAvailableId = 0x3D000171;
// Status lines: the label of each status total (the last: every other
// status).
constexpr uint32_t kTotalLabels[genReportsStatusTracking::kStatusLines] = {0x3D00023C, 0x3D00023D, 0x3D000243,
                                                                           0x3D000242, 0x3D000222, 0x3D00F8B0};
// Level pairs 1/2, 3/4, 5/6, 7/8.
constexpr uint32_t kLevelLabels[4] = {0x3D000266, 0x3D000267, 0x3D000264, 0x3D00026C};
// Captions of the leading columns.
constexpr uint32_t kCaptions[8] = {0x3D000088, 0x3D000089, 0x3D00008B, 0x3D00008C,
                                   0x3D00008D, 0x3D00007B, 0x3D0000AF, 0x3D00005D};
// Byte limits of the copy and library names.
constexpr size_t kCopyNameBytes = 144;
constexpr size_t kLibraryNameBytes = 130;

// The object is built during static initialisation, which puts the factory lambda in the registry
// before a report is asked for. The lambda captures nothing and narrows both ids to unsigned long,
// the type the constructor takes.
const RptReportRegistration kRegistration(
    "genReportsStatusTracking", [](unsigned long long reportType, unsigned long long jobId) -> genReportBase* {
        return new genReportsStatusTracking(static_cast<unsigned long>(reportType), static_cast<unsigned long>(jobId));
    });

// The level pair (0..3) of a backup level.
int levelPair(int level) {
    switch (level) {
        case 1:
        case 1024: return 0;
        case 2: return 1;
        case 4: return 2;
        default: return 3;
    }
}

// The text is taken by value, so the caller's string stays as it was. The limit counts bytes, not
// characters: 144 bytes hold 144 ASCII letters but only 48 characters of three bytes.
std::string cut(std::string text, size_t bytes) {
    platform::utf8Cut(text, bytes);
    return text;
}

}  // namespace

// Naming kRegistration here does nothing at run time; it merely counts as a use of the constant.
// The status totals stay empty until generateReport sizes them, because the number of days is not
// known yet.
genReportsStatusTracking::genReportsStatusTracking(unsigned long reportType, unsigned long jobId)
    : genReportBase(reportType, jobId) {
    (void)kRegistration;
}

genReportsStatusTracking::~genReportsStatusTracking() = default;

// ---- cells -------------------------------------------------------------------------

std::string genReportsStatusTracking::getClient(const RptBkpStatusTracking_t& row) { return row.o_clientName; }
// The base class works in a buffer on this stack frame. Returning std::string copies the text out
// before the buffer goes, so the result must not be changed to a plain pointer. The same holds for
// the instance and backup set cells.
std::string genReportsStatusTracking::getAppType(const RptBkpStatusTracking_t& row) {
    char buffer[1024];
    return getAppTypeName(buffer, sizeof buffer, row.o_appTypeName);
}
std::string genReportsStatusTracking::getInstance(const RptBkpStatusTracking_t& row) {
    char buffer[1024];
    return getInstanceName(buffer, sizeof buffer, row.o_instanceName, static_cast<unsigned long long>(row.o_appType));
}
std::string genReportsStatusTracking::getBackupset(const RptBkpStatusTracking_t& row) {
    char buffer[1024];
    return getBackupSetName(buffer, sizeof buffer, row.o_backupSetName, static_cast<unsigned long long>(row.o_appType));
}
std::string genReportsStatusTracking::getSubclient(const RptBkpStatusTracking_t& row) { return row.o_subClientName; }
// The procedure leaves the names of a policy (with its copies) and a
// library the user may not see empty: nameCell decides their words.
std::string genReportsStatusTracking::getStoragePolicy(const RptBkpStatusTracking_t& row) {
    return nameCell(NamedKind::StoragePolicy, row.o_AGId, row.o_AGName, "genReportsStatusTracking::getStoragePolicy");
}
std::string genReportsStatusTracking::getStoragePolicyCopy(const RptBkpStatusTracking_t& row) {
    return nameCell(NamedKind::Copy, row.o_AGCId, row.o_AGCName, "genReportsStatusTracking::getStoragePolicyCopy");
}
std::string genReportsStatusTracking::getLibrary(const RptBkpStatusTracking_t& row) {
    return nameCell(NamedKind::Library, row.o_libraryId, row.o_libraryName, "genReportsStatusTracking::getLibrary");
}

// ---- days ---------------------------------------------------------------------------

void genReportsStatusTracking::increDays(struct tm* t) {
    t->tm_mday += 1;
    t->tm_yday += 1;
    t->tm_isdst = -1;
}

// The result holds at least the start of the range, even when the time conversion fails. For a
// range from Monday 15:30 to Wednesday 10:00 it is Monday 15:30, Tuesday 00:00 and Wednesday
// 00:00. The entries rise strictly, which calculateDaySummary relies on when it takes the end of a
// day from the next entry.
void genReportsStatusTracking::getPeriods(std::vector<long>& periods) {
    periods.clear();
    EvScheduleMgr schedule(0, nullptr);
    long long t = static_cast<long long>(getReportPeriodStart());
    periods.push_back(static_cast<long>(t));
    struct tm fields {};
    if (!schedule.EvTimeToTm(t, &fields)) return;
    // The time of day is cleared before the step to the next day, so the first step lands on
    // midnight and not 24 hours after the start. Later steps begin at a midnight and need no
    // clearing.
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    increDays(&fields);
    long long next = static_cast<long long>(mktime(&fields));
    const long long end = static_cast<int32_t>(getReportPeriodEnd());
    // Each midnight lies after the one before: a conversion that does not
    // move on ends the list.
    while (next < end && t > 0 && next > t) {
        t = next;
        periods.push_back(static_cast<long>(t));
        if (!schedule.EvTimeToTm(t, &fields)) break;
        increDays(&fields);
        next = static_cast<long long>(mktime(&fields));
    }
}

// Slot 0 counts the rows of the day, slots 1 to 8 hold a finished and an open count for each level
// pair, and slot 9 counts the statuses daySummary treats as failed. A row whose start time lies
// outside the periods changes no count, though the table may still grow for its copy.
void genReportsStatusTracking::calculateDaySummary(const RptBkpStatusTracking_t& row, const std::vector<long>& periods,
                                                   CounterTable& counters, size_t copy) {
    const size_t days = periods.size();
    // New copies get zeroed counters for all days at once, so the index [copy][d] below is valid
    // whenever the table was built with the same number of periods.
    if (counters.size() <= copy) counters.resize(copy + 1, std::vector<DayCounts>(days, DayCounts{}));
    const long long start = row.o_startTime;
    for (size_t d = 0; d < days; ++d) {
        const long long dayStart = periods[d];
        // A day ends one second before the next one starts, so a job that starts at midnight
        // belongs to the new day alone. The last day runs up to and including the end of the
        // range.
        const long long dayEnd =
            d + 1 < days ? static_cast<long long>(periods[d + 1]) - 1 : static_cast<long long>(getReportPeriodEnd());
        if (start > dayEnd || start < dayStart) continue;
        DayCounts& c = counters[copy][d];
        // The row is counted before its copy status is looked at. A row with copy status 0
        // therefore raises this total but no level slot, and a day with only such rows still shows
        // as having no activity.
        ++c[0];
        const int pair = levelPair(row.o_bkpLevel);
        // Rows of a primary copy are judged by the job itself, its status and end time. Only these
        // rows feed the status totals, so a job's secondary copies do not count it again at the
        // foot of the grid.
        if (row.o_isSecCopy == 0 && row.o_copyStatus != 0) {
            int total = 5;
            switch (row.o_status) {
                case 1: total = 0; break;
                case 3: total = 1; break;
                case 2:
                case 9: total = 2; break;
                case 4: total = 3; break;
                case 0: total = 4; break;
                default: break;
            }
            // The size check skips the totals when generateReport has not sized them for these
            // periods, so the method can also run on its own counters without writing past the
            // end.
            if (m_statusTotals[total].size() == days) ++m_statusTotals[total][d];
            switch (row.o_status) {
                case 2:
                case 3:
                case 4:
                case 9:
                case 14:
                case 15: ++c[9]; break;
                default: break;
            }
            // A job without an end time is still open. A level 2 job is pair 1: it goes to slot 3
            // once ended and to slot 4 while it runs. Slot 9 is raised independently of this, by
            // status.
            ++c[row.o_endTime != 0 ? 1 + 2 * pair : 2 + 2 * pair];
        } else if (row.o_copyDisabled == 0 && row.o_copyStatus != 0) {
            ++c[row.o_copyStatus == 100 ? 1 + 2 * pair : 2 + 2 * pair];
        }
        break;  // the days do not overlap
    }
}

// The label is loaded at first use and then kept, as it is needed again for many day cells. The
// reference points into the member array and stays valid for the life of the report. The cut to 8
// bytes keeps the pieces built in daySummary short.
const std::string& genReportsStatusTracking::levelLabel(int pair) {
    if (m_levelLabels[pair].empty()) m_levelLabels[pair] = cut(locText(kLevelLabels[pair]), 8);
    return m_levelLabels[pair];
}

// Copy mode 0 reads the slots as jobs, other modes as copies of jobs. Counts are written per level
// pair in the order 0 to 3, and a count of one is left out, so only the label shows. The colour
// pointer refers to string literals and needs no owner.
genReportsStatusTracking::DayCell genReportsStatusTracking::daySummary(const DayCounts& c, int copyMode) {
    if (m_symbol.empty()) {
        char buffer[16] = "";
        addSymbol(buffer, sizeof buffer, "*");
        m_symbol = buffer;
    }
    DayCell cell{htmlMarkup(), kWhite, std::string()};
    // This is ample room: a 64-bit count takes at most 20 characters and a label 8 bytes, plus a
    // space and two brackets.
    char piece[64];
    // " 2F" or " F"; bracketed " (2F)" or " (F)".
    auto appendCount = [&](bool bracketed, uint64_t n, int pair) {
        const char* label = levelLabel(pair).c_str();
        const long count = static_cast<long>(n);
        if (bracketed) {
            if (n > 1)
                std::snprintf(piece, sizeof piece, " (%ld%s)", count, label);
            else
                std::snprintf(piece, sizeof piece, " (%s)", label);
        } else if (n > 1) {
            std::snprintf(piece, sizeof piece, " %ld%s", count, label);
        } else {
            std::snprintf(piece, sizeof piece, " %s", label);
        }
        cell.text.appendText(piece);
    };
    // The order of the tests decides the colour. With 5 jobs, 5 open gives the first case; 1 open
    // and 4 failed gives the second; 1 open and 2 failed the third; no failure and at least one
    // job not open the last.
    if (copyMode == 0) {
        const uint64_t total = c[0];
        const uint64_t active = c[2] + c[4] + c[6] + c[8];
        const uint64_t failed = c[9];
        // A day without rows also matches here, with 0 equal to 0. The test for an empty text at
        // the end replaces that colour and word.
        if (active == total) {
            cell.colour = "#66ABDD";
            cell.word = "Active jobs present";
        } else if (failed + active == total) {
            cell.colour = "#FF99CC";
            cell.word = locText(0x3D00019B);
        } else if (failed != 0) {
            cell.colour = "#FFCC99";
            cell.word = locText(0x3D00019A);
        } else {
            cell.colour = "#CCFFCC";
            cell.word = locText(0x3D000199);
        }
        for (int pair = 0; pair < 4; ++pair) {
            const uint64_t finished = c[1 + 2 * pair], open = c[2 + 2 * pair];
            // Finished and open jobs of a pair are shown as one number, and the symbol marks that
            // some are open: 2 finished and 1 open read as 3 with the symbol.
            const uint64_t n = finished + open;
            if (n == 0) continue;
            appendCount(false, n, pair);
            if (open != 0) cell.text.appendRaw(m_symbol, m_symbol);
        }
    } else {
        // One open copy is enough to mark the whole day as pending. Here finished and open stay
        // apart: 2 finished and 1 open give the count 2 with the label, then the label alone in
        // brackets.
        const bool pending = c[2] || c[4] || c[6] || c[8];
        cell.colour = pending ? "#FF99CC" : "#CCFFCC";
        cell.word = locText(pending ? 0x3D00019D : 0x3D00019C);
        for (int pair = 0; pair < 4; ++pair) {
            const uint64_t finished = c[1 + 2 * pair], open = c[2 + 2 * pair];
            if (finished > 0) appendCount(false, finished, pair);
            if (open > 0) appendCount(true, open, pair);
        }
    }
    platform::utf8Cut(cell.word, 48);
    // The text decides whether the day had activity, not slot 0, so this has to come after the
    // counts are written.
    if (cell.text.empty()) {
        cell.colour = kWhite;
        cell.word = "No Activity";
    }
    return cell;
}

// Exactly dayCount cells are written, whatever the table holds, to keep the columns under their
// headers. A copy without counters, such as one that was counted but had no row, gets zero counts
// and so a dash on each day.
void genReportsStatusTracking::insertDaySummary(const CounterTable& counters, int dayCount, int copyMode, size_t copy) {
    const bool text = isTextCode();
    for (int d = 0; d < dayCount; ++d) {
        const DayCounts counts =
            copy < counters.size() && static_cast<size_t>(d) < counters[copy].size() ? counters[copy][d] : DayCounts{};
        const DayCell cell = daySummary(counts, copyMode);
        if (cell.text.empty())
            insertData("-", kWhite, "CENTER", 1, 1);
        else
            insertData(cell.text, cell.colour, "LEFT", 1, 1);
        if (text) insertData(cell.word.c_str(), cell.colour, "CENTER", 1, 1);
    }
}

// ---- the run ------------------------------------------------------------------------

int32_t genReportsStatusTracking::generateReport() {
    static const char* const fn = "genReportsStatusTracking::generateReport";
    EvDebug log;
    setRetStatus(GEN_REP_SUCCESS);
    // The grid has no XML form: an XML request is refused before anything is
    // written, and the file made for it is not left behind.
    if (m_isXml || getFormat() == 12 || hasXmlWriter()) {
        log.error(fn, "The XML form of report type [%ld] is not available.", getType());
        discardReportFiles();
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    // RptBkpStatusTracking takes the job id as 32 bits: a larger id is
    // refused before anything is written.
    int jobId = 0;
    if (!selectionJobId(fn, "RptBkpStatusTracking", jobId)) {
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    insertRptHeader();

    int result = GEN_REP_SUCCESS;
    {
        // Probe: is there any row?
        bool exists = false;
        int rc = 0;
        {
            RptBkpStatusTracking probe(nullptr);
            probe.setIsolationType(4);
            rc = probe.setValues(jobId);
            if (rc == 0) rc = yvdbrow::oneRowExists(probe, probe.getDataPtr(), exists);
            if (rc != 0) log.debugLvl(6, fn, "Error fetching application list. Error[%s]", probe.getErrorStr(rc));
        }
        if (rc != 0) {
            // A database error is no "no data".
            result = GEN_REP_DB_ERROR;
        } else if (!exists) {
            // The page is the no-data line, without notes.
            htmlInsertMessage(locText(kNoDataId).c_str(), kAlertColour);
            // The status is set before the page is ended and the notes are reached, and is set
            // again with the final result at the end.
            setRetStatus(GEN_REP_NO_DATA);
            if (!isReportText()) htmlEndPage();
            result = GEN_REP_NO_DATA;
        } else {
            std::vector<long> periods;
            getPeriods(periods);
            writeColumnHeaders(periods);
            // This must come before genDetails: calculateDaySummary counts a status only in totals
            // that have one entry per period.
            for (auto& totals : m_statusTotals) totals.assign(periods.size(), 0);
            result = genDetails(periods);
        }
    }
    // The notes end the page, except that of a report without data (ended
    // above).
    insertNotes(0, nullptr);
    // A write error replaces only a result that would otherwise pass as complete. A database error
    // or a refusal keeps its own code, which says more about the cause.
    if ((result == GEN_REP_SUCCESS || result == GEN_REP_NO_DATA) && hasWriteError()) result = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

// Delimited text gets one header line with 8 captions and two fields per day, the date and the
// status with that date. HTML gets two header rows: six cells that span both, and the time range
// above the dates.
void genReportsStatusTracking::writeColumnHeaders(const std::vector<long>& periods) {
    const int days = static_cast<int>(periods.size());
    char date[1024];
    if (isTextCode()) {
        for (uint32_t id : kCaptions) insertTableHeader(id, 1, 1);
        const std::string status = locText(kStatusId);
        for (long p : periods) {
            getDate(p, date);
            insertTableHeader(date, 1, 1);
            insertTableHeader((status + "_" + date).c_str(), 1, 1);
        }
        endRow();
        return;
    }
    startTable();
    // Two captions share a cell: "first /<BR>second".
    auto shared = [&](uint32_t first, uint32_t second) {
        htmlMarkup m = htmlMarkup::text(locText(first) + " /");
        m.appendRaw("<BR>", " ").appendText(locText(second));
        htmlInsertData(m, kHeaderColour, "CENTER", 1, 2, true, nullptr);
    };
    auto single = [&](uint32_t id) {
        htmlInsertData(htmlMarkup::text(locText(id)), kHeaderColour, "CENTER", 1, 2, true, nullptr);
    };
    single(kCaptions[0]);
    shared(kCaptions[1], kCaptions[2]);
    shared(kCaptions[3], kCaptions[4]);
    single(kCaptions[5]);
    single(kCaptions[6]);
    single(kCaptions[7]);
    // The time range spans all day columns in the first row. The second row then holds only the
    // dates, as the six leading cells reach down into it.
    insertTableHeader(kTimeRangeId, days, 1);
    endRow();
    startRow(nullptr);
    for (long p : periods) insertTableHeader(getDate(p, date), 1, 1);
    endRow();
}

void genReportsStatusTracking::writeGroup(const Group& group, int dayCount) {
    // The larger number wins, so counted copies without rows still get a line, and copies beyond
    // the count are not dropped. The copy count must not be negative here, since the cast would
    // turn it into a huge number; genDetails raises it to at least 1.
    const size_t lines = std::max(static_cast<size_t>(group.copyNum), group.copies.size());
    // The first copy in row order decides. When it is secondary, a message line goes above the
    // copies and the leading cells span one line more: 3 copies then give a span of 4.
    const bool secondaryFirst = !group.copies.empty() && group.copies[0].isSecCopy != 0;
    // The leading cells span the lines this group writes.
    const int span = static_cast<int>(lines) + (secondaryFirst ? 1 : 0);
    startRow(kWhite);
    for (const htmlMarkup& cell : group.leading) htmlInsertData(cell, kWhite, "LEFT", 1, span, false, nullptr);
    if (secondaryFirst) {
        // The message covers the copy and library columns and all the days, which is the width
        // left beside the four leading cells.
        insertMsgData(kSecondaryFirstId, kWhite, "CENTER", dayCount + 2, 1);
        endRow();
    }
    for (size_t k = 0; k < lines; ++k) {
        // The first line continues the row that holds the leading cells, unless the message line
        // has already closed that row.
        if (k > 0 || secondaryFirst) startRow(kWhite);
        const AGCopyInfo copy = k < group.copies.size() ? group.copies[k] : AGCopyInfo();
        // A copy or library the row has none of (a client of another
        // domain writes no library) reads N/A in every format.
        for (const std::string* name : {&copy.copyName, &copy.libraryName}) {
            if (name->empty())
                insertMsgData(kNotAvailableId, kWhite, "LEFT", 1, 1);
            else
                insertData(name->c_str(), kWhite, "LEFT", 1, 1);
        }
        insertDaySummary(group.counters, dayCount, copy.isSecCopy, k);
        endRow();
    }
}

// The totals are complete only after the last row has been read, so these lines come at the end.
// In HTML the label spans the six leading columns; in delimited text it is followed by 7 missing
// fields, and each day fills two, to match the header.
void genReportsStatusTracking::writeStatusLines(const std::vector<long>& periods) {
    const bool text = isTextCode();
    const std::string total = locText(kTotalId) + " ";
    for (int i = 0; i < kStatusLines; ++i) {
        // Delimited text: the lines follow the date line directly.
        if (!text) startRow(kWhite);
        const std::string label = total + locText(kTotalLabels[i]);
        insertData(label.c_str(), kWhite, "LEFT", 6, 1);
        // Delimited text: every line has the header's fields, missing
        // where the line has no value.
        if (text)
            for (int f = 1; f < 8; ++f) insertMissing(kWhite);
        for (size_t d = 0; d < periods.size(); ++d) {
            const uint64_t n = d < m_statusTotals[i].size() ? m_statusTotals[i][d] : 0;
            insertData(static_cast<long long>(n), kWhite, "RIGHT", 1, 1, false);
            if (text) insertMissing(kWhite);
        }
        endRow();
    }
}

// The rows are written as they arrive, so those of one line or group must follow one another. A
// key that came back later would open a second line for the same subclient and policy. Within an
// HTML group the copies may come in any order, as they are looked up by id.
int genReportsStatusTracking::genDetails(const std::vector<long>& periods) {
    static const char* const fn = "genReportsStatusTracking::genDetails";
    EvDebug log;
    const bool text = isTextCode();
    const int dayCount = static_cast<int>(periods.size());
    const size_t days = periods.size();

    // Delimited text: one open line of (subclient, policy, copy); HTML: one
    // open group of (subclient, policy).  Both are written when complete.
    long long keySub = -1, keyAG = -1, keyAGC = -1;
    std::string lineCells[8];
    int lineSecondary = 0;
    CounterTable lineCounters;
    Group group;
    // This flag, not the -1 keys, tells whether something is waiting to be written, so the first
    // row starts a line whatever its ids are.
    bool open = false;
    int rows = 0;

    auto finishLine = [&] {
        for (const std::string& cell : lineCells) insertData(cell.c_str(), kWhite, "LEFT", 1, 1);
        insertDaySummary(lineCounters, dayCount, lineSecondary, 0);
        endRow();
    };

    RptBkpStatusTracking rec(nullptr);
    int jobId = 0;
    if (!selectionJobId(fn, "RptBkpStatusTracking", jobId)) return GEN_REP_FAILURE;
    int rc = rec.setValues(jobId);
    if (rc == 0) {
        // The pointer is taken once and the same structure is read for each row. What must outlive
        // the row, such as names and keys, is therefore copied out of it.
        RptBkpStatusTracking_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, row, [&] {
            ++rows;
            const RptBkpStatusTracking_t& r = *row;
            if (text) {
                if (!open || r.o_subClient != keySub || r.o_AGId != keyAG || r.o_AGCId != keyAGC) {
                    // The finished line is written before the keys and cells are overwritten, as
                    // finishLine reads them from these shared variables.
                    if (open) finishLine();
                    open = true;
                    keySub = r.o_subClient;
                    keyAG = r.o_AGId;
                    keyAGC = r.o_AGCId;
                    const std::string cells[8] = {
                        getClient(r),    getAppType(r),       getInstance(r),          getBackupset(r),
                        getSubclient(r), getStoragePolicy(r), getStoragePolicyCopy(r), getLibrary(r)};
                    for (int i = 0; i < 8; ++i) lineCells[i] = cells[i];
                    lineSecondary = r.o_isSecCopy;
                    lineCounters.assign(1, std::vector<DayCounts>(days, DayCounts{}));
                }
                calculateDaySummary(r, periods, lineCounters, 0);
                return;
            }
            if (!open || r.o_subClient != keySub || r.o_AGId != keyAG) {
                if (open) writeGroup(group, dayCount);
                open = true;
                keySub = r.o_subClient;
                keyAG = r.o_AGId;
                // Starting from a fresh group drops the copies of the one before, whose ids could
                // otherwise match and take the new counts.
                group = Group();
                // A copy count below 1 still gives a line; more copies than
                // counted get lines of their own (the table grows).
                group.copyNum = std::max(1, static_cast<int>(r.o_copyNum));
                // "first/<BR>second": the names are data, the break is ours.
                auto twoLines = [](const std::string& first, const std::string& second) {
                    htmlMarkup m = htmlMarkup::text(first + "/");
                    m.appendRaw("<BR>", " ").appendText(second);
                    return m;
                };
                group.leading[0] = htmlMarkup::text(getClient(r));
                group.leading[1] = twoLines(getAppType(r), getInstance(r));
                group.leading[2] = twoLines(getBackupset(r), getSubclient(r));
                group.leading[3] = htmlMarkup::text(getStoragePolicy(r));
                group.counters.assign(static_cast<size_t>(group.copyNum), std::vector<DayCounts>(days, DayCounts{}));
            }
            size_t index = 0;
            while (index < group.copies.size() && group.copies[index].copyId != r.o_AGCId) ++index;
            // The position in the copies list is also the row in the counter table, so entries are
            // only appended. The secondary flag and the names come from the first row of a copy.
            if (index == group.copies.size()) {
                AGCopyInfo copy;
                copy.copyId = r.o_AGCId;
                copy.isSecCopy = r.o_isSecCopy;
                copy.copyName = cut(getStoragePolicyCopy(r), kCopyNameBytes);
                copy.libraryName = cut(getLibrary(r), kLibraryNameBytes);
                group.copies.push_back(copy);
            }
            calculateDaySummary(r, periods, group.counters, index);
        });
    }

    int result = GEN_REP_SUCCESS;
    // After a failed fetch the open line or group is not written, since its counts may be
    // incomplete. Lines already finished stay in the page, and the table is still closed.
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching application list. Error[%s]", rec.getErrorStr(rc));
        result = GEN_REP_DB_ERROR;
    } else if (rows == 0) {
        result = GEN_REP_NO_DATA;
    } else {
        const bool clean = cleanTextReport();
        if (text) {
            // A line is written when the next key arrives, so the last one is still waiting here.
            // At least one row was read, so its cells are filled.
            finishLine();
            // Clean text leaves out the date line and the status lines, so it holds nothing but
            // the header and the data lines.
            if (!clean) {
                startRow(nullptr);
                insertMsgData(kDateId, kWhite, "LEFT", 1, 1);
                for (int f = 1; f < 8; ++f) insertMissing(kWhite);
                char date[1024];
                for (long p : periods) {
                    insertData(getDate(p, date), kWhite, "LEFT", 1, 1);
                    insertMissing(kWhite);
                }
                endRow();
            }
        } else {
            writeGroup(group, dayCount);
        }
        if (!clean) writeStatusLines(periods);
    }
    endTable();
    return result;
}
