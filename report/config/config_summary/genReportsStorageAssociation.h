// The configuration summary report (report type 7731): the configuration of
// the whole managed domain in one document, section by section, each
// section switched on by the configuration-summary options of the job.
//
// The frame (this class) and how to add a section:
//   - generateReport() reads the domain id, writes the header, runs the
//     fifteen section steps of kSteps (genReportsStorageAssociation.cpp) in
//     their fixed order, writes the notes and the timing lines.  A step is a
//     timing key, its option test, the section writer (a member returning a
//     report status: 0 wrote data, 2 nothing to show, 3 a database read
//     failed, other values other failures), how its result is read and the
//     error line logged for a failure.
//   - The result rule: a section's 0 (or, for the search-engine step, a
//     true result) makes the report's status 0, else it is 2; whatever the
//     sections return, every section runs and keeps what it wrote, and the
//     report ends with 3 when any section that ran failed on the database
//     (its status 3, a guest's recorded lookup error, a lookup error
//     recorded on this report); each failed section is logged with its
//     error line.
//   - The page: each section writer runs with its output held
//     (genRptCsSectionHold.h); a section with nothing to show that did not
//     fail leaves nothing on the page, and a report without data is its
//     criteria and the no-data line, without notes.
//   - Section writers live in one file per section group (below); every
//     section of kSteps is built.  A new section is a member in its
//     group's file (or a file for a new group) that reads rows with
//     yvdbrow::forEachRow/readOneRow/oneRowExists, writes tables with the
//     kit's column-table walker (RptColumnTable) and the writer's row
//     groups, and gives a database failure back as 3 (or
//     markSectionDatabaseError() where the section's own result cannot say
//     it, as a host whose result is read as 0 or 2).
//   - Other reports' sections (storage policies 7750, user capability 7799,
//     schedules 7711 in the management-server block, libraries 7740 in the
//     media-agent step) run through the base's one embedding road:
//     lendOutputTo(guest, 7731), the guest's writer, takeOutputBack(guest,
//     result).  Licence usage is not embedded: the management-server block
//     writes a notice in its place.
//   - Options: optionOn(n) is member n (flag1 ... flag29) of the
//     configuration-summary options (report option member 18); set and
//     non-zero is on, absent is off.  The selections of the ZudedEzaze /
//     library, client and storage-policy steps have tests of their own.
//   - Timing: with "bProfiling" (section "Reports") set, every step is
//     timed under its key on a monotonic clock (RptProfileClock; tests
//     drive their own): a "Profile" debug line per completion (a repeated
//     key only when a completion adds more than 30 whole seconds) and a
//     "ProfileFinal" line per key at the end.
//
// Source files:
//   genReportsStorageAssociation.cpp  registration, members, the driver,
//                                     option and selection tests, timing
//   genRptCsMembership.cpp            the master-group membership test of
//                                     the management server's general block
//                                     (isUserInMasterGroup)
//   genRptCsEmbedded.cpp              storage-policy and user-capability
//                                     hosts (the embedded guests)
//   genRptCsServer.cpp                management-server detail blocks,
//                                     remote update caches
//   genRptCsServerGeneral.cpp         the management-server section
//                                     (getHSInfo) and its general block
//   genRptCsUpdates.cpp               service packs and updates of the
//                                     clients, installed updates and the
//                                     update baseline of a node, the
//                                     update synchronisation of the
//                                     installed clients
//   genRptCsSettings.cpp              registry keys, data-loss prevention
//   genRptCsPrePost.cpp               pre/post commands
//   genRptCsSchedules.cpp             the task list and the schedule texts
//                                     of subclients, the global filters, the
//                                     operation windows and their formatters
//   genRptCsCompliance.cpp            compliance objects, record centres,
//                                     compliance policies, legal holds
//   genRptCsAlerts.cpp                alerts (the management server's block)
//   genRptCsMediaAgentSection.cpp     media agents with the library section
//   genRptCsIndexCaches.cpp           index caches of the media agents
//   genRptCsSearchEngines.cpp         search engines (content-index engines)
//   genRptCsIndexCacheContent.cpp     index-cache content
//   genRptCsClients.cpp               (notes on the client, agent and
//                                     subclient files)
//   genRptCsAgents.cpp                the agents of a client
//   genRptCsSubclients.cpp            the subclients of an agent
//   genRptCsClientTable.cpp           clients
//   genRptCsClientProperties.cpp      the client properties
//   genRptCsSubclientPolicies.cpp     subclient policies; the subclient
//                                     content text
//   genRptCsClientParts.cpp           the agent-type filter, global-filter
//                                     groups, the subclient-policy table head
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "CNMessageBase.h"
#include "YVSimDb.h"
#include "genReportBase.h"
#include "report/activity/rptScheduleTasks.h"

// The tick source of the timing facility: monotonic, with its ticks per
// second.  Tests put a clock of their own in (setProfileClock).
class RptCell;
struct RptGetUpdateCacheInfo_t;
struct RptGetClients_t;
struct RptGetIDAList_t;
struct RptGetRegistryKeyInfo_t;
struct GetDLPProp_t;
struct RptGetPrePostInfo_t;
struct RptGetOSType_t;
struct RptGetSubclientPolicy_t;
struct RptGetComplianceInfo_t;
struct RA2RecordCenter_t;
struct RptGetLegalHoldList_t;
struct RptGetMAList_t;
struct RptGetIdxCacheList_t;
struct RptGetIdxCacheContent_t;
// The subclient rows (genRptCsSubclients.cpp).
struct RptGetSubclientList_t;


class RptProfileClock {
public:
    virtual ~RptProfileClock() = default;
    virtual long long ticks() = 0;
    virtual long long frequency() = 0;
};

class genReportsStorageAssociation : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsStorageAssociation(unsigned long long jobId);
    ~genReportsStorageAssociation() override;

    // Header, the sections in their order, notes, timing lines.  0 when a
    // section wrote data, 2 when none did, 3 when a section that ran failed
    // on the database; GEN_REP_FILE_ERROR when the file could not be written.
    int32_t generateReport() override;

    // ---- section writers (their group's file; see the list above) ----------
    // Each returns 0 (data), 2 (nothing to show) or a failure status.
    virtual int getUpdateServicePackInfo();
    virtual int getRemoteUpdateCacheProperties();
    virtual int getScheduleList();
    virtual int getHSInfo();
    // 1: the search-engine section wrote data; 3 a database failure.
    virtual int insertFastServerInfo();
    virtual int getMAInfo();
    virtual int getIndexCacheInfo();
    virtual int getIndexCacheContent();
    virtual int getClientInfo();
    virtual int insertSubclientPolicyInfo();
    // The embedded storage-policy section (the 7750 guest): 0 written, else 2.
    virtual int getStoragePolicyInfo();
    // The embedded user capability section (the 7799 guest): its result.
    virtual int getUserInfo();
    virtual int getComplianceInfo();
    virtual int getRegistryKeyInfo();
    virtual int getPrePostInfo();
    virtual int getDLPInfo();

    // ---- software-update cells (genRptCsServer.cpp) ----------------------------
    // Cells of the remote update-cache table, one per column, in order; the
    // associated clients are a full-width row under the cache in HTML.
    RptCell getUpdCache(const RptGetUpdateCacheInfo_t& row);
    RptCell getInterface(const RptGetUpdateCacheInfo_t& row);
    RptCell getOS(const RptGetUpdateCacheInfo_t& row);
    RptCell getPlatform(const RptGetUpdateCacheInfo_t& row);
    RptCell getVersion(const RptGetUpdateCacheInfo_t& row);
    RptCell getStatus(const RptGetUpdateCacheInfo_t& row);
    RptCell getCachePath(const RptGetUpdateCacheInfo_t& row);
    RptCell getAutoSyncWithHS(const RptGetUpdateCacheInfo_t& row);
    RptCell getCacheStatus(const RptGetUpdateCacheInfo_t& row);
    RptCell getAssociatedHCMA(const RptGetUpdateCacheInfo_t& row);
    // The update-cache cell of the client table: in HTML under its own
    // sub-title (the report's mark-up), then the client's update cache as
    // data.  Always true.
    bool getUpdCacheSource(const RptGetClients_t& row, htmlMarkup& cell);
    // Whether the client takes its updates from a cache that the report's
    // user may not see (the row then names none); a question that cannot
    // be answered says so and ends the report with 3.
    bool takesUpdatesFromHiddenCache(int clientId);

    // ---- management-server detail blocks (genRptCsServer.cpp) ---------------
    // Rows of the management-server table (10 columns in HTML, one field per
    // cell in delimited text).  A database error is logged once, ends the
    // report with 3 (noteLookupError) and leaves the block as far as it got.
    // The time-zone row: nothing when the server has no time zone.
    void insertTimeZoneInfo();
    // The job-manager properties of the agent types in use, one row each
    // (merged groups shown once, platform-internal types left out).
    void insertJobProperties();
    // The firewall settings (from the first row) and one line per client.
    void insertFirewallInfo();
    // The data interface pairs the user may see under a sub-title of
    // `width` columns; 1 when a pair was written, else 0.
    int insertDataInterfacePairInfo(int width);

    // ---- management-server section (genRptCsServerGeneral.cpp) ----------------
    // The general block (for members of the master user group): the counts
    // sub-title, the 24 cells of the management server, the detail blocks,
    // the domain's operation windows and the global filters, in a table of
    // `width` columns.  Always true.
    bool insertGeneralInfo(int width);
    // The cells of the general block, each into m_cellText (the row is null
    // when the server's facts could not be read).  getDescription: null when
    // there is none; in HTML the escaped text with its links as mark-up.
    const char* getHS(const RptGetOSType_t* row);
    const char* getHostName(const RptGetOSType_t* row);
    const char* getOS(const RptGetOSType_t* row);
    const char* getHCId(const RptGetOSType_t* row);
    const char* getIPAddress(const RptGetOSType_t* row);
    const char* getMailServer(const RptGetOSType_t* row);
    const char* getSenderAddress(const RptGetOSType_t* row);
    const char* getMaxEvents(const RptGetOSType_t* row);
    const char* getJobCompletionRate(const RptGetOSType_t* row);
    const char* getRetention(const RptGetOSType_t* row);
    const char* getPreempCntrl(const RptGetOSType_t* row);
    const char* getActivityCntrl(const RptGetOSType_t* row);
    const char* getJobNetworkRetry(const RptGetOSType_t* row);
    const char* getJobAliveCheckInterval(const RptGetOSType_t* row);
    const char* getJobPrioPrecedence(const RptGetOSType_t* row);
    const char* getDRFullBackups(const RptGetOSType_t* row);
    const char* getDRDestination(const RptGetOSType_t* row);
    const char* getDRUser(const RptGetOSType_t* row);
    const char* getDRPhase2(const RptGetOSType_t* row);
    const char* getVersion(const RptGetOSType_t* row);
    const char* getInstallDir(const RptGetOSType_t* row);
    const char* getUpgradeHistory(const RptGetOSType_t* row);
    const char* getPatch(const RptGetOSType_t* row);
    const char* getDescription(const RptGetOSType_t* row);

    // ---- software updates (genRptCsUpdates.cpp) -------------------------------
    // The installed updates of a node (kind 1000 the management server, with
    // its update baseline; 1001 a client; 1002 a ZudedEzaze; other values an
    // agent type): the update list as data, the baseline as the report's
    // list mark-up around escaped names.  Returns 1.  A read that fails is a
    // lookup error of the report (3); what was read stays.
    int GetPatches(unsigned long clientId, unsigned long kind, htmlMarkup& text);
    // Appends the update baseline of a client (the agent types that are not
    // up to date) to text.
    void getUpdateBaseline(unsigned long clientId, htmlMarkup& text);
    // Catalogue id of the name of an operating-system kind of the service
    // packs (any other kind: "Unknown").
    static unsigned getPatchOSMsgId(int kind);
    // The update synchronisation: when the report has a client list (its
    // criteria select every client or clients the user may see), the
    // clients with software installed in the domain (SimGetInstalledClientsInfo,
    // mode 0), one entry per client id (0 and the management server 2 left
    // out) with its host name and update kind (2, a media agent's, when one
    // of its install records is of application type 1002 or the report's
    // media-agent list names it; else 4, a client's), each asked of the
    // patch-update client to refresh its update information.  A read that
    // fails ends the gathering (logged); the clients read so far are
    // refreshed.  Writes nothing into the report.
    void syncClientUpdates();

    // ---- registry-key cells (genRptCsSettings.cpp) ---------------------------
    RptCell getClientName(const RptGetRegistryKeyInfo_t& row);
    RptCell getRegistryKeyName(const RptGetRegistryKeyInfo_t& row);
    RptCell getRegistryKeyLocation(const RptGetRegistryKeyInfo_t& row);
    RptCell getRegistryKeyType(const RptGetRegistryKeyInfo_t& row);
    RptCell getRegistryKeyValue(const RptGetRegistryKeyInfo_t& row);
    RptCell getRegistryKeyEnabled(const RptGetRegistryKeyInfo_t& row);
    static int getClientGroupId(const RptGetRegistryKeyInfo_t& row);
    // ---- data-loss-prevention cells (genRptCsSettings.cpp) ------------------
    RptCell getClientName(const GetDLPProp_t& row);
    RptCell getDLPStolen(const GetDLPProp_t& row);
    RptCell getDLPContents(const GetDLPProp_t& row);
    RptCell getDLPFilters(const GetDLPProp_t& row);
    // A ";" list without empty items and repeats, in ascending byte order.
    static std::string sortedList(const char* list);

    // ---- pre/post-command cells (genRptCsPrePost.cpp) ------------------------
    RptCell getPrePostClient(const RptGetPrePostInfo_t& row);
    RptCell getPrePostAgent(const RptGetPrePostInfo_t& row);
    RptCell getPrePostInstance(const RptGetPrePostInfo_t& row);
    RptCell getPrePostBackupSet(const RptGetPrePostInfo_t& row);
    RptCell getPrePostSubclient(const RptGetPrePostInfo_t& row);
    RptCell getPrePostPreIfind(const RptGetPrePostInfo_t& row);
    RptCell getPrePostPostIfind(const RptGetPrePostInfo_t& row);
    RptCell getPrePostPreBackup(const RptGetPrePostInfo_t& row);
    RptCell getPrePostPostBackup(const RptGetPrePostInfo_t& row);
    RptCell getPrePostPreSnap(const RptGetPrePostInfo_t& row);
    RptCell getPrePostPostSnap(const RptGetPrePostInfo_t& row);
    RptCell getPrePostUser(const RptGetPrePostInfo_t& row);

    // ---- schedules, global filters, operation windows (genRptCsSchedules.cpp)
    // The backup schedules that apply to one subclient (ids 0: any), from
    // the task list getScheduleList loaded: the first schedule of each
    // backup level into `schedules` (under its sub-title; the not-available
    // text when none applies), later ones of the same level into `further`
    // (under its sub-title; empty when there are none).  True when a
    // schedule applies.
    // Both texts are in the report's mark-up (list items; write them with
    // the writer's mark-up road, insertData(const htmlMarkup&, ...)).
    bool getSchedules(unsigned long clientId, unsigned long backupSetId, unsigned long instanceId,
                      unsigned long appTypeId, unsigned long subclientId, htmlMarkup& schedules,
                      htmlMarkup& further);
    // Fills the nine global-filter texts (m_globalFilters, index as in
    // globalFilterText) once per report; later calls change nothing.  A
    // filter list that cannot be read is a lookup error of the report (3).
    void getGlobalFilters();
    // The global-filter text of agent family `index` (0 Windows file
    // system, 1 file-system RL, 2 Unix file system, 3 NetWare, 4 Exchange
    // mailbox, 5 Exchange RL, 6 Exchange DA, 7 content indexing, 8 NAS
    // agent): a list in the report's mark-up (<UL>...</UL> in HTML, "#"
    // items in delimited text).  Calls getGlobalFilters first.
    const htmlMarkup& globalFilterText(int index);
    // The operation windows of the domain (both ids 0: the management
    // server's rules, agent type 1000) or of one agent of a client (its
    // own, its client's and its client groups' rules): the number of rules.
    // The domain's `text` holds the rules one after another, each of four
    // fields (name, operations, days, intervals), the first three ended by
    // kOpWindowFieldEnd, the fourth by kOpWindowRuleEnd (forEachOperationWindow
    // splits them); one agent's holds a line per rule, "name; operations;
    // days; intervals".  No rule: the "no operation window" text and 0.  A
    // failed read is logged and a lookup error of the report (3).
    int getOperationWindow(std::string& text, unsigned long clientId, unsigned long appTypeId);
    // The operation-window rules themselves (the same choice of rules), one
    // per rule id in id order, its intervals joined by ", "; the operations
    // and days in the separated form when asked.  0, or the database code
    // of a failed read (the rules read so far stay; its text in errorText).
    struct OpWindowRule {
        std::string name, operations, days, intervals;
    };
    int readOperationWindowRules(unsigned long clientId, unsigned long appTypeId, bool separated,
                                 std::vector<OpWindowRule>& rules, std::string* errorText = nullptr);
    static constexpr char kOpWindowFieldEnd = '\x12';
    static constexpr char kOpWindowRuleEnd = '\x13';
    // "hh:mm AM - hh:mm PM" of a rule's times (seconds after midnight); a
    // negative time is the not-available text for its end.
    std::string getInterval(int startTime, int endTime);
    // The operations of a rule's bit set, joined by ", " (separated: ended
    // by kOpWindowFieldEnd).
    std::string getOpType(bool separated, int opType);
    // The days of a rule's bit set (127: every day), joined by ", ".
    std::string getDaysOfWeek(bool separated, int daysOfWeek);
    // The operation-window rules as the rows and cells of a table: one call
    // of `row` per rule with its four fields.
    template <class Row>
    static void forEachOperationWindow(const std::string& text, Row row) {
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find(kOpWindowRuleEnd, at);
            const std::string rule = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            std::string fields[4];
            size_t from = 0;
            for (int f = 0; f < 4; ++f) {
                const size_t stop = f < 3 ? rule.find(kOpWindowFieldEnd, from) : std::string::npos;
                fields[f] = rule.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
                if (stop == std::string::npos) break;
                from = stop + 1;
            }
            row(fields[0], fields[1], fields[2], fields[3]);
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }

    // ---- client section (genRptCsClientTable.cpp) ----------------------------
    // The heading and one block per client of the job's selection; 0, 2 when
    // there is none, 3 when the clients could not be read.
    int insertClientInfo(int width);
    void writeClientHeading(int extra);
    // One client's row and its full-width rows (`width` columns wide).
    void insertClientDetails(const RptGetClients_t& row, int width);
    // Cells of the client table: false when the cell has no value (no
    // full-width row; the not-available field in delimited text).
    bool getClient(const RptGetClients_t& row, htmlMarkup& cell);
    bool getHost(const RptGetClients_t& row, htmlMarkup& cell);
    bool getOS(const RptGetClients_t& row, htmlMarkup& cell);
    bool getPlatform(const RptGetClients_t& row, htmlMarkup& cell);
    bool getVersion(const RptGetClients_t& row, htmlMarkup& cell);
    bool getInstallDir(const RptGetClients_t& row, htmlMarkup& cell);
    bool getBackupEnabled(const RptGetClients_t& row, htmlMarkup& cell);
    bool getRestoreEnabled(const RptGetClients_t& row, htmlMarkup& cell);
    bool getAgingEnabled(const RptGetClients_t& row, htmlMarkup& cell);
    bool getLastKnownOnlineTime(const RptGetClients_t& row, htmlMarkup& cell);
    bool getJobPriority(const RptGetClients_t& row, htmlMarkup& cell);
    bool getYvdEvMgrCPort(const RptGetClients_t& row, htmlMarkup& cell);
    bool getVMList(const RptGetClients_t& row, htmlMarkup& cell);
    bool getUserGroups(const RptGetClients_t& row, htmlMarkup& cell);
    bool getPatch(const RptGetClients_t& row, htmlMarkup& cell);
    bool getProperties(const RptGetClients_t& row, htmlMarkup& cell);
    htmlMarkup enabledCell(const RptGetClients_t& row, int state);
    htmlMarkup rowSubtitle(uint32_t captionId);
    // Hook: the installed updates of a client (GetPatches, kind 1001; a
    // failed read is recorded there).
    virtual void installedUpdates(int clientId, htmlMarkup& text);
    // ---- client properties (genRptCsClientProperties.cpp) ----------------------
    // The caption of the properties column and sub-title ("Client
    // Properties").
    static constexpr uint32_t kPropertiesCaptionId = 0x3D00EEC0;
    // The rendered properties of one client (HTML or plain text) into text,
    // empty when they could not be read (logged, recorded: status 3); false
    // only when clients are not part of the report.
    bool propertiesSummary(int clientId, std::string& text);
    // The properties request of one client, the procedure's answer and its
    // cleaning (content-indexing switches left out, key-presence flags
    // set): 0 with xml the cleaned response, else non-zero with the cause.
    int readClientProperties(int clientId, std::string& xml, std::string* error);
    // Clears the key columns of a client row (the whole buffers).
    static void wipeClientKeys(RptGetClients_t& row);

    // ---- agents of a client (genRptCsAgents.cpp) -------------------------------
    // The client's block with its agents (the criteria select agent types):
    // in HTML the client's row and full-width rows (width + 1 columns, the
    // section's width under agents), then per agent the agent heading (before
    // the first agent; before every agent when option 1 lists subclients)
    // and the agent's rows (insertSubclientInfo when subclients are listed,
    // else insertIDADetails); in delimited text one line per agent that
    // begins with the client's fields.  0, or 3 when the agents or an
    // agent's operation windows could not be read (what was written stays,
    // rows and tables balanced).
    int insertIDAInfo(const RptGetClients_t& client, int width);
    // One agent: in HTML its row of cells spanning the operation-window rules
    // written (one table row per rule), then its description row; in
    // delimited text its ten fields, the line ended unless option 1 lists
    // subclients (their fields continue it).  0 or 3.
    int insertIDADetails(const RptGetClients_t& client, const RptGetIDAList_t& agent, int width);
    // Delimited text: the ten agent headings of the heading line; an agent
    // line of empty fields (a client without agents).
    void writeAgentTextHeadings();
    void insertEmptyAgentFields();
    // Cells of the agent table: the value (database texts as data, the
    // report's marks, list items and line breaks as its mark-up).
    bool getAgentType(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getVersion(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getInstallTime(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getBackupEnabled(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getRestoreEnabled(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getUserGroups(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getUserAccount(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getPatch(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getOPWindows(const RptGetIDAList_t& agent, htmlMarkup& cell);
    bool getDescription(const RptGetIDAList_t& agent, htmlMarkup& cell);
    // "11.0" with build "80": 11.0.80; "11" with "80 (SP24)": 11(SP24); "11"
    // with "80" or no build: 11.  Empty release: empty.
    static std::string releaseText(const std::string& release, const std::string& build);

    // ---- subclient-policy cells and client texts (genRptCsSubclientPolicies.cpp)
    // Cells of the subclient-policy table, one per column (marks and the
    // report's line breaks as its mark-up, every database text as data).
    htmlMarkup getSCPolicy(const RptGetSubclientPolicy_t& row);
    htmlMarkup getAgentType(const RptGetSubclientPolicy_t& row);
    htmlMarkup getAssociation(const RptGetSubclientPolicy_t& row);
    htmlMarkup getSubclient(const RptGetSubclientPolicy_t& row);
    htmlMarkup getDataSP(const RptGetSubclientPolicy_t& row);
    htmlMarkup getIndexSP(const RptGetSubclientPolicy_t& row);
    htmlMarkup getDataReader(const RptGetSubclientPolicy_t& row);
    htmlMarkup getContent(const RptGetSubclientPolicy_t& row);
    // The content of a subclient (options 12, 28, 29) with the domain's
    // global-filter text of the agent type's group when useGlobalFilter
    // holds a number above 0: 1 when a content option is on, else 0 (the
    // content then empty).  Mark-up with its data escaped in HTML.
    int getSubClientContent(std::string& content, int agentType, int subclientId, const char* useGlobalFilter);
    // The platform's kind of the last subclient policy asked (its lines
    // follow each other): asked once per policy.
    int m_lastPolicyKindId = -1;
    int m_lastPolicyKind = 0;

    // ---- subclients (genRptCsSubclients.cpp) ------------------------------------
    // The agent's row (insertIDADetails; in delimited text its fields begin
    // each line) and the agent's subclients, one row per data path of each
    // subclient the user may see (a storage policy above 1 that the user may
    // not see drops the row): the subclient's cells span its rows as
    // written, its description, content, retention and schedules follow its
    // last row.  `width` is the section's width (HTML rows are width + 1
    // columns wide under agents).  0 when a subclient row was written, 2
    // when none, 3 when the subclients or the agent's row could not be read
    // (the rows read stay; also a lookup error of the report).
    int insertSubclientInfo(const RptGetClients_t& client, const RptGetIDAList_t& agent, int width);
    // Delimited text, option 1: the subclient headings of the heading line
    // (written once): the fourteen columns, then the description and the
    // content, retention and schedule headings of the options that are on.
    void writeSubclientTextHeadings();
    // The subclient fields of a line without subclients: not available.
    void insertEmptySubclientFields();
    // The number of subclient fields of a line.
    int subclientTextFieldCount();
    // Cells of the subclient table, one per column: false when the column
    // has no value for the row (a data-path column of a subclient without
    // a data path).  Names and texts of the database are data; marks and
    // the report's line breaks its mark-up.
    bool getInstance(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getBackupSet(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getSubclient(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getLastUpdate(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getDataSize(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getDataReader(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getDataSP(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getIsDefault(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getMA(const RptGetSubclientList_t& row, htmlMarkup& cell);
    // Whether the user may not see the media agent of the row's data path.
    bool dataPathAgentHidden(const RptGetSubclientList_t& row);
    bool getLibrary(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getMasterPool(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getDrivePool(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getMAInferface(const RptGetSubclientList_t& row, htmlMarkup& cell);
    bool getClientInferface(const RptGetSubclientList_t& row, htmlMarkup& cell);
    // The subclient's description under its sub-title (HTML, addresses
    // linked); empty when it has none.
    htmlMarkup getDescription(const RptGetSubclientList_t& row);
    // The copy retention of the subclient's storage policy (option 13): the
    // rules under their sub-title and 1; the not-available text and 0 when
    // there are none; empty and 0 with the option off.
    int getSubClientCopyRetention(std::string& retention, const RptGetSubclientList_t& row);

    // ---- alerts (genRptCsAlerts.cpp) -------------------------------------------
    // The alerts the report's user may see, in a table `columns` wide: 1 when
    // it wrote the table's header, else 0.  A failed read closes the open
    // alert and is a lookup error of the report (status 3).
    int insertAlerts(int columns);
    // The channel texts of the set bits, joined by ", ".
    std::string getAlertNotifType(int channels);
    // The reporting-option texts of the set bits, joined by ", " (hours and
    // minutes of the persist and delay times).
    std::string getAlertReportCriteria(int options, int persistSeconds, int delaySeconds);
    // Appends one criterion (null: nothing) to an alert's criteria text, its
    // placeholder "<...>" replaced by the value.
    static void getAlertCriteria(std::string& criteria, const char* criterion, int value);
    // The escalation text of an alert; false when it has no escalation (no
    // row, several rows, or a failed read, which is also a lookup error).
    bool getEscAlert(std::string& text, int alertId);
    // Recipients at escalation level 2 (escalation) or 1, joined by ", ";
    // true when one was found.  A failed read is a lookup error.
    bool getAlertUser(unsigned long alertId, std::string& text, bool escalation);
    bool getAlertUserGroup(unsigned long alertId, std::string& text, bool escalation);
    bool readAlertRecipientNames(unsigned long alertId, bool escalation, bool users, std::string& text);
    bool getAlertNonTavolyUser(unsigned long alertId, std::string& text, bool escalation);
    // The entity text of a stored entity-selection tree; false when the tree
    // cannot be read.
    bool decodeXMLString(const char* xml, std::string& text);
    int decodeXMLStringForAssociationList(const CNMessageBase& node, std::string& text);

    // ---- compliance (genRptCsCompliance.cpp) -------------------------------------
    // Each writes its table when its option holds: 1 when it wrote a data
    // row, else 0.  A failed read is logged, closes the table and is a
    // database failure of the section (status 3).
    uint8_t insertTagProperties();
    uint8_t insertRecordManagementInfo();
    uint8_t insertCompliancePolicyInfo();
    uint8_t insertLegalHoldInfo();
    // Cells of the compliance-object, record-centre and legal-hold tables.
    RptCell getComplianceCategory(const RptGetComplianceInfo_t& row);
    RptCell getComplianceName(const RptGetComplianceInfo_t& row);
    RptCell getComplianceCreator(const RptGetComplianceInfo_t& row);
    RptCell getComplianceStatus(const RptGetComplianceInfo_t& row);
    RptCell getRecordCentreName(const RA2RecordCenter_t& row);
    RptCell getRecordCentreUrl(const RA2RecordCenter_t& row);
    RptCell getRecordCentreDomain(const RA2RecordCenter_t& row);
    RptCell getRecordCentreUser(const RA2RecordCenter_t& row);
    RptCell getRecordCentreDescription(const RA2RecordCenter_t& row);
    RptCell getRecordCentreStatus(const RA2RecordCenter_t& row);
    RptCell getLegalHoldName(const RptGetLegalHoldList_t& row);
    RptCell getLegalHoldStoragePolicy(const RptGetLegalHoldList_t& row);
    RptCell getLegalHoldDefaultRetention(const RptGetLegalHoldList_t& row);
    RptCell getLegalHoldExtendedRetention(const RptGetLegalHoldList_t& row);
    // The name of the user a policy's owner GUID names; false (text empty)
    // when the GUID is not of the GUID form or no user has it.
    bool getUserNameByGuid(const std::string& guid, std::string& name);
    // The name cell (nameCell) of the domain user whose `column` (a column
    // of UMUsers) holds `key`, read as `name`: the name where the report's
    // user may see him, hidden where not; a key that names no user hides no
    // one.  A check that cannot be answered hides (logged under `fn`).
    std::string userNameCell(const char* column, const std::string& key, const std::string& name, const char* fn);
    // Whether a text has the form of a GUID (hex groups 8-4-4-4-12, braces
    // allowed).
    static bool isGuidForm(const std::string& text);

    // ---- media agents (genRptCsMediaAgentSection.cpp) -------------------------
    // The media-agent rows of the section's open 27-column table: 1 once a
    // row was read, else 0; a read failure is logged and recorded
    // (markSectionDatabaseError).  Each media agent's rows are gathered and
    // written as one group: its cells span the rows written, its full-width
    // rows follow its last row.
    int insertMAInfo(int columns);
    // The cells of MAInfo, in column order.  A cell without value (no
    // description ...) is no HTML row and an empty field in delimited text.
    RptCell getMA(const RptGetMAList_t& r);
    RptCell getHost(const RptGetMAList_t& r);
    RptCell getOS(const RptGetMAList_t& r);
    RptCell getPlatform(const RptGetMAList_t& r);
    RptCell getVersion(const RptGetMAList_t& r);
    RptCell getInstallDir(const RptGetMAList_t& r);
    RptCell getStatus(const RptGetMAList_t& r);
    RptCell getUserGroups(const RptGetMAList_t& r);
    RptCell getIndexCache(const RptGetMAList_t& r);
    RptCell getIsShared(const RptGetMAList_t& r);
    RptCell getLocation(const RptGetMAList_t& r);
    RptCell getOfflineReason(const RptGetMAList_t& r);
    RptCell getJobCompletionRate(const RptGetMAList_t& r);
    RptCell getPatch(const RptGetMAList_t& r);
    RptCell getDescription(const RptGetMAList_t& r);
    RptCell getCatalogServer(const RptGetMAList_t& r);
    RptCell getMaListToCatSvr(const RptGetMAList_t& r);
    // The media-agent list's first entry marks all or names one (an empty
    // list selects nothing); the same for the library list.
    bool mediaAgentSelected() const;
    bool librarySelected() const;

    // ---- index caches (genRptCsIndexCaches.cpp) ---------------------------------
    // The sub-title, heading and rows of the index-cache table: 1 when rows
    // were read to their end, else 0; a read failure is logged and recorded.
    // A cache's rows (a new cache id, or cacheNumAP 1) are gathered: its
    // cells span the access-path rows written.
    int insertIndexCacheInfo(int columns);
    RptCell getIdxC_name(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_isShared(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_status(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_enabled(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_freeSPace(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_totalSpace(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_diskUsage(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_ageingDays(const RptGetIdxCacheList_t& r);
    RptCell getIdxC_ageingPercent(const RptGetIdxCacheList_t& r);
    RptCell getIdxAP_maHostName(const RptGetIdxCacheList_t& r);
    RptCell getIdxAP_path(const RptGetIdxCacheList_t& r);
    RptCell getIdxAP_status(const RptGetIdxCacheList_t& r);
    RptCell getIdxAP_enabled(const RptGetIdxCacheList_t& r);
    RptCell getIdxAP_userName(const RptGetIdxCacheList_t& r);
    // Online (value 1 or more) or offline; yes or no; enabled or disabled.
    std::string getOnlineOfflineBuffer(int value) const;
    std::string getYesNoBuffer(int value) const;
    std::string getEnabledDisabledBuffer(int value) const;

    // ---- index cache content (genRptCsIndexCacheContent.cpp) -------------------
    // One media agent to be asked for its index cache: client id, network
    // host name, display name.
    struct mediaAgent {
        int clientId = 0;
        std::string hostName;
        std::string displayName;
    };
    // The media agents of the selection that the user may see (all of
    // MMHost with a client id above 1 for "all"; named ones intersected with
    // the user's visible media agents unless the user sees all), then
    // insertIdxCacheContents.  1 when rows of media agents with jobs were
    // written; a database error is logged and recorded (m_idxContentFailed).
    int insertIndexCacheContent(int columns);
    // One listing per media agent and one per subclient folder, the cursor
    // rptGetIdxCacheContent once with the listing as its bound document,
    // then heading and rows; 1 when at least one media agent with jobs came
    // and the rows ended normally, else 0.
    int insertIdxCacheContents(std::vector<mediaAgent> mediaAgents);
    // The cells, each into m_cellText.
    const char* getIdxCC_MA(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_Client(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_Agent(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_Instance(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_BackupSet(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_Subclient(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_Folder(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_Cycle(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_JobId(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_BkpLevel(RptGetIdxCacheContent_t* r);
    const char* getIdxCC_Time(RptGetIdxCacheContent_t* r);
    bool m_idxContentFailed = false;

    // ---- search engines (genRptCsSearchEngines.cpp) -----------------------------
    // The JVM memory of a node's engine (property types 1027 into first,
    // 1028 into second); the caller sets the defaults 2048 and 512.  0 or the
    // database code of a failed read (the values then keep their defaults).
    int getJVMMemoryForCIEngine(unsigned long clientId, long& first, long& second);
    // The five settings of a node's engine configuration (property type
    // 1025); the caller sets the defaults.  0 or the database code.
    int getConfigPropForCIEngine(unsigned long clientId, std::string& ramBuffer, std::string& mergeFactor,
                                 std::string& timeout, std::string& streamLimit, std::string& imagePreview,
                                 int engineType);
    // The text between `tag` and the next "</" (release 15 with engine type 1:
    // the second <ramBufferSizeMB> / <mergeFactor>); empty without either.
    static std::string getValueFromConfigXML(const std::string& xml, const std::string& tag, int engineType,
                                             unsigned long releaseId);

    // ---- options and selections ------------------------------------------------
    // Member n of the configuration-summary options, set and non-zero.
    bool optionOn(int member) const;
    // Section 6: media-agent and library lists both set, and the first
    // media-agent entry marks all or names one, or the first library entry does.
    bool mediaAgentOrLibrarySelected() const;
    // Section 8: the entity selection marks every client or lists clients or
    // client groups.
    bool clientSelected() const;
    // Section 10: the storage-policy copy list's first entry marks every
    // policy or names one.
    bool storagePolicySelected() const;

    // ---- timing facility ----------------------------------------------------
    void profileEachFieldBegin(const char* key);
    void profileEachFieldEnd(const char* key);
    void printProfile();
    bool profiling() const { return m_profiling; }
    // Tests: switch the facility and drive its clock (null: the steady clock).
    void setProfiling(bool on) { m_profiling = on; }
    void setProfileClock(std::shared_ptr<RptProfileClock> clock);

    int hiveCellId() const { return m_hiveCellId; }

    // The membership test of the management server's general information:
    // whether the report's user is in user group 1 (master rights) directly
    // (UMUserGroup) or through a directory group mapped to it
    // (UMDSUserGroup).  Only a fetched row grants; no row denies (*outcome
    // RPT_LOOKUP_NO_ROW); a database error denies, is logged and recorded
    // as a lookup error of the report (status 3; *outcome
    // RPT_LOOKUP_DB_ERROR).
    bool isUserInMasterGroup(rptLookupOutcome* outcome = nullptr);

    // Whether the report's user may see storage policy `policyId`
    // (canUserSeeNode, entity type 2231), asked once per policy and report.
    // An id of 1 or less names no policy and is visible, as the subclient
    // lists print no policy name for it.  A check that cannot be answered
    // denies, is logged under `fn` and recorded as a lookup error of the
    // report (status 3).
    bool canSeeStoragePolicy(int policyId, const char* fn);
    // The same for the storage policies named `name` (a section that has
    // the name only): visible when every policy of that name is (an empty
    // name, or one that no policy bears, names nothing to hide).
    bool canSeeStoragePolicyNamed(const std::string& name, const char* fn);
    // Whether the report's user may see client `clientId` (canUserSeeNode
    // on the client), asked once per client and report, with the same
    // rules (a client named beside another one: the machines of a virtual
    // client).
    bool canSeeClient(int clientId, const char* fn);
    // The same for the clients named `name` (a stored entity that names its
    // client only): visible when every client of that name is (an empty
    // name, or one that no client bears, names nothing to hide).
    bool canSeeClientNamed(const std::string& name, const char* fn);
    // The same for a subclient (its client's visibility): what an index
    // cache holds of it.
    bool canSeeSubclient(long long subclientId, const char* fn);
    // The same for the media agents named `name` (userSeesNamed of a media
    // agent) and the libraries whose alias is `aliasName`: a subclient's
    // data path names both by name only.  User 0 sees every one unasked.
    bool canSeeMediaAgentNamed(const std::string& name, const char* fn);
    bool canSeeLibraryNamed(const std::string& aliasName, const char* fn);

protected:
    // A section that cannot say so in its result (a host read as 0 or 2)
    // records that it failed on the database; the driver ends the report
    // with 3 and logs the section's error line.
    void markSectionDatabaseError() { m_sectionDatabaseError = true; }
    // The notes go with the tables they explain: a section (or the part of
    // one) with nothing to show for the job's user leaves its table out, and
    // its notes with it.
    bool notedTableShown(NotedTable table) const override { return m_shownTables.count(table) != 0; }
    void tableShown(NotedTable table) { m_shownTables.insert(table); }
    std::set<NotedTable> m_shownTables;

    // Shared by the sections (their Parts say which).
    bool m_globalFiltersRead = false;
    int m_hiveCellId = 0;
    // The global-filter lists, in the report's mark-up (globalFilterText).
    htmlMarkup m_globalFilters[9];
    std::string m_cellText;
    std::string m_osName;
    std::string m_osPlatform;
    CNMessageBase m_taskListResp{12, 88};
    // The task list's entries (TMMsg::TaskInfo), loaded by getScheduleList,
    // and the pattern and time-zone texts of their schedules.
    std::vector<CNMessageBase> m_taskInfos;
    RptScheduleTasks m_scheduleTexts;
    // The storage policies asked in this report (visible or not; a policy
    // whose check could not be answered counts as not visible).
    std::unordered_map<int, bool> m_policyVisible;
    std::unordered_map<int, bool> m_clientVisible;
    std::unordered_map<long long, bool> m_subclientVisible;
    // canSeeMediaAgentNamed's and canSeeLibraryNamed's answers, by name.
    std::unordered_map<std::string, bool> m_mediaAgentNamedVisible, m_libraryNamedVisible;
    std::string m_lastPropertiesText;
    bool m_lastPropertiesNone = false;
    int m_lastPropertiesClientId = -1;
    // Delimited text repeats a client's fields on every line of its agents
    // and subclients, and an agent's on every line of its subclients: they
    // are read once and kept for the lines after (client: present and value
    // per field; agent: by client and agent type).
    int m_textClientId = -1;
    std::vector<std::pair<bool, htmlMarkup>> m_textClientFields;
    int m_textAgentClientId = -1;
    int m_textAgentTypeId = -1;
    std::vector<htmlMarkup> m_textAgentFields;
    // Media-agent section: the OS lookup object (made at the first lookup);
    // the other-domain answer of the current media agent; the completion
    // rate and updates of the current media agent (asked once per agent).
    std::unique_ptr<YVSimDb> m_simDb;
    bool m_maReadFailed = false;
    bool m_idxReadFailed = false;
    int m_maDomainId = -1;
    bool m_maOtherDomain = false;
    int m_maRateId = -1;
    std::string m_maRateText;
    int m_maPatchId = -1;
    htmlMarkup m_maPatch;

private:
    // canSee...Named: the rows of `Family` of that name, each by `visible`
    // (genRptCsPolicyVisibility.cpp).
    template <class Family, class Visible>
    bool everyNamedVisible(const std::string& name, const char* kind, const char* what, const char* fn,
                           Visible visible);
    bool m_profiling = false;
    std::unordered_map<std::string, long long> m_profileStart;
    std::unordered_map<std::string, long long> m_profileTotal;
    std::unordered_map<std::string, long long> m_profileCount;
    std::shared_ptr<RptProfileClock> m_clock;
    bool m_sectionDatabaseError = false;
    // The general block: a global parameter by its constant (number: a
    // whole number); false when it could not be read (the error line, or a
    // lookup error of the report for a database error; silent: no line for
    // a missing one).  A number cell (divided by divisor) into m_cellText.
    bool readServerParam(const char* constant, bool number, std::string& text, long long& value, bool silent = false);
    const char* serverNumberParam(const char* constant, long long divisor);
    // The name of a client as the report shows it: the display name when
    // the report shows display names and the row has one (the row layer
    // gives a missing one as an empty text), else the name.
    std::string displayNameOr(const char* displayName, const char* name) const {
        return displayName && *displayName ? getClientNameA(displayName, name) : std::string(name ? name : "");
    }
    // m_cellText set to the value; its text.
    const char* setCellText(const std::string& value) {
        m_cellText = value;
        return m_cellText.c_str();
    }
    htmlMarkup m_patchText;  // the installed-updates cell, in mark-up
};
