// The jobs in storage policy copies report (report type 7796): for the
// storage policies and copies of the selection, a summary of the data on
// each copy and per client, then the jobs each copy holds, in four lists:
// whole policies (with the jobs-per-policy option), the copies of
// extended-retention policies, the ordinary copies and the silo copies.
//
// The frame (genReportJobsInAGC.cpp) reads the selection (every policy, or
// policies and single copies), drops hidden policies unless asked for them
// and policies the user may not see, and sorts each copy into one list.  The
// summary (genRptJobsInAGCSummary.cpp) reads rptGetDataOnCopySummary and
// rptClientAuxCopySummary; the lists (genRptJobsInAGCLists.cpp) ask the
// archive manager (ArchiveManagerHS) for the jobs of a policy or copy, and
// the silo list reads archViewSILOJobsByCopy and
// archSiloedVolumesPerJobByCopy.
//
// Status: 3 when the summary, a list or one of the frame's lookups failed on
// the database (what was read is written); 2 when no list had a row (the
// no-data message); else 0.  With the summary-only option: the summary's
// status.  In multi-file text each section is a file of its own: 0 the
// summary, 1 the policy list, 2 the extended-retention list, 3 the copy
// list, 4 the silo list.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <string>
#include <vector>

#include "genReportBase.h"
#include "rptColumnTable.h"

struct JobMedia_t;
struct JobDestCopy_t;
struct JobArchCheck_t;
struct ArchiveJobId_t;
struct BkpInfoListEl_t;
struct JobInfoListEl_t;
struct ERJobInfoEl_t;
struct ArchViewSILOJobsByCopy_t;
struct RptGetDataOnCopySummary_t;
struct RptClientAuxCopySummary_t;

struct GetJobListByAGCArgs_t;

class genReportJobsInAGC : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    // One unit of work of a job list: a policy, and a copy of it (0: the
    // whole policy).
    struct cJobs {
        int32_t policyId = 0;
        int32_t copyId = 0;
        cJobs(int32_t policy, int32_t copy) : policyId(policy), copyId(copy) {}
        bool operator==(const cJobs& o) const { return policyId == o.policyId && copyId == o.copyId; }
    };
    // A copy of a policy.
    struct AGCInfo {
        int32_t id = 0;
        std::string name;
        int32_t dedupeFlags = 0;
    };
    // The four lists the frame builds.
    struct JobLists {
        std::vector<cJobs> policy, er, copy, silo;
    };

    explicit genReportJobsInAGC(unsigned long long jobId);
    ~genReportJobsInAGC() override;

    int32_t generateReport() override;

    // The policy list of the selection (hidden policies not yet dropped):
    // GEN_REP_SUCCESS, GEN_REP_NO_DATA (nothing selected) or
    // GEN_REP_DB_ERROR.  single: the (policy, copy) entries of the selection.
    int readSelection(std::vector<unsigned long>& policies, std::vector<cJobs>& single);
    // Sorts the policies (whole) and single copies into the four lists, each
    // (policy, copy) pair and each policy entry once.  GEN_REP_SUCCESS, or
    // GEN_REP_DB_ERROR when a test could not be answered (the entry is left
    // out).
    int buildLists(const std::vector<unsigned long>& policies, const std::vector<cJobs>& single, JobLists& lists);

    // Sections: GEN_REP_SUCCESS when rows were written, GEN_REP_NO_DATA when
    // none, GEN_REP_DB_ERROR after a database or archive-manager failure
    // (the open table is closed).
    int genSummary(std::vector<unsigned long>& policies);
    void noRowsLine(uint32_t messageId, int span);
    int genJobsInPolicy(std::vector<cJobs>& jobs);
    int genERJobsInOneCopy(std::vector<cJobs>& jobs);
    int genJobsInOneCopy(std::vector<cJobs>& jobs);
    void fillCopyListArgs(GetJobListByAGCArgs_t& args, bool media);
    int genSiloJobsInOneCopy(std::vector<cJobs>& jobs);

    // Drops the hidden policies (flag 0x40) from the list: 0 or the code.
    int excludeHiddenSP(std::vector<unsigned long>& policies);

    // ---- options -------------------------------------------------------------
    int getOrderByCode();
    // Writes 0 into the option message when the backup-level field is absent.
    int getBkpLevelOpt();
    int getAgedOpt();
    int getCopyFilterOpt();
    int getJobsInSPSummaryOpt();
    // The unit code of getSizeStr for the size-unit option, and the suffix
    // of the size captions.
    int getSizeUnit();
    static const char* sizeSuffix(int unit);
    void getClientIds(std::vector<int>& out, std::vector<unsigned long> selected);
    std::vector<unsigned long> selectedClientIds();

    // ---- texts and colours -----------------------------------------------------
    void fillDataStatus(long long state, char* out);
    std::string dataStatusText(long long state);
    using genReportBase::getHtmlColorByStatus;
    void getHtmlColorByStatus(int state, int verification, int jobFlags, int marked, char* out);
    void getDataVerificationInfo(htmlMarkup& out, int verificationState, int time);
    void getDataVerificationInfo(std::string& out, int verificationState, int time);
    // A verification's time (m_na when it has none), valid until the next.
    const std::string& verificationTime(int time);
    // Descriptive texts of a copy and of a policy (out: 1,024 bytes).
    bool addDataVerificationInfo(unsigned long copyId, char* out);
    bool addContentIndexInfo(unsigned long policyId, bool& enabled, char* out);

    // The status text with the symbols of the attribute bits (and of another
    // domain's job): the job cell is " id<BR>(status)" in HTML.
    htmlMarkup statusWithSymbols(long long state, long long attributes, bool otherDomain);
    // Size cells of the totals rows: the application size with its saving
    // (compressed), the size on media with its saving on media.
    void writeAppSizeCell(long long appSize, long long compressed, const char* colour, bool withTextSaving = true);
    void writeMediaSizeCell(long long appSize, long long onMedia, const char* colour);
    static std::string savingText(long long base, long long reduced);
    static void appendSaving(std::string& out, long long base, long long reduced);

    // ---- the job lists' column tables (genRptJobsInAGCLists.cpp) ----------------
    // One row of a job list: the job and what the list knows of its copy.
    template <class Job>
    struct ListRow;
    template <class Row>
    using ListColumn = RptColumn<genReportJobsInAGC, Row>;
    using PolicyRow = ListRow<BkpInfoListEl_t>;
    using CopyRow = ListRow<JobInfoListEl_t>;
    using ERRow = ListRow<ERJobInfoEl_t>;
    using SiloRow = ListRow<ArchViewSILOJobsByCopy_t>;
    // Inclusion tests.
    template <class Row>
    bool inTimeZoneFields(const ListColumn<Row>& column);
    template <class Row>
    bool inText(const ListColumn<Row>& column);
    template <class Row>
    bool inHtml(const ListColumn<Row>& column);
    template <class Row>
    bool inMedia(const ListColumn<Row>& column);
    // The extended-retention list's cells are in the job's colour.
    template <class Row>
    const char* cellJobColour(const ListColumn<Row>& column, const Row& row, const char* rowColour);
    // Cells shared by several lists.
    template <class Row> RptCell cellZoneServer(const Row& row);
    template <class Row> RptCell cellZone(const Row& row);
    template <class Row> RptCell cellPolicyName(const Row& row);
    template <class Row> RptCell cellCopyName(const Row& row);
    template <class Row> RptCell cellJobIdLead(const Row& row);
    template <class Row> RptCell cellJobStatus(const Row& row);
    template <class Row> RptCell cellAgent(const Row& row);
    template <class Row> RptCell cellInstance(const Row& row);
    template <class Row> RptCell cellBackupSet(const Row& row);
    template <class Row> RptCell cellSubclient(const Row& row);
    template <class Row> RptCell cellLevel(const Row& row);
    template <class Row> RptCell cellCounts(const Row& row);
    template <class Row> RptCell cellStart(const Row& row);
    template <class Row> RptCell cellEnd(const Row& row);
    template <class Row> RptCell cellAppSizeWithSaving(const Row& row);
    template <class Row> RptCell cellAppSize(const Row& row);
    template <class Row> RptCell cellAppSaving(const Row& row);
    template <class Row> RptCell cellMediaSize(const Row& row);
    template <class Row> RptCell cellMediaSaving(const Row& row);
    template <class Row> RptCell cellCopiedOn(const Row& row);
    template <class Row> RptCell cellRetention(const Row& row);
    template <class Row> RptCell cellMediaLabels(const Row& row);
    template <class Row> RptCell cellDestinationCopies(const Row& row);
    template <class Row> RptCell cellMarker(const Row& row);
    template <class Row> RptCell cellEncryption(const Row& row);
    template <class Row> RptCell cellExtendedRetention(const Row& row);
    template <class Row> RptCell cellSnapshot(const Row& row);
    template <class Row> RptCell cellNote(const Row& row);
    // Cells of one list.
    RptCell cellPolicyJobId(const PolicyRow& row);
    RptCell cellClientName(const PolicyRow& row);
    RptCell cellTransferred(const PolicyRow& row);
    RptCell cellPolicyRetention(const PolicyRow& row);
    RptCell cellVerificationState(const PolicyRow& row);
    RptCell cellVerifiedOn(const PolicyRow& row);
    RptCell cellJobState(const PolicyRow& row);
    RptCell cellCopyClient(const CopyRow& row);
    RptCell cellLevelUnder(const CopyRow& row);
    RptCell cellCopyTransferred(const CopyRow& row);
    RptCell cellVerification(const CopyRow& row);
    RptCell cellAgedOn(const CopyRow& row);
    RptCell cellFirstName(const ERRow& row);
    RptCell cellDestination(const ERRow& row);
    RptCell cellERLevel(const ERRow& row);
    RptCell cellAgedOrInfinite(const ERRow& row);
    RptCell cellStoreName(const SiloRow& row);
    RptCell cellSiloVolumes(const SiloRow& row);

    // ---- the summary's column tables (genRptJobsInAGCSummary.cpp) -----------------
    using SummaryCopyRow = RptGetDataOnCopySummary_t;
    using SummaryClientRow = RptClientAuxCopySummary_t;
    bool summaryTimeZoneFields(const RptColumn<genReportJobsInAGC, SummaryCopyRow>& column);
    RptRest summaryNothingToCopy(const RptColumn<genReportJobsInAGC, SummaryCopyRow>& column,
                                 const SummaryCopyRow& row, RptCell& rest);
    RptCell summaryServer(const SummaryCopyRow& row);
    RptCell summaryZone(const SummaryCopyRow& row);
    RptCell summaryPolicy(const SummaryCopyRow& row);
    RptCell summaryCopy(const SummaryCopyRow& row);
    RptCell summaryCopyType(const SummaryCopyRow& row);
    RptCell summaryJobsOnCopy(const SummaryCopyRow& row);
    RptCell summaryBytesOnCopy(const SummaryCopyRow& row);
    RptCell summaryBytesOnMedia(const SummaryCopyRow& row);
    RptCell summaryMediaSaving(const SummaryCopyRow& row);
    RptCell summaryJobsToCopy(const SummaryCopyRow& row);
    RptCell summaryBytesToCopy(const SummaryCopyRow& row);
    RptCell summaryThroughput(const SummaryCopyRow& row);
    RptCell summaryHoursToCopy(const SummaryCopyRow& row);
    RptCell summaryLastJobId(const SummaryCopyRow& row);
    RptCell summaryLastJobStart(const SummaryCopyRow& row);
    RptCell summaryLastJobStatus(const SummaryCopyRow& row);
    RptCell summaryClientGroup(const SummaryClientRow& row);
    RptCell summaryClient(const SummaryClientRow& row);
    RptCell summaryJobsOnPrimary(const SummaryClientRow& row);
    RptCell summaryBytesOfAFs(const SummaryClientRow& row);
    RptCell summaryClientBytesOnMedia(const SummaryClientRow& row);
    RptCell summaryJobsCopied(const SummaryClientRow& row);
    RptCell summaryBytesCopied(const SummaryClientRow& row);
    RptCell summaryClientJobsToCopy(const SummaryClientRow& row);
    RptCell summaryClientBytesToCopy(const SummaryClientRow& row);
    RptCell summaryRestorable(const SummaryClientRow& row);
    RptCell summaryDaysRestorable(const SummaryClientRow& row);

private:
    // Visibility, kept per run: false also when the check could not be
    // answered (then m_dbError is set).
    bool canSeePolicy(unsigned long policyId);
    bool canSeeClient(unsigned long long clientId);
    // Whether the user may see every entity of the domain (user 0 does):
    // one who may not is shown the jobs of the clients he may see alone,
    // while the copy summary counts every job on a copy, and the tables say
    // so.  Asked once per object; an unanswered check denies (m_dbError).
    bool seesEveryEntity();
    bool otherDomain(int hiveCellId);
    const std::string& clientDisplayName(long long clientId, const std::string& fallback);
    std::string sizeText(long long bytes);
    // The unit after the size captions of the run, and a caption with it.
    std::string captionUnit();
    std::string sizeCaption(uint32_t id);
    void writeTitle(uint32_t titleId, int span);
    bool timeZoneFields();
    void naCell(const char* colour, int columns = 1);
    // The lists: what each reads once, its title and header, its totals and
    // note rows.
    void beginList();
    template <class Table>
    void writeListHeader(Table& table, uint32_t titleId);
    template <class Sums>
    void writeTotalsRow(int blanks, int after, Sums sums);
    void writeNoteRow(bool second, const std::string& note, const char* colour, int span);
    RptCell appSizeWithSaving(long long appSize, long long compressed);
    std::string appSaving(long long appSize, long long compressed);
    RptCell retentionCell(long long retainTime);
    RptCell onOff(bool on);
    bool hasThroughput(const RptGetDataOnCopySummary_t& row);
    RptCell floatCell(float value);
    RptCell daysSinceCell(int time);
    const std::string& catalogueText(uint32_t id);
    // The cells the list rows repeat, each made once per list (beginList
    // empties them) and shown through RptCell::kept.
    RptCell keptText(uint32_t id);
    RptCell keptStatus(long long state, long long attributes, bool otherDomain);
    template <class Job>
    RptCell keptLevel(const Job& job, bool under);
    // The time columns of the lists, each with its string of the row's text.
    enum TimeColumn { kStartTime, kEndTime, kCopyTime, kRetainTime, kAgedTime, kVerifyTime, kTimeColumns };
    RptCell timeCell(TimeColumn column, long long time, bool big);
    // The notes and the end of the page; the status, or the file error.
    int finish(int status);
    void noteLookupError(const char* fn, const char* what, int code);

    unsigned long long m_domainId = 0;
    std::vector<unsigned long> m_policyIds;
    // The hidden storage policies the job leaves out (option 36 off): the
    // copy summary leaves out their copies as the job lists do.
    std::vector<unsigned long> m_hiddenLeftOut;
    int m_unit = 0;
    bool m_dbError = false;
    // The summary showed a row the user may see (a copy or a client).
    bool m_summaryShown = false;
    std::map<unsigned long, bool> m_policyVisible;
    std::map<unsigned long long, bool> m_clientVisible;
    int m_seesEveryEntity = -1;  // -1 not asked yet
    std::map<int, bool> m_otherDomain;
    std::map<long long, std::string> m_clientNames;
    std::map<std::string, bool> m_loggedLookups;
    std::string m_na;
    // Read once per list.
    int m_agedOption = 0;
    std::string m_on, m_off, m_hsName;
    std::string m_clientText;  // a client cell with its qualifier (kept until written)
    // Read once per summary.
    std::string m_summaryZone;
    time_t m_summaryStart = 0;
    // Catalogue texts of the cells, read once per run.
    std::unordered_map<uint32_t, std::string> m_texts;
    // Kept cells of a list: catalogue texts by id, the job status cells by
    // state, attribute symbols and domain, the verification cells without a
    // time by state, on and off, and the agent names by name (each as a
    // value of the list's format).
    std::unordered_map<uint32_t, RptCell> m_textCells;
    std::unordered_map<unsigned long long, RptCell> m_statusCells;
    std::unordered_map<int, RptCell> m_verificationCells;
    std::unordered_map<std::string, RptCell> m_agentCells;
    // Backup levels by level, agent type, level flags, operation and the
    // blank before it.
    using LevelKey = std::tuple<long long, long long, unsigned long long, long long, bool>;
    std::map<LevelKey, RptCell> m_levelCells;
    std::string m_timeTexts[kTimeColumns];
    // The time of a verification, made again for each one shown.
    std::string m_verificationTime;
    RptCell m_onCell, m_offCell;
};
