// The further simulation steps of the data aging troubleshooting report:
// the extended and grace-extended retention sequences, the spool-copy,
// retention-flag, to-be-aged, disable and recording steps, the ASR, SQL-chain
// and log steps with their two batch fillers, and the further rule steps.
// Each runs one procedure on the run's transaction through the rule-step
// pattern (genRptDaRuleStep.h); only the points in which a step differs are
// written out.
#include "Db/Proc/daTsRptAgeSpoolCopies.h"
#include "Db/Proc/daTSRptApplyASRBasicCyclesRule.h"
#include "Db/Proc/daTSRptApplyCompliancePolicyRule.h"
#include "Db/Proc/daTSRptApplyDataLinkRule.h"
#include "Db/Proc/daTSRptApplyDocumentumDataRule.h"
#include "Db/Proc/daTSRptApplyExtendedAllFullRule.h"
#include "Db/Proc/daTSRptApplyExtendedDailyFullRule.h"
#include "Db/Proc/daTSRptApplyExtendedHalfYearlyFullRule.h"
#include "Db/Proc/daTSRptApplyExtendedHourlyFullRule.h"
#include "Db/Proc/daTSRptApplyExtendedMonthlyFullRule.h"
#include "Db/Proc/daTSRptApplyExtendedQuarterlyFullRule.h"
#include "Db/Proc/daTSRptApplyExtendedWeeklyFullRule.h"
#include "Db/Proc/daTSRptApplyExtendedYearlyFullRule.h"
#include "Db/Proc/daTSRptApplyGraceExtendedHalfYearlyFullRule.h"
#include "Db/Proc/daTSRptApplyGraceExtendedMonthlyFullRule.h"
#include "Db/Proc/daTSRptApplyGraceExtendedQuarterlyFullRule.h"
#include "Db/Proc/daTSRptApplyGraceExtendedWeeklyFullRule.h"
#include "Db/Proc/daTSRptApplyGraceExtendedYearlyFullRule.h"
#include "Db/Proc/daTSRptApplyIndexCopyJobRule.h"
#include "Db/Proc/daTSRptApplyLogLinkRule.h"
#include "Db/Proc/daTSRptApplyLogRetentionRule.h"
#include "Db/Proc/daTSRptApplyReferenceCopyRule.h"
#include "Db/Proc/daTSRptApplyRetainLatestBackupCopiedJobRule.h"
#include "Db/Proc/daTSRptApplySQLChainRule.h"
#include "Db/Proc/daTSRptApplySubclientDaysRule.h"
#include "Db/Proc/daTSRptApplyTrueUpJobRule.h"
#include "Db/Proc/daTSRptApplyVSAJobLinkRule.h"
#include "Db/Proc/daTSRptCalculateLogPruneTime.h"
#include "Db/Proc/daTSRptDisableToBeCopiedJobs.h"
#include "Db/Proc/daTSRptEstAgingDate.h"
#include "Db/Proc/daTSRptGetSqlChainData.h"
#include "Db/Proc/daTSRptGetSqlChainLogs.h"
#include "Db/Proc/daTSRptPopulateASRTempTbl.h"
#include "Db/Proc/daTSRptPopulateLogTempTbl.h"
#include "Db/Proc/daTSRptPopulateToBeAgedJobs.h"
#include "Db/Proc/daTSRptRecomputeRetentionFlags.h"
#include "Db/Proc/daTSRptUpdateProcessedAppCopyList.h"
#include "genReportsDataAgingTroubleShooting.h"
#include "genRptDaRuleStep.h"

using darule::RuleStepPoints;
using darule::runRuleStep;

namespace {

using Report = genReportsDataAgingTroubleShooting;

// One step of a rule sequence and the line the sequence writes when it fails.
struct SequenceStep {
    // The member pointer takes no arguments, so a sequence can hold only steps that need no pass
    // number and hand nothing back. A step such as populateToBeAgedJobs, which fills a count, does
    // not fit here.
    int (Report::*run)();
    const char* failedAt;
};

// Runs the steps in order; the first non-zero result is logged with the
// step's line under the sequence's name and returned.
template <size_t N>
int runSequence(Report& report, EvEvent& log, const char* fn, const SequenceStep (&steps)[N]) {
    // A failed step ends the sequence at once: the rules after it do not run, and its own result,
    // not a general -1, goes back to the caller. If the third of eight steps returns 7, steps four
    // to eight are left out and the sequence returns 7.
    for (const auto& s : steps) {
        const int rc = (report.*s.run)();
        if (rc != 0) {
            log.Debug(fn, "%s", s.failedAt);
            return rc;
        }
    }
    // Reached only when every step of the array returned 0, which is also what the caller needs
    // before it goes on.
    return 0;
}

}  // namespace

// ---- extended retention rules ----------------------------------------------------
int genReportsDataAgingTroubleShooting::applyExtendedRetentionRules() {
    // The rows run from top to bottom, so their order is the order of the rules: first the
    // all-full rule, then from the hourly to the yearly period. A new rule needs only its own row,
    // because runSequence takes the length from the array type. The text beside each member is
    // written by hand and must be kept equal to the member's name.
    static const SequenceStep steps[] = {
        {&Report::applyExtendedAllFullRule, "Failed at applyExtendedAllFullRule()"},
        {&Report::applyExtendedHourlyFullRule, "Failed at applyExtendedHourlyFullRule()"},
        {&Report::applyExtendedDailyFullRule, "Failed at applyExtendedDailyFullRule()"},
        {&Report::applyExtendedWeeklyFullRule, "Failed at applyExtendedWeeklyFullRule()"},
        {&Report::applyExtendedMonthlyFullRule, "Failed at applyExtendedMonthlyFullRule()"},
        {&Report::applyExtendedQuarterlyFullRule, "Failed at applyExtendedQuarterlyFullRule()"},
        {&Report::applyExtendedHalfYearlyFullRule, "Failed at applyExtendedHalfYearlyFullRule()"},
        {&Report::applyExtendedYearlyFullRule, "Failed at applyExtendedYearlyFullRule()"},
    };
    return runSequence(*this, m_event, "genReportsDataAgingTroubleShooting::applyExtendedRetentionRules", steps);
}

// Runs the grace forms of the extended rules through the same runSequence, with the same stop at
// the first failure. It starts at the weekly period: the all, hourly and daily rules have no row
// here.
int genReportsDataAgingTroubleShooting::applyGraceExtendedRetentionRules() {
    // The log name passed below differs from that of the ordinary sequence, which is how a reader
    // of the log tells which of the two stopped.
    static const SequenceStep steps[] = {
        {&Report::applyGraceExtendedWeeklyFullRule, "Failed at applyGraceExtendedWeeklyFullRule()"},
        {&Report::applyGraceExtendedMonthlyFullRule, "Failed at applyGraceExtendedMonthlyFullRule()"},
        {&Report::applyGraceExtendedQuarterlyFullRule, "Failed at applyGraceExtendedQuarterlyFullRule()"},
        {&Report::applyGraceExtendedHalfYearlyFullRule, "Failed at applyGraceExtendedHalfYearlyFullRule()"},
        {&Report::applyGraceExtendedYearlyFullRule, "Failed at applyGraceExtendedYearlyFullRule()"},
    };
    return runSequence(*this, m_event, "genReportsDataAgingTroubleShooting::applyGraceExtendedRetentionRules", steps);
}

// The pattern of the extended rules: a fixed description of the step, then one run of its
// procedure on the run's transaction. The inputs are the aging-as-of days first and 0 second, and
// the same order is used by the other extended and grace rules below.
int genReportsDataAgingTroubleShooting::applyExtendedAllFullRule() {
    // The description is built on the first call and shared by later ones, for each batch of a
    // chain. It must therefore hold nothing that belongs to one call; what changes from run to run
    // goes in as an argument of runRuleStep.
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedAllFullRule, applyExtendedAllFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyExtendedHourlyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedHourlyFullRule, applyExtendedHourlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyExtendedDailyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedDailyFullRule, applyExtendedDailyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyExtendedWeeklyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedWeeklyFullRule, applyExtendedWeeklyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyExtendedMonthlyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedMonthlyFullRule, applyExtendedMonthlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyExtendedQuarterlyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedQuarterlyFullRule, applyExtendedQuarterlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyExtendedHalfYearlyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedHalfYearlyFullRule, applyExtendedHalfYearlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyExtendedYearlyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyExtendedYearlyFullRule, applyExtendedYearlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

// The grace rules take the same two inputs as the ordinary ones, so the two sets differ only in
// the procedure and in the name that is logged.
int genReportsDataAgingTroubleShooting::applyGraceExtendedWeeklyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyGraceExtendedWeeklyFullRule, applyGraceExtendedWeeklyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyGraceExtendedMonthlyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyGraceExtendedMonthlyFullRule, applyGraceExtendedMonthlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyGraceExtendedQuarterlyFullRule() {
    static const auto step =
        DA_BASIC_STEP(DaTSRptApplyGraceExtendedQuarterlyFullRule, applyGraceExtendedQuarterlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyGraceExtendedHalfYearlyFullRule() {
    static const auto step =
        DA_BASIC_STEP(DaTSRptApplyGraceExtendedHalfYearlyFullRule, applyGraceExtendedHalfYearlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

int genReportsDataAgingTroubleShooting::applyGraceExtendedYearlyFullRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyGraceExtendedYearlyFullRule, applyGraceExtendedYearlyFullRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}

// ---- spool copies, retention flags, to-be-aged jobs -------------------------------

int genReportsDataAgingTroubleShooting::ageSpoolCopies() {
    // Written out by hand instead of going through runRuleStep, because both its failure texts and
    // its result column differ from the common pattern. generateData runs it before the first
    // chain, so a result other than 0 from here means that no chain runs at all.
    static const char* const fn = "genReportsDataAgingTroubleShooting::ageSpoolCopies";
    // Its own texts: a lower-case "error" on the database failure, and the
    // one result column is retVal.
    DaTsRptAgeSpoolCopies rec(m_dbTran.get());
    // The row is fetched only when binding the input returned 0. rc thus keeps the first error,
    // and the one test below covers both calls.
    int rc = rec.setValues(0);
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0) {
        m_event.Debug(fn, "Failed with error [%d]: [%s]", rc, rec.getErrorStr(rc));
        // Marks the failure as one of the database. The failure further down, where the procedure
        // answered with a value of its own, returns without setting this flag, so the two can be
        // told apart later.
        m_steps.databaseFailed = true;
        return rc;
    }
    // The row is read only after the fetch returned 0; before that the column holds no answer of
    // the procedure.
    const int value = rec.getDataPtr()->retVal;
    if (value != 0) {
        m_event.Debug(fn, "Failed to process spool copy jobs. Error [%d].", value);
        return value;
    }
    // As a step of generateData this must return 0 on success, since any other value ends the
    // simulation.
    return 0;
}

int genReportsDataAgingTroubleShooting::recomputeRetentionFlags() {
    // The one column is the count of jobs kept by extended rules: below 0
    // is a failure (-1), any other count is logged.
    RuleStepPoints<DaTSRptRecomputeRetentionFlags> step{"genReportsDataAgingTroubleShooting::recomputeRetentionFlags",
                                                        "DaTSRptRecomputeRetentionFlags",
                                                        &DaTSRptRecomputeRetentionFlags_t::o_numJobRetained};
    // Replaces the test of the result column, because here the column is a count and not an error
    // code. With 12 jobs kept the step succeeds and logs 12; 0 is a success too and logs a total
    // of 0; -3 goes to the failure text below.
    step.fails = [](int retained) { return retained < 0; };
    // The count itself is dropped on failure: whatever the negative number was, the result is -1
    // and the log gives no number.
    step.failure = [](EvEvent& log, const char* name, int) {
        log.Debug(name, "DaTSRptRecomputeRetentionFlags failed with unknown error!");
        return -1;
    };
    step.success = [](EvEvent& log, const char* name, const DaTSRptRecomputeRetentionFlags_t& row) {
        log.DebugLvl(7, name, "Total [%d] jobs are retained by extended retention rules!", row.o_numJobRetained);
    };
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// Hands the number of aged jobs back through agedJobs, while the return value says only whether
// the step worked. When the database call fails, take does not run and agedJobs keeps the value
// the caller gave it.
int genReportsDataAgingTroubleShooting::populateToBeAgedJobs(int& agedJobs) {
    // Not static, unlike the plain steps: take below captures agedJobs by reference. A description
    // kept between calls would go on writing to the variable of the first caller.
    RuleStepPoints<DaTSRptPopulateToBeAgedJobs> step = DA_BASIC_STEP(DaTSRptPopulateToBeAgedJobs, populateToBeAgedJobs);
    // Handed back whenever the procedure answered, before o_retVal is tested.
    step.take = [&](const DaTSRptPopulateToBeAgedJobs_t& row) { agedJobs = row.o_numJobAged; };
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// One of the rule steps a chain may name in its table. It takes 0 as its only input, so the
// aging-as-of days do not reach its procedure from here.
int genReportsDataAgingTroubleShooting::disableToBeCopiedJobs() {
    static const auto step = DA_BASIC_STEP(DaTSRptDisableToBeCopiedJobs, disableToBeCopiedJobs);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// The caller's flag is passed on as it is, as the first input and without a check of its range.
int genReportsDataAgingTroubleShooting::updateProcessedAppCopyList(int flag) {
    static const auto step = DA_BASIC_STEP(DaTSRptUpdateProcessedAppCopyList, updateProcessedAppCopyList);
    return runRuleStep(m_dbTran.get(), m_steps, step, flag, 0);
}

// ---- ASR, SQL-chain and log steps ---------------------------------------------------

int genReportsDataAgingTroubleShooting::populateASRTempTbl(int& appIdCount, int& jobCopyCount) {
    // The ASR filler has no batch size among its inputs, which fits the chain table, where ASR is
    // the chain that makes one pass instead of looping. Both counts come back through the
    // references.
    return darule::runFillerStep<DaTSRptPopulateASRTempTbl>(m_dbTran.get(), m_steps,
                                                            "genReportsDataAgingTroubleShooting::populateASRTempTbl",
                                                            "DaTSRptPopulateASRTempTbl", appIdCount, jobCopyCount, 0);
}

// Fills one batch for the log chain. It is the counterpart of populateDaTempTbl, but without a
// kind selector: the batch size is the only input the caller chooses.
int genReportsDataAgingTroubleShooting::populateDaLogTempTbl(int batchSize, int& appIdCount, int& jobCopyCount) {
    return darule::runFillerStep<DaTSRptPopulateLogTempTbl>(
        m_dbTran.get(), m_steps, "genReportsDataAgingTroubleShooting::populateDaLogTempTbl",
        "DaTSRptPopulateLogTempTbl", appIdCount, jobCopyCount, batchSize, 0);
}

// The pass number is an input of the procedure, not a loop here: the chain table lists the step
// once per pass, as ASRBasicCycles0 and ASRBasicCycles1. It goes first, before the 0.
int genReportsDataAgingTroubleShooting::applyASRBasicCyclesRule(int pass) {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyASRBasicCyclesRule, applyASRBasicCyclesRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, pass, 0);
}

// Runs after the ASR chain and just before the SQL data chain in generateData, so a failure here
// keeps that chain from starting.
int genReportsDataAgingTroubleShooting::getSqlChainData() {
    RuleStepPoints<DaTSRptGetSqlChainData> step = DA_BASIC_STEP(DaTSRptGetSqlChainData, getSqlChainData);
    // The row is left unnamed because the line needs none of its columns. The lambda captures
    // nothing, so it depends only on the log and name it is given.
    step.success = [](EvEvent& log, const char* name, const DaTSRptGetSqlChainData_t&) {
        log.Debug(name, "SQL Chain Check completed.");
    };
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays);
}

int genReportsDataAgingTroubleShooting::applySQLChainRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplySQLChainRule, applySQLChainRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// The inputs stand the other way round from the extended rules: 0 first, the aging-as-of days
// second. Copying the argument list of one of those rules would give the procedure the days in the
// wrong place.
int genReportsDataAgingTroubleShooting::applyDocumentumDataRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyDocumentumDataRule, applyDocumentumDataRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0, m_agingAsOfDays);
}

// Runs before getSqlChainLogs and the log chain in generateData. As in applyDocumentumDataRule,
// the 0 comes before the aging-as-of days.
int genReportsDataAgingTroubleShooting::calculateLogPruneTime() {
    RuleStepPoints<DaTSRptCalculateLogPruneTime> step =
        DA_BASIC_STEP(DaTSRptCalculateLogPruneTime, calculateLogPruneTime);
    // The count is logged, whatever it is, and not kept.
    step.success = [](EvEvent& log, const char* name, const DaTSRptCalculateLogPruneTime_t& row) {
        // Written at level 7, so the count shows only in a detailed log. A count of 0 is logged
        // like any other and does not stop the simulation.
        log.DebugLvl(7, name, "[%d] LOG subclients on copy are TO-BE-AGED.", row.o_numAppIdToAge);
    };
    return runRuleStep(m_dbTran.get(), m_steps, step, 0, m_agingAsOfDays);
}

// The log counterpart of getSqlChainData: the same single input, the aging-as-of days, but its
// completion line goes out at level 7 instead of through Debug.
int genReportsDataAgingTroubleShooting::getSqlChainLogs() {
    RuleStepPoints<DaTSRptGetSqlChainLogs> step = DA_BASIC_STEP(DaTSRptGetSqlChainLogs, getSqlChainLogs);
    step.success = [](EvEvent& log, const char* name, const DaTSRptGetSqlChainLogs_t&) {
        log.DebugLvl(7, name, "SQL Logs Chain Check completed.");
    };
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays);
}

// The last of the seventeen steps of generateData. It runs only when the spool copies and all
// chains returned 0, so a simulation that stopped early has no estimated dates from this step.
int genReportsDataAgingTroubleShooting::calculateEstAgingDate() {
    static const auto step = DA_BASIC_STEP(DaTSRptEstAgingDate, calculateEstAgingDate);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// A step of the chain table, so it may run once for each batch. Its order against
// applyLogRetentionRule is decided by the table and not here.
int genReportsDataAgingTroubleShooting::applyLogLinkRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyLogLinkRule, applyLogLinkRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyLogRetentionRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyLogRetentionRule, applyLogRetentionRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// ---- further rule steps --------------------------------------------------------------

int genReportsDataAgingTroubleShooting::applyDataLinkRule() {
    // This rule and the six after it, up to applyIndexCopyJobRule, give their procedures 0 as the
    // only input. A change to how the aging-as-of days are passed therefore does not touch them.
    static const auto step = DA_BASIC_STEP(DaTSRptApplyDataLinkRule, applyDataLinkRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyVSAJobLinkRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyVSAJobLinkRule, applyVSAJobLinkRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyRetainLatestBackupCopiedJobRule() {
    // The first argument names the record type of the procedure and the second the member, so both
    // have to change together when a step is copied to make a new one.
    static const auto step =
        DA_BASIC_STEP(DaTSRptApplyRetainLatestBackupCopiedJobRule, applyRetainLatestBackupCopiedJobRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyCompliancePolicyRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyCompliancePolicyRule, applyCompliancePolicyRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyReferenceCopyRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyReferenceCopyRule, applyReferenceCopyRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyTrueUpJobRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyTrueUpJobRule, applyTrueUpJobRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyIndexCopyJobRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyIndexCopyJobRule, applyIndexCopyJobRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// The one rule of this last group that takes the aging-as-of days, in the order of the extended
// rules: the days first, then 0.
int genReportsDataAgingTroubleShooting::applySubclientDaysRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplySubclientDaysRule, applySubclientDaysRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays, 0);
}
