// Readiness engine stand-in (see EvHiveCellReadiness.h).
#include "EvHiveCellReadiness.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <map>

#include "../PlatformQuery.h"
#include "DBtable.h"

using platformdb::TableQuery;

namespace {

// Bit mask shared by all objects in the process: a set bit makes the matching calls report failure
// before they touch the database. It starts at 0, which lets them all through, and is atomic so
// that one thread may change it while others run checks.
std::atomic<unsigned> g_failing{0};

// True when the mask and the argument share at least one bit, so one stored value can switch off
// several calls together.
bool failing(unsigned call) { return (g_failing.load() & call) != 0; }

// Landing place for one row of both queries on RptHCREngineEntity. The check reads a plain row
// into it, the offline count a grouped one, so total holds either the constant 1 or a COUNT(*).
struct EntityCountRow {
    char pairName[8];
    long long total;
    long long offline;
};
// The entries stand in the order of the select lists, whose second and third expressions do not
// carry these names. Keep order, sizes and offsets in step with EntityCountRow and with the count
// of 3 given to TableQuery.
const DBColumnDesc kEntityCountColumns[] = {
    {"pairName", 's', 8, offsetof(EntityCountRow, pairName)},
    {"total", 'b', 0, offsetof(EntityCountRow, total)},
    {"offline", 'b', 0, offsetof(EntityCountRow, offline)},
};

// A count as the result structure holds it; one beyond its range is not
// known (-1).
int32_t countOf(long long n) { return n >= 0 && n <= INT32_MAX ? static_cast<int32_t>(n) : -1; }

// The array sizes here are repeated as plain numbers in kSpaceColumns; change both together, or
// the described size no longer fits the buffer.
struct SpaceRow {
    int libraryId;
    char libraryName[1024];
    int libraryType;
    char mediaTypeName[1024];
    int requiredMedia;
    int availableMedia;
    char pathName[2048];
    long long requiredSpace;
    long long availableSpace;
    int mediaTypeId;
    int spaceState;
};
// Eleven entries, the same number that getSpaceRequirements passes to TableQuery. A new column
// needs a member, an entry here, a place in the select list and a higher count.
const DBColumnDesc kSpaceColumns[] = {
    {"libraryId", 'i', 0, offsetof(SpaceRow, libraryId)},
    {"libraryName", 's', 1024, offsetof(SpaceRow, libraryName)},
    {"libraryType", 'i', 0, offsetof(SpaceRow, libraryType)},
    {"mediaTypeName", 's', 1024, offsetof(SpaceRow, mediaTypeName)},
    {"requiredMedia", 'i', 0, offsetof(SpaceRow, requiredMedia)},
    {"availableMedia", 'i', 0, offsetof(SpaceRow, availableMedia)},
    {"pathName", 's', 2048, offsetof(SpaceRow, pathName)},
    {"requiredSpace", 'b', 0, offsetof(SpaceRow, requiredSpace)},
    {"availableSpace", 'b', 0, offsetof(SpaceRow, availableSpace)},
    {"mediaTypeId", 'i', 0, offsetof(SpaceRow, mediaTypeId)},
    {"spaceState", 'i', 0, offsetof(SpaceRow, spaceState)},
};

// The id is a long long and so is described with 'b' below, while the int hasErrors uses 'i'; the
// type letter has to follow the width of the member.
struct IndexCacheRow {
    long long mediaAgentId;
    char mediaAgentName[1024];
    char indexCachePath[2048];
    int hasErrors;
    char readinessText[2048];
    char errorText[2048];
};
// Six entries in the order of the select list in getIndexCacheErrorStrings, which passes the same
// count.
const DBColumnDesc kIndexCacheColumns[] = {
    {"mediaAgentId", 'b', 0, offsetof(IndexCacheRow, mediaAgentId)},
    {"mediaAgentName", 's', 1024, offsetof(IndexCacheRow, mediaAgentName)},
    {"indexCachePath", 's', 2048, offsetof(IndexCacheRow, indexCachePath)},
    {"hasErrors", 'i', 0, offsetof(IndexCacheRow, hasErrors)},
    {"readinessText", 's', 2048, offsetof(IndexCacheRow, readinessText)},
    {"errorText", 's', 2048, offsetof(IndexCacheRow, errorText)},
};

// One buffer for both text lookups, whatever the column is called in its table: lookupText gets
// the column name from its caller and binds it to this member.
struct TextRow {
    char text[4096];
};
const DBColumnDesc kTextColumn[] = {{"text", 's', 4096, offsetof(TextRow, text)}};

// The one text of a lookup by two numbers; "" when there is none or the
// database cannot answer.
std::string lookupText(const char* table, const char* column, const char* where, std::vector<DBBindValue> values) {
    // Zeroed first, so that text is an empty string until a row is stored in it.
    TextRow row{};
    TableQuery q(table, column, kTextColumn, 1, &row);
    // The condition goes in as an argument of "%s", so a percent sign in it would be taken as text
    // and not as a format.
    q.setWhere("%s", where);
    q.setWhereValues(std::move(values));
    // Only a return of 0 hands the text on; no row and a database error both end as "", so callers
    // cannot tell the two apart.
    return q.getOneRow(&row, false) == 0 ? std::string(row.text) : std::string();
}

}  // namespace

// Replaces the whole mask, so bits set earlier are lost unless the caller passes them again, for
// example by adding to what failingCalls returns.
void EvHiveCellReadiness::setFailingCalls(unsigned calls) { g_failing.store(calls); }
unsigned EvHiveCellReadiness::failingCalls() { return g_failing.load(); }

// Only stores its arguments; no query runs here. A user id of 0 later means that everything is
// counted, and a media agent id of 0 in the list selects every agent.
EvHiveCellReadiness::EvHiveCellReadiness(unsigned long requestId, unsigned long flags, unsigned long locale,
                                         std::vector<unsigned long> mediaAgentIds, unsigned long userId)
    : m_requestId(requestId),
      m_flags(flags),
      m_locale(locale),
      m_mediaAgentIds(std::move(mediaAgentIds)),
      m_userId(userId) {}

// Succeeds when the entity table can be queried at all. A request id of 0 is turned down before
// any query is made.
bool EvHiveCellReadiness::performReadinessCheck(bool) {
    if (failing(kPerformCheck) || m_requestId == 0) return false;
    // The check itself is the demo's: what it found is already stored.
    EntityCountRow row{};
    // The constant 1 fills the total column, so that the row shape of the grouped query can be
    // used again here.
    TableQuery q("RptHCREngineEntity", "pairName, 1, offline", kEntityCountColumns, 3, &row);
    const int rc = q.getOneRow(&row, true);
    // No row and more than one row are as good as exactly one, because only the database's ability
    // to answer matters; other codes count as a failed check.
    m_checked = rc == 0 || rc == DB_NO_DATA || rc == DB_MORE_THAN_ONE_ROW;
    return m_checked;
}

// Counts entities per pair name and fills the result from the rows. The caller's structure is
// written only after the last row was read, so a failure half way leaves it as it was.
bool EvHiveCellReadiness::getOfflineEntitiesCount(int, OfflineEntitiesCount& counts) {
    if (failing(kOfflineCount)) return false;
    // Only what the request's user may see is counted (user 0: everything).
    EntityCountRow row{};
    TableQuery q("RptHCREngineEntity e", "e.pairName, COUNT(*), SUM(e.offline)", kEntityCountColumns, 3, &row);
    // The grouping is part of the condition text and must stay at its end. With user 7 the test 7
    // = 0 fails and the EXISTS decides for each entity; with user 0 the first test already lets
    // every row in.
    q.setWhere(
        "(? = 0 OR EXISTS (SELECT 1 FROM rpt_readiness_visible v WHERE v.userId = ? AND v.entityType = e.visibleType "
        "AND v.entityId = e.visibleId)) GROUP BY e.pairName");
    const long long user = static_cast<long long>(m_userId);
    // The user is bound twice because the condition has two markers for it.
    q.setWhereValues({DBBindValue::ofInt(user), DBBindValue::ofInt(user)});
    int n = 0;
    int rc;
    OfflineEntitiesCount out;
    while ((rc = q.getNextRow(&row, &n)) == 0) {
        const std::string pair = row.pairName;
        int32_t* slot = pair == "A"   ? &out.firstA
                        : pair == "B" ? &out.firstB
                        : pair == "C" ? &out.firstC
                        : pair == "D" ? &out.firstD
                                      : nullptr;
        // A pair name other than the four known ones is passed over and does not fail the call.
        if (!slot) continue;
        // The total goes to the chosen member and the offline count to the int32_t right after it,
        // so the order of members in OfflineEntitiesCount matters here. A total of 3000000000 is
        // stored as -1.
        slot[0] = countOf(row.total);
        slot[1] = countOf(row.offline);
    }
    // The loop stops at any code but 0; only DB_NO_DATA means that all rows were seen.
    if (rc != DB_NO_DATA) return false;
    counts = out;
    return true;
}

bool EvHiveCellReadiness::getSpaceRequirements(std::list<SpaceRequirement>& out, int problemsOnly) {
    out.clear();
    if (failing(kSpace)) return false;
    SpaceRow row{};
    TableQuery q("RptHCREngineSpace",
                 "libraryId, libraryName, libraryType, mediaTypeName, requiredMedia, availableMedia, pathName, "
                 "requiredSpace, availableSpace, mediaTypeId, spaceState",
                 kSpaceColumns, 11, &row);
    q.setOrderBy("seq");
    int n = 0;
    int rc;
    while ((rc = q.getNextRow(&row, &n)) == 0) {
        SpaceRequirement r;
        r.libraryId = row.libraryId;
        r.libraryName = row.libraryName;
        r.libraryType = row.libraryType;
        r.mediaTypeName = row.mediaTypeName;
        r.requiredMedia = row.requiredMedia;
        r.availableMedia = row.availableMedia;
        r.pathName = row.pathName;
        r.requiredSpace = row.requiredSpace;
        r.availableSpace = row.availableSpace;
        r.mediaTypeId = row.mediaTypeId;
        r.spaceState = row.spaceState;
        if (problemsOnly) {
            // Media types from 11001 to 11999, both ends included, are left out of the problem
            // list however little is available.
            const bool cleaning = r.mediaTypeId >= 11001 && r.mediaTypeId <= 11999;
            // Library type 3 is judged by space, the others by media. Available space is divided
            // by 1024 before it is compared: 2048000 gives 2000, which is not above a required
            // 2000, so that row stays a problem. Equal numbers never count as enough.
            const bool enough =
                r.libraryType == 3 ? r.availableSpace / 1024 > r.requiredSpace : r.availableMedia > r.requiredMedia;
            if (cleaning || enough) continue;
        }
        out.push_back(std::move(r));
    }
    // Rows gathered before an error are dropped, so a caller never sees part of a list.
    if (rc != DB_NO_DATA) {
        out.clear();
        return false;
    }
    // Counted after the filter, so rowSpan matches the rows really returned: a library with three
    // rows, one of them filtered out, gets 2 on both that remain.
    std::map<int32_t, int32_t> rows;
    for (const SpaceRequirement& r : out) ++rows[r.libraryId];
    for (SpaceRequirement& r : out) r.rowSpan = rows[r.libraryId];
    return true;
}

bool EvHiveCellReadiness::getIndexCacheErrorStrings(std::list<MAIndexCacheErrors>& out) {
    out.clear();
    if (failing(kIndexCache)) return false;
    IndexCacheRow row{};
    TableQuery q("RptHCREngineIndexCache",
                 "mediaAgentId, mediaAgentName, indexCachePath, hasErrors, readinessText, errorText",
                 kIndexCacheColumns, 6, &row);
    q.setOrderBy("seq");
    bool all = false;
    // One id of 0 anywhere in the list selects every agent; an empty list selects none, and the
    // call then succeeds with an empty result.
    for (unsigned long id : m_mediaAgentIds) all = all || id == 0;
    int n = 0;
    int rc;
    while ((rc = q.getNextRow(&row, &n)) == 0) {
        bool selected = all;
        for (unsigned long id : m_mediaAgentIds)
            selected = selected || id == static_cast<unsigned long>(row.mediaAgentId);
        if (!selected) continue;
        MAIndexCacheErrors e;
        e.mediaAgentId = static_cast<uint64_t>(row.mediaAgentId);
        e.mediaAgentName = row.mediaAgentName;
        e.readinessText = row.readinessText;
        e.indexCachePath = row.indexCachePath;
        e.hasErrors = row.hasErrors;
        e.errorText = row.errorText;
        out.push_back(std::move(e));
    }
    if (rc != DB_NO_DATA) {
        out.clear();
        return false;
    }
    return true;
}

// Works on the entry alone, without a query and without looking at the failure mask.
std::string EvHiveCellReadiness::getReadinessString(MAIndexCacheErrors entry) { return entry.readinessText; }

std::string EvHiveCellReadiness::getErrorStringBySubClientAndDP(unsigned long subclientId, unsigned long dataPathId) {
    if (failing(kDataPath)) return std::string();
    return lookupText("RptHCREngineDataPath", "readinessText", "subclientId = ? AND dataPathId = ?",
                      {DBBindValue::ofInt(static_cast<long long>(subclientId)),
                       DBBindValue::ofInt(static_cast<long long>(dataPathId))});
}

// The text depends on the error code alone; the first argument plays no part.
std::string EvHiveCellReadiness::getRVLErrorStrings(int, int errorCode) {
    if (failing(kErrorText)) return std::string();
    return lookupText("RptHCREngineErrorText", "errorText", "errorCode = ?", {DBBindValue::ofInt(errorCode)});
}
