// The aging chains of the data aging simulation as data: the rule steps a
// chain may run, and for each chain its filler, kind selector, texts and
// the order of its rule steps.  The chains run from this table
// (genRptDaChains.cpp); what a chain runs for a batch is stepsToRun.
#pragma once

#include <initializer_list>
#include <vector>

namespace dachain {

// The rule steps a chain may run.  Steps that take a pass number appear
// once per pass.  V2DaysOrDataLink is place 2 of the VSA V2 chain: the
// basic days rule when the chain's switch is 1, else the data link rule.
enum class Step {
    ManualRetention,
    BasicDays,
    CycleDependency,
    BasicCycles0,
    BasicCycles1,
    AuxCopy,
    Materialization,
    ExtendedRetainedJobs,
    DDBBackupRetention,
    JobBasedRetention0,
    JobBasedRetention1,
    JobDependency,
    ExtendedRules,
    GraceExtendedRules,
    RecomputeFlags,
    ToBeAgedJobs,
    DisableToBeCopied,
    ASRBasicCycles0,
    ASRBasicCycles1,
    SQLChain,
    DocumentumData,
    LogLink,
    LogRetention,
    DataLink,
    VSAJobLink,
    RetainLatestBackupCopiedJob,
    CompliancePolicy,
    ReferenceCopy,
    TrueUpJob,
    IndexCopyJob,
    SubclientDays,
    V2DaysOrDataLink,
};

struct StepInfo {
    const char* member;     // the member's name, as "Failed at <member>()" gives it
    const char* procedure;  // the procedure it runs (null: a sequence or a choice)
    int pass;               // the argument of the steps that take a pass, else -1
};
const StepInfo& stepInfo(Step step);

enum class Filler { TempTbl, LogTempTbl, ASRTempTbl };

struct ChainStep {
    Step step;
    bool auxCopyGroup;  // skipped, with the rest of its group, when aging as of a later day
};

struct ChainInfo {
    const char* member;
    Filler filler;
    long long kindSelector;  // the second input of populateDaTempTbl
    bool loops;              // false: one pass (ASR)
    const char* negativeCountText;
    // The two level-7 lines of a batch: "[%d] subclients on copy are aged."
    // and "[%d] jobs are aged." when true, else "... are processed." and
    // "[%d] jobs are prunable.".
    bool countsAsAged;
    std::vector<ChainStep> steps;
};

enum class Chain { DDBBackup, ByJobs, ByRules, ASR, SqlData, DocumentumData, Log, VSAData, VSAV2PsuedoJobs };
constexpr std::initializer_list<Chain> kAllChains = {Chain::DDBBackup, Chain::ByJobs,  Chain::ByRules,
                                                     Chain::ASR,       Chain::SqlData, Chain::DocumentumData,
                                                     Chain::Log,       Chain::VSAData, Chain::VSAV2PsuedoJobs};
const ChainInfo& chainInfo(Chain chain);

// The rule steps of one batch of the chain, in order: the auxiliary-copy
// group left out when agingAsOfDays is not 0, the V2 choice resolved by
// v2Switch (only 1 selects the basic days rule).
std::vector<Step> stepsToRun(Chain chain, int agingAsOfDays, int v2Switch);

}  // namespace dachain
