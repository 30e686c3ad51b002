// The media information report: the duplicated bar codes, the disk-library
// reconciliation tables (orphan jobs, dangling and pruned volumes) and the
// snapshots pruned on the storage array.
#include <memory>
#include <string>
#include <vector>

#include "Db/Tbl/archGroupCopy.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "report/history/backup_summary/YVMMDBInfoForRpt.h"
#include "genReportsMediaInfo.h"

namespace {

using M = genReportsMediaInfo;
using Orphan = RptMagReconGetOrphanJob_t;
using Dangling = RptMagReconGetDanglingVol_t;
using Pruned = RptMagReconGetPrunedVol_t;
using Snap = RptSnapReconExtPrunedSnaps_t;

constexpr uint32_t kLocationCaption = 0x3D00E768;
constexpr const char* kDuplicateColour = "#FF3366";

constexpr RptColumnLayout kNumber{0, "RIGHT"};
// A header of a caption and a second one in brackets below it: the library
// with "[Media agents]", the size with "[bytes]".
constexpr RptColumnLayout bracketedHeader(uint32_t secondId, const char* align) {
    RptColumnLayout layout;
    layout.align = align;
    layout.secondCaptionId = secondId;
    layout.secondBracketed = true;
    return layout;
}
constexpr RptColumnLayout libraryHeader() { return bracketedHeader(0x3D000765, "LEFT"); }

const RptColumn<M, DuplicateBarcodeInfo> kDuplicateColumns[] = {
    {0x3D0000AC, {}, 0, nullptr, &M::dupBarCode},
    {0x3D00005D, {}, 0, nullptr, &M::dupLibrary},
    {kLocationCaption, {}, 0, nullptr, &M::dupLocation},
};

const RptColumn<M, Orphan> kOrphanColumns[] = {
    {0x3D000074, kNumber, 0, nullptr, &M::orphanJobId},
    {0x3D000088, {}, 0, nullptr, &M::orphanClient},
    {0x3D00008A, {}, 0, nullptr, &M::orphanAgent},
    {0x3D000773, {}, 0, nullptr, &M::reconPolicy<Orphan>},
    {0x3D00005D, libraryHeader(), 0, nullptr, &M::reconLibrary<Orphan>},
    {0x3D000980, kNumber, 0, nullptr, &M::reconAdminJob<Orphan>},
    {0x3D000981, {}, 0, nullptr, &M::reconDate<Orphan>},
};

// Dangling and pruned volumes: one layout.
template <class V>
struct VolumeColumns {
    // The table sits in a class template so that one definition yields a column table per row
    // type. The getters are instantiated for V, so a field they read must exist under the same
    // name in both the dangling and the pruned row. A column added here appears in both reports.
    static constexpr RptColumn<M, V> columns[] = {
        {0x3D000773, {}, 0, nullptr, &M::reconPolicy<V>},
        {0x3D00005D, libraryHeader(), 0, nullptr, &M::reconLibrary<V>},
        {0x3D000650, {}, 0, nullptr, &M::volFolder<V>},
        {0x3D000984, kNumber, 0, nullptr, &M::volChunks<V>},
        {0x3D000084, bracketedHeader(0x3D00E76A, "RIGHT"), 0, nullptr, &M::volSize<V>},
        {0x3D000980, kNumber, 0, nullptr, &M::reconAdminJob<V>},
        {0x3D000981, {}, 0, nullptr, &M::reconDate<V>},
        {0x3D000982, {}, 0, nullptr, &M::volPruneDate<V>},
        {0x3D000983, {}, 0, nullptr, &M::volPruneStatus<V>},
    };
};

const RptColumn<M, Snap> kSnapColumns[] = {
    {0x3D000773, {}, 0, nullptr, &M::reconPolicy<Snap>},  {0x3D000088, {}, 0, nullptr, &M::snapClient},
    {0x3D00008D, {}, 0, nullptr, &M::snapApplication},     {0x3D0004DC, {}, 0, nullptr, &M::snapPath},
    {0x3D000074, {}, 0, nullptr, &M::snapJobId},           {0x3D000AC5, {}, 0, nullptr, &M::snapArray},
    {0x3D000AC6, {}, 0, nullptr, &M::snapEngine},          {0x3D0000BA, {}, 0, nullptr, &M::snapTime},
};

}  // namespace

// Both names go in through the text calls, and just the line break is raw markup, given with a
// blank as its second form. Neither argument may be null, since the second is concatenated to a
// std::string.
RptCell genReportsMediaInfo::joined(const char* first, const char* second) {
    htmlMarkup value = htmlMarkup::text(first);
    value.appendRaw("<BR>", " ").appendText(std::string("[") + second + "]");
    return RptCell::markup(value);
}

std::string genReportsMediaInfo::volumeFolder(const std::string& mountPath, int volumeId) {
    const std::string name = "v_" + std::to_string(volumeId);
    if (!mountPath.empty() && mountPath != "N/A") {
        if (mountPath.find('/') != std::string::npos) return mountPath + "/" + name;
        // A path join: one separator between the path and the name.
        const char last = mountPath.back();
        return last == '\\' ? mountPath + name : mountPath + "/" + name;
    }
    // Reached when the mount path is empty or "N/A". Volume 12 then gives "v_12" alone, while
    // volume 0 gives an empty string rather than a folder "v_0".
    return volumeId != 0 ? name : std::string();
}

// Code 0 gives an empty text. A code without a text of its own, such as 7, is put as a number into
// a general message, so a new code still shows up in the report.
std::string genReportsMediaInfo::getMagVolPruneStatus(int code) {
    uint32_t id;
    switch (code) {
        case 0: return std::string();
        case 1: id = 0x3D000985; break;
        case 2: id = 0x3D000986; break;
        case 3: id = 0x3D000987; break;
        case 100: id = 0x3D000988; break;
        case 101: id = 0x3D000989; break;
        case 102: id = 0x3D00098A; break;
        case 200: id = 0x3D00098B; break;
        case 201: id = 0x3D00098C; break;
        case 202: id = 0x3D00098D; break;
        default: return locTextArgs(0x3D00E769, {std::to_string(code)});
    }
    return locText(id);
}

// Returns true if a table was written. False covers both an empty list and a failed lookup, and
// m_lookupFailed is what tells the two apart.
bool genReportsMediaInfo::insertDuplicateBarCodeTable() {
    static const char* const fn = "genReportsMediaInfo::insertDuplicateBarCodeTable";
    YVMMDBInfoForRpt lookups;
    std::vector<DuplicateBarcodeInfo> list;
    if (!lookups.getDuplicateBarcodeList(list)) {
        EvDebug log;
        log.error(fn, "getDuplicateBarcodeList failed.");
        m_lookupFailed = true;
        return false;
    }
    // The list is read for no report job: the user's rights apply here.
    std::vector<DuplicateBarcodeInfo> seen;
    for (const DuplicateBarcodeInfo& entry : list)
        if (m_seen.libraryNamed(entry.libraryName)) seen.push_back(entry);
    list.swap(seen);
    // This has to come before the return for an empty list: a failed rights check may be the very
    // reason that no entry is left.
    if (m_seen.failed()) m_lookupFailed = true;
    if (list.empty()) return false;
    RptColumnTable<genReportsMediaInfo, DuplicateBarcodeInfo> table(*this, kDuplicateColumns);
    table.writeHeaderWithTitle(0x3D000038);
    for (const DuplicateBarcodeInfo& entry : list) table.writeRow(entry, kDuplicateColour);
    table.end();
    return true;
}

// Decides whether a snapshot row may be listed. User id 0 passes without a check. For others the
// client is checked first, then the archive group that owns the copy; an id of 0 or below has
// nothing to check and counts as seen. A check that can't be completed hides the row.
bool genReportsMediaInfo::userSeesSnapshot(const RptSnapReconExtPrunedSnaps_t& row) {
    static const char* const fn = "genReportsMediaInfo::userSeesSnapshot";
    if (getUserId() == 0) return true;
    bool yes = row.o_SourceClientId <= 0 || m_seen.client(row.o_SourceClientId);
    bool answered = !m_seen.failed();
    // The row names a copy while the right is held on its archive group, so the copy is read first
    // to get the group id. This query is spared when the client check has already refused the row.
    if (yes && answered && row.o_CopyId > 0) {
        ArchGroupCopy copy(nullptr);
        copy.setWhere("id = ?");
        copy.setWhereValues({DBBindValue::ofInt(row.o_CopyId)});
        int rc = copy.getOneRow(copy.getDataPtr(), false);
        if (rc == 0) {
            EvVisibilityCheck visibility(getLocaleId());
            yes = visibility.canSeeArchiveGroup(getUserId(),
                                                static_cast<unsigned long long>(copy.getDataPtr()->archGroupId));
            // A refusal with an error code set is not an answer but a failed check, so it must end
            // up in m_lookupFailed and not pass as a plain "no".
            if (!yes && visibility.lastError() != 0) rc = visibility.lastError();
        }
        if (rc != 0) {
            yes = false;
            answered = false;
        }
    }
    if (!answered) {
        // The flag is tested before it is set below, so a run of rows that fail the check logs one
        // message and not one per row.
        if (!m_lookupFailed)
            EvDebug().error(fn, "Could not check the visibility of snapshot job [%d] for user [%ld].", row.o_SnapJobId,
                            getUserId());
        m_lookupFailed = true;
        return false;
    }
    return yes;
}

// Writes one reconciliation table from a record whose parameters the caller has already set; rc is
// the result of that step, and a nonzero value skips the fetch and is reported here. The optional
// keep test drops rows before they can open the table, so a list with no row left writes no header
// and returns GEN_REP_NO_DATA.
template <class R, class Row, size_t N>
int genReportsMediaInfo::reconTable(R& rec, int rc, const RptColumn<genReportsMediaInfo, Row> (&columns)[N],
                                    uint32_t titleId, const char* what, const std::string& none,
                                    bool (genReportsMediaInfo::*keep)(const Row&)) {
    static const char* const fn = "genReportsMediaInfo::reconTable";
    EvDebug log;
    std::unique_ptr<RptColumnTable<genReportsMediaInfo, Row>> table;
    if (rc == 0) {
        // This points at the record's own buffer, the same one handed to forEachRow, so the lambda
        // sees the current row through it on each call.
        const Row* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            if (keep && !(this->*keep)(*row)) return;
            // The first row opens the table.
            if (!table) {
                table = std::make_unique<RptColumnTable<genReportsMediaInfo, Row>>(*this, columns);
                table->writeHeaderWithTitle(titleId);
            }
            table->writeRow(*row);
        });
    }
    // The table is ended before rc is looked at, because a fetch can fail after some rows were
    // written and the open table must still be closed.
    if (table) table->end();
    if (rc != 0) {
        log.error(fn, "Error fetching %s. Error [%d: %s]", what, rc, rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (!table) {
        log.debugLvl(6, fn, "%s", none.c_str());
        return GEN_REP_NO_DATA;
    }
    return table->status();
}

// The base is named explicitly because this class has a column getter called getJobId as well,
// which hides the base's method.
std::string genReportsMediaInfo::noneOfJob(const char* what) const {
    return std::string("No ") + what + " for job [" + std::to_string(genReportBase::getJobId()) + "].";
}

// The result of setValues is passed on unchecked: reconTable handles it together with the fetch
// errors. The two volume tables below work the same way.
int genReportsMediaInfo::insertMagReconOrphanJobTable() {
    RptMagReconGetOrphanJob rec(nullptr);
    const int rc = rec.setValues(0, static_cast<int>(genReportBase::getJobId()));
    return reconTable(rec, rc, kOrphanColumns, 0x3D00097D, "orphan mag job list",
                      noneOfJob("orphan mag jobs"));
}

int genReportsMediaInfo::insertMagReconDanglingVolTable() {
    RptMagReconGetDanglingVol rec(nullptr);
    const int rc = rec.setValues(0, static_cast<int>(genReportBase::getJobId()));
    return reconTable(rec, rc, VolumeColumns<Dangling>::columns, 0x3D00097E, "dangling mag job list",
                      noneOfJob("dangling mag volumes"));
}

int genReportsMediaInfo::insertMagReconPrunedVolTable() {
    RptMagReconGetPrunedVol rec(nullptr);
    const int rc = rec.setValues(0, static_cast<int>(genReportBase::getJobId()));
    return reconTable(rec, rc, VolumeColumns<Pruned>::columns, 0x3D00097F, "pruned mag volume list",
                      noneOfJob("pruned mag volumes"));
}

// No job id is bound here, unlike in the other reconciliation tables, so each row goes through
// userSeesSnapshot. If the user may see none of them, the result is GEN_REP_NO_DATA, as for an
// empty list.
int genReportsMediaInfo::insertSnapReconExtPrunedSnapsTable() {
    RptSnapReconExtPrunedSnaps rec(nullptr);
    // Every such snapshot: the filter text is bound, never spliced.
    const int rc = rec.setValues(0, 0, "");
    return reconTable(rec, rc, kSnapColumns, 0x3D000AC4, "externally pruned snap details",
                      "No externally pruned snaps found from RptSnapReconExtPrunedSnaps",
                      &genReportsMediaInfo::userSeesSnapshot);
}
