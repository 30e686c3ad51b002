// Texts of the configuration summary's management-server, update and
// operation-window cells that depend on nothing but their inputs: the
// sections call these, so the rules live and are tested in one place.
#pragma once

#include <string>
#include <vector>

namespace summarytexts {

// Where text of an agent's operation windows (APP_OpWindowRule): the rules
// of the client and agent type, of every agent of the client, and of the
// client groups that hold the client, joined without separators.
std::string opWindowWhereForAgent(int clientId, int appTypeId);

// Catalogue message ids naming the operations of an operation window's
// opType bits, in the order they are listed; other bits name nothing.
std::vector<unsigned> opTypeMessageIds(int opType);
// Catalogue message ids naming the days of daysOfWeek, Sunday (bit 0x1)
// first; all seven days (127) are named by one id.
std::vector<unsigned> dayMessageIds(int daysOfWeek);

// Version of a server or client from its release and build: "%s.%s" when
// the release holds a "."; else the release followed by the build from its
// first "(" on when the build holds one; else empty.  Empty when either
// text is empty.
std::string versionText(const std::string& release, const std::string& buildId);

// Version of one entry of the management server's upgrade history: empty
// when the release is empty; releases below 15 "%s.%s" of release and
// build, or "%s.0" without a build; later releases the release cut before
// its first ".", or, when the build holds a "(", the whole release followed
// by the build from its "(" on.
std::string upgradeEntryVersion(int releaseId, const std::string& release, const std::string& buildId);

// The managed domain's id in upper-case hexadecimal without prefix
// (255: "FF").
std::string domainIdText(int hiveCellId);

// Operating-system cell: the inventory's name alone when it holds
// "Windows", else the name, a blank and the version; then a blank and the
// platform when there is one.  An empty inventory name gives the fallback
// (the name the database recorded).
std::string osText(const std::string& osName, const std::string& osVersion, const std::string& platform,
                   const std::string& fallback);

// Catalogue message id of an update cache's state (0: no text): bit 0x8
// not available; else bit 0x2 downloading; else 0 idle; else bit 0x4;
// else bit 0x1.
unsigned cacheStatusMessageId(int cacheStatus);

// Activity-control cell: empty unless all activity is enabled (isAll 2);
// then the "all" text followed by each enabled (2) activity in this order:
// backup, restore, data aging, auxiliary copy, scheduler, offline content
// indexing.
std::vector<unsigned> activityControlMessageIds(int isAll, int backup, int restore, int prune, int auxCopy,
                                                int scheduler, int offlineCI);
// Pre-emption cell: the texts of the three interruption settings whose
// value is 1, in order (restore interrupts other jobs, backup interrupts
// backup, other jobs interrupt auxiliary copy); pass -1 for a setting that
// could not be read.
std::vector<unsigned> preemptionMessageIds(int restoreInterrupts, int backupInterrupts, int auxCopyInterrupted);

// Firewall cells.  Not available (0x3D000171) for every value the
// settings do not list, so every line keeps its cells.
unsigned firewallRestrictionMessageId(int restrictionType);
unsigned forceSslMessageId(int forceSsl);
// Route and protocol of a line; route 2 (through a proxy) gives the text
// that precedes the proxy's name.
unsigned firewallRouteMessageId(int routeType, int connectionProtocol);
// Connection protocol of the extended firewall properties; empty for a
// value without a name.
const char* firewallProtocolName(long long protocol);

// State text and line colour of a data interface pair.
struct PairState {
    unsigned messageId;
    const char* colour;
};
PairState interfacePairState(int isActive);

// Colour of a client line: deleted clients, clients with backup and
// restore enabled, others.
const char* clientRowColour(int deleted, int backupEnabled, int restoreEnabled);

// The global parameters the general block reads, by the platform's name
// constant.  The names are the settings of this installation's management
// database (QZGlobalParam.name); the demo database holds each of them.
struct GlobalParamName {
    const char* constant;  // e.g. "JMNETWORKRETRYPERIOD"
    const char* name;      // the QZGlobalParam name, e.g. "JobNetworkRetryPeriod"
    bool isNumber;
};
const std::vector<GlobalParamName>& globalParamNames();
// The QZGlobalParam name of a constant; null for an unknown constant.
const char* globalParamName(const char* constant);

}  // namespace summarytexts
