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
//   - Section writers live in one file per section group (below).  A
//     section whose issue has not landed yet is a member that writes
//     nothing and returns 2 (GEN_REP_NO_DATA).  To build one: replace the
//     member's body in its group's file (or add a file for a new group),
//     read rows with yvdbrow::forEachRow/readOneRow/oneRowExists, write
//     tables with the kit's column-table walker (RptColumnTable) and the
//     writer's row groups, and give a database failure back as 3 (or
//     markSectionDatabaseError() where the section's own result cannot say
//     it, as a host whose result is read as 0 or 2).
//   - Other reports' sections (storage policies 7750, user capability 7799,
//     and later licence 7797, schedules 7711, libraries 7740) run through
//     the base's one embedding road: lendOutputTo(guest, 7731), the guest's
//     writer, takeOutputBack(guest, result).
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
//   genRptCsServer.cpp                management server (general block and
//                                     detail blocks), software updates
//   genRptCsSettings.cpp              schedules, compliance, registry keys,
//                                     pre/post commands, data-loss prevention
//   genRptCsMediaAgentSection.cpp     media agents with the library section
//   genRptCsIndexCaches.cpp           index caches of the media agents
//   genRptCsSearchEngines.cpp         search engines (content-index engines)
//   genRptCsMediaAgents.cpp           index-cache content
//   genRptCsClients.cpp               clients, agents, subclients, subclient
//                                     policies
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "CNMessageBase.h"
#include "YVSimDb.h"
#include "genReportBase.h"

// The tick source of the timing facility: monotonic, with its ticks per
// second.  Tests put a clock of their own in (setProfileClock).
class RptCell;
struct RptGetUpdateCacheInfo_t;
struct RptGetClients_t;
struct RptGetRegistryKeyInfo_t;
struct GetDLPProp_t;
struct RptGetMAList_t;
struct RptGetIdxCacheList_t;


class RptProfileClock {
public:
    virtual ~RptProfileClock() = default;
    virtual long long ticks() = 0;
    virtual long long frequency() = 0;
};

class genReportsStorageAssociation : public genReportBase {
public:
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
    // sub-title, then the client's update cache.
    std::string getUpdCacheSource(const RptGetClients_t* row);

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

protected:
    // A section that cannot say so in its result (a host read as 0 or 2)
    // records that it failed on the database; the driver ends the report
    // with 3 and logs the section's error line.
    void markSectionDatabaseError() { m_sectionDatabaseError = true; }

    // Shared by the sections (their Parts say which).
    bool m_globalFiltersRead = false;
    int m_hiveCellId = 0;
    std::string m_globalFilters[9];
    std::string m_cellText;
    std::string m_osName;
    std::string m_osPlatform;
    CNMessageBase m_taskListResp{12, 88};
    std::string m_lastPropertiesText;
    bool m_lastPropertiesNone = false;
    int m_lastPropertiesClientId = -1;
    std::string m_lastGroupsText;
    int m_lastGroupsClientId = -1;
    std::string m_lastPatchText;
    int m_lastPatchClientId = -1;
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
    std::string m_maPatchText;

private:
    bool m_profiling = false;
    std::unordered_map<std::string, long long> m_profileStart;
    std::unordered_map<std::string, long long> m_profileTotal;
    std::unordered_map<std::string, long long> m_profileCount;
    std::shared_ptr<RptProfileClock> m_clock;
    bool m_sectionDatabaseError = false;
};
