// The retention reason bits of the data aging troubleshooting report, defined
// once: the bits of a job's not-prunable reason word that the simulation's
// retention rules set, what the retention model means by each, the message
// of the job table's reason cell and the title and explanation of its notes
// entry.  db/sqlite/README.md ("Data aging model") lists the same bits for
// the SQLite bodies that set them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dareason {

struct ReasonBit {
    uint32_t bit;
    const char* rule;     // the rule step that sets it
    const char* meaning;  // what the model means by it
    uint32_t cellId;      // reason-cell message, 0: none of its own
    uint32_t titleId;     // notes title, 0: no notes entry of its own
    uint32_t explanationId;
};

// In the order of the bits: manual retention, ASR cycles, days, cycles,
// extended retention, cycle dependency, auxiliary copy, materialization,
// SQL chain, deduplication-database backup, job-based retention, job
// dependency, the not-prunable bit the model uses, data link, VSA job link,
// latest copied backup, compliance, reference copy, log retention, log
// link, true-up, index copy, Documentum cycle, subclient days.
extern const ReasonBit kReasonBits[];
extern const size_t kReasonBitCount;

constexpr uint32_t kManualRetention = 0x2;
constexpr uint32_t kASRCycles = 0x4;
constexpr uint32_t kDaysNotMet = 0x10;
constexpr uint32_t kCyclesNotMet = 0x20;
constexpr uint32_t kExtendedRetention = 0x80;
constexpr uint32_t kCycleDependency = 0x100;
constexpr uint32_t kAuxCopyPending = 0x200;
constexpr uint32_t kMaterializationPending = 0x400;
constexpr uint32_t kSQLChain = 0x800;
constexpr uint32_t kDDBBackup = 0x1000;
constexpr uint32_t kJobBasedRetention = 0x2000;
constexpr uint32_t kJobDependency = 0x4000;
// A job that cannot be pruned at all.  The model uses this bit, never 0x40,
// which carries the same texts.
constexpr uint32_t kNotPrunable = 0x8000;
constexpr uint32_t kDataLink = 0x10000;
constexpr uint32_t kVSAJobLink = 0x20000;
constexpr uint32_t kLatestCopiedBackup = 0x40000;
constexpr uint32_t kCompliance = 0x100000;
constexpr uint32_t kReferenceCopy = 0x200000;
constexpr uint32_t kLogRetention = 0x400000;
constexpr uint32_t kLogLink = 0x800000;
constexpr uint32_t kTrueUp = 0x1000000;
constexpr uint32_t kIndexCopy = 0x2000000;
constexpr uint32_t kDocumentumCycle = 0x4000000;
constexpr uint32_t kSubclientDays = 0x8000000;

// The row of a bit, null when the model does not set it.
const ReasonBit* findReasonBit(uint32_t bit);

}  // namespace dareason
