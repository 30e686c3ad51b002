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
//   genRptDaReasons.h / .cpp                the retention reason bits
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "genReportBase.h"

class DBtran;

class genReportsDataAgingTroubleShooting : public genReportBase {
public:
    explicit genReportsDataAgingTroubleShooting(unsigned long long jobId);
    ~genReportsDataAgingTroubleShooting() override;

    // The run: 0 success, 32 no media agent in the domain, 3 the media-agent
    // test or a configuration read failed on the database, 1 any other
    // failure, 18 a report file that could not be written whole.  Never 2: a
    // run that finds nothing still writes its report.
    int32_t generateReport() override;
    // Header, the three sections (one file each in multi-file text), notes.
    // 0, 1 when a section file cannot be started, -1 when the job table
    // fails, or the error of preparing the job rows.
    int generateLayout();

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

    // Steps 4 to 17 of the driver: the spool copies, the aging chains, the
    // SQL-chain, log and estimated-aging-date steps.  They return 0 until
    // their chains are built.
    int ageSpoolCopies();
    int ageAppIdDDBBackup(int batchSize);
    int ageAppIdByJobs(int batchSize);
    int ageAppIdByRules(int batchSize);
    int ageAppIdASR();
    int getSqlChainData();
    int ageAppIdSqlData(int batchSize);
    int ageAppIdDocumentumData(int batchSize);
    int calculateLogPruneTime();
    int getSqlChainLogs();
    int ageAppIdLog(int batchSize);
    int ageAppIdVSAData(int batchSize);
    int ageAppIdVSAV2PsuedoJobs(int batchSize);
    int calculateEstAgingDate();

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
    // The job, copy and volume rows, the job table, the pruning error codes,
    // the media tables and the reason notes: they write nothing and return 0
    // (the notes: empty) until their sections are built.
    int daTSRptJobCopyVol();
    int daTSRptOutputJobSpInfo();
    int setMMErrorCodesForPruningFailures();
    int outputMediaInfo(int recyclable);
    int printMediaColumnHeader(int recyclable);
    const char* getNotesPrunableReason(std::string& notes);

    // ---- state read by tests ---------------------------------------------------------
    // The run's transaction (null outside a run).  A test that drives the
    // steps itself sets one with setTransaction and ends it itself.
    DBtran* transaction() const { return m_dbTran.get(); }
    void setTransaction(std::unique_ptr<DBtran> tran);
    std::unique_ptr<DBtran> releaseTransaction();
    int agingAsOfDays() const { return m_agingAsOfDays; }
    const std::string& docWebSiteURL() const { return m_docWebSiteURL; }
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
    // Nothing throws out of it.  false when the commit failed.
    bool closeRun(bool commit);

    std::unique_ptr<DBtran> m_dbTran;
    int32_t m_agingAsOfDays = 0;
    int32_t m_lastOrderByClient = 0;
    std::string m_notes;
    int32_t m_jobHeaderCount = 0;
    std::string m_docWebSiteURL;
    std::map<int, std::string> m_unprunableReasonLinks;
    std::map<int, std::string> m_extendedReasonLinks;
};
