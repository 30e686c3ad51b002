// The configuration summary's subclient rows: under each agent of a client
// (when the options list subclients) the agent's subclients, one row per
// data path of each subclient (RptGetSubclientList), then the subclient's
// description, content, copy retention and schedules as full-width rows.
//
// HTML: a heading of two rows, then per subclient its rows gathered first
// (a row of a storage policy the user may not see is dropped) and written
// as one group: the subclient's cells (name over instance and backup set,
// last update, size, readers, storage policy) span the rows written, each
// row carries the data-path cells (media agent, library, drive pool over
// master pool, client interface over media-agent interface; the default
// data path in bold), a subclient without a data path one not-available
// cell across the data-path columns.  Every row is the table's width.
//
// Delimited text: one line per data path: the client's fields, the agent's
// fields, the fourteen subclient fields (instance and backup set fields of
// their own; seven not-available fields for a subclient without a data
// path), then the description, content, retention and schedule fields of
// the options that are on (filled on the subclient's last line, not
// available on the others), so every line has the heading's field count.
#include <string>
#include <utility>
#include <vector>

#include "Db/Proc/RptGetClients.h"
#include "Db/Proc/RptGetSubclientList.h"
#include "Db/Proc/rptGetIDAList.h"
#include "EvDebug.h"
#include "genReportsStorageAssociation.h"
#include "genRptCsClientParts.h"
#include "rptValueText.h"

namespace {

using SA = genReportsStorageAssociation;
using SubclientGetter = bool (SA::*)(const RptGetSubclientList_t&, htmlMarkup&);

constexpr const char* kFn = "genReportsStorageAssociation::insertSubclientInfo";
constexpr const char* kProfileKey = "insertSubclientInfo";

constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kDataPathGroupId = 0x3D000041;
constexpr uint32_t kMediaAgentId = 0x3D00005E;
constexpr uint32_t kSubclientCaptionId = 0x3D00008D;
constexpr uint32_t kDescriptionId = 0x3D00009D;
constexpr uint32_t kContentId = 0x3D00036E;
constexpr uint32_t kRetentionId = 0x3D0003FE;
constexpr uint32_t kSchedulesId = 0x3D000374;
constexpr uint32_t kFurtherSchedulesId = 0x3D000905;
constexpr uint32_t kSubclientHeadingId = 0x3D00036D;
constexpr uint32_t kDrivePoolHeadingId = 0x3D00036B;
constexpr uint32_t kInterfaceHeadingId = 0x3D00036F;

constexpr const char* kScheduledColour = "#CCFFCC";
constexpr const char* kUnscheduledColour = "#FF99CC";
constexpr const char* kFurtherColour = "#CC99FF";

// How a column shows when not text: a cell of its own (Own), a part of a
// combined cell (First: the instance, Second: the backup set, Third: the
// master pool or the media-agent interface), the head of a combined cell
// whose heading is `heading` (Combined), or no cell (Hidden: the default
// data path, shown by the bold rows).
enum class Show { Own, First, Second, Third, Combined, Hidden };

struct SubclientColumn {
    uint32_t caption;
    bool perSubclient;  // written once per subclient (else per data path)
    Show show;
    uint32_t heading;  // the combined cell's heading (Combined)
    int span;
    const char* align;
    SubclientGetter get;
};

constexpr SubclientColumn kSubclientInfo[] = {
    {0x3D00008B, true, Show::First, 0, 1, "LEFT", &SA::getInstance},
    {0x3D00008C, true, Show::Second, 0, 1, "LEFT", &SA::getBackupSet},
    {kSubclientCaptionId, true, Show::Combined, kSubclientHeadingId, 3, "LEFT", &SA::getSubclient},
    {0x3D0000D6, true, Show::Own, 0, 1, "LEFT", &SA::getLastUpdate},
    {0x3D0000D7, true, Show::Own, 0, 1, "RIGHT", &SA::getDataSize},
    {0x3D00044C, true, Show::Own, 0, 1, "LEFT", &SA::getDataReader},
    {0x3D00007B, true, Show::Own, 0, 1, "LEFT", &SA::getDataSP},
    {0x3D0003CF, false, Show::Hidden, 0, 1, "LEFT", &SA::getIsDefault},
    {kMediaAgentId, false, Show::Own, 0, 2, "LEFT", &SA::getMA},
    {0x3D00005D, false, Show::Own, 0, 2, "LEFT", &SA::getLibrary},
    {0x3D0003C9, false, Show::Third, 0, 1, "LEFT", &SA::getMasterPool},
    {0x3D0000D1, false, Show::Combined, kDrivePoolHeadingId, 1, "LEFT", &SA::getDrivePool},
    {0x3D0000D3, false, Show::Third, 0, 1, "RIGHT", &SA::getMAInferface},
    // The last data-path cell takes the columns the table has beyond the
    // others (span 3 in the fifteen columns of the client table under
    // agents).
    {0x3D0000D2, false, Show::Combined, kInterfaceHeadingId, 0, "RIGHT", &SA::getClientInferface},
};
constexpr int kColumns = sizeof(kSubclientInfo) / sizeof(kSubclientInfo[0]);
static_assert(kColumns == 14, "fourteen subclient columns");

// The columns the subclient cells take; the data-path cells take the rest
// of the table's width.
constexpr int subclientSpan() {
    int sum = 0;
    for (const SubclientColumn& c : kSubclientInfo)
        if (c.perSubclient && (c.show == Show::Own || c.show == Show::Combined)) sum += c.span;
    return sum;
}
constexpr int kSubclientSpan = subclientSpan();
static_assert(kSubclientSpan == 7, "the subclient cells span seven columns");

// The columns of the data-path cells other than the last one.
constexpr int fixedPathSpan() {
    int sum = 0;
    for (const SubclientColumn& c : kSubclientInfo)
        if (!c.perSubclient && (c.show == Show::Own || c.show == Show::Combined)) sum += c.span;
    return sum;
}
constexpr int kFixedPathSpan = fixedPathSpan();

// "value<SUP>mark</SUP>" in HTML, "value(mark)" in delimited text.
void appendMark(htmlMarkup& cell, const std::string& mark) {
    cell.appendRaw("<SUP>", "(").appendText(mark).appendRaw("</SUP>", ")");
}

// One data-path row as it will be written: its cells and whether it is the
// default data path.
struct PathRow {
    bool bold = false;
    bool noPath = false;
    htmlMarkup cells[kColumns];
    bool present[kColumns] = {};
};

// The rows of one subclient gathered before they are written, with the
// texts that follow its last row.
struct SubclientGroup {
    int subclientId = -1;
    int policyId = -1;
    const char* colour = kUnscheduledColour;
    htmlMarkup cells[kColumns];
    bool present[kColumns] = {};
    std::vector<PathRow> paths;
    htmlMarkup description;
    std::string content;
    bool contentShown = false;
    std::string retention;
    bool retentionShown = false;
    bool scheduled = false;
    htmlMarkup schedules;
    htmlMarkup further;
};

}  // namespace

// ---- the heading of the delimited text -----------------------------------------

int genReportsStorageAssociation::subclientTextFieldCount() {
    int fields = kColumns + 1;  // and the description
    if (optionOn(12) || optionOn(28) || optionOn(29)) ++fields;
    if (optionOn(13)) ++fields;
    if (optionOn(14)) fields += 2;
    return fields;
}

void genReportsStorageAssociation::writeSubclientTextHeadings() {
    for (const SubclientColumn& c : kSubclientInfo) insertTableHeader(c.caption, 1, 1);
    // The agent's description has a field of its own on the same line.
    insertTableHeader((locText(kSubclientCaptionId) + " " + locText(kDescriptionId)).c_str(), 1, 1);
    if (optionOn(12) || optionOn(28) || optionOn(29)) insertTableHeader(kContentId, 1, 1);
    if (optionOn(13)) insertTableHeader(kRetentionId, 1, 1);
    if (optionOn(14)) {
        insertTableHeader(kSchedulesId, 1, 1);
        insertTableHeader(kFurtherSchedulesId, 1, 1);
    }
}

void genReportsStorageAssociation::insertEmptySubclientFields() {
    const int fields = subclientTextFieldCount();
    for (int i = 0; i < fields; ++i) insertMsgData(kNotAvailableId, "#FFFFFF", "LEFT", 1, 1);
}

// ---- the section -----------------------------------------------------------------

int genReportsStorageAssociation::insertSubclientInfo(const RptGetClients_t& client, const RptGetIDAList_t& agent,
                                                      int width) {
    profileEachFieldBegin(kProfileKey);
    const bool text = isTextCode();
    const long userId = getUserId();
    // Under agents the section's table is one column wider than its width.
    const int tableWidth = width + 1;
    const int pathSpan = tableWidth - kSubclientSpan;
    const int lastPathSpan = pathSpan - kFixedPathSpan > 0 ? pathSpan - kFixedPathSpan : 1;
    const bool contentOn = optionOn(12) || optionOn(28) || optionOn(29);
    const bool retentionOn = optionOn(13);
    const bool schedulesOn = optionOn(14);

    int status = GEN_REP_SUCCESS;
    if (!text) status = insertIDADetails(client, agent, width);
    getGlobalFilters();

    bool headed = false;
    int written = 0;
    SubclientGroup group;

    // The subclient heading of the HTML table: the subclient captions two
    // rows high and the data-path caption over the data-path columns, under
    // it the data-path captions.
    const auto writeHeading = [&] {
        startRow();
        for (const SubclientColumn& c : kSubclientInfo) {
            if (c.show != Show::Own && c.show != Show::Combined) continue;
            if (c.caption == kMediaAgentId) {
                insertTableHeader(kDataPathGroupId, pathSpan, 1);
                endRow();
                startRow();
            }
            const int span = c.span > 0 ? c.span : lastPathSpan;
            insertTableHeader(c.show == Show::Combined ? c.heading : c.caption, span, c.perSubclient ? 2 : 1);
        }
        endRow();
    };

    const auto writeTextLine = [&](const PathRow& path, bool last) {
        insertClientDetails(client, tableWidth);
        if (insertIDADetails(client, agent, width) == GEN_REP_DB_ERROR) status = GEN_REP_DB_ERROR;
        for (int i = 0; i < kColumns; ++i) {
            const SubclientColumn& c = kSubclientInfo[i];
            const bool present = c.perSubclient ? group.present[i] : path.present[i];
            if (!present) {
                insertMsgData(kNotAvailableId, "#FFFFFF", "LEFT", 1, 1);
                continue;
            }
            insertData(c.perSubclient ? group.cells[i] : path.cells[i], "#FFFFFF", "LEFT");
        }
        const auto field = [&](const htmlMarkup& value) {
            if (last && !value.plain().empty())
                insertData(value, "#FFFFFF", "LEFT");
            else
                insertMsgData(kNotAvailableId, "#FFFFFF", "LEFT", 1, 1);
        };
        field(group.description);
        if (contentOn) field(htmlMarkup::raw(group.content, group.content));
        if (retentionOn) field(htmlMarkup::raw(group.retention, group.retention));
        if (schedulesOn) {
            field(group.schedules);
            field(group.further);
        }
        endRow();
    };

    // Writes the gathered subclient: its rows, then its full-width rows.
    const auto flush = [&] {
        if (group.paths.empty()) return;
        if (!text && !headed) writeHeading();
        headed = true;
        const int rows = static_cast<int>(group.paths.size());
        written += rows;
        if (text) {
            for (int r = 0; r < rows; ++r) writeTextLine(group.paths[r], r == rows - 1);
            group.paths.clear();
            return;
        }
        for (int r = 0; r < rows; ++r) {
            const PathRow& path = group.paths[r];
            startRow();
            if (r == 0) {
                htmlMarkup first, second;
                for (int i = 0; i < kColumns; ++i) {
                    const SubclientColumn& c = kSubclientInfo[i];
                    if (!c.perSubclient) continue;
                    if (c.show == Show::First) first = group.cells[i];
                    if (c.show == Show::Second) second = group.cells[i];
                }
                for (int i = 0; i < kColumns; ++i) {
                    const SubclientColumn& c = kSubclientInfo[i];
                    if (!c.perSubclient || (c.show != Show::Own && c.show != Show::Combined)) continue;
                    htmlMarkup cell = group.present[i] ? group.cells[i] : htmlMarkup();
                    if (c.show == Show::Combined) {
                        cell.appendRaw("<BR>", " ").appendRaw("(").append(first).appendRaw("/").append(second)
                            .appendRaw(")");
                    }
                    insertData(cell, group.colour, c.align, c.span, rows);
                }
            }
            if (path.noPath) {
                insertMsgData(kNotAvailableId, group.colour, "CENTER", pathSpan, 1);
            } else {
                htmlMarkup third;
                for (int i = 0; i < kColumns; ++i) {
                    const SubclientColumn& c = kSubclientInfo[i];
                    if (c.perSubclient || c.show == Show::Hidden) continue;
                    if (c.show == Show::Third) {
                        third = path.present[i] ? path.cells[i] : htmlMarkup();
                        continue;
                    }
                    htmlMarkup cell = path.present[i] ? path.cells[i] : htmlMarkup();
                    // The second part under the first ("/" and a line
                    // break); nothing after the first when it is empty.
                    if (c.show == Show::Combined && !third.plain().empty())
                        cell.appendRaw("/").appendRaw("<BR>", " ").append(third);
                    insertData(cell, group.colour, c.align, c.span > 0 ? c.span : lastPathSpan, 1, path.bold);
                }
            }
            endRow();
        }
        if (!group.description.empty())
            insertDetailSpanningRow(group.description.html(), group.colour, tableWidth, false);
        if (!group.content.empty()) insertDetailSpanningRow(group.content, group.colour, tableWidth, false);
        if (!group.retention.empty()) insertDetailSpanningRow(group.retention, group.colour, tableWidth, false);
        if (schedulesOn && !group.schedules.empty()) {
            // The schedules are list items under their sub-title; none: the
            // not-available text under the sub-title.
            insertDetailSpanningRow(group.scheduled ? startList(false) + group.schedules.html() + endList(false)
                                                    : detailLabel(kSchedulesId, false, false) + group.schedules.html(),
                                    group.colour, tableWidth, false);
            if (!group.further.empty())
                insertDetailSpanningRow(startList(false) + group.further.html() + endList(false), kFurtherColour,
                                        tableWidth, false);
        }
        group.paths.clear();
    };

    RptGetSubclientList rec(nullptr);
    rec.setIsolationType(4);
    RptGetSubclientList_t* row = rec.getDataPtr();
    int rc = rec.setValues(m_hiveCellId, client.o_id, agent.appTypeId);
    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (!canSeeStoragePolicy(row->o_dataStoragePolicy, kFn)) {
                EvDebug().debugLvl(6, kFn, "user [%ld] doesn't have visibility on storage policy [%d].", userId,
                                   row->o_dataStoragePolicy);
                return;
            }
            if (row->o_subClient != group.subclientId || row->o_dataStoragePolicy != group.policyId) {
                flush();
                group.subclientId = row->o_subClient;
                group.policyId = row->o_dataStoragePolicy;
                for (int i = 0; i < kColumns; ++i) {
                    const SubclientColumn& c = kSubclientInfo[i];
                    group.cells[i] = htmlMarkup();
                    group.present[i] = c.perSubclient && (this->*c.get)(*row, group.cells[i]);
                }
                group.schedules = htmlMarkup();
                group.further = htmlMarkup();
                const bool scheduled =
                    getSchedules(static_cast<unsigned long>(row->o_clientId), static_cast<unsigned long>(row->o_backupSet),
                                 static_cast<unsigned long>(row->o_instance), static_cast<unsigned long>(row->o_appType),
                                 static_cast<unsigned long>(row->o_subClient), group.schedules, group.further);
                group.scheduled = scheduled;
                group.colour = scheduled ? kScheduledColour : kUnscheduledColour;
                group.description = getDescription(*row);
                getSubClientContent(group.content, row->o_appType, row->o_subClient, row->o_useGlobalFilter);
                // A content list without entries shows no row.
                if (group.content == startList(false) + endList(false)) group.content.clear();
                if (getSubClientCopyRetention(group.retention, *row) == 0 && !text && retentionOn)
                    group.retention = detailLabel(kRetentionId, false, false) + group.retention;
            }
            PathRow path;
            path.bold = (row->o_dataPathFlag & 1) != 0;
            path.noPath = row->o_dataPathNum == 0;
            for (int i = 0; i < kColumns; ++i) {
                const SubclientColumn& c = kSubclientInfo[i];
                if (!c.perSubclient) path.present[i] = (this->*c.get)(*row, path.cells[i]);
            }
            group.paths.push_back(std::move(path));
        });
    }
    flush();  // what was read stays, also after a failed read

    if (rc == 0 && written == 0 && text) {
        // An agent without subclients: its line, the subclient fields not
        // available.
        insertClientDetails(client, tableWidth);
        if (insertIDADetails(client, agent, width) == GEN_REP_DB_ERROR) status = GEN_REP_DB_ERROR;
        insertEmptySubclientFields();
        endRow();
    }
    profileEachFieldEnd(kProfileKey);
    if (rc != 0) {
        const std::string error = rec.getErrorStr(rc);
        EvDebug().debugLvl(6, kFn, "Error fetching application list. Error[%s]", error.c_str());
        noteLookupError("subclients", kFn, "Error fetching application list. Error[" + error + "]");
        return GEN_REP_DB_ERROR;
    }
    if (status == GEN_REP_DB_ERROR) return status;
    return written > 0 ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- cells -------------------------------------------------------------------------

bool genReportsStorageAssociation::getInstance(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    char buffer[2048];
    cell = htmlMarkup::text(getInstanceName(buffer, sizeof buffer, row.o_instanceName,
                                            static_cast<unsigned long long>(row.o_appType)));
    return true;
}

bool genReportsStorageAssociation::getBackupSet(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    char buffer[2048];
    cell = htmlMarkup::text(getBackupSetName(buffer, sizeof buffer, row.o_backupSetName,
                                             static_cast<unsigned long long>(row.o_appType)));
    return true;
}

// The name with its marks: compression, snapshot (or VSS), encryption,
// system state.
bool genReportsStorageAssociation::getSubclient(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    cell = htmlMarkup::text(row.o_subClientName);
    const unsigned int compression = getCompressionType(row.o_compressionType);
    if (compression > 0) appendMark(cell, locText(compression));
    if (row.o_useZSnap > 0)
        appendMark(cell, locText(0x3D00044D));
    else if (row.o_useVSS > 0)
        appendMark(cell, locText(0x3D0004AB));
    if (row.o_encryption > 0) appendMark(cell, std::to_string(row.o_encryption));
    if (row.o_isSystemState > 0) appendMark(cell, locText(0x3D000520));
    return true;
}

bool genReportsStorageAssociation::getLastUpdate(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    char buffer[rptvt::kTextBufSize];
    cell = htmlMarkup::text(getTimeStr(buffer, row.o_lastUpdate));
    return true;
}

bool genReportsStorageAssociation::getDataSize(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (rptcsclients::agentTypeWithoutData(row.o_appType)) {
        cell = htmlMarkup::text(locText(kNotAvailableId));
        return true;
    }
    char buffer[rptvt::kTextBufSize];
    cell = htmlMarkup::text(getSizeStr(buffer, row.o_dataSize, 0));
    return true;
}

bool genReportsStorageAssociation::getDataReader(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_DataReaderNum < 1) {
        cell = htmlMarkup::text(locText(kNotAvailableId));
        return true;
    }
    std::string readers = std::to_string(row.o_DataReaderNum);
    if (row.o_multiDataReader > 0) readers += " (" + locText(0x3D00044E) + ")";
    cell = htmlMarkup::text(readers);
    return true;
}

// The data storage policy with its marks: "*" for a log policy, then the
// deduplication mark (", " between them in HTML).
bool genReportsStorageAssociation::getDataSP(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (rptcsclients::agentTypeWithoutData(row.o_appType)) {
        cell = htmlMarkup::text(locText(kNotAvailableId));
        return true;
    }
    cell = htmlMarkup();
    if (row.o_dataStoragePolicy <= 1) return true;  // 1 or less: no storage policy
    cell.appendText(row.o_dataStoragePolicyName);
    if (row.o_isLogAG != 0) {
        appendMark(cell, "*");
        if (!isTextCode() && row.o_isDeduplicate != 0) appendMark(cell, ", ");
    }
    if (row.o_isDeduplicate == 1) appendMark(cell, locText(0x3D00087B));
    if (row.o_isDeduplicate == 2) appendMark(cell, locText(0x3D00087C));
    return true;
}

bool genReportsStorageAssociation::getIsDefault(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_dataPathNum == 0) return false;
    cell = htmlMarkup::text(locText((row.o_dataPathFlag & 1) ? 0x3D00018A : 0x3D00018B));
    return true;
}

// A data path names its media agent and library by name: one the user may
// not see reads hiddenNameText(), and so do the media agent's drive pool
// and interface.  An empty name stays empty.
namespace {
constexpr const char* kPathCellFn = "genReportsStorageAssociation::insertSubclientInfo";
}  // namespace

bool genReportsStorageAssociation::dataPathAgentHidden(const RptGetSubclientList_t& row) {
    return !canSeeMediaAgentNamed(row.o_mediaAgentName, kPathCellFn);
}

bool genReportsStorageAssociation::getMA(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_dataPathNum == 0) return false;
    cell = htmlMarkup::text(dataPathAgentHidden(row) ? hiddenNameText()
                                                     : getClientNameA(row.o_mediaAgentDisplayName, row.o_mediaAgentName));
    if (row.o_isHWCompressed > 0) appendMark(cell, locText(0x3D00051F));
    return true;
}

bool genReportsStorageAssociation::getLibrary(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_dataPathNum == 0) return false;
    const bool hidden = row.o_libraryAliasName[0] != '\0' && !canSeeLibraryNamed(row.o_libraryAliasName, kPathCellFn);
    cell = htmlMarkup::text(hidden ? hiddenNameText() : std::string(row.o_libraryAliasName));
    return true;
}

bool genReportsStorageAssociation::getMasterPool(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_dataPathNum == 0) return false;
    cell = htmlMarkup::text("");
    return true;
}

bool genReportsStorageAssociation::getDrivePool(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_dataPathNum == 0) return false;
    const bool hidden = row.o_drivePoolName[0] != '\0' && dataPathAgentHidden(row);
    cell = htmlMarkup::text(hidden ? hiddenNameText() : std::string(row.o_drivePoolName));
    return true;
}

bool genReportsStorageAssociation::getMAInferface(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_dataPathNum == 0) return false;
    const bool hidden = row.o_mediaAgentInterface[0] != '\0' && dataPathAgentHidden(row);
    cell = htmlMarkup::text(hidden ? hiddenNameText() : std::string(row.o_mediaAgentInterface));
    return true;
}

bool genReportsStorageAssociation::getClientInferface(const RptGetSubclientList_t& row, htmlMarkup& cell) {
    if (row.o_dataPathNum == 0) return false;
    cell = htmlMarkup::text(row.o_clientInterface);
    return true;
}

htmlMarkup genReportsStorageAssociation::getDescription(const RptGetSubclientList_t& row) {
    if (row.o_description[0] == '\0') return htmlMarkup();
    if (isTextCode()) return htmlMarkup::text(row.o_description);
    std::string html = detailLabel(kDescriptionId, false, false) + detailData(row.o_description);
    getHyperLinkedDescription(html);
    return htmlMarkup::raw(html, row.o_description);
}

int genReportsStorageAssociation::getSubClientCopyRetention(std::string& retention, const RptGetSubclientList_t& row) {
    retention.clear();
    if (!optionOn(13)) return 0;
    std::string text;
    const auto id = [](int value) { return static_cast<unsigned long long>(value < 0 ? 0 : value); };
    getCopyRetention(text, id(row.o_clientId), id(row.o_appType), id(row.o_instance), id(row.o_backupSet),
                     id(row.o_subClient), 0);
    if (text.empty()) {
        retention = detailData(locText(kNotAvailableId));
        return 0;
    }
    retention = detailLabel(kRetentionId, false, false) + text;
    return 1;
}
