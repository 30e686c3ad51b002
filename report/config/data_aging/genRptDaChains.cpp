// The aging chains of the data aging simulation: one batch loop for all of
// them, run from the chain table below.  A chain takes the subclients on
// copy of its kind into the batch work tables a batch at a time, runs its
// rule steps on the batch, records the batch as processed and drops the
// tables; the ASR chain makes one pass.
#include "genRptDaChains.h"

#include <string>

#include "MMConfigsDB.h"
#include "genReportsDataAgingTroubleShooting.h"

namespace dachain {

namespace {

// Rows are found by position: the numeric value of a Step is its index here, so a new step needs
// its row at the same place as its enumerator. The last number repeats the pass argument that
// runChainStep hands to the member, 0 or 1, and is -1 where there is no pass. A rule run in two
// passes therefore has two rows with the same names. The final row belongs to the placeholder that
// stepsToRun replaces before a chain runs.
const StepInfo kSteps[] = {
    {"applyManualRetentionRule", "daTSRptApplyManualRetentionRule", -1},
    {"applyBasicDaysRule", "daTSRptApplyBasicDaysRule", -1},
    {"applyCycleDependencyRule", "daTSRptApplyCycleDependencyRule", -1},
    {"applyBasicCyclesRule", "daTSRptApplyBasicCyclesRule", 0},
    {"applyBasicCyclesRule", "daTSRptApplyBasicCyclesRule", 1},
    {"applyAuxCopyRule", "daTSRptApplyAuxCopyRule", -1},
    {"applyMaterializationRule", "daTSRptApplyMaterializationRule", -1},
    {"populateExtendedRetainedJobs", "daTSRptPopulateExtendedRetainedJobs", -1},
    {"applyDDBBackupRetentionRule", "daTSRptApplyDDBBackupRetentionRule", -1},
    {"applyJobBasedRetentionRule", "daTSRptApplyJobBasedRetentionRule", 0},
    {"applyJobBasedRetentionRule", "daTSRptApplyJobBasedRetentionRule", 1},
    {"applyJobDependencyRule", "daTSRptApplyJobDependencyRule", -1},
    {"applyExtendedRetentionRules", nullptr, -1},
    {"applyGraceExtendedRetentionRules", nullptr, -1},
    {"recomputeRetentionFlags", "daTSRptRecomputeRetentionFlags", -1},
    {"populateToBeAgedJobs", "daTSRptPopulateToBeAgedJobs", -1},
    {"disableToBeCopiedJobs", "daTSRptDisableToBeCopiedJobs", -1},
    {"applyASRBasicCyclesRule", "daTSRptApplyASRBasicCyclesRule", 0},
    {"applyASRBasicCyclesRule", "daTSRptApplyASRBasicCyclesRule", 1},
    {"applySQLChainRule", "daTSRptApplySQLChainRule", -1},
    {"applyDocumentumDataRule", "daTSRptApplyDocumentumDataRule", -1},
    {"applyLogLinkRule", "daTSRptApplyLogLinkRule", -1},
    {"applyLogRetentionRule", "daTSRptApplyLogRetentionRule", -1},
    {"applyDataLinkRule", "daTSRptApplyDataLinkRule", -1},
    {"applyVSAJobLinkRule", "daTSRptApplyVSAJobLinkRule", -1},
    {"applyRetainLatestBackupCopiedJobRule", "daTSRptApplyRetainLatestBackupCopiedJobRule", -1},
    {"applyCompliancePolicyRule", "daTSRptApplyCompliancePolicyRule", -1},
    {"applyReferenceCopyRule", "daTSRptApplyReferenceCopyRule", -1},
    {"applyTrueUpJobRule", "daTSRptApplyTrueUpJobRule", -1},
    {"applyIndexCopyJobRule", "daTSRptApplyIndexCopyJobRule", -1},
    {"applySubclientDaysRule", "daTSRptApplySubclientDaysRule", -1},
    {"applyBasicDaysRule", nullptr, -1},
};
// This compares the number of rows only. With 32 rows, V2DaysOrDataLink must have the value 31, so
// it has to stay the last enumerator. Two swapped rows would still compile, and the failure
// messages would then name the wrong member.
static_assert(sizeof(kSteps) / sizeof(kSteps[0]) == static_cast<size_t>(Step::V2DaysOrDataLink) + 1,
              "one entry per step, in the order of Step");

// Marks a step of the auxiliary-copy group, which stepsToRun leaves out unless the aging day
// offset is 0. The named constants keep the chain table readable where a bare true or false would
// not be.
constexpr bool kAux = true;
constexpr bool kAlways = false;
// Logged when a filler reports success but hands back a negative subclient count. The two texts
// differ in wording only, and each chain row picks the one it logs.
constexpr const char* kNegativeUpper = "PopulateDaTempTbl Failed with unknown error!";
constexpr const char* kNegativeLower = "populateDaTempTbl failed with unknown error!";

// clang-format off
// The basic rules that open the chains of the retention rules (rules, SQL,
// Documentum and VSA data), with the auxiliary-copy group's first two steps.
#define DA_BASIC_RULES                                                                          \
    {Step::ManualRetention, kAlways}, {Step::BasicDays, kAlways},                               \
    {Step::CycleDependency, kAlways}, {Step::BasicCycles0, kAlways},                            \
    {Step::AuxCopy, kAux}, {Step::Materialization, kAux}

// The rules that follow the auxiliary-copy group wherever extended retention
// rules apply.
#define DA_EXTENDED_RULES                                                                       \
    {Step::ExtendedRetainedJobs, kAlways}, {Step::ExtendedRules, kAlways},                      \
    {Step::GraceExtendedRules, kAlways}, {Step::RecomputeFlags, kAlways}

// The end of a batch in the chains with a second cycles pass.
#define DA_CYCLES_END                                                                           \
    {Step::ToBeAgedJobs, kAlways}, {Step::BasicCycles1, kAlways}, {Step::DisableToBeCopied, kAlways}

// The data chains of SQL and Documentum data differ in place 12 only.
#define DA_DATABASE_CHAIN(placeTwelve)                                                          \
    {DA_BASIC_RULES, DA_EXTENDED_RULES, {Step::ReferenceCopy, kAlways}, {placeTwelve, kAlways}, \
     {Step::DataLink, kAlways}, DA_CYCLES_END}
// clang-format on

const ChainInfo kChains[] = {
    {"ageAppIdDDBBackup",
     Filler::TempTbl,
     0x4000000LL,
     true,
     kNegativeUpper,
     false,
     {{Step::ManualRetention, kAlways},
      {Step::DDBBackupRetention, kAlways},
      {Step::AuxCopy, kAux},
      {Step::Materialization, kAux},
      {Step::ToBeAgedJobs, kAlways},
      {Step::DisableToBeCopied, kAlways}}},
    {"ageAppIdByJobs",
     Filler::TempTbl,
     0x2000000LL,
     true,
     kNegativeUpper,
     false,
     {{Step::ManualRetention, kAlways},
      {Step::JobBasedRetention0, kAlways},
      {Step::AuxCopy, kAux},
      {Step::Materialization, kAux},
      {Step::RetainLatestBackupCopiedJob, kAux},
      DA_EXTENDED_RULES,
      {Step::JobDependency, kAlways},
      {Step::VSAJobLink, kAlways},
      {Step::ToBeAgedJobs, kAlways},
      {Step::JobBasedRetention1, kAlways},
      {Step::DisableToBeCopied, kAlways}}},
    {"ageAppIdByRules",
     Filler::TempTbl,
     0LL,
     true,
     kNegativeUpper,
     false,
     {DA_BASIC_RULES,
      {Step::RetainLatestBackupCopiedJob, kAux},
      DA_EXTENDED_RULES,
      {Step::ReferenceCopy, kAlways},
      {Step::CompliancePolicy, kAlways},
      {Step::TrueUpJob, kAlways},
      {Step::SubclientDays, kAlways},
      {Step::DataLink, kAlways},
      {Step::IndexCopyJob, kAlways},
      DA_CYCLES_END}},
    {"ageAppIdASR",
     Filler::ASRTempTbl,
     0LL,
     false,
     "populateASRTempTbl failed with unknown error!",
     false,
     {{Step::ManualRetention, kAlways},
      {Step::BasicDays, kAlways},
      {Step::ASRBasicCycles0, kAlways},
      {Step::ToBeAgedJobs, kAlways},
      {Step::ASRBasicCycles1, kAlways},
      {Step::DisableToBeCopied, kAlways}}},
    {"ageAppIdSqlData", Filler::TempTbl, 0x20LL, true, kNegativeLower, false, DA_DATABASE_CHAIN(Step::SQLChain)},
    {"ageAppIdDocumentumData", Filler::TempTbl, 0x400000LL, true, kNegativeLower, false,
     DA_DATABASE_CHAIN(Step::DocumentumData)},
    {"ageAppIdLog",
     Filler::LogTempTbl,
     0LL,
     true,
     "PopulateDaLogTempTbl failed with unknown error!",
     false,
     {{Step::ManualRetention, kAlways},
      {Step::BasicDays, kAlways},
      {Step::AuxCopy, kAux},
      {Step::Materialization, kAux},
      {Step::ReferenceCopy, kAlways},
      {Step::CompliancePolicy, kAlways},
      {Step::LogLink, kAlways},
      {Step::LogRetention, kAlways},
      {Step::ToBeAgedJobs, kAlways},
      {Step::DisableToBeCopied, kAlways}}},
    {"ageAppIdVSAData",
     Filler::TempTbl,
     0x8000000LL,
     true,
     kNegativeLower,
     false,
     {DA_BASIC_RULES,
      {Step::RetainLatestBackupCopiedJob, kAux},
      DA_EXTENDED_RULES,
      {Step::ReferenceCopy, kAlways},
      {Step::VSAJobLink, kAlways},
      DA_CYCLES_END}},
    // The selector is bit 31 of a 64-bit value: positive.
    {"ageAppIdVSAV2PsuedoJobs",
     Filler::TempTbl,
     0x80000000LL,
     true,
     kNegativeLower,
     true,
     {{Step::ManualRetention, kAlways},
      {Step::V2DaysOrDataLink, kAlways},
      {Step::AuxCopy, kAux},
      {Step::Materialization, kAux},
      {Step::ToBeAgedJobs, kAlways},
      {Step::DisableToBeCopied, kAlways}}},
};
// As with the steps, only the row count is checked: nine rows, so VSAV2PsuedoJobs must be the last
// enumerator, with the value 8. The order of the rows is kept by hand, and a swap would make a
// chain run with another chain's filler, selector and steps.
static_assert(sizeof(kChains) / sizeof(kChains[0]) == static_cast<size_t>(Chain::VSAV2PsuedoJobs) + 1,
              "one entry per chain, in the order of Chain");

#undef DA_DATABASE_CHAIN
#undef DA_CYCLES_END
#undef DA_EXTENDED_RULES
#undef DA_BASIC_RULES

}  // namespace

// The reference points into a constant table that lives as long as the program, so callers may
// keep it. The argument must be a real enumerator, since it is used directly as the index.
const StepInfo& stepInfo(Step step) { return kSteps[static_cast<size_t>(step)]; }

// Gives the row that drives runAgingChain: which filler to call and with what selector, whether to
// loop, which texts to log and which steps to run. The argument is used directly as the index.
const ChainInfo& chainInfo(Chain chain) { return kChains[static_cast<size_t>(chain)]; }

// Turns the fixed step list of a chain into the list for this run, keeping the table order. For
// example, DDBBackup has six steps: with agingAsOfDays 0 all six run, with 30 the two
// auxiliary-copy steps drop out and ManualRetention, DDBBackupRetention, ToBeAgedJobs and
// DisableToBeCopied remain.
std::vector<Step> stepsToRun(Chain chain, int agingAsOfDays, int v2Switch) {
    std::vector<Step> steps;
    for (const ChainStep& s : chainInfo(chain).steps) {
        // Any offset other than 0 skips the group, a negative one included.
        if (s.auxCopyGroup && agingAsOfDays != 0) continue;
        // Only the value 1 selects the days rule; 0, 2 or any other value selects the data link
        // rule. Replacing the placeholder here means runChainStep receives a step it can run, and
        // a failure message names the member that really ran.
        if (s.step == Step::V2DaysOrDataLink)
            steps.push_back(v2Switch == 1 ? Step::BasicDays : Step::DataLink);
        else
            steps.push_back(s.step);
    }
    // The list is never empty with the present table, because every chain has steps outside the
    // auxiliary-copy group.
    return steps;
}

}  // namespace dachain

using dachain::Chain;
using dachain::Step;

namespace {
// The configuration value that readV2Switch looks up; only the VSAV2PsuedoJobs chain depends on
// it.
constexpr const char* kV2SwitchName = "DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT";
}  // namespace

// Maps one step to its member call and passes the member's result through; runAgingChain takes 0
// as success and anything else as the end of the chain. There is no default label, so a compiler
// that warns about unhandled enumerators can point out a new Step without a case.
int genReportsDataAgingTroubleShooting::runChainStep(Step step, int& agedJobs) {
    switch (step) {
        case Step::ManualRetention: return applyManualRetentionRule();
        case Step::BasicDays: return applyBasicDaysRule();
        case Step::CycleDependency: return applyCycleDependencyRule();
        case Step::BasicCycles0: return applyBasicCyclesRule(0);
        // The second pass is a separate step because the chains place it after ToBeAgedJobs, while
        // pass 0 runs near the start. The job-based and ASR cycle rules are split in the same way.
        case Step::BasicCycles1: return applyBasicCyclesRule(1);
        case Step::AuxCopy: return applyAuxCopyRule();
        case Step::Materialization: return applyMaterializationRule();
        case Step::ExtendedRetainedJobs: return populateExtendedRetainedJobs();
        case Step::DDBBackupRetention: return applyDDBBackupRetentionRule();
        case Step::JobBasedRetention0: return applyJobBasedRetentionRule(0);
        case Step::JobBasedRetention1: return applyJobBasedRetentionRule(1);
        case Step::JobDependency: return applyJobDependencyRule();
        case Step::ExtendedRules: return applyExtendedRetentionRules();
        case Step::GraceExtendedRules: return applyGraceExtendedRetentionRules();
        case Step::RecomputeFlags: return recomputeRetentionFlags();
        // The only step that is handed agedJobs, so the job count logged at the end of a batch
        // comes from here.
        case Step::ToBeAgedJobs: return populateToBeAgedJobs(agedJobs);
        case Step::DisableToBeCopied: return disableToBeCopiedJobs();
        case Step::ASRBasicCycles0: return applyASRBasicCyclesRule(0);
        case Step::ASRBasicCycles1: return applyASRBasicCyclesRule(1);
        case Step::SQLChain: return applySQLChainRule();
        case Step::DocumentumData: return applyDocumentumDataRule();
        case Step::LogLink: return applyLogLinkRule();
        case Step::LogRetention: return applyLogRetentionRule();
        case Step::DataLink: return applyDataLinkRule();
        case Step::VSAJobLink: return applyVSAJobLinkRule();
        case Step::RetainLatestBackupCopiedJob: return applyRetainLatestBackupCopiedJobRule();
        case Step::CompliancePolicy: return applyCompliancePolicyRule();
        case Step::ReferenceCopy: return applyReferenceCopyRule();
        case Step::TrueUpJob: return applyTrueUpJobRule();
        case Step::IndexCopyJob: return applyIndexCopyJobRule();
        case Step::SubclientDays: return applySubclientDaysRule();
        case Step::V2DaysOrDataLink: break;  // resolved by stepsToRun
    }
    // Reached for the placeholder, or for a value that is no enumerator: such a step is reported
    // as failed and not silently skipped.
    return GEN_REP_FAILURE;
}

// The result goes to stepsToRun as v2Switch. A failed read gives 0, the same as a stored 0, and so
// leads to the data link rule.
int genReportsDataAgingTroubleShooting::readV2Switch() {
    int value = 0;
    // Only a value that was read counts; a database error also ends the
    // report with 3.
    if (!readConfigValue(kV2SwitchName, value, "genReportsDataAgingTroubleShooting::ageAppIdVSAV2PsuedoJobs",
                         "the chain runs the data link rule"))
        return 0;
    // The stored number is returned unchanged; stepsToRun decides which values matter.
    return value;
}

// Each turn of the loop creates the work tables, fills them with one batch, runs the steps,
// records the batch and drops the tables. A looping chain ends normally when the filler finds no
// more subclients; a chain that does not loop ends after its single pass.
int genReportsDataAgingTroubleShooting::runAgingChain(Chain chain, int batchSize) {
    const dachain::ChainInfo& info = dachain::chainInfo(chain);
    // The string must stay in scope for the whole function, because fn points into its buffer and
    // every message uses it.
    const std::string fnText = std::string("genReportsDataAgingTroubleShooting::") + info.member;
    const char* const fn = fnText.c_str();
    // Read once before the loop, and only for the chain that needs it, so all batches of a run
    // follow the same rule and the other chains cause no configuration read.
    const int v2Switch = chain == Chain::VSAV2PsuedoJobs ? readV2Switch() : 0;
    const std::vector<Step> steps = dachain::stepsToRun(chain, m_agingAsOfDays, v2Switch);
    // Serves the failure message only; the call itself is chosen by the switch on the same filler
    // value below, and the two must agree.
    const char* const fillerName = info.filler == dachain::Filler::TempTbl      ? "populateDaTempTbl"
                                   : info.filler == dachain::Filler::LogTempTbl ? "populateDaLogTempTbl"
                                                                                : "populateASRTempTbl";
    int result = 0;
    int batches = 0;
    for (;;) {
        // The counters start at 0 for every batch, so the logged numbers are per batch and not
        // totals of the chain.
        int appIdCount = 0;
        int jobCopyCount = 0;
        int agedJobs = 0;
        const char* failedAt = nullptr;
        if ((result = createDaTempTbl()) != 0) {
            failedAt = "createDaTempTbl";
        } else {
            switch (info.filler) {
                case dachain::Filler::TempTbl:
                    // Only this filler takes the kind selector, which is how several chains share
                    // it. The log filler takes just the batch size, and the ASR filler takes
                    // neither.
                    result = populateDaTempTbl(batchSize, info.kindSelector, appIdCount, jobCopyCount);
                    break;
                case dachain::Filler::LogTempTbl:
                    result = populateDaLogTempTbl(batchSize, appIdCount, jobCopyCount);
                    break;
                case dachain::Filler::ASRTempTbl: result = populateASRTempTbl(appIdCount, jobCopyCount); break;
            }
            if (result != 0) failedAt = fillerName;
        }
        if (failedAt) {
            m_event.Debug(fn, "Failed at %s()", failedAt);
            break;
        }
        // The result is still 0 here, so running out of subclients counts as success, even when
        // the very first batch is empty.
        if (appIdCount == 0) break;  // none of the kind is left
        // The filler returned 0 although its count is negative, so the result has to be set by
        // hand or the caller would see success.
        if (appIdCount < 0) {
            m_event.Debug(fn, "%s", info.negativeCountText);
            result = -1;
            break;
        }
        // Every batch takes subclients on copy that no batch took before:
        // more batches than were found means the filler hands out the same
        // ones again, and the loop would not end.
        if (info.loops && ++batches > m_appIdsFound) {
            // With 5 subclients found and a batch size of 1, five batches pass and a sixth that is
            // not empty ends here. The empty batch that closes a normal run has already left the
            // loop above and is not counted.
            m_event.Debug(fn, "Batch [%d] is more than the [%d] subclients on copy found; the chain stops.", batches,
                          m_appIdsFound);
            result = -1;
            break;
        }
        // Without job copies there is nothing for the rules to work on, so the steps are skipped.
        // A count of 0 still goes on to be recorded as processed below.
        if (jobCopyCount >= 1) {
            for (Step step : steps) {
                // The first failing step ends the batch: later steps rely on their place in the
                // order, and the batch is not recorded. Both passes of a two-pass rule log the
                // same member name.
                if ((result = runChainStep(step, agedJobs)) != 0) {
                    m_event.Debug(fn, "Failed at %s()", dachain::stepInfo(step).member);
                    break;
                }
            }
            if (result != 0) break;
        }
        // A negative job-copy count is not recorded: the batch was not worked.
        if (jobCopyCount >= 0 && (result = updateProcessedAppCopyList(0)) != 0) {
            m_event.Debug(fn, "Failed at updateProcessedAppCopyList()");
            break;
        }
        // A looping chain clears its tables here because the next turn creates them again. The
        // single-pass chain, and every break out of the loop, leave them to the drop after the
        // loop.
        if (info.loops) dropDaTempTbl();
        // The flag changes the wording of the log only. agedJobs is still 0 if the steps were
        // skipped.
        if (info.countsAsAged) {
            m_event.DebugLvl(7, fn, "[%d] subclients on copy are aged.", appIdCount);
            m_event.DebugLvl(7, fn, "[%d] jobs are aged.", agedJobs);
        } else {
            m_event.DebugLvl(7, fn, "[%d] subclients on copy are processed.", appIdCount);
            m_event.DebugLvl(7, fn, "[%d] jobs are prunable.", agedJobs);
        }
        if (!info.loops) break;
    }
    // The tables of the last batch: the empty one of a normal end, the one
    // that failed, or the one pass of the ASR chain.
    if (m_dbTran) dropDaTempTbl();
    // Holds 0 after a normal end, the code of the call that failed, or -1 for a negative subclient
    // count or too many batches. The final drop does not change it.
    return result;
}

// The ageAppId members only name their chain; what sets them apart is in the chain table and, for
// one of them, the switch read in runAgingChain.
int genReportsDataAgingTroubleShooting::ageAppIdDDBBackup(int batchSize) {
    return runAgingChain(Chain::DDBBackup, batchSize);
}
int genReportsDataAgingTroubleShooting::ageAppIdByJobs(int batchSize) {
    return runAgingChain(Chain::ByJobs, batchSize);
}
int genReportsDataAgingTroubleShooting::ageAppIdByRules(int batchSize) {
    return runAgingChain(Chain::ByRules, batchSize);
}
// The batch size of 0 has no effect: this chain's filler takes no batch size, and its row makes a
// single pass.
int genReportsDataAgingTroubleShooting::ageAppIdASR() { return runAgingChain(Chain::ASR, 0); }
int genReportsDataAgingTroubleShooting::ageAppIdSqlData(int batchSize) {
    return runAgingChain(Chain::SqlData, batchSize);
}
int genReportsDataAgingTroubleShooting::ageAppIdDocumentumData(int batchSize) {
    return runAgingChain(Chain::DocumentumData, batchSize);
}
int genReportsDataAgingTroubleShooting::ageAppIdLog(int batchSize) { return runAgingChain(Chain::Log, batchSize); }
int genReportsDataAgingTroubleShooting::ageAppIdVSAData(int batchSize) {
    return runAgingChain(Chain::VSAData, batchSize);
}
// Passing this chain value is also what makes runAgingChain read the configuration switch, so the
// second step is settled anew on each call.
int genReportsDataAgingTroubleShooting::ageAppIdVSAV2PsuedoJobs(int batchSize) {
    return runAgingChain(Chain::VSAV2PsuedoJobs, batchSize);
}
