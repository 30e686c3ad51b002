// genReportBase: option tests and SQL where-clause builders, with the
// agent-type mask tables.
#include "genReportBase.h"

#include <algorithm>
#include <cstdio>

#include "rptCriteria.h"
#include "rptCriteriaLookups.h"

namespace rptcrit {

// The first 90 entries belong, index by index, to the rows of
// mapAppTypesForReports.  Rows 29, 35 and 36 stand for agent-type groups
// (the where-clause builders test their group code first) and hold one agent
// type each (12, 6, 63) for the job-manager settings, whose search ends at
// the first 0.
const int32_t supportedAppTypes[kSupportedAppTypeCount] = {
    1,   11,  33,  34,  42,  43,  41,  58,  73,  65,   // rows 1-10
    8,   14,  54,  56,  45,  57,  67,  68,  35,  44,   // rows 11-20
    55,  9,   15,  53,  32,  69,  46,  78,  12,  10,   // rows 21-30
    71,  13,  24,  7,   6,   63,  64,  19,  20,  74,   // rows 31-40
    17,  18,  21,  36,  29,  5,   22,  80,  3,   37,   // rows 41-50
    62,  61,  79,  48,  40,  25,  76,  75,  27,  31,   // rows 51-60
    47,  50,  66,  83,  81,  85,  86,  88,  82,  90,   // rows 61-70
    89,  91,  93,  600, 601, 602, 603, 604, 605, 606,  // rows 71-80
    607, 650, 651, 652, 107, 103, 104, 105, 106, 120,  // rows 81-90
    124, 125, 126, 127, 128, 131, 135, 134, 137, 0};

// The first field picks which mask argument of needAppTypeWhere the bit is tested in: 1 means
// maskA, any other value maskB. The same bit number therefore stands for different rows: bit 3 of
// maskA is row 1, agent type 1, while bit 3 of maskB is row 47, agent type 22.
#define A(n) \
    { 1u, 0u, 1ULL << (n) }
#define B(n) \
    { 2u, 0u, 1ULL << (n) }
// A row with a non-zero group code puts the whole list from appTypeGroupText into the clause in
// place of its single agent type.
#define AG(n, g) \
    { 1u, (g), 1ULL << (n) }
// Position is the only link to supportedAppTypes, so a row inserted, moved or removed here needs
// the same change there, or the rows after it select the wrong agent types. The closing row with
// mask 0 ends the search in needAppTypeWhere.
const AppTypeMaskRow mapAppTypesForReports[kAppTypeMaskRows] = {
    A(3),  A(12), A(34), A(35), A(40),         A(41), A(38),         A(58), A(19), A(0),  A(10),         A(17),
    A(50), A(51), A(42), A(52), A(1),          A(2),  A(37),         A(43), A(53), A(9),  A(18),         A(54),
    A(29), A(4),  A(44), B(5),  AG(6, 100004), A(13), A(14),         A(26), A(20), A(31), AG(8, 100007), AG(7, 100006),
    A(61), A(62), A(21), A(22), B(1),          A(23), A(24),         A(25), A(36), A(28), B(3),          A(16),
    B(7),  A(5),  A(49), A(57), A(60),         B(6),  A(45),         A(39), A(30), A(15), B(2),          A(32),
    A(33), A(46), A(59), A(11), B(8),          B(10), B(13),         B(12), B(11), B(14), B(15),         B(16),
    B(29), B(17), B(18), B(19), B(20),         B(21), B(22),         B(23), B(24), B(25), B(26),         B(27),
    B(31), B(32), B(33), B(34), B(35),         B(37), {0u, 0u, 0ULL}};
#undef A
#undef B
#undef AG

// The text goes unchanged between commas inside an IN list, so it carries no brackets and no outer
// commas. Each group code used in mapAppTypesForReports needs a case here, because the default
// adds no ids.
const char* appTypeGroupText(uint32_t groupCode) {
    switch (groupCode) {
        case 100004: return "4, 16, 70, 81";
        case 100007: return "52, 7, 60";
        case 100006: return "6, 59, 51, 77";
        default: return "";
    }
}

// The search is linear and does not rely on the ascending order of the list. A type that is not
// listed, such as 1 or 10, gives false.
bool hasNamedInstances(long appType) {
    static const long kTypes[] = {2,  3,  4,  5,  6,  7,  8,  9,   14,  15,  16,  22,  23,  27,  31,  32,  35, 37,
                                  44, 45, 51, 52, 53, 54, 55, 56,  57,  58,  59,  60,  61,  62,  64,  67,  68, 69,
                                  70, 77, 79, 80, 81, 82, 90, 103, 104, 106, 124, 125, 126, 128, 131, 134, 135};
    return std::find(std::begin(kTypes), std::end(kTypes), appType) != std::end(kTypes);
}

}  // namespace rptcrit

namespace {

// "(1,2,3)" for a list that is neither empty nor starts with 0.
std::string idListText(const std::vector<uint64_t>& ids) {
    // The empty string tells callers that there is nothing to restrict by. Only a 0 in first place
    // has this meaning; {5,0} still gives "(5,0)".
    if (ids.empty() || ids.front() == 0) return std::string();
    std::string out = "(";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(ids[i]);
    }
    return out + ")";
}

}  // namespace

// Headers tied to one flag bit are looked up in kPairs first; the others are decided in the
// switch, from the report option or from a flag bit. No id stands in both, so a kPairs header
// whose bit is clear ends at the default and gives false.
bool genReportBase::isOptionSelected(uint64_t headerId, int64_t flags) const {
    // Bits are tested on the unsigned value, so that a set top bit cannot spread through sign
    // extension when the flags are shifted right.
    const uint64_t f = static_cast<uint64_t>(flags);
    static const struct {
        uint64_t id;
        uint64_t bit;
    } kPairs[] = {{0x3D00027E, 0x40000},        {0x3D00027F, 0x4000},   {0x3D000278, 0x10000},
                  {0x3D00027D, 0x20000000},     {0x3D000279, 0x100000}, {0x3D00027A, 0x20000},
                  {0x3D00027C, 0x40000000},     {0x3D000280, 0x10},     {0x3D000115, 0x80000000ULL},
                  {0x3D000116, 0x100000000ULL}, {0x3D000281, 0x40},     {0x3D0003BD, 0x1000000}};
    for (const auto& p : kPairs)
        if (headerId == p.id && (f & p.bit)) return true;

    const CNMessageBase& ro = m_reportOption;
    const CNMessageBase& jobSel = ro.getObject("jobSelectionOptions");
    const CNMessageBase& cols = jobSel.getObject("columns");
    const bool option39 = rptcrit::counts(ro, "option39");
    switch (headerId) {
        // The presence of groupBy is tested before its value is read, and option39 selects this
        // header whatever the grouping is.
        case 0x3D000420: return (jobSel.has("groupBy") && jobSel.getInt("groupBy") == 18) || option39;
        case 0x3D000A94: return rptcrit::counts(cols, "column19");
        case 0x3D000A8F:
        case 0x3D000A90:
        case 0x3D000A91:
        case 0x3D000A92: return rptcrit::counts(cols, "column28");
        case 0x3D000A93: return rptcrit::counts(jobSel, "descriptionSwitch");
        case 0x3D0007CC:
        case 0x3D0007DF: {
            const CNMessageBase& kinds = jobSel.getObject("jobFilter").getObject("jobKinds");
            return rptcrit::counts(kinds, "kind3") || rptcrit::counts(kinds, "kind2") ||
                   rptcrit::counts(kinds, "kind4");
        }
        case 0x3D000826: return (f >> 54) & 1;
        case 0x3D000350: return (f >> 38) & 1;
        case 0x3D0004B8: return true;
        case 0x3D000C2B:
        case 0x3D000C2C: return option39;
        // This header and the next both need column34 and accept column4 as the second column;
        // they differ only in the alternative, column44 here and column43 there.
        case 0x3D000C70: return rptcrit::counts(cols, "column34") && (cols.has("column4") || cols.has("column44"));
        case 0x3D000C71: return rptcrit::counts(cols, "column34") && (cols.has("column4") || cols.has("column43"));
        case 0x3D000B5A: return rptcrit::counts(cols, "column31");
        case 0x3D000D47: return rptcrit::counts(cols, "column42");
        default: return false;
    }
}

// True means that the state is not among those asked for. States 1, 4 and 9 depend on flag
// 0x2000000 and the others, except 100, on 0x4000000. With only 0x2000000 set, state 4 gives false
// and state 2 gives true.
bool genReportBase::filterRunningJobs(int64_t flags, int state) const {
    const CNMessageBase& states =
        m_reportOption.getObject("jobSelectionOptions").getObject("jobFilter").getObject("jobStates");
    // This choice overrides the flags, so it has to be tested before them.
    if (rptcrit::counts(states, "allStates")) return false;
    const uint64_t f = static_cast<uint64_t>(flags);
    if (state == 1 || state == 4 || state == 9) return (f & 0x2000000) == 0;
    if (state == 100) return false;
    return (f & 0x4000000) == 0;
}

// Returns true only when a status clause was written; otherwise where keeps its earlier content.
// The three switches are optional and may be null. They are set even when the result is false, so
// callers have to read them in both cases.
bool genReportBase::needStatusWhere(int64_t flags, std::string& where, bool* first, bool* second, bool* third) const {
    const uint64_t f = static_cast<uint64_t>(flags);
    // With none of these six flags set there is no status choice: third is switched on, while
    // first and second are on only if 0x8000000 is clear.
    if ((f & (0x100 | 0x200 | 0x80000 | 0x1000000 | 0x2000000 | 0x4000000)) == 0) {
        if (third) *third = true;
        const bool on = (f & 0x8000000) == 0;
        if (first) *first = on;
        if (second) *second = on;
        return false;
    }
    // From here on the switches are only ever set to true, so the caller must initialise them to
    // false to be able to tell which ones were chosen.
    if ((f & (0x2000000 | 0x4000000)) && first) *first = true;
    if ((f & (0x100 | 0x200 | 0x1000000 | 0x80000)) && second) *second = true;
    if ((f & 0x8000000) && third) *third = true;
    std::string list;
    if (f & 0x100) rptcrit::appendListItem(list, "1");
    if (f & 0x1000000) rptcrit::appendListItem(list, "3");
    if (f & 0x200) rptcrit::appendListItem(list, "2, 9");
    if (f & 0x80000) rptcrit::appendListItem(list, "4");
    // The flags 0x2000000 and 0x4000000 add no status value. When they are the only ones set, the
    // list is empty and no clause is written, as "in ()" would not be valid SQL.
    if (list.empty()) return false;
    where = "status in (" + list + ")";
    return true;
}

// Walks the mask rows and collects the agent type of each row whose bit is set. With maskA 0x1008
// and maskB 0, bits 3 and 12 match rows 1 and 2, which gives "appType IN (1,11)".
bool genReportBase::needAppTypeWhere(int64_t maskA, int64_t maskB, std::string& where, bool useAppTypeId) const {
    where.clear();
    if (maskA == 0 && maskB == 0) return false;
    std::string list;
    for (int i = 0; i < rptcrit::kAppTypeMaskRows && rptcrit::mapAppTypesForReports[i].mask != 0; ++i) {
        const rptcrit::AppTypeMaskRow& row = rptcrit::mapAppTypesForReports[i];
        const uint64_t mask = static_cast<uint64_t>(row.mask == 1 ? maskA : maskB);
        if ((mask & row.bit) == 0) continue;
        if (!list.empty()) list += ",";
        if (row.groupCode != 0) {
            list += rptcrit::appTypeGroupText(row.groupCode);
        } else {
            const int32_t appType = rptcrit::supportedAppTypes[i];
            // A 0 is the end mark of supportedAppTypes and not an agent type. Giving up here
            // leaves where empty, since it was cleared at the start.
            if (appType == 0) return false;
            list += std::to_string(appType);
        }
    }
    // An empty list would make "IN ()", which is not SQL: no clause then.
    if (list.empty()) return false;
    where = std::string(useAppTypeId ? "appTypeId" : "appType") + " IN (" + list + ")";
    return true;
}

// Builds a time clause on the columns that belong to the report type. A bound of 0 or less means
// that side is open. When the result is false, neither where nor jobWhere has been touched.
bool genReportBase::needTimeWhere(int from, int to, std::string& where, std::string* jobWhere) const {
    const long t = m_reportType;
    const char* joiner = nullptr;
    const char* endCol = nullptr;
    const char* startCol = nullptr;
    switch (t) {
        case 7715:
        case 7716:
        case 7717:
        case 7788:
        case 7792:
        case 8003:
        case 8006:
            // These types get no leading AND, so the clause has to stand first in its condition;
            // for the other types it continues an existing one.
            joiner = "";
            endCol = "servEndDate";
            startCol = "servStartDate";
            break;
        case 7718:
        case 7719:
        case 7720:
        case 7733:
        case 7789:
            joiner = "AND";
            endCol = "servEndTime";
            startCol = "servStartTime";
            break;
        case 7724:
        case 7736:
        case 7741:
        case 7742:
        case 7746:
        case 7751:
        case 7752:
        case 7757:
        case 7758:
        case 7759:
        case 7762:
        case 7771:
        case 7775:
        case 7782:
        case 7783:
        case 7784:
        case 7785:
        case 7786:
        case 7787:
        case 7790:
        case 7794:
        case 8001:
        case 8002:
        case 8004:
        case 8005:
        case 8011:
        case 8013:
        case 8014:
            joiner = "AND";
            endCol = "servEnd";
            startCol = "servStart";
            break;
        case 7732:
            joiner = "AND";
            endCol = "itemEndTime";
            startCol = "itemStartTime";
            break;
        default: return false;
    }
    // The longest clause holds four column names and four integers, which stays far below 512
    // bytes, so snprintf does not truncate it.
    char text[512];
    if (from > 0 && to <= 0) {
        std::snprintf(text, sizeof text, " %s %s>=%d ", joiner, endCol, from);
        where = text;
        // Only an upper bound yields a job condition, so a text left from an earlier call is
        // removed here.
        if (jobWhere) jobWhere->clear();
        return true;
    }
    if (from <= 0 && to <= 0) return false;
    // The upper bound is positive from here on. With both bounds the brackets are needed, because
    // the OR would otherwise split the conditions that the caller joins to this clause. For 100 to
    // 200, a row that ends at 150 or starts at 150 matches.
    if (from <= 0)
        std::snprintf(text, sizeof text, " %s %s<=%d ", joiner, startCol, to);
    else
        std::snprintf(text, sizeof text, " %s (%s>=%d AND %s<=%d OR %s<=%d AND %s>=%d) ", joiner, endCol, from, endCol,
                      to, startCol, to, startCol, from);
    where = text;
    if (jobWhere) {
        std::snprintf(text, sizeof text, " AND %s<=%d ", "jobStartTime", to);
        *jobWhere = text;
    }
    return true;
}

// The report type decides the leading keyword and the column. For a type without a special case,
// clients {5,7} and groups {3} give " AND ((clientId IN (5,7) OR clientId IN (select clientId from
// APP_ClientGroupAssoc where clientGroupId IN (3)))) ".
bool genReportBase::needClientWhere(std::string& where, std::vector<uint64_t> clientIds,
                                    std::vector<uint64_t> groupIds) const {
    const std::string clients = idListText(clientIds);
    const std::string groups = idListText(groupIds);
    if (clients.empty() && groups.empty()) return false;
    const long t = m_reportType;
    const char* column = "clientId";
    if (t == 7731) {
        where = " WHERE (";
        column = "Id";
    } else if (t == 7737 || t == 7738) {
        where = " (";
        column = "a.clientid";
    } else {
        where = " AND (";
        if (t == 7718 || t == 7719 || t == 7720 || t == 7732 || t == 7733 || t == 7789) column = "srcClientId";
    }
    if (!clients.empty()) where += std::string("(") + column + " IN " + clients;
    if (!groups.empty())
        where += std::string(" ") + (clients.empty() ? "" : "OR") + " " + column +
                 " IN (select clientId from APP_ClientGroupAssoc where clientGroupId IN " + groups + ")";
    // Closes the inner bracket, which was opened only when there are clients.
    if (!clients.empty()) where += ")";
    where += ") ";
    return true;
}

// True means that the schedule does not match the chosen clients. An empty list matches nothing,
// whereas a leading 0 matches everything.
bool genReportBase::filterSchedClient(std::vector<uint64_t> clientIds, int clientId, int clientGroupId) const {
    if (clientIds.empty()) return true;
    if (clientIds.front() == 0) return false;
    // A schedule with its own client is decided by that client alone. Otherwise its group must be
    // one that holds at least one of the chosen clients.
    if (clientId > 0) return !isIdInTheList(clientIds, static_cast<uint64_t>(clientId));
    std::vector<int> groups;
    rptcrit_db::groupsOfClients(idListText(clientIds), groups);  // an error ends the walk: no match
    return std::find(groups.begin(), groups.end(), clientGroupId) == groups.end();
}

bool genReportBase::filterAppType(std::vector<uint64_t> appTypes, int64_t appType) {
    // Unlike in filterSchedClient, an empty list here lets every agent type through.
    if (appTypes.empty() || appTypes.front() == 0) return false;
    return !isIdInTheList(appTypes, static_cast<uint64_t>(appType));
}

// A 0 has no special meaning here, so callers have to deal with an empty list or a leading 0
// beforehand.
bool genReportBase::isIdInTheList(std::vector<uint64_t> ids, uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool genReportBase::isIdInTheList(std::list<uint64_t> ids, uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
