// The storage policy report (report type 7750): the storage policies of the
// managed domain and what is configured under them, section by section:
// policy properties, content indexing, the copies with their data paths,
// the copies' deduplication settings, the deduplication stores, the
// subclients associated with each copy and, with the media option, the
// media still waiting for an auxiliary copy.
//
// The job manager's report-type table creates it with the job id for 7750,
// calls generateReport() once and deletes it.  The configuration summary
// embeds it: it makes an object with its own job id, lends it its open file,
// format, locale, user and options, sets the parent type 7731 and calls
// insertStoragePolicies(its job id); the copy association section is left
// out then and no file of its own is written.
//
// The policy section reads the policies of the job (RptGetArchGroupList),
// keeps those the user may see and the options ask for, and builds the
// policy list ("<r>", one <h policyId="N" /> per policy, "</r>") that every
// later section binds as the one input of its procedure: a section shows
// only what belongs to the listed policies.
//
// Source files:
//   genReportsStoragePolicies.cpp  driver, policy and content-indexing
//                                  sections, copy chains, application lists
//   genRptSPCopies.cpp             copy table
//   genRptSPDedup.cpp              deduplication, store, association and
//                                  uncopied-media sections
//
// Cells are RptCell values: names from the database are data (escaped in
// HTML), the marks, list items, line breaks and brackets the report builds
// are its own mark-up (htmlMarkup raw pieces).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "genReportBase.h"
#include "rptSeenNames.h"
#include "rptColumnTable.h"

struct RptGetArchGroupList_t;
struct RptGetArchGroupCopyList_t;
struct RptGetContentIndexingProp_t;
struct RptGetDedupeProps_t;
struct RptGetSIStore_t;
struct RptGetCopySubclientAssociation_t;
struct GetMediaListByJobCopyEl_t;

class genReportsStoragePolicies : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsStoragePolicies(unsigned long long jobId);
    ~genReportsStoragePolicies() override;

    // Header, the sections, the notes.  Returns the report status: 0 done,
    // 2 no policy to show (no-data message), 3 a database read failed (the
    // report holds what could be read), 1 a section file could not be
    // started or the job id does not fit the procedures' 32-bit input, 32 no
    // media agent in the domain (nothing written).
    int32_t generateReport() override;

    // The sections into the report file (or one file each in multi-file
    // text).  id 0: the report's own run; id > 0: embedded, the host's job
    // id selects the policies, no association section, no files of its own.
    // The same statuses as generateReport (but 32).
    int insertStoragePolicies(long long id);

    // Sections: GEN_REP_SUCCESS, GEN_REP_NO_DATA (the policy section: no
    // policy listed) or GEN_REP_DB_ERROR.
    int insertPolicyProperties();
    int insertContentIndexingProperties();
    int insertCopyProperties();
    int insertCopyDedupInfo();
    int insertDedupeStoreInfo();
    int insertCopyAssociation();
    int insertAuxCopySourceMedia();

    // The full-width texts of a policy row: the copy chains under the
    // control host and the subclients using the policy.  False after a
    // database error (logged once; the report ends with 3).
    bool getDFMInformation(int policyId, const std::string& controlHostName, htmlMarkup& out);
    // The subclients using the policy, each as it is read ("client/agent/
    // instance/backup set/subclient"; `first` for the first), those of
    // clients the user may not see left out; `listed` counts them.  A
    // policy of many subclients makes the longest value of the page: it is
    // never held as a list of its own.
    bool forEachApp(int policyId, const std::function<void(const std::string& item, bool first)>& each,
                    int& listed);

    // The policy list the later sections bind, and the listed ids.
    const std::string& policyList() const { return m_policyList; }
    const std::vector<int>& policyIds() const { return m_policyIds; }

    // ---- cells (getters of the column tables) ------------------------------
    using PolicyRow = RptGetArchGroupList_t;
    using CopyRow = RptGetArchGroupCopyList_t;
    using CIRow = RptGetContentIndexingProp_t;
    using DedupRow = RptGetDedupeProps_t;
    using AssocRow = RptGetCopySubclientAssociation_t;
    using MediaRow = GetMediaListByJobCopyEl_t;

    RptCell policyName(const PolicyRow& r);
    RptCell incrPolicyName(const PolicyRow& r);
    RptCell userGroups(const PolicyRow& r);
    RptCell maxStreams(const PolicyRow& r);
    RptCell incrPolicyEnabled(const PolicyRow& r);
    RptCell hiddenFlag(const PolicyRow& r);
    RptCell managedDiskFlag(const PolicyRow& r);
    RptCell contentIndexingFlag(const PolicyRow& r);
    RptCell singleInstanceFlag(const PolicyRow& r);
    RptCell dedupCopyFlag(const PolicyRow& r);
    RptCell snapCopyFlag(const PolicyRow& r);
    RptCell legalHoldFlag(const PolicyRow& r);
    RptCell timeZone(const PolicyRow& r);
    // The copy chains and the list under a policy's row (a full-width row
    // across `columns` in HTML, a line in delimited text).
    void writePolicyFullWidth(const PolicyRow& r, int columns);
    bool otherDomainPolicy(const RptColumn<genReportsStoragePolicies, PolicyRow>& c, const PolicyRow& r, RptCell& cell);

    RptCell ciPolicy(const CIRow& r);
    RptCell ciServer(const CIRow& r);
    RptCell ciSourceCopy(const CIRow& r);
    RptCell ciEnabled(const CIRow& r);
    RptCell ciDeferredDays(const CIRow& r);
    RptCell ciRetentionDays(const CIRow& r);
    RptCell ciMinDocSize(const CIRow& r);
    RptCell ciMaxDocSize(const CIRow& r);
    RptCell ciIncludedTypes(const CIRow& r);
    RptCell ciExcludedTypes(const CIRow& r);
    RptCell ciDescription(const CIRow& r);

    // The copy table's getters (aSP).
    RptCell getSP(const CopyRow& r);
    RptCell getCopy(const CopyRow& r);
    RptCell getCopyType(const CopyRow& r);
    RptCell getSourceCopy(const CopyRow& r);
    RptCell getIsCopyActive(const CopyRow& r);
    RptCell getEffectiveDate(const CopyRow& r);
    RptCell getAuxCopyEndDate(const CopyRow& r);
    RptCell getEncryption(const CopyRow& r);
    RptCell getCombineToNStreams(const CopyRow& r);
    RptCell getMultiplexingFactor(const CopyRow& r);
    RptCell getAllowParallelCopy(const CopyRow& r);
    RptCell getValidPeriod(const CopyRow& r);
    RptCell getMedia(const CopyRow& r);
    RptCell getIsDefault(const CopyRow& r);
    RptCell getMA(const CopyRow& r);
    RptCell getLibrary(const CopyRow& r);
    RptCell getScratchPool(const CopyRow& r);
    RptCell getMasterPool(const CopyRow& r);
    RptCell getDrivePool(const CopyRow& r);
    RptCell getHWEncryption(const CopyRow& r);
    RptCell getHWCompression(const CopyRow& r);
    RptCell getRetention(const CopyRow& r);
    RptCell getMediaRefreshInfo(const CopyRow& r);
    RptCell getSelectiveCopy(const CopyRow& r);
    RptCell getDataPath(const CopyRow& r);
    bool mediaOption(const RptColumn<genReportsStoragePolicies, CopyRow>& c);
    bool textOnly(const RptColumn<genReportsStoragePolicies, CopyRow>& c);
    bool otherDomainCopy(const RptColumn<genReportsStoragePolicies, CopyRow>& c, const CopyRow& r, RptCell& cell);
    RptRest copyWithoutDataPath(const RptColumn<genReportsStoragePolicies, CopyRow>& c, const CopyRow& r,
                                RptCell& rest);

    RptCell ddPolicy(const DedupRow& r);
    RptCell ddCopy(const DedupRow& r);
    RptCell ddGlobalPolicy(const DedupRow& r);
    RptCell ddBlockSize(const DedupRow& r);
    RptCell ddOldestObject(const DedupRow& r);
    RptCell ddMode(const DedupRow& r);
    RptCell ddStoreCompression(const DedupRow& r);
    RptCell ddClientSide(const DedupRow& r);
    RptCell ddDatabaseType(const DedupRow& r);
    RptCell ddSealingRule(const DedupRow& r);
    RptCell ddSiloCopy(const DedupRow& r);
    RptCell ddSilosInCache(const DedupRow& r);
    RptCell ddSiloBackup(const DedupRow& r);
    RptCell ddSiloRestoreMA(const DedupRow& r);
    RptCell ddSiloRestoreDest(const DedupRow& r);

    RptCell asPolicy(const AssocRow& r);
    RptCell asCopy(const AssocRow& r);
    RptCell asClient(const AssocRow& r);
    RptCell asAppType(const AssocRow& r);
    RptCell asInstance(const AssocRow& r);
    RptCell asBackupSet(const AssocRow& r);
    RptCell asSubclient(const AssocRow& r);
    RptRest asAll(const RptColumn<genReportsStoragePolicies, AssocRow>& c, const AssocRow& r, RptCell& rest);

    RptCell umPolicy(const MediaRow& r);
    RptCell umCopy(const MediaRow& r);
    RptCell umJobs(const MediaRow& r);
    RptCell umMedia(const MediaRow& r);
    RptCell umLibrary(const MediaRow& r);
    RptCell umGroup(const MediaRow& r);
    RptCell umSize(const MediaRow& r);

    // Texts of the store table (also for tests of the rules).
    std::string sealingRuleText(const DedupRow& r);
    static std::string savingText(long long application, long long toBeFreed, long long store);

private:
    // The flag texts, the not-available text, the catalogue texts of a run.
    RptCell flag(bool on);
    RptCell na();
    RptCell msg(uint32_t id);
    // A mark after a name ("<SUP>mark</SUP>" in HTML, "(mark)" in text),
    // with a "," mark before every mark after the first.
    void addMark(htmlMarkup& text, uint32_t markId, bool& first);
    // "<U>caption</U>:" in HTML, "(caption) " in text.
    htmlMarkup subtitle(uint32_t captionId);
    std::string sizeText(long long bytes);
    // The caption of a size column with the unit of its values when the
    // values carry none ("(Bytes)" in comma-separated text, "(MB)", "(GB)").
    std::string sizeCaption(uint32_t captionId);
    // A table's title (outside clean text) and a header row of the given
    // captions (texts).
    void writeCaptions(uint32_t titleId, const std::vector<std::string>& captions);
    // The line break of the report ("<BR>" in HTML, a blank in text).
    htmlMarkup& lineBreak(htmlMarkup& text);
    // Starts the section's file in a multi-file run: GEN_REP_SUCCESS, or
    // GEN_REP_FAILURE when it could not be started.
    int startSection(int fileIndex);
    // The section's title row (outside clean text) and header of a table.
    template <class Table>
    void writeHeader(Table& table, uint32_t titleId) {
        if (m_clean)
            table.writeHeader();
        else
            table.writeHeaderWithTitle(titleId);
    }
    void writeStoreRow(const RptGetSIStore_t& r, bool newStore);
    void noDataMessage();
    // The sections below the policy table read their rows by policy, for no
    // report job: what the user may not see of a policy it may see is left
    // out here.  A subclient of a client the user may not see is no row; the
    // name of a media agent, library (with its pools) or content-indexing
    // server it may not see is left empty.
    RptSeenNames m_seen{*this};

    std::string m_policyList;
    std::vector<int> m_policyIds;
    int m_selectionJobId = 0;
    bool m_embedded = false;
    bool m_mediaOption = false;
    bool m_appListOption = false;
    bool m_hiddenOption = false;
    bool m_specialOption = false;
    bool m_clean = false;
    // The policy row in progress: of another domain.
    bool m_policyExternal = false;
    // Copy table: the copy of the row in progress and whether it is another
    // domain's.
    int m_lastCopyId = 0;
    int m_blankedCopyId = 0;
    // The copy's cells that a lookup answers (retention, media, selective
    // copy), read once per copy: delimited text writes them on every line of
    // the copy's data paths.
    struct CopyLookups {
        int copyId = 0;
        bool retentionRead = false, mediaRead = false, selectiveRead = false;
        RptCell retention, media, selective;
    } m_copyLookups;
    CopyLookups& lookupsOf(int copyId);
    std::string m_notAvailable;
    std::string m_on;
    std::string m_off;
};
