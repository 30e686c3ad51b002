// The backup job summary's job table on the column-table walker: the
// walker's columns made once per run from the column set
// (backupJob_Native_Template), the shared HTML cells of the table, and the
// hooks the walker asks for each row (another domain's job, the rows that end
// early, the joints of the shared cells, the cell colours).
#include <cstring>

#include "genReportsBackupHistory.h"

namespace {

constexpr const char* kAlertColour = "#FF3366";
constexpr uint64_t kStoragePolicyId = 0x3D000280;

// The shared HTML cells ("first<BR>second"): the opening column, its joints
// to the next column, and how the completing column adds its value.  A pair
// shares a cell only when both are in the run's table and adjacent in it.
struct SharedCellRule {
    uint64_t headerId;
    RptShare share;
    const char* headerJoint;   // opening: after its caption
    const char* joint;         // opening: after its value (null: jobCellJoint)
    uint32_t sharedCaptionId;  // completing: caption inside the shared cell (0: its own)
    bool bracketed;            // completing: "(value)", left out when empty
};
const SharedCellRule kSharedCells[] = {
    {0x3D000089, RptShare::Opens, " /<BR>", nullptr, 0, false},  // agent (proxy host) / instance
    {0x3D00008B, RptShare::Completes, nullptr, nullptr, 0, false},
    {0x3D00008C, RptShare::Opens, " /<BR>", "/<BR>", 0, false},  // backup set / subclient
    {0x3D00008D, RptShare::Completes, nullptr, nullptr, 0, false},
    {0x3D000892, RptShare::Opens, "<BR>", "<BR>", 0, false},  // job id, status
    {0x3D000065, RptShare::Completes, nullptr, nullptr, 0x3D000066, false},
    {0x3D000081, RptShare::Opens, "<BR>", "<BR>", 0, false},  // start, write start
    {0x3D00034D, RptShare::Completes, nullptr, nullptr, 0, true},
    {0x3D00008E, RptShare::Opens, "<BR>", "<BR>", 0, false},  // end, write end
    {0x3D00034E, RptShare::Completes, nullptr, nullptr, 0, true},
    {0x3D000083, RptShare::Opens, "<BR>", "<BR>", 0, false},  // transfer times
    {0x3D000106, RptShare::Completes, nullptr, nullptr, 0x3D00006A, true},
    {0x3D000AA3, RptShare::Opens, "<BR>", nullptr, 0, false},  // size on media, saving
    {0x3D000A7D, RptShare::Completes, nullptr, nullptr, 0, true},
    {0x3D000086, RptShare::Opens, "<BR>", "<BR>", 0, false},  // throughputs
    {0x3D000107, RptShare::Completes, nullptr, nullptr, 0x3D00006A, true},
};

const SharedCellRule* sharedCellRule(uint64_t headerId) {
    for (const SharedCellRule& r : kSharedCells)
        if (r.headerId == headerId) return &r;
    return nullptr;
}

}  // namespace

using B = genReportsBackupHistory;

// The columns of the lists fetched from the job's machines: archived
// messages, failed files, content-indexing failures, stubbed files.
bool genReportsBackupHistory::isListColumn(uint64_t headerId) {
    return headerId == 0x3D00037C || headerId == 0x3D00027A || headerId == 0x3D000481 || headerId == 0x3D000AD6;
}

void genReportsBackupHistory::makeJobTable() {
    const long type = getType();
    const bool mbps = (getReportFlags() & 0x2000000000ULL) != 0;
    m_jobTable.reset();
    m_jobColumns.clear();
    m_jobColumns.reserve(backupJobColumnCount);
    bool pastStoragePolicy = false;
    for (size_t i = 0; i < backupJobColumnCount; ++i) {
        const BackupJobColumn& b = backupJob[i];
        BackupJobTableColumn c;
        c.rule = i;  // the column set's row: the hooks read it
        c.captionId = static_cast<uint32_t>(b.headerId);
        if (b.headerId == 0x3D000086 && mbps) c.captionId = 0x3D000087;
        if (b.headerId == kStoragePolicyId && type == 7716) c.captionId = 0x3D00007C;
        c.layout.align = b.alignment;
        c.layout.condensed = b.condensed;
        c.layout.below = b.kind >= 2;
        // The fetched lists are lines of their own in delimited text.
        c.layout.textLine = isListColumn(b.headerId);
        // A job without a job id keeps its client description under the row.
        c.layout.afterRest = b.headerId == 0x3D000A8F;
        if (const SharedCellRule* r = sharedCellRule(b.headerId)) {
            c.layout.share = r->share;
            if (r->headerJoint) c.layout.headerJoint = r->headerJoint;
            if (r->joint) c.layout.joint = r->joint;
            c.layout.sharedCaptionId = r->sharedCaptionId;
            c.layout.bracketed = r->bracketed;
            if (r->share == RptShare::Opens && !r->joint) c.joint = &B::jobCellJoint;
        }
        // The size columns: the kit's size header; the application size is
        // two fields in delimited text (the size and the saving).
        if (b.headerId == 0x3D00073F || b.headerId == 0x3D0004F2) c.layout.sizeCaption = true;
        if (b.headerId == 0x3D00073F) c.layout.textFields = 2;
        // The size on media carries the table's size unit in its caption (the
        // percentage that shares its cell has none).
        if (b.headerId == 0x3D000AA3) c.layout.unitCaption = true;
        c.included = &B::jobColumnIncluded;
        c.colouredText = b.textGetter;
        if (b.externalNA) c.standIn = &B::jobCellStandIn;
        // From the storage policy on, a job without a job id ends its row; the
        // application size ends the row of a job that did not run.
        pastStoragePolicy = pastStoragePolicy || b.headerId == kStoragePolicyId;
        if (!c.layout.below && (pastStoragePolicy || b.headerId == 0x3D00073F)) c.restOfRow = &B::jobRowEnds;
        if (b.headerId == 0x3D000090 || b.headerId == 0x3D000091 || b.headerId == 0x3D00073E)
            c.cellColour = &B::jobCellColour;
        m_jobColumns.push_back(c);
    }
    m_jobTable.reset(new RptColumnTable<genReportsBackupHistory, RptBkpHistoryInfo_t>(*this, m_jobColumns.data(),
                                                                                      m_jobColumns.size()));
    m_jobTable->setCaptionUnit(sizeUnitCaption());
    // The condensed layout (format 3): one table per job, no break before
    // it, values on the left.
    m_jobTable->setCondensedStyle({false, "LEFT"});
}

bool genReportsBackupHistory::jobColumnIncluded(const BackupJobTableColumn& column) {
    const BackupJobColumn& b = backupJob[column.rule];
    if (!isColumnIncluded(static_cast<unsigned long>(b.rule), static_cast<unsigned long>(b.headerId))) return false;
    const bool text = isReportText();
    // The reference copy getters write their own rows under the job's row in
    // HTML whenever their sections are asked for (option 34), selected as a
    // column or not; the cell they hand back is empty.
    const bool writesOwnRows = !text && (b.headerId == 0x3D000C70 || b.headerId == 0x3D000C71);
    if (!isColumnShown(b) && !writesOwnRows) return false;
    // Format 13 writes no row under the job's row.
    if (b.kind >= 2 && !text && getFormat() == 13) return false;
    // Delimited text has no field for the full-width rows of kind 3, except
    // the options column.
    if (b.kind == 3 && text && b.headerId != 0x3D000279 && !isListColumn(b.headerId)) return false;
    return true;
}

// Another domain's job: its cell is not available (no row under the row in
// HTML).
bool genReportsBackupHistory::jobCellStandIn(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row,
                                             RptCell& cell) {
    if (!externalCell(row)) return false;
    // Rows below the row, and the list lines of delimited text, are left out.
    cell = column.layout.below && (!isReportText() || column.layout.textLine) ? RptCell::notAvailable()
                                                                              : textCell(naText());
    return true;
}

RptRest genReportsBackupHistory::jobRowEnds(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row,
                                            RptCell& rest) {
    // A job without a job id: one cell from the storage policy on.
    if (row.o_jobId == 0) {
        rest = textCell(locText(0x3D000419));
        return RptRest::EndRowKeepAfterRest;
    }
    // A job that did not run: one cell from the size column on.
    const uint64_t id = backupJob[column.rule].headerId;
    const int code = row.o_failureErrorCode;
    if (id == 0x3D00073F && (code == 7 || code == 8 || code == 11) && row.o_appType != 106) {
        rest = textCell(locText(code == 7 ? 0x3D000426 : code == 8 ? 0x3D000427 : 0x3D000425));
        return RptRest::EndRow;
    }
    return RptRest::None;
}

void genReportsBackupHistory::jobCellJoint(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row,
                                           htmlMarkup& shared) {
    const uint64_t id = backupJob[column.rule].headerId;
    if (id == 0x3D000089) {
        if (row.o_proxyHostName[0]) shared.appendRaw("(").append(dataMarkup(row.o_proxyHostName)).appendRaw(")");
        shared.appendRaw("/", "/");
        shared.appendRaw("<BR>", " ");
    } else if (!(id == 0x3D000AA3 && row.o_opType == 60)) {
        shared.appendRaw("<BR>", " ");
    }
}

const char* genReportsBackupHistory::jobCellColour(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row,
                                                   const char* rowColour) {
    const uint64_t id = backupJob[column.rule].headerId;
    if (id == 0x3D000090 && m_failedFoldersSameColor == 0 && row.o_scanFolderFailures + row.o_bkpFolderFailures > 0)
        return kAlertColour;
    if (id == 0x3D000091 && m_failedFilesSameColor == 0 && row.o_scanFileFailures + row.o_bkpFileFailures > 0)
        return kAlertColour;
    if (id == 0x3D00073E && (row.o_percentageChange > 9 || row.o_percentageChange < -9) &&
        row.o_percentageChange != -200)
        return "#CCFFFF";
    return rowColour;
}
