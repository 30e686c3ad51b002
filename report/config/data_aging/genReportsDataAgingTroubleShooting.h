// The data aging troubleshooting report (report types 7738 and 7739): which
// jobs of each storage-policy copy the next data aging pass would age, which
// it keeps and why.  One object is one run.  Inside a transaction of its own
// the run makes work tables (temporary tables of its connection), repeats the
// aging pass on them step by step through stored procedures, writes the
// report from what the simulation left there, drops the work tables and
// commits; any failure drops them and rolls back.
//
// The job manager's report-type table builds the class with the job id for
// both types; the base is always made for 7739, so the title, criteria,
// notes and section files are those of 7739.
//
// Source files (this folder):
//   genReportsDataAgingTroubleShooting.cpp  construction, the run, the layout
//   genRptDaWorkTables.cpp                  the four work-table batches
//   genRptDaDriver.cpp                      the simulation driver and its steps
//   genRptDaRuleSteps.cpp                   the rule-step pattern, the basic rules
//   genRptDaChains.h / .cpp                 the aging chains: step-order table, batch loop
//   genRptDaFurtherSteps.cpp                every other simulation step
//   genRptDaReasons.h / .cpp                the retention reason bits
//   genRptDaJobTable.cpp                    the job table per storage-policy copy
//   genRptDaReasonCell.cpp                  the reason cell, help links and notes
//   genRptDaMediaTables.cpp                 the pruning failure codes, the media tables
//   genRptDaPrediction.h / .cpp             the data-freed-up prediction (exported)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "genReportBase.h"
#include "genRptDaChains.h"
#include "genRptDaRuleStep.h"
#include "genRptEscape.h"

class DBtran;
struct DaTSRptGetJobInfo_t;

class genReportsDataAgingTroubleShooting : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsDataAgingTroubleShooting(unsigned long long jobId);
    ~genReportsDataAgingTroubleShooting() override;

    // The run: 0 success, 32 no media agent in the domain, 3 the media-agent
    // test, a configuration read or a step of the run failed on the
    // database, 1 any other failure, 18 a report file that could not be
    // written whole.  Never 2: a run that finds nothing still writes its
    // report.  A run that fails (1 or 3) before its header is written leaves
    // no report file.
    int32_t generateReport() override;
    // Header, the three sections (one file each in multi-file text), notes.
    // 0, 1 when a section file cannot be started, -1 when the job table
    // fails, or the error of preparing the job rows.
    int generateLayout();

    // ---- the data-freed-up prediction (genRptDaPrediction.cpp) ---------------------
    // The whole prediction on this object (made with job id 0, no report
    // options): the request checked, a transaction of its own, the media
    // agent test, the work tables, the simulation with the request, the
    // prediction document, the work tables dropped; committed on 0, else
    // rolled back, on every way out.  Results as for the exported function
    // of the same name (genRptDaPrediction.h).
    int generateDataFreedupPredictionRpt(std::string request, std::string& output);
    // Runs the prediction procedure on the run's transaction: 0 with the
    // document in `output`; the database result, the procedure's failure
    // code, or -1 for a success without a document, `output` untouched.
    int createDataFreedUpPredictionXml(std::string request, std::string& output);

    // ---- work tables -------------------------------------------------------
    // 0, or the database result (logged with its text).
    int createRptTempTbl();
    int dropRptTempTbl();
    int createDaTempTbl();
    int dropDaTempTbl();

    // ---- the simulation driver -----------------------------------------------
    // The seventeen steps in order; 0 or the first non-zero step result.
    int generateData(const std::string& request);
    // m_agingAsOfDays from the report option; always 0.
    int getAgingAsofDays();
    // 0, -1 when the procedure reports a negative count, or the database
    // result.
    int getAppIdToAge(const std::string& request);
    int populateRptTempTbl();
    // The batch filler: 0, the database result or the procedure's o_retVal;
    // the two counts are written whenever the procedure answered.
    int populateDaTempTbl(int batchSize, long long kindSelector, int& appIdCount, int& jobCopyCount);
    // The batch size of the chains: "DA_CONFIG_NUMBER_OF_APPID_TO_LOOP", 100
    // when it is missing, unreadable (a database error is also noted as a
    // lookup error: the report ends with 3) or not above 0.
    int readBatchSize();

    // The aging chains (genRptDaChains.h): 0 at their normal end, -1 when
    // the filler reports a negative subclient count or hands out more
    // batches than there are subclients on copy, otherwise the first
    // failing step's result.
    int ageAppIdDDBBackup(int batchSize);
    int ageAppIdByJobs(int batchSize);
    int ageAppIdByRules(int batchSize);
    int ageAppIdASR();
    int ageAppIdSqlData(int batchSize);
    int ageAppIdDocumentumData(int batchSize);
    int ageAppIdLog(int batchSize);
    int ageAppIdVSAData(int batchSize);
    int ageAppIdVSAV2PsuedoJobs(int batchSize);

    // ---- the other simulation steps --------------------------------------------------
    // Each runs its procedure once: 0, the database result or the
    // procedure's failure value, unchanged, except where noted.
    // Spool copies: its own lines ("Failed with error", retVal).
    int ageSpoolCopies();
    // -1 when the count of jobs kept by extended rules is negative.
    int recomputeRetentionFlags();
    // agedJobs is written whenever the procedure answered.
    int populateToBeAgedJobs(int& agedJobs);
    int disableToBeCopiedJobs();
    int updateProcessedAppCopyList(int flag);
    // The fillers of the ASR and log chains; the counts are written
    // whenever the procedure answered.
    int populateASRTempTbl(int& appIdCount, int& jobCopyCount);
    int populateDaLogTempTbl(int batchSize, int& appIdCount, int& jobCopyCount);
    int applyASRBasicCyclesRule(int pass);
    int getSqlChainData();
    int applySQLChainRule();
    int applyDocumentumDataRule();
    int calculateLogPruneTime();
    int getSqlChainLogs();
    int applyLogLinkRule();
    int applyLogRetentionRule();
    int calculateEstAgingDate();
    // The extended and grace-extended sequences: the first failing step's
    // result, after "Failed at <step>()".
    int applyExtendedRetentionRules();
    int applyGraceExtendedRetentionRules();
    int applyExtendedAllFullRule();
    int applyExtendedHourlyFullRule();
    int applyExtendedDailyFullRule();
    int applyExtendedWeeklyFullRule();
    int applyExtendedMonthlyFullRule();
    int applyExtendedQuarterlyFullRule();
    int applyExtendedHalfYearlyFullRule();
    int applyExtendedYearlyFullRule();
    int applyGraceExtendedWeeklyFullRule();
    int applyGraceExtendedMonthlyFullRule();
    int applyGraceExtendedQuarterlyFullRule();
    int applyGraceExtendedHalfYearlyFullRule();
    int applyGraceExtendedYearlyFullRule();
    int applyDataLinkRule();
    int applyVSAJobLinkRule();
    int applyRetainLatestBackupCopiedJobRule();
    int applyCompliancePolicyRule();
    int applyReferenceCopyRule();
    int applyTrueUpJobRule();
    int applyIndexCopyJobRule();
    int applySubclientDaysRule();

    // ---- the basic retention rule steps ---------------------------------------
    // Each runs its procedure once on the run's transaction: 0, the database
    // result or the procedure's o_retVal, unchanged.
    int applyManualRetentionRule();
    int applyBasicDaysRule();
    int applyCycleDependencyRule();
    int applyBasicCyclesRule(int pass);
    int applyAuxCopyRule();
    int applyMaterializationRule();
    int populateExtendedRetainedJobs();
    int applyDDBBackupRetentionRule();
    int applyJobBasedRetentionRule(int pass);
    int applyJobDependencyRule();

    // ---- layout sections ---------------------------------------------------------
    // The help-article links of the reason bits.
    void initReasonCodeLink();
    // Prepares the job, copy and volume rows of the job table: 0, the
    // database result or the procedure's o_error.
    int daTSRptJobCopyVol();
    // The job table, one block per storage-policy copy: 0; -1 when the rows
    // could not be read to their end (what was read stays, the table is
    // closed and says it is incomplete; the report ends with 3) or the copy
    // list failed before its first row (its database result then).
    int daTSRptOutputJobSpInfo();
    // The rows of one copy: 0, or -1 when they could not be read to their
    // end.  Leaves m_lastOrderByClient.
    int outputJobInfo(int copyId, const std::string& policyName, const std::string& copyName);
    // The header row of the grouping given (1: by client, else by storage).
    void printJobColumnHeader(int copyId, int orderByClient, const std::string& policyName,
                              const std::string& copyName);
    // The estimated aging cell of a job row, first match of its rules, and
    // its alignment; zoneSuffix: the job's time zone after a date.
    htmlMarkup estimatedAgingCell(const DaTSRptGetJobInfo_t& row, bool zoneSuffix, const char*& align);
    // Agent types whose indexed data has its own text.
    static bool iDaIndexSpecial(int appType);
    // ---- media tables (genRptDaMediaTables.cpp) ------------------------------------
    // Composed cells of the job and media tables.  The store and volume
    // parts are separated by "<BR>" in formats 1, 3, 4 and 13, else by ", ".
    bool storeBreaksAreHtml() const { return m_format == 1 || m_format == 3 || m_format == 4 || m_format == 13; }
    // Appends a separator of the report: raw in HTML; in delimited text what
    // the format writes in its place (a line break becomes nothing there).
    void appendSeparator(htmlMarkup& m, const std::string& separator);
    // Whether a time zone follows a date: always in HTML; in delimited text
    // unless "nskipTimeZoneInfoInDARptText" is set and not 0.
    bool timeZoneAfterDates();
    // A date of a cell without the blanks the date text ends with, so that
    // what follows it is placed by the cell's own separators.
    static std::string dateText(const char* date);
    // The time zone written after a date: in brackets, unless the zone's
    // name already opens with its bracketed offset ("(UTC-05:00) Eastern
    // Time"), which is written as it is.
    static std::string zoneText(const char* zone);
    // A date of the report with the zone it is labelled with: the date as
    // the clock of that zone (the rows give the time in UTC and the zone's
    // name).  A row without a zone, or with one the zone rules do not know,
    // gives the UTC date labelled "UTC"; a time below 1 the N/A text and no
    // label.
    struct ZonedDate {
        std::string date;
        std::string zone;
    };
    ZonedDate zonedDate(long long time, const char* zone);
    // Records the pruning failure codes of the run's volumes: 0, the
    // database result or the procedure's o_errorCode (logged; the report
    // then ends with 3).
    int setMMErrorCodesForPruningFailures();
    // The disk media table (mode 0) or the rows and totals of the
    // recyclable media table (mode 1): 0; -1 when the rows could not be
    // read to their end (what was read stays, the table is closed and says
    // it is incomplete; the report ends with 3).
    int outputMediaInfo(int mode);
    // Title and header row of a media table (mode 0 disk, 1 recyclable).
    int printMediaColumnHeader(int mode);
    // The failure cell of a disk medium: one list item per code of the
    // comma-separated list (blank and empty pieces skipped), the catalogue
    // text of the code's event message.  A value of its own: the notes
    // never see it.
    htmlMarkup getMountPathFailureReason(const char* codes);

    // ---- reason cell, help links, notes ------------------------------------------------
    // The reason cell of a job row: why it would be aged, or every reason
    // that keeps it with its help link, then the notes on agent and copy.
    htmlMarkup reasonCell(const DaTSRptGetJobInfo_t& row);
    // Adds a note to a cell: after a line break unless the cell is empty.
    static void appendData(const htmlMarkup& text, htmlMarkup& cell);
    // Adds one reason to a cell: in HTML a link to its help article (only
    // when the base URL is http or https, else the label alone) and a line
    // break; in delimited text " label , ".  kind 0: a not-prunable bit,
    // otherwise an extended retention bit.
    void appendReasonURL(const std::string& baseURL, int kind, int bit, const std::string& label, htmlMarkup& cell);
    void getnotPrunableReasonCodeLink(int bit, std::string& path) const;
    void getExtendedReasonCodeLink(int bit, std::string& path) const;
    // The notes of the reasons the reason cells of this report showed, one
    // entry per label, in the notes' order, into notes (their text) and
    // m_notesMarkup (what insertNotes writes).  A procedure of the run's
    // reason words that fails leaves them empty and the report ends with 3.
    const char* getNotesPrunableReason(std::string& notes);
    const htmlMarkup& notesMarkup() const { return m_notesMarkup; }

    // ---- state read by tests ---------------------------------------------------------
    // The run's transaction (null outside a run).  A test that drives the
    // steps itself sets one with setTransaction and ends it itself.
    DBtran* transaction() const { return m_dbTran.get(); }
    void setTransaction(std::unique_ptr<DBtran> tran);
    std::unique_ptr<DBtran> releaseTransaction();
    int agingAsOfDays() const { return m_agingAsOfDays; }
    int lastOrderByClient() const { return m_lastOrderByClient; }
    const std::string& docWebSiteURL() const { return m_docWebSiteURL; }
    // Tests that write a section without the layout set the base URL.
    void setDocWebSiteURL(const std::string& url) { m_docWebSiteURL = url; }
    const std::map<int, std::string>& unprunableReasonLinks() const { return m_unprunableReasonLinks; }
    const std::map<int, std::string>& extendedReasonLinks() const { return m_extendedReasonLinks; }

    // Test hook: while set, run inside generateData right after the run
    // work tables were filled (step 3) as one more step: its non-zero result
    // ends the simulation like a step's; it may throw, standing for a
    // failure no step reports.  Process-wide; tests set it around a run.
    using SimulationHook = std::function<int(genReportsDataAgingTroubleShooting&)>;
    static void setSimulationTestHook(SimulationHook hook);

private:
    // The closing steps of a run: drop the run work tables, then commit when
    // committed is true, else roll back; the transaction is gone afterwards.
    // Nothing throws out of it.  false when the commit failed.  fn: the
    // name its log lines carry.
    bool closeRun(bool commit, const char* fn);
    // The totals of a media table: one spanning row in HTML, one line per
    // part in delimited text.
    void writeMediaTotals(const htmlMarkup& totals, int columns);
    // A media-management configuration value, read outside the run's
    // transaction: true when it was read.  Missing: false.  A database
    // error: false, noted once as a lookup error (the report ends with 3)
    // with `fallback` saying what the run does instead.
    bool readConfigValue(const char* name, int& value, const char* fn, const std::string& fallback);
    // The V2 switch of the VSA V2 chain: the value read, else 0.
    int readV2Switch();
    // One chain from its row of the chain table; one rule step of it.
    int runAgingChain(dachain::Chain chain, int batchSize);
    int runChainStep(dachain::Step step, int& agedJobs);

    std::unique_ptr<DBtran> m_dbTran;
    // Where the steps of the run log; marked when a step could not ask the
    // database (the run then ends with 3, not 1).  Cleared where a run begins.
    darule::StepLog m_steps{m_event};
    // The layout has begun writing the report (its header): a run that fails
    // before leaves no file.
    bool m_layoutWritten = false;
    // The layout found no job row to show (the run saw no job copy the
    // report's user may see): the page is the no-data line, status 2.
    bool m_noData = false;
    int32_t m_agingAsOfDays = 0;
    // The subclients on copy that getAppIdToAge found: no chain takes more
    // batches than this.
    int32_t m_appIdsFound = 0;
    int32_t m_lastOrderByClient = 0;
    std::string m_notes;
    int32_t m_jobHeaderCount = 0;
    std::string m_docWebSiteURL;
    std::map<int, std::string> m_unprunableReasonLinks;
    std::map<int, std::string> m_extendedReasonLinks;
    htmlMarkup m_notesMarkup;
    // The reason labels (message ids) the reason cells of this report have
    // shown: the notes explain each of them.
    std::set<uint32_t> m_shownReasons;
    // Adds one reason of a cell by its label and records the label.
    void appendReason(int kind, uint32_t bit, uint32_t labelId, htmlMarkup& cell);
    // One reason word of the run from its procedure (input 0): false, with
    // the error noted for the report's status, when it could not be read.
    template <class Family, class Row>
    bool readReasonWord(int Row::*column, uint32_t& word);

    // ---- job table state (one report) ------------------------------------
    // The localised texts the rows repeat, each fetched once.
    std::map<uint32_t, std::string> m_textCache;
    // zonedDate: each zone's name as the rows give it and the name the zone
    // rules know it by (empty: none), read once per name.
    std::map<std::string, std::string> m_zoneRuleNames;
    const std::string& cachedText(uint32_t messageId);
    // The HTML table of the job table is open.
    bool m_jobTableOpen = false;
    // The management server's name for the time-zone fields, read once.
    bool m_hsNameRead = false;
    std::string m_hsName;
    // Ends the job table after a read error: groups and table closed, the
    // "incomplete" line, the error noted for the report's status.
    void endIncompleteJobTable(const char* fn, const char* what, int rc, const char* error);
};
