// See summaryServerTexts.h.
#include "summaryServerTexts.h"

#include <cstring>

namespace summarytexts {

// Numbers are the only input put into the text, so nothing needs quoting. For client 7 and type 51
// it starts "(clientId=7 and appTypeId=51)or (clientId = 7 and appTypeId = 0)or (clientGroupId
// in".
std::string opWindowWhereForAgent(int clientId, int appTypeId) {
    const std::string c = std::to_string(clientId);
    std::string where;
    where.reserve(256);
    where += "(clientId=" + c + " and appTypeId=" + std::to_string(appTypeId) + ")";
    where += "or (clientId = " + c + " and appTypeId = 0)";
    where += "or (clientGroupId in (select ACG.clientGroupId from APP_ClientGroupAssoc as ACG where clientid = " + c +
             " ) and clientId = 0 and appTypeId = 0)";
    return where;
}

std::vector<unsigned> opTypeMessageIds(int opType) {
    // The result follows the order of this table, not the value of the bits: 0x4000 stands before
    // 0x800, so opType 0x4800 gives 0x3D0008A8 and then 0x3D0008A6.
    static const struct {
        int bit;
        unsigned id;
    } kOps[] = {{0x1, 0x3D00089A},   {0x2, 0x3D00089B},   {0x4, 0x3D000218},   {0x8, 0x3D000219},
                {0x10, 0x3D00021A},  {0x20, 0x3D00021B},  {0x40, 0x3D00021C},  {0x80, 0x3D00021D},
                {0x100, 0x3D00021E}, {0x200, 0x3D0008A5}, {0x400, 0x3D0008A4}, {0x4000, 0x3D0008A8},
                {0x800, 0x3D0008A6}};
    std::vector<unsigned> ids;
    for (const auto& op : kOps)
        if (opType & op.bit) ids.push_back(op.id);
    return ids;
}

std::vector<unsigned> dayMessageIds(int daysOfWeek) {
    // The test is on the exact value. With a further bit set, as in 255, the loop below names the
    // seven days one by one.
    if (daysOfWeek == 127) return {0x3D00016F};
    std::vector<unsigned> ids;
    // The day ids are consecutive, so the bit number is the offset: daysOfWeek 0x41 gives
    // 0x3D000209 and 0x3D00020F, and 0 gives an empty list.
    for (int day = 0; day < 7; ++day)
        if (daysOfWeek & (1 << day)) ids.push_back(0x3D000209 + static_cast<unsigned>(day));
    return ids;
}

namespace {
// Keeps the parenthesis itself: "80(B1)" gives "(B1)". An empty result tells the callers that the
// build holds no "(".
std::string fromParen(const std::string& buildId) {
    const size_t at = buildId.find('(');
    return at == std::string::npos ? std::string() : buildId.substr(at);
}
}  // namespace

std::string versionText(const std::string& release, const std::string& buildId) {
    if (release.empty() || buildId.empty()) return {};
    // With a "." in the release the whole build is appended, parenthesis or not: "11.0" and
    // "80(B1)" give "11.0.80(B1)".
    if (release.find('.') != std::string::npos) return release + "." + buildId;
    const std::string tail = fromParen(buildId);
    // Here the part before the "(" is dropped: "11" and "80(B1)" give "11(B1)".
    return tail.empty() ? std::string() : release + tail;
}

std::string upgradeEntryVersion(int releaseId, const std::string& release, const std::string& buildId) {
    if (release.empty()) return {};
    // The number decides here, not the text: id 14 with "9.0" and no build gives "9.0.0".
    if (releaseId < 15) return release + "." + (buildId.empty() ? std::string("0") : buildId);
    const std::string tail = fromParen(buildId);
    if (!tail.empty()) return release + tail;
    // Without a "." find returns npos and substr keeps the whole text, so both "11.0" and "11" end
    // as "11".
    return release.substr(0, release.find('.'));
}

std::string domainIdText(int hiveCellId) {
    static const char kHex[] = "0123456789ABCDEF";
    // Unsigned, so that the shift fills with zeros and the loop ends for a negative id too: -1
    // gives "FFFFFFFF".
    unsigned value = static_cast<unsigned>(hiveCellId);
    std::string text;
    // The body runs once before the test, so 0 gives "0". Digits arrive lowest first and go in at
    // the front: 26 gives "A", then "1A".
    do {
        text.insert(text.begin(), kHex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

std::string osText(const std::string& osName, const std::string& osVersion, const std::string& platform,
                   const std::string& fallback) {
    if (osName.empty()) return fallback;
    std::string text = osName;
    if (osName.find("Windows") == std::string::npos) text += " " + osVersion;
    if (!platform.empty()) text += " " + platform;
    return text;
}

unsigned cacheStatusMessageId(int cacheStatus) {
    // The order of the tests is the precedence when several bits are set: 0xA stops here, and 0x6
    // stops at the next line.
    if (cacheStatus & 0x8) return 0x3D000171;
    if (cacheStatus & 0x2) return 0x3D000790;
    if (cacheStatus == 0) return 0x3D000173;
    if (cacheStatus & 0x4) return 0x3D00078F;
    if (cacheStatus & 0x1) return 0x3D00078E;
    // Reached when none of the four low bits is set but the value is not 0, for example 0x10.
    return 0;
}

namespace {
constexpr unsigned kNotAvailable = 0x3D000171;
}

std::vector<unsigned> activityControlMessageIds(int isAll, int backup, int restore, int prune, int auxCopy,
                                                int scheduler, int offlineCI) {
    if (isAll != 2) return {};
    // Data aging, auxiliary copy and offline content indexing have texts of
    // their own here: the catalogue's other texts of those places name
    // other things.
    std::vector<unsigned> ids{0x3D00016F};
    const struct {
        int value;
        unsigned id;
    } items[] = {{backup, 0x3D00089C},  {restore, 0x3D0000DA},   {prune, 0x3D00EB08},
                 {auxCopy, 0x3D00EB09}, {scheduler, 0x3D000355}, {offlineCI, 0x3D00EB0A}};
    // A value other than 2 is left out without a mark: backup 2, restore 1 and prune 2, with the
    // others 0, give 0x3D00016F, 0x3D00089C and 0x3D00EB08.
    for (const auto& item : items)
        if (item.value == 2) ids.push_back(item.id);
    return ids;
}

std::vector<unsigned> preemptionMessageIds(int restoreInterrupts, int backupInterrupts, int auxCopyInterrupted) {
    std::vector<unsigned> ids;
    // Compared with exactly 1, so that 0 and the -1 of an unread setting both add nothing.
    if (restoreInterrupts == 1) ids.push_back(0x3D0003AB);
    if (backupInterrupts == 1) ids.push_back(0x3D0003AC);
    if (auxCopyInterrupted == 1) ids.push_back(0x3D0003AD);
    return ids;
}

unsigned firewallRestrictionMessageId(int restrictionType) {
    return restrictionType == 0 ? 0x3D000C17 : restrictionType == 1 ? 0x3D000C18 : kNotAvailable;
}

unsigned forceSslMessageId(int forceSsl) {
    // -1 has to be tested first, because the test for non-zero would otherwise take it as a set
    // value.
    return forceSsl == -1 ? kNotAvailable : forceSsl != 0 ? 0x3D000C22 : 0x3D000C23;
}

unsigned firewallRouteMessageId(int routeType, int connectionProtocol) {
    if (routeType == 2) return 0x3D000C1D;
    // The four ids are consecutive and the range check keeps the offset within 0 to 3: route 1
    // with protocol 0 gives 0x3D000C19 + 2 = 0x3D000C1B. An offset of 4 would run into the id of
    // route 2.
    if ((routeType == 0 || routeType == 1) && (connectionProtocol == 0 || connectionProtocol == 1))
        return 0x3D000C19 + static_cast<unsigned>(routeType * 2 + connectionProtocol);
    return kNotAvailable;
}

const char* firewallProtocolName(long long protocol) {
    switch (protocol) {
        case 0:
            return "HTTP";
        case 1:
            return "HTTPS";
        case 2:
            return "HTTP Auth only";
        default:
            return "";
    }
}

PairState interfacePairState(int isActive) {
    return isActive >= 1 ? PairState{0x3D00018A, "#CCFFCC"} : PairState{0x3D00018B, "#FF99CC"};
}

const char* clientRowColour(int deleted, int backupEnabled, int restoreEnabled) {
    // Deletion is tested first, so it sets the colour whatever the two activity values are.
    if (deleted == 1) return "#CC9999";
    return backupEnabled == 2 && restoreEnabled == 2 ? "#CCFFCC" : "#FF99CC";
}

const std::vector<GlobalParamName>& globalParamNames() {
    // Built on the first call and then shared, so the returned reference stays valid until the
    // program ends.
    static const std::vector<GlobalParamName> kNames = {
        {"YV_ALERT_SENDERS_ADDRESS", "AlertSendersAddress", false},
        {"MAX_EVENTS_PARAM", "MaxEventsToKeep", true},
        {"JMNETWORKRETRYPERIOD", "JobNetworkRetryPeriod", true},
        {"JOB_ALIVE_INTERVAL_PARAM", "JobAliveCheckInterval", true},
        {"JOB_PRIORITY_PRECEDENCE_PARAM", "JobPriorityPrecedence", true},
        {"DR_NUM_FULL_BACKUPS", "DRNumberOfFullBackups", true},
        {"DR_DUMP_LOCATION_PARAM", "DRDumpLocation", false},
        {"RM_RESTORE_INTERRUPT_OTHER_JOBS", "RestoreInterruptsOtherJobs", true},
        {"RM_BACKUP_INTERRUPT_BACKUP", "BackupInterruptsBackup", true},
        {"RM_OTHER_JOBS_INTERRUPT_AUXCOPY", "OtherJobsInterruptAuxCopy", true},
    };
    return kNames;
}

const char* globalParamName(const char* constant) {
    // strcmp must not be given a null pointer. The search itself is exact and case-sensitive.
    if (!constant) return nullptr;
    for (const GlobalParamName& n : globalParamNames())
        if (std::strcmp(n.constant, constant) == 0) return n.name;
    return nullptr;
}

}  // namespace summarytexts
