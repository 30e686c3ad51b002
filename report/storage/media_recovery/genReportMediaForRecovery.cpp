// The media for recovery report (report type 7761).
#include "genReportMediaForRecovery.h"

#include "Db/Proc/RptGetMediaForCopies.h"
#include "Db/Proc/RptGetMediaForRecovery.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"

namespace {

using RecoveryColumn = genReportMediaForRecovery::Column<RptGetMediaForRecovery_t>;
using CopyColumn = genReportMediaForRecovery::Column<RptGetMediaForCopies_t>;
using R = genReportMediaForRecovery;

// These caption ids also serve as keys: writeHeader and writeCells find the first media column by
// kBarCodeId, and the not-available lists name their columns by the same ids. A column table that
// used another id for its bar code would lose the media group header and the no-media message.
constexpr uint32_t kBarCodeId = 0x3D0000AC;
constexpr uint32_t kLibraryId = 0x3D00005D;
constexpr uint32_t kPolicyId = 0x3D00007B;
constexpr uint32_t kCopyId = 0x3D0000AF;
// The location caption (0x3D0000B1 is the media-group caption elsewhere).
constexpr uint32_t kLocationId = 0x3D00E768;
constexpr uint32_t kContainerId = 0x3D00010E;
constexpr uint32_t kMediaGroupHeaderId = 0x3D00074B;
constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kNoMediaId = 0x3D00E761;
constexpr uint32_t kNoMediaOfCopyId = 0x3D00E762;
constexpr uint32_t kNoContainerId = 0x3D00E763;
constexpr uint32_t kSubtotalId = 0x3D0003E7;
constexpr uint32_t kNoDataId = 0x230001E2;
// White is for the group cells and the no-media message, which belong to no single location; the
// other cells take the colour of their row.
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kInLibrary = "#CCFFCC";
constexpr const char* kOutside = "#FF99CC";
constexpr const char* kNoDataColour = "#FF3366";

// Media for recovery: five group columns, six media columns.
const RecoveryColumn mediaForRecoveryData[] = {
    {0x3D000088, true, "LEFT", &R::getClient},       {0x3D000089, true, "LEFT", &R::getAppType},
    {0x3D00008B, true, "LEFT", &R::getInstance},     {0x3D00008C, true, "LEFT", &R::getBackupset},
    {0x3D00008D, true, "LEFT", &R::getSubclient},    {kBarCodeId, false, "LEFT", &R::getBarCode},
    {kLibraryId, false, "LEFT", &R::getLibrary},     {kPolicyId, false, "LEFT", &R::getPolicy},
    {kCopyId, false, "LEFT", &R::getCopy},           {kLocationId, false, "LEFT", &R::getLocation},
    {kContainerId, false, "LEFT", &R::getContainer}, {0, false, nullptr, nullptr},
};

// Media of copies: two group columns, five media columns.
const CopyColumn mediaForCopyData[] = {
    {kPolicyId, true, "LEFT", &R::getPolicy},      {kCopyId, true, "LEFT", &R::getCopy},
    {kBarCodeId, false, "LEFT", &R::getBarCode},   {kLibraryId, false, "LEFT", &R::getLibrary},
    {kLocationId, false, "LEFT", &R::getLocation}, {kContainerId, false, "LEFT", &R::getContainer},
    {0x3D0000D7, false, "LEFT", &R::getDataSize},  {0, false, nullptr, nullptr},
};

// Media to refresh: the copies table with the reason before the data size.
const CopyColumn mediaForRefreshData[] = {
    {kPolicyId, true, "LEFT", &R::getPolicy},
    {kCopyId, true, "LEFT", &R::getCopy},
    {kBarCodeId, false, "LEFT", &R::getBarCode},
    {kLibraryId, false, "LEFT", &R::getLibrary},
    {kLocationId, false, "LEFT", &R::getLocation},
    {kContainerId, false, "LEFT", &R::getContainer},
    {0x3D00E765, false, "LEFT", &R::getReason},
    {0x3D0000D7, false, "LEFT", &R::getDataSize},
    {0, false, nullptr, nullptr},
};

// The counts must follow the tables above, terminator left out: 11 is 5 group and 6 media columns,
// 7 is 2 and 5, 8 is 2 and 6. The media counts become column spans in the header, the no-media
// message and the subtotal, so a column added to a table has to be counted here too.
constexpr int kRecoveryColumns = 11, kRecoveryMediaColumns = 6;
constexpr int kCopyColumns = 7, kCopyMediaColumns = 5;
constexpr int kRefreshColumns = 8, kRefreshMediaColumns = 6;

// Columns that show the not-available text in delimited text for a group
// without media.
const uint32_t kRecoveryNaColumns[] = {kBarCodeId, kLibraryId, kPolicyId, kCopyId, kContainerId, 0};
// Policy and copy are missing here because they are the group columns of these tables and still
// have a value when the copy has no medium; in the recovery table they describe the medium and are
// listed.
const uint32_t kCopyNaColumns[] = {kBarCodeId, kLibraryId, kContainerId, kLocationId, 0};

// Walks the list up to its closing 0, so each list needs that terminator, and an id of 0 is never
// found.
bool listed(const uint32_t* ids, uint32_t id) {
    for (; *ids != 0; ++ids)
        if (*ids == id) return true;
    return false;
}

// Kinds 1 and 2 give the in-library colour; every other value, 0 included, gives the outside
// colour.
const char* locationColour(int kind) { return kind == 1 || kind == 2 ? kInLibrary : kOutside; }

// The report-type table builds this class for 7761.
const RptReportRegistration kRegistration("genReportMediaForRecovery",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportMediaForRecovery(jobId); });

}  // namespace

// The report type is fixed at 7761, whatever type the registration's factory is handed.
// Registration happens when the file's constants are initialised; naming kRegistration here does
// no work.
genReportMediaForRecovery::genReportMediaForRecovery(unsigned long long jobId)
    : genReportBase(7761, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportMediaForRecovery::~genReportMediaForRecovery() = default;

// A missing option gives 0, which generateReport sends down the copies road, where it gets the
// seven-column table without a title.
int genReportMediaForRecovery::mediaMode() const {
    const CNMessageBase& mr = getReportOption().getObject("mediaRecoveryOptions");
    return mr.has("option1") ? mr.getInt("option1") : 0;
}

int32_t genReportMediaForRecovery::generateReport() {
    // No media agent: nothing is written.  A test the database could not
    // answer is a database error, never "no media agent".
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    if (!isMediaAgentInstalled(&outcome)) return outcome == RPT_LOOKUP_DB_ERROR ? GEN_REP_DB_ERROR : 32;

    // Set before either road runs: the titles, the choice of columns and getReason all read
    // m_mode.
    m_mode = mediaMode();
    insertRptHeader();
    // Modes 1 and 2 list media by subclient; every other value, 0 and unknown ones included, lists
    // media by storage policy copy.
    const int status = (m_mode == 1 || m_mode == 2) ? generateReportMediaForRecovery() : generateReportMediaForCopies();
    insertNotes(0, nullptr);
    // A failed write outranks the status of the road: even a run that found no data or hit a
    // database error returns the file error.
    if (hasWriteError()) return GEN_REP_FILE_ERROR;
    return status;
}

// In HTML the header takes two rows. For the recovery table the first holds five group captions,
// each two rows high, and one media caption six columns wide, 11 in all; the second holds the six
// media captions. Delimited text gets a single line with one caption per column.
template <typename Row>
void genReportMediaForRecovery::writeHeader(uint32_t titleId, int span, const Column<Row>* columns, int mediaColumns) {
    const bool text = isReportText();
    if (titleId != 0) {
        insertTableTitle(titleId, span);
        startRow(nullptr);
    } else {
        // No title to open the table: a plain table start, whose first row
        // is the header row.
        startTable();
    }
    for (const Column<Row>* c = columns; c->headerId != 0; ++c) {
        // Reaching the bar code closes the first header row and opens the second. This holds only
        // while the bar code is the first media column and all group columns stand before it.
        if (!text && c->headerId == kBarCodeId) {
            insertTableHeader(kMediaGroupHeaderId, mediaColumns, 1);
            endRow();
            startRow(nullptr);
        }
        insertTableHeader(c->headerId, 1, c->group ? 2 : 1);
    }
    // In text the first data row's start ends the header line: no empty
    // line between the header and the rows.
    if (!text) endRow();
}

// Writes one row's cells between the caller's startRow and endRow. Delimited text gets a field for
// every column on every line, so lines keep the header's width; HTML writes the group cells only
// on the first row of a group and leaves them out of the others.
template <typename Row>
void genReportMediaForRecovery::writeCells(const Row* row, const Column<Row>* columns, const char* colour,
                                           bool newGroup, bool noMedia, const uint32_t* naColumns, uint32_t noMediaId,
                                           int mediaColumns) {
    const bool text = isReportText();
    for (const Column<Row>* c = columns; c->headerId != 0; ++c) {
        // The value points into m_text, which the next getter overwrites, so each cell has to be
        // written before the loop moves on.
        const char* value = (this->*(c->get))(row);
        if (text) {
            // Every field on every line; a group without media has no medium.
            if (noMedia && listed(naColumns, c->headerId))
                insertMsgData(kNotAvailableId, colour, c->align);
            else
                insertData(value, colour, c->align);
        } else if (c->group) {
            // Written once, spanning the rows the group writes.
            if (newGroup) insertGroupSpanningData(value, kWhite, c->align);
        } else if (noMedia && c->headerId == kBarCodeId) {
            // The message spans all media columns, so the loop must stop here: any further cell
            // would make the row wider than the header.
            insertMsgData(noMediaId, kWhite, "CENTER", mediaColumns, 1);
            break;
        } else {
            insertData(value, colour, c->align);
        }
    }
}

// Groups the rows by subclient as they arrive, comparing each row only with the one before. The
// rows of a subclient therefore have to come together; if they were split, its group cells would
// be written again for each run of rows.
int genReportMediaForRecovery::generateReportMediaForRecovery() {
    static const char* const fn = "genReportMediaForRecovery::generateReportMediaForRecovery";
    const bool text = isReportText();
    RptGetMediaForRecovery rec(nullptr);
    int rows = 0;
    // No group is open yet: -1 differs from any real subclient id, so the first row starts a
    // group.
    int previousSubclient = -1;
    int rc = rec.setValues(static_cast<int>(getJobId()));
    if (rc == 0) {
        // The pointer is taken once and read again on every call of the lambda, so the loop counts
        // on each fetch refilling this same buffer.
        const RptGetMediaForRecovery_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            // The header waits for the first row, so a result without rows opens no table and the
            // no-data message stands alone.
            if (++rows == 1)
                writeHeader(m_mode == 1 ? 0x3D0008F8 : 0x3D0008F9, kRecoveryColumns, mediaForRecoveryData,
                            kRecoveryMediaColumns);
            const bool newGroup = row->o_subclientId != previousSubclient;
            // The old row group is closed before the new one opens, since the group cells span
            // only the rows of their own group. Delimited text has no groups and repeats the
            // values instead.
            if (newGroup && !text) {
                endRowGroup();
                beginRowGroup();
            }
            const char* colour = locationColour(row->o_mediaLocation);
            startRow(colour);
            // A media count of 0 marks a subclient without media: it still gets a row, with the
            // message or the not-available texts in place of the medium.
            writeCells(row, mediaForRecoveryData, colour, newGroup, row->o_mediaCount == 0, kRecoveryNaColumns,
                       kNoMediaId, kRecoveryMediaColumns);
            // In text the next row's start (or the table's end) ends the
            // line, so the records follow one another without empty lines.
            if (!text) endRow();
            previousSubclient = row->o_subclientId;
        });
    }
    endRowGroup();

    int status = GEN_REP_SUCCESS;
    EvDebug log;
    // Rows fetched before a database error stay in the report; the table is closed below and only
    // the status tells of the error.
    if (rc != 0) {
        log.debug(fn, "Error fetching data list. Error[%s]", rec.getErrorStr(rc));
        status = GEN_REP_DB_ERROR;
    } else if (rows == 0) {
        log.debugLvl(6, fn, "No row returned by RptGetMediaForRecovery for job [%ld]", getJobId());
        htmlInsertMessage(locText(kNoDataId).c_str(), kNoDataColour);
        // No notes follow: the page ends here.
        if (!isReportText()) htmlEndPage();
        setRetStatus(GEN_REP_NO_DATA);
        // Returns before endTable, because without a row no table was opened.
        return GEN_REP_NO_DATA;
    }
    endTable();
    return status;
}

// Groups the rows by policy and copy and closes each group that has media with a subtotal. As on
// the recovery road, the rows of one copy must arrive together, or the copy would show several
// partial sums.
int genReportMediaForRecovery::generateReportMediaForCopies() {
    static const char* const fn = "genReportMediaForRecovery::generateReportMediaForCopies";
    const bool text = isReportText();
    const CopyColumn* columns = mediaForCopyData;
    // The defaults serve modes 3, 4 and 5, which differ only in their title. Mode 6 changes the
    // columns and both counts together, as they must agree.
    int span = kCopyColumns;
    int mediaColumns = kCopyMediaColumns;
    // A copy without media says so in every mode.
    const uint32_t noMediaId = kNoMediaOfCopyId;
    uint32_t titleId = 0;
    switch (m_mode) {
        case 3: titleId = 0x3D0008FA; break;
        case 4: titleId = 0x3D0008FB; break;
        case 5: titleId = 0x3D0008FC; break;
        case 6:
            titleId = 0x3D0008FD;
            columns = mediaForRefreshData;
            span = kRefreshColumns;
            mediaColumns = kRefreshMediaColumns;
            break;
        default: break;
    }

    RptGetMediaForCopies rec(nullptr);
    int rows = 0;
    // These describe the row before the current one. The subtotal tests ask for a positive policy
    // and count, so the first row, which has no group before it, writes none.
    int previousPolicy = -1, previousCopy = 0, previousCount = 0;
    long long total = 0;
    const char* previousColour = kWhite;
    // The subtotal row of the group that ends: label across the media
    // columns but the last, the copy's data in the report's size unit.  A
    // text line has the header's fields: empty ones first, so that the
    // label and the sum stand under the last two captions.
    auto subtotal = [&] {
        // With span 7 and 5 media columns, text skips five fields and puts the label in field 6
        // and the sum in field 7. HTML spans the label over 4 columns and the sum over 1; the two
        // group columns are already covered by the group's spanning cells.
        startRow(nullptr);
        if (text)
            for (int i = 0; i < span - 2; ++i) writeRaw(m_delimiter);
        insertMsgData(kSubtotalId, previousColour, "RIGHT", mediaColumns - 1, 1);
        insertSize(total, previousColour, "LEFT", 1, 1);
        if (!text) endRow();
    };
    int rc = rec.setValues(static_cast<int>(getJobId()));
    if (rc == 0) {
        const RptGetMediaForCopies_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            if (++rows == 1) writeHeader(titleId, span, columns, mediaColumns);
            // Both ids are compared, so a change of either the policy or the copy starts a new
            // group.
            const bool newGroup = row->o_policyId != previousPolicy || row->o_copyId != previousCopy;
            if (newGroup) {
                // The subtotal belongs to the group that ends, so it is written while that row
                // group is still open and before the total is cleared. Two rows of 10 and 20 bytes
                // give 30 here, and the new group's first row is added only afterwards.
                if (previousCount > 0 && previousPolicy > 0) subtotal();
                if (previousCount > 0) total = 0;
                if (!text) {
                    endRowGroup();
                    beginRowGroup();
                }
            }
            previousCount = row->o_mediaCount;
            total += row->o_bytes;
            const char* colour = locationColour(row->o_locationType);
            startRow(colour);
            writeCells(row, columns, colour, newGroup, row->o_mediaCount == 0, kCopyNaColumns, noMediaId, mediaColumns);
            if (!text) endRow();
            // Updated after the row is written, so that the next call compares with this row and a
            // subtotal takes the colour of the last row of its group.
            previousPolicy = row->o_policyId;
            previousCopy = row->o_copyId;
            previousColour = colour;
        });
    }

    int status = GEN_REP_SUCCESS;
    EvDebug log;
    // After an error the last group gets no subtotal, as its rows may be incomplete; the subtotals
    // already written stay.
    if (rc != 0) {
        log.debug(fn, "Error fetching data list. Error[%s]", rec.getErrorStr(rc));
        status = GEN_REP_DB_ERROR;
    } else if (rows == 0) {
        log.debugLvl(6, fn, "No row returned by RptGetMediaForCopies for job [%ld]", getJobId());
        htmlInsertMessage(locText(kNoDataId).c_str(), kNoDataColour);
        // No notes follow: the page ends here.
        if (!isReportText()) htmlEndPage();
        setRetStatus(GEN_REP_NO_DATA);
        return GEN_REP_NO_DATA;
    } else if (previousPolicy > 0 && previousCount > 0) {
        // The last group has no following row to trigger its subtotal, so it is written here,
        // before the row group closes.
        subtotal();
    }
    endRowGroup();
    endTable();
    return status;
}

// ---- getters -------------------------------------------------------------------

const char* genReportMediaForRecovery::getClient(const RptGetMediaForRecovery_t* row) {
    // All getters share m_text, so a returned pointer holds only until the next getter call on
    // this report.
    m_text = getClientNameA(row->o_clientDisplayName, row->o_clientName);
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getAppType(const RptGetMediaForRecovery_t* row) {
    m_text = row->o_apptypeName;
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getInstance(const RptGetMediaForRecovery_t* row) {
    char buffer[512];
    // The result is copied into m_text before the local buffer goes out of scope; returning the
    // helper's pointer directly could leave it dangling. The application type goes along with the
    // name, as it does for the backup set.
    m_text = getInstanceName(buffer, sizeof buffer, row->o_instanceName, static_cast<unsigned>(row->o_apptypeId));
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getBackupset(const RptGetMediaForRecovery_t* row) {
    char buffer[512];
    m_text = getBackupSetName(buffer, sizeof buffer, row->o_backupSetName, static_cast<unsigned>(row->o_apptypeId));
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getSubclient(const RptGetMediaForRecovery_t* row) {
    m_text = row->o_subclientName;
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getBarCode(const RptGetMediaForRecovery_t* row) {
    // The bar code passes through mediumNameAsSeen with the ids of its library and storage policy
    // and is not written straight from the row.
    m_text = mediumNameAsSeen(row->o_barcode, {row->o_libraryId, row->o_StoragePolicyId});
    return m_text.c_str();
}

// The procedures leave the names of a library, a policy and its copies that
// the user may not see empty: nameCell decides their words.
const char* genReportMediaForRecovery::getLibrary(const RptGetMediaForRecovery_t* row) {
    m_text =
        nameCell(NamedKind::Library, row->o_libraryId, row->o_libraryName, "genReportMediaForRecovery::getLibrary");
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getPolicy(const RptGetMediaForRecovery_t* row) {
    m_text = nameCell(NamedKind::StoragePolicy, row->o_StoragePolicyId, row->o_StoragePolicyName,
                      "genReportMediaForRecovery::getPolicy");
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getCopy(const RptGetMediaForRecovery_t* row) {
    m_text = nameCell(NamedKind::Copy, row->o_StoragePolicyCopyId, row->o_StoragePolicyCopyName,
                      "genReportMediaForRecovery::getCopy");
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getLocation(const RptGetMediaForRecovery_t* row) {
    m_text = row->o_location;
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getContainer(const RptGetMediaForRecovery_t* row) {
    // Without a container the words depend on the media type: container id 0 with type 10001 gives
    // the not-available text, with any other type the no-container text.
    if (row->o_containerId > 0)
        m_text = row->o_containerName;
    else
        m_text = locText(row->o_mediaTypeId == 10001 ? kNotAvailableId : kNoContainerId);
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getPolicy(const RptGetMediaForCopies_t* row) {
    m_text = row->o_policyName;
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getCopy(const RptGetMediaForCopies_t* row) {
    m_text = row->o_copyName;
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getBarCode(const RptGetMediaForCopies_t* row) {
    m_text = mediumNameAsSeen(row->o_barCode, {row->o_libraryId, row->o_policyId});
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getLibrary(const RptGetMediaForCopies_t* row) {
    m_text =
        nameCell(NamedKind::Library, row->o_libraryId, row->o_libraryName, "genReportMediaForRecovery::getLibrary");
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getLocation(const RptGetMediaForCopies_t* row) {
    m_text = row->o_location;
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getContainer(const RptGetMediaForCopies_t* row) {
    m_text = row->o_container;
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getDataSize(const RptGetMediaForCopies_t* row) {
    char buffer[128];
    // Formats the bytes of this row alone; the sum over the copy is kept by
    // generateReportMediaForCopies.
    m_text = getSizeStr(buffer, row->o_bytes, 0);
    return m_text.c_str();
}

const char* genReportMediaForRecovery::getReason(const RptGetMediaForCopies_t* row) {
    // The reason column stands only in the mode 6 table. There the bits are tested in the order
    // 0x100, 0x80, 0x40 and the first one set decides: 0x180 gives 0x3D000945, 0xC0 gives
    // 0x3D000946, and a value with none of the three gives 0x3D00E764.
    uint32_t id = kNotAvailableId;
    if (m_mode == 6) {
        if (row->o_reason & 0x100)
            id = 0x3D000945;
        else if (row->o_reason & 0x80)
            id = 0x3D000946;
        else if (row->o_reason & 0x40)
            id = 0x3D000944;
        else
            id = 0x3D00E764;
    }
    m_text = locText(id);
    return m_text.c_str();
}
