// The retention reason bits (genRptDaReasons.h).
#include "genRptDaReasons.h"

namespace dareason {

const ReasonBit kReasonBits[] = {
    {kManualRetention, "applyManualRetentionRule", "a user retains the job by hand and the retention has not run out",
     0x3D0002CA, 0x3D0002CA, 0x3D0002E5},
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
    {kDDBBackup, "applyDDBBackupRetentionRule", "one of the two newest deduplication-database backups", 0x3D000678,
     0x3D000678, 0x3D00067D},
    {kJobBasedRetention, "applyJobBasedRetentionRule",
     "the job's own retention days are not met on a copy that ages by jobs, or it is the newest job there", 0x3D0002DD,
     0x3D0002DD, 0x3D0002F8},
    {kJobDependency, "applyJobDependencyRule", "a retained job of the same copy depends on the job", 0x3D000679,
     0x3D000679, 0x3D00067E},
    {kNotPrunable, "", "the job cannot be pruned", 0x3D0002D0, 0x3D0002D0, 0x3D0002E9},
};
const size_t kReasonBitCount = sizeof kReasonBits / sizeof kReasonBits[0];

const ReasonBit* findReasonBit(uint32_t bit) {
    for (const ReasonBit& r : kReasonBits)
        if (r.bit == bit) return &r;
    return nullptr;
}

}  // namespace dareason
