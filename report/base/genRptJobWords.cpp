// genReportBase: the words of job types, backup levels, operations,
// schedule levels and agent-type lists, media status codes, compression and
// encryption types.  Every word is a catalogue text in the report's locale;
// the tables below hold only message ids.
#include <cstdio>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "DBtable.h"
#include "Db/RecordFamily.h"
#include "Db/Tbl/APP_iDAType.h"
#include "EvDebug.h"
#include "EvRptMgrGet.h"
#include "genReportBase.h"

namespace {

// Serves as the fallback for a lookup that finds no key, and is also the listed text of encryption
// type 0.
const uint32_t kNotAvailableId = 0x3D000171;

// Agent-type sets that select variants of the texts.
const unsigned long long kSetA[] = {45, 56, 57, 58, 66, 67, 68, 73, 82, 83, 89, 90};
// No agent type stands in two of the sets A to F, so the order in which the functions below ask
// for them does not change a result. A type added to a second set would make that order matter.
const unsigned long long kSetB[] = {47, 50};
const unsigned long long kSetC[] = {600, 601, 602, 604, 605, 606, 607, 650, 652, 699};
const unsigned long long kSetD[] = {4, 5, 16, 70, 81, 125};
const unsigned long long kSetE[] = {37, 62};
const unsigned long long kSetF[] = {61, 79};

// N is deduced from the array, so a set can grow without a length to keep in step.
template <size_t N>
bool inSet(const unsigned long long (&set)[N], unsigned long long value) {
    for (unsigned long long v : set)
        if (v == value) return true;
    return false;
}

// The key is a long long so that one table form serves level bits, option bits and small codes
// alike.
struct IdPair {
    long long key;
    uint32_t id;
};

// The first match wins, so a second row with the same key would never be reached. Callers choose
// what a miss means by passing otherwise: the "not available" text, or 0 where they have to act on
// the miss themselves.
template <size_t N>
uint32_t lookup(const IdPair (&table)[N], long long key, uint32_t otherwise) {
    for (const IdPair& p : table)
        if (p.key == key) return p.id;
    return otherwise;
}

// Backup levels whose text does not depend on the agent type.
const IdPair kPlainLevels[] = {{0x40, 0x3D00025A},   {0x80, 0x3D00025A},    {0x100, 0x3D00025D},
                               {0x200, 0x3D00025B},  {0x400, 0x3D00025F},   {0x800, 0x3D000260},
                               {0x8000, 0x3D00025E}, {0x20000, 0x3D0007F8}, {0x40000, 0x3D0007F7}};

// Operation types of schedule sub-tasks.
const IdPair kOperationTypes[] = {
    {1, 0x3D000909},    {2, 0x3D000908},    {3, 0x3D00090A},    {4, 0x3D00090B},    {5, 0x3D0007FD},
    {6, 0x3D00090C},    {7, 0x3D000776},    {8, 0x3D00090D},    {1001, 0x3D0001E4}, {1002, 0x3D00090E},
    {1003, 0x3D00090F}, {1005, 0x3D000910}, {2000, 0x3D000911}, {2001, 0x3D000912}, {3000, 0x3D000919},
    {3001, 0x3D0007B9}, {3002, 0x3D00091A}, {3003, 0x3D00091B}, {3004, 0x3D0007BA}, {3005, 0x3D0007BB},
    {3006, 0x3D00091C}, {3007, 0x3D00091D}, {4001, 0x3D000186}, {4002, 0x3D00091E}, {4003, 0x3D00091F},
    {4004, 0x3D000920}, {4005, 0x3D0001D2}, {4006, 0x3D000921}, {4007, 0x3D0001D5}, {4008, 0x3D000922},
    {4009, 0x3D000923}, {4010, 0x3D00021E}, {4011, 0x3D000924}, {4013, 0x3D000925}, {4014, 0x3D000926},
    {4015, 0x3D000927}, {4016, 0x3D000928}, {4017, 0x3D000929}, {4018, 0x3D000186}, {4019, 0x3D00092A},
    {4020, 0x3D00092B}, {4021, 0x3D00079D}, {4022, 0x3D000776}, {4023, 0x3D00092C}, {4024, 0x3D00092D},
    {4025, 0x3D0008A8}, {4026, 0x3D00092E}, {4027, 0x3D00092F}, {4028, 0x3D000930}, {4029, 0x3D000931},
    {4030, 0x3D000932}, {4031, 0x3D000933}, {4032, 0x3D000934}, {4033, 0x3D000935}, {4034, 0x3D000936},
    {5000, 0x3D000912}, {5001, 0x3D0001E0}, {5002, 0x3D000913}, {5003, 0x3D000914}, {5004, 0x3D000915},
    {5005, 0x3D000916}, {5006, 0x3D000917}, {5007, 0x3D000918}};
// Adding or dropping a row stops the build until this count is changed too. It does not notice a
// wrong id or a repeated key.
static_assert(sizeof(kOperationTypes) / sizeof(kOperationTypes[0]) == 63, "63 operation types");

// Backup levels of schedules.
const IdPair kScheduleLevels[] = {{1, 0x3D0001E6}, {2, 0x3D00024E},  {3, 0x3D00024F},  {4, 0x3D000250},
                                  {5, 0x3D000251}, {6, 0x3D00093D},  {7, 0x3D00093C},  {8, 0x3D00093B},
                                  {9, 0x3D00093A}, {10, 0x3D000939}, {11, 0x3D000938}, {12, 0x3D000937}};

// Administrative task types with a text of their own.
const IdPair kTaskTypes[] = {{5775, 0x3D0001D1}, {5781, 0x3D0001D2}, {5782, 0x3D0001D4}, {5783, 0x3D0001D3},
                             {5784, 0x3D0001D7}, {5785, 0x3D0001D6}, {5786, 0x3D00043D}, {7300, 0x3D0001CD},
                             {7301, 0x3D00041E}, {7302, 0x3D00041D}, {7310, 0x3D0001CE}, {7320, 0x3D0001CF},
                             {7330, 0x3D0001D0}, {7332, 0x3D0001D5}, {7352, 0x3D000776}, {7355, 0x3D000807},
                             {7356, 0x3D00079D}, {7357, 0x3D000806}};

// Advanced-level qualifiers of set F, in the order they are listed.
const IdPair kAdvancedQualifiers[] = {
    {0x1000, 0x3D0007FC}, {0x2000, 0x3D0007AB}, {0x4000, 0x3D0007AC}, {0x10000, 0x3D0007AD}};

// Type 2 has no row, so getCompressionType returns 0 for it as for an unknown type.
const IdPair kCompressionTypes[] = {{0, 0x3D00043F}, {1, 0x3D000440}, {3, 0x3D000441}};
const IdPair kEncryptionTypes[] = {{0, kNotAvailableId}, {1, 0x3D0005FE}, {2, 0x3D0005FE}, {3, 0x3D0005FF},
                                   {4, 0x3D000600},      {5, 0x3D000601}, {6, 0x3D000602}};

// Fields of the schedule messages (resources/messages/TMMsg_Lookups.msg).
constexpr unsigned long kSubTaskKey = 399260301;
constexpr unsigned long kBackupOptionKey = 399260302;
constexpr unsigned long kIdaGroupEntityKey = 399260303;
constexpr unsigned long kAgentTypeEntityKey = 399260304;
constexpr unsigned long kAgentTypeFilterKey = 399260305;
constexpr unsigned long kTaskInfoKey = 399260306;
constexpr CNFieldRef kSubTaskOperationType{4, 7, kSubTaskKey, 16779401, 0, 0};
constexpr CNFieldRef kBackupOptionLevel{1, 1, kBackupOptionKey, 16779402, 0, 0};
constexpr CNFieldRef kIdaGroupId{0, 0, kIdaGroupEntityKey, 16779403, 0, 0};
constexpr CNFieldRef kAgentTypeId{0, 0, kAgentTypeEntityKey, 16779404, 0, 0};
constexpr CNFieldRef kFilterGroups{1, 1, kAgentTypeFilterKey, 16779405, 18, 960};
constexpr CNFieldRef kFilterTypes{2, 2, kAgentTypeFilterKey, 16779406, 18, 961};
constexpr CNFieldRef kTaskAgentTypeFilter{2, 2, kTaskInfoKey, 16779407, 12, 309};

// The text of a backup level (one bit) for an agent type.
uint32_t levelId(unsigned long long level, unsigned long long agentType) {
    // 0x1000 reads like level 1 and 0x2000 below like level 2. For example, level 0x1000 gives
    // 0x3D000180 for agent type 56 (set A) and 0x3D000257 for a type outside that set.
    if (level == 1 || level == 0x1000) return inSet(kSetA, agentType) ? 0x3D000180 : 0x3D000257;
    if (level == 2 || level == 0x2000) {
        if (inSet(kSetA, agentType)) return 0x3D0001E1;
        return inSet(kSetD, agentType) ? 0x3D000181 : 0x3D000258;
    }
    if (level == 4) return inSet(kSetE, agentType) ? 0x3D00025C : 0x3D000259;
    // The whole value is compared, not its bits. A combined level such as 0x3 therefore equals
    // none of the cases above and no table key, and reads as "not available".
    return lookup(kPlainLevels, static_cast<long long>(level), kNotAvailableId);
}

const int kOpTypeSyntheticFullQualified = 59;

}  // namespace

// The level word comes from levelId, and one operation type adds a qualifier in brackets. A null
// or zero-sized buffer is handed back untouched.
char* genReportBase::getBkpLevel(char* buffer, size_t size, unsigned long long level, unsigned long long agentType,
                                 int opType) {
    if (!buffer || size == 0) return buffer;
    std::string text = locText(levelId(level, agentType));
    if (opType == kOpTypeSyntheticFullQualified) {
        // The qualifier as the design fetches it: at most 28 bytes.
        std::string qualifier = locText(0x3D00075C);
        // The cut is made before the brackets are added, so a long translation cannot lose its
        // closing bracket here.
        qualifier.resize(rptvt::utf8Prefix(qualifier, 28));
        text += "(" + qualifier + ")";
    }
    return rptvt::copyOut(buffer, text, size);
}

bool genReportBase::getAdvBkpLevel(char* buffer, size_t size, unsigned long long level, unsigned long long agentType,
                                   unsigned long long option, int /*opType*/) {
    std::string text;
    // Only a set F type at level 1 or 2 gets the detailed text. The same type at level 0x1000 or
    // 0x2000 takes the plain word from levelId.
    if (!(inSet(kSetF, agentType) && (level == 1 || level == 2))) {
        text = locText(levelId(level, agentType));
    } else {
        uint32_t base;
        // The bits 0x4000 and 0x10000 replace the base text only while neither 0x1000 nor 0x2000
        // is set. At level 1, option 0x4000 gives 0x3D00024E, but option 0x5000 falls through to
        // 0x3D00024C. Both still list their qualifiers below.
        if ((option & (0x4000 | 0x10000)) && !(option & (0x1000 | 0x2000)))
            base = 0x3D00024E;
        else if (level == 2)
            base = 0x3D00024E;
        else if (option & 2)
            base = 0x3D0008AC;
        else
            base = 0x3D00024C;
        text = locText(base);
        // first picks the opening bracket or the comma, and afterwards tells whether a bracket has
        // to be closed. Option 0x3000 gives "base (a, b)", and an option with none of the four
        // bits leaves the base text alone.
        bool first = true;
        for (const IdPair& q : kAdvancedQualifiers) {
            if (!(option & static_cast<unsigned long long>(q.key))) continue;
            text += first ? " (" : ", ";
            text += locText(q.id);
            first = false;
        }
        if (!first) text += ")";
    }
    // On false nothing has been written, so the caller's buffer keeps its former content.
    if (text.empty() || !buffer || size == 0) return false;
    rptvt::copyOut(buffer, text, size);
    return true;
}

char* genReportBase::getAdminTypeName(char* buffer, size_t size, int opType) {
    if (!buffer || size == 0) return buffer;
    // getAdminJobTypeName is given no size, so it writes into this roomy scratch area and copyOut
    // then applies the caller's limit. The zero fill makes the result an empty string if nothing
    // is written.
    std::vector<char> work(4100, '\0');
    getAdminJobTypeName(work.data(), opType, static_cast<int>(m_locId));
    return rptvt::copyOut(buffer, work.data(), size);
}

void genReportBase::getOpType(const CNMessageBase* subTask, std::string& text) {
    // Without a sub-task or its operation type the text stays as the caller passed it. Otherwise
    // it is replaced, not extended.
    if (!subTask || !subTask->isSet(kSubTaskOperationType)) return;
    text = locText(lookup(kOperationTypes, subTask->getInt(kSubTaskOperationType), kNotAvailableId));
}

void genReportBase::getBkpType(const CNMessageBase* option, std::string& text) {
    if (!option || !option->isSet(kBackupOptionLevel)) return;
    const int level = option->getInt(kBackupOptionLevel);
    // A level of zero or less adds nothing, while a positive one outside the table, such as 13,
    // adds the "not available" text. Unlike getOpType, this function appends to what text already
    // holds.
    if (level <= 0) return;
    text += locText(lookup(kScheduleLevels, level, kNotAvailableId));
}

void genReportBase::getAppTypeList(const CNMessageBase* taskInfo, std::string& text) {
    static const char* const fn = "genReportBase::getAppTypeList";
    EvDebug log;
    // These defaults keep both IN lists valid SQL when only one of the two has entries. With agent
    // types alone, the group clause then asks for group -1, next to the real type list.
    std::string types = "(-1)";
    std::string groups = "(-1)";
    // This value stays in text if the function returns after "Error fetching appType list"; the
    // query path clears it before names are added.
    text = types;
    const CNMessageBase* filter =
        taskInfo && taskInfo->isSet(kTaskAgentTypeFilter) ? &taskInfo->getObject(kTaskAgentTypeFilter) : nullptr;
    // A task without a filter, or with neither list set, gets one fixed text and no query is made.
    if (!filter || (!filter->isSet(kFilterGroups) && !filter->isSet(kFilterTypes))) {
        text = locText(0x3D00016F);
        return;
    }
    // Ids are widened through int64_t first, so a negative one is sign-extended: -1 becomes
    // 18446744073709551615.
    std::vector<uint64_t> groupIds, typeIds;
    for (const CNMessageBase& g : filter->getList(kFilterGroups))
        groupIds.push_back(static_cast<uint64_t>(static_cast<int64_t>(g.getInt(kIdaGroupId))));
    for (const CNMessageBase& t : filter->getList(kFilterTypes))
        typeIds.push_back(static_cast<uint64_t>(static_cast<int64_t>(t.getInt(kAgentTypeId))));
    // The lists are written by the list helper, from the integers only.
    if (!groupIds.empty()) getListString(groupIds, groups, false);
    if (!typeIds.empty()) getListString(typeIds, types, false);
    // The second half of the test covers a helper that leaves both strings empty. If it empties
    // only one, the clause below is built from the other.
    if ((groupIds.empty() && typeIds.empty()) || (groups.empty() && types.empty())) {
        log.debugLvl(6, fn, "Error fetching appType list");
        return;
    }
    const std::string groupClause =
        "type IN (SELECT appTypeId FROM APP_AppTypeGroupAssoc WHERE appgroupid IN" + groups + ")";
    std::string where;
    if (!types.empty() && !groups.empty())
        where = "type IN " + types + "OR " + groupClause;
    else if (!types.empty())
        where = "type IN " + types;
    else
        where = groupClause;
    log.debugLvl(8, fn, "where clause -> [%s]", where.c_str());

    APP_iDAType rec(nullptr);
    // The clause goes in as an argument of "%s", so it is not itself read as a format.
    rec.setWhere("%s", where.c_str());
    text.clear();
    int rows = 0;
    // The row counter places the commas, giving "A,B" without blanks, and also tells an empty
    // result from a failed one.
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        if (rows++) text += ",";
        text += rec.getDataPtr()->name;
    });
    // Names read before the failure stay in text; the error is recorded besides.
    if (rc != 0) {
        noteLookupError("agent type list", fn,
                        rptvt::formatText("Error fetching iDA type list. Error[%s]", rec.getErrorStr(rc)));
    } else if (rows == 0) {
        log.debugLvl(6, fn, "No Data found in APP_iDAType tbl");
    }
}

char* genReportBase::getRptAdminJobTypeName(char* buffer, size_t size, int taskType) {
    if (!buffer || size == 0) return buffer;
    std::string text = locText(0x3D0001DF);
    // 0 can stand for "no entry" because no row of kTaskTypes has the id 0. Any other task type
    // takes its title from getReportNameById.
    if (const uint32_t id = lookup(kTaskTypes, taskType, 0)) {
        text += locText(id);
    } else {
        char title[1024];
        // Terminated beforehand, so a lookup that writes nothing adds an empty title.
        title[0] = '\0';
        getReportNameById(static_cast<unsigned long>(taskType), title);
        text += title;
    }
    return rptvt::copyOut(buffer, text, size);
}

// Builds "prefix: level" from the agent type and the job's flag bits. The flags are tested in a
// fixed order and the first match decides, so flags 6 for a type in no set gives 0x3D00024F (bit
// 4) and not 0x3D00024E (bit 2).
void genReportBase::getBackupJobTypeName(char* buffer, size_t size, int flags, unsigned long long agentType,
                                         bool withoutPrefix) {
    if (!buffer || size == 0) return;
    std::string text;
    // Looked up only together with the prefix. Without the prefix a set A type gets the general
    // level words: flags 1 for type 56 gives 0x3D000180 after a prefix but 0x3D00024C alone.
    bool setA = false;
    // Needed with and without a prefix, because set B types also count 0x80000 like bit 1 and
    // 0x100000 like bit 2. For other types those two bits decide nothing.
    const bool setB = inSet(kSetB, agentType);
    if (!withoutPrefix) {
        setA = inSet(kSetA, agentType);
        const uint32_t prefix = setA                      ? 0x3D0001E1
                                : setB                    ? 0x3D0001E0
                                : inSet(kSetC, agentType) ? 0x3D0007FD
                                                          : 0x3D0001E5;
        text = locText(prefix) + ": ";
    }
    const unsigned int f = static_cast<unsigned int>(flags);
    uint32_t id = 0;
    // Set C types know only bits 1 and 2. With neither set, id stays 0 and the text ends after the
    // prefix, or is empty without one.
    if (inSet(kSetC, agentType)) {
        id = (f & 1) ? 0x3D0007F8 : (f & 2) ? 0x3D0007F7 : 0;
    } else if ((f & 1) || (setB && (f & 0x80000))) {
        id = setA ? 0x3D000180 : 0x3D00024C;
    } else if (f & 4) {
        id = setA ? 0x3D000182 : 0x3D00024F;
    } else if ((f & 2) || (setB && (f & 0x100000))) {
        id = inSet(kSetD, agentType) ? 0x3D000181 : 0x3D00024E;
    } else if (f & 0x200) {
        id = 0x3D000254;
    } else if (f & 0x2000) {
        id = 0x3D000181;
    } else if (f & 0x40) {
        id = 0x3D000250;
    } else if (f & 0x40000) {
        id = 0x3D0001DC;
    } else {
        // Reached when none of the tested bits is set, so types outside set C always get some
        // word.
        id = 0x3D0000CF;
    }
    if (id) text += locText(id);
    rptvt::copyOut(buffer, text, size);
}

void genReportBase::getRestoreJobTypeName(char* buffer, size_t size, unsigned long long agentType) {
    if (!buffer || size == 0) return;
    // Set A, then set B, then a common text for all remaining types; set C has no restore word of
    // its own.
    const uint32_t id = inSet(kSetA, agentType) ? 0x3D0001E2 : inSet(kSetB, agentType) ? 0x3D0001E3 : 0x3D0001E4;
    rptvt::copyOut(buffer, locText(id), size);
}

// Apply this exactly once to a status. Results are themselves valid inputs, so a second pass
// changes them again: 1 becomes 4, and 4 would become 7. It cannot be undone either, as 4 and 7
// both give 7. Values outside 1 to 6 pass through.
int genReportBase::convertMediaStatus(int status) {
    switch (status) {
        case 1: return 4;
        case 2: return 3;
        case 3: return 1;
        case 4: return 7;
        case 5: return 2;
        case 6: return 5;
        default: return status;
    }
}

// Returns the message id, not the text; 0 means the type has no word.
unsigned int genReportBase::getCompressionType(int type) { return lookup(kCompressionTypes, type, 0); }

void genReportBase::getEncryptionType(std::string& text, int type, int keyLength) {
    // The cast turns a negative type into a large number, so one comparison rejects both ends of
    // the range and text stays as it was.
    if (static_cast<unsigned int>(type) > 6) return;
    text += locText(lookup(kEncryptionTypes, type, kNotAvailableId));
    // A key length of 0 is left out. Type 3 with length 256 appends the type's text followed by
    // "(256)".
    if (keyLength != 0) text += "(" + std::to_string(keyLength) + ")";
}
