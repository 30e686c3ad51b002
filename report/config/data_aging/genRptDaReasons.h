// The retention reason bits of the data aging troubleshooting report, defined
// once: the bits of a job's not-prunable reason word that the simulation's
// retention rules set, what the retention model means by each, the message
// of the job table's reason cell and the title and explanation of its notes
// entry.  db/sqlite/README.md ("Data aging model") lists the same bits for
// the SQLite bodies that set them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dareason {

struct ReasonBit {
    uint32_t bit;
    const char* rule;     // the rule step that sets it
    const char* meaning;  // what the model means by it
    uint32_t cellId;      // reason-cell message, 0: none of its own
    uint32_t titleId;     // notes title, 0: no notes entry of its own
    uint32_t explanationId;
    // A bit the report explains and links although the model never sets
    // it (it comes from a database other than the demo's).
    bool reportOnly = false;
};

// A bit of the extended retention word: its reason-cell label and notes
// entry with grace days (the job's extended word also has 0x2000000 in the
// cell, 0x80 in the run's word for the notes) and without.
struct ExtendedBit {
    uint32_t bit;
    uint32_t graceLabelId;
    uint32_t graceExplanationId;
    uint32_t labelId;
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
// The row of a bit the report shows (the model's and the report-only ones),
// null when it has none.
const ReasonBit* findReportedBit(uint32_t bit);

// The order of the not-prunable bits in the reason cell, in the notes and
// in the link table; each has a row above.
extern const uint32_t kCellOrder[];
extern const size_t kCellOrderCount;
extern const uint32_t kNotesOrder[];
extern const size_t kNotesOrderCount;
extern const uint32_t kLinkOrder[];
extern const size_t kLinkOrderCount;

// Extended retention: every full backup (always its own entry), then the
// period bits in the order of the cell and the notes; the link table's
// order.  Bit 0x80 of the word selects the grace set in the notes; in the
// cell a job's 0x2000000 does, and 0x2000000 with 0x1000000 gives the one
// shared label kExtendedSharedLabel.
constexpr uint32_t kExtendedEveryFull = 0x2;
constexpr uint32_t kExtendedEveryFullLabel = 0x3D0002D2;
constexpr uint32_t kExtendedEveryFullExplanation = 0x3D0002EC;
constexpr uint32_t kExtendedSharedLabel = 0x3D000EDB;
extern const ExtendedBit kExtendedBits[];
extern const size_t kExtendedBitCount;
extern const uint32_t kExtendedLinkOrder[];
extern const size_t kExtendedLinkOrderCount;
constexpr uint32_t kExtendedSharedExplanation = 0x3D000F9D;

// The label of reason 0x4 by the agent bits of the job, first match, and
// its explanation; none of them: infinite retention.
struct AgentLabel {
    long long appFlag;
    uint32_t labelId;
    uint32_t explanationId;
};
extern const AgentLabel kAgentLabels[];
extern const size_t kAgentLabelCount;
constexpr uint32_t kInfiniteRetentionLabel = 0x3D0004A5;
constexpr uint32_t kInfiniteRetentionExplanation = 0x3D000F9C;

// One entry of the notes: a label that a reason cell shows, and what it
// means.
struct NotesEntry {
    uint32_t titleId;
    uint32_t explanationId;
};
// Every label a reason cell can show, once each, in the order of the
// notes: the not-prunable reasons (reason 0x4 by its agent after manual
// retention), then extended retention: every full backup, the period
// rules with grace days, the shared grace label, the period rules without.
const std::vector<NotesEntry>& notesEntries();

}  // namespace dareason
