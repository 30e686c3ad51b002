// The ten basic retention rule steps of the data aging simulation, each one
// stored procedure on the run's transaction through the rule-step pattern
// (genRptDaRuleStep.h).  They differ only in family and inputs.
#include "Db/Proc/daTSRptApplyAuxCopyRule.h"
#include "Db/Proc/daTSRptApplyBasicCyclesRule.h"
#include "Db/Proc/daTSRptApplyBasicDaysRule.h"
#include "Db/Proc/daTSRptApplyCycleDependencyRule.h"
#include "Db/Proc/daTSRptApplyDDBBackupRetentionRule.h"
#include "Db/Proc/daTSRptApplyJobBasedRetentionRule.h"
#include "Db/Proc/daTSRptApplyJobDependencyRule.h"
#include "Db/Proc/daTSRptApplyManualRetentionRule.h"
#include "Db/Proc/daTSRptApplyMaterializationRule.h"
#include "Db/Proc/daTSRptPopulateExtendedRetainedJobs.h"
#include "genReportsDataAgingTroubleShooting.h"
#include "genRptDaRuleStep.h"

using darule::RuleStepPoints;
using darule::runRuleStep;

// Binds, runs and fetches in one call, and returns 0 when o_retVal is 0. An o_retVal of 5 is
// logged as "DaTSRptApplyManualRetentionRule failed with Error [5]" and returned as 5. A database
// error also returns non-zero, so only m_steps.databaseFailed tells the two apart.
int genReportsDataAgingTroubleShooting::applyManualRetentionRule() {
    // Built on the first call and then shared by all objects of the class, so it must hold nothing
    // that belongs to one run; transaction, log and inputs are passed on each call. The second
    // macro argument only becomes log text, so the compiler does not notice a wrong member name.
    static const auto step = DA_BASIC_STEP(DaTSRptApplyManualRetentionRule, applyManualRetentionRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyBasicDaysRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyBasicDaysRule, applyBasicDaysRule);
    // The day value is read from the member at each call, so it must be set before this step runs.
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays);
}

int genReportsDataAgingTroubleShooting::applyCycleDependencyRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyCycleDependencyRule, applyCycleDependencyRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyBasicCyclesRule(int pass) {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyBasicCyclesRule, applyBasicCyclesRule);
    // Both inputs are plain ints bound by position: swapping them would still compile.
    return runRuleStep(m_dbTran.get(), m_steps, step, pass, 0);
}

int genReportsDataAgingTroubleShooting::applyAuxCopyRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyAuxCopyRule, applyAuxCopyRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyMaterializationRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyMaterializationRule, applyMaterializationRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::populateExtendedRetainedJobs() {
    // The macro leaves the take and success hooks empty, so only o_retVal is read from the row and
    // a success logs nothing.
    static const auto step = DA_BASIC_STEP(DaTSRptPopulateExtendedRetainedJobs, populateExtendedRetainedJobs);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

int genReportsDataAgingTroubleShooting::applyDDBBackupRetentionRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyDDBBackupRetentionRule, applyDDBBackupRetentionRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}

// The pass number goes to the procedure unchecked, ahead of the constant 0.
int genReportsDataAgingTroubleShooting::applyJobBasedRetentionRule(int pass) {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyJobBasedRetentionRule, applyJobBasedRetentionRule);
    return runRuleStep(m_dbTran.get(), m_steps, step, pass, 0);
}

int genReportsDataAgingTroubleShooting::applyJobDependencyRule() {
    static const auto step = DA_BASIC_STEP(DaTSRptApplyJobDependencyRule, applyJobDependencyRule);
    // With no failure test of its own, the step treats a negative o_retVal such as -1 as a failure
    // too.
    return runRuleStep(m_dbTran.get(), m_steps, step, 0);
}
