// The retention reason bits (genRptDaReasons.h).
#include "genRptDaReasons.h"

namespace dareason {

const ReasonBit kReasonBits[] = {
    {kManualRetention, "applyManualRetentionRule", "a user retains the job by hand and the retention has not run out",
     0x3D0002CA, 0x3D0002CA, 0x3D0002E5},
    // The reason cell's message of this bit depends on the agent (the ASR
    // one here, the only agent the model sets it for); no notes entry.
    {kASRCycles, "applyASRBasicCyclesRule", "the job belongs to the newest cycles that rebuild the system (ASR)",
     0x3D000ED0, 0, 0},
    {kDaysNotMet, "applyBasicDaysRule", "the copy's retention days are not met on the aging-as-of day", 0x3D0002CC,
     0x3D0002CC, 0x3D0002E7},
    {kCyclesNotMet, "applyBasicCyclesRule", "the job belongs to the newest full-backup cycles the copy keeps",
     0x3D0002CB, 0x3D0002CB, 0x3D0002E6},
    // Extended retention: the extended retention word names the rules; the
    // reason cell and the notes explain those bits.
    {kExtendedRetention, "populateExtendedRetainedJobs", "extended retention rules of the copy keep the job", 0, 0, 0},
    {kCycleDependency, "applyCycleDependencyRule", "a retained later job of the same cycle needs the job", 0x3D0002CE,
     0x3D0002CE, 0x3D0002EA},
    {kAuxCopyPending, "applyAuxCopyRule", "a secondary copy fed by the job's copy has not copied the job yet",
     0x3D0002CD, 0x3D0002CD, 0x3D0002E8},
    {kMaterializationPending, "applyMaterializationRule", "the job's materialization on the copy is pending",
     0x3D000675, 0x3D000675, 0x3D00067B},
    {kSQLChain, "applySQLChainRule", "a retained log backup continues the restore of the data job", 0x3D000676,
     0x3D000676, 0x3D00067C},
    {kDDBBackup, "applyDDBBackupRetentionRule", "one of the two newest deduplication-database backups", 0x3D000678,
     0x3D000678, 0x3D00067D},
    {kJobBasedRetention, "applyJobBasedRetentionRule",
     "the job's own retention days are not met on a copy that ages by jobs, or it is the newest job there", 0x3D0002DD,
     0x3D0002DD, 0x3D0002F8},
    {kJobDependency, "applyJobDependencyRule", "a retained job of the same copy depends on the job", 0x3D000679,
     0x3D000679, 0x3D00067E},
    {kNotPrunable, "", "the job cannot be pruned", 0x3D0002D0, 0x3D0002D0, 0x3D0002E9},
    {kDataLink, "applyDataLinkRule", "another job that lives refers to the job's data", 0x3D00067A, 0x3D00067A,
     0x3D00067F},
    {kVSAJobLink, "applyVSAJobLinkRule", "a child job of one of its virtual machines lives", 0x3D000792, 0x3D000792,
     0x3D000794},
    {kLatestCopiedBackup, "applyRetainLatestBackupCopiedJobRule",
     "the newest job that every secondary copy fed by its copy has copied", 0x3D000791, 0x3D000791, 0x3D000793},
    {kCompliance, "applyCompliancePolicyRule", "the compliance lock of the copy has not run out", 0x3D0007D4,
     0x3D0007D4, 0x3D0007D5},
    {kReferenceCopy, "applyReferenceCopyRule", "a reference copy points to the job", 0x3D00097A, 0x3D00097A,
     0x3D00097B},
    {kLogRetention, "applyLogRetentionRule", "a later log backup of the same chain is retained", 0x3D000B4A,
     0x3D000B4A, 0x3D000B4B},
    {kLogLink, "applyLogLinkRule", "a retained data job needs the log backup", 0x3D000B5C, 0x3D000B5C, 0x3D000B5D},
    {kTrueUp, "applyTrueUpJobRule", "the newest true-up job of its subclient", 0x3D000C69, 0x3D000C69, 0x3D000C6A},
    {kIndexCopy, "applyIndexCopyJobRule", "the job ended after the last copy of its subclient's index", 0x3D000D81,
     0x3D000D81, 0x3D000D82},
    {kDocumentumCycle, "applyDocumentumDataRule", "the job belongs to the docbase's newest full-backup cycle",
     0x3D000E25, 0x3D000E25, 0x3D000E26},
    {kSubclientDays, "applySubclientDaysRule", "the subclient's own retention days are not met on the aging-as-of day",
     0x3D000E91, 0x3D000E91, 0x3D000E90},
};
const size_t kReasonBitCount = sizeof kReasonBits / sizeof kReasonBits[0];

const ReasonBit* findReasonBit(uint32_t bit) {
    for (const ReasonBit& r : kReasonBits)
        if (r.bit == bit) return &r;
    return nullptr;
}

}  // namespace dareason
