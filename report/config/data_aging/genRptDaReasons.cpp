// The retention reason bits (genRptDaReasons.h).
#include "genRptDaReasons.h"

namespace dareason {

// Holds the tables that turn a job's retention reason bits into message ids for the reason cell,
// the help links and the notes, with lookups over them. reasonCell walks kCellOrder and fetches
// each label through findReportedBit, while getNotesPrunableReason walks notesEntries and prints
// the entries whose title id a cell has shown. The two meet only through that id, so a row that
// has both a cell id and a title id must carry the same value in both, or its reason appears
// unexplained. An id of 0 means no text in that place.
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
    // Shown and explained, never set by the model.  0x40 has a link and the
    // texts of 0x8000 in the notes, and no reason-cell text.
    {0x40, "", "the job cannot be pruned (the bit the model leaves to 0x8000)", 0, 0x3D0002D0, 0x3D0002E9, true},
    {0x10000000, "", "a log backup of the same chain needs the job", 0x3D000ED1, 0x3D000ED1, 0x3D000ED6, true},
    {0x20000000, "", "an operation still running uses the job", 0x3D000EE4, 0x3D000EE4, 0x3D000EE3, true},
};
// Computed from the initializer, so a new row is counted without further edits; the other counts
// here work the same way.
const size_t kReasonBitCount = sizeof kReasonBits / sizeof kReasonBits[0];

// Narrows findReportedBit to the bits the model itself sets: 0x8000 gives its row, whereas 0x40,
// 0x10000000 and 0x20000000 give null because their rows are marked report-only.
const ReasonBit* findReasonBit(uint32_t bit) {
    const ReasonBit* r = findReportedBit(bit);
    return r && !r->reportOnly ? r : nullptr;
}

// Compares for equality and does not test a mask, so callers pass one bit at a time: 0x10 finds
// its row, but the combined word 0x30 gives null. If two rows had the same bit, the first would
// win.
const ReasonBit* findReportedBit(uint32_t bit) {
    for (const ReasonBit& r : kReasonBits)
        if (r.bit == bit) return &r;
    return nullptr;
}

// Sets the order of labels within one cell, which is not numeric: a job with 0x800010 shows the
// label of 0x800000 before that of 0x10. A reason bit missing here is skipped by the loop in
// reasonCell even when the job has it; extended retention is handled there after the loop.
const uint32_t kCellOrder[] = {0x2,     0x4,     0x800000, 0x400000,  0x10,      0x20,      0x8000,
                               0x100,   0x200,   0x400,    0x800,     0x1000,    0x2000,    0x4000,
                               0x10000, 0x40000, 0x20000,  0x1000000, 0x2000000, 0x100000,  0x4000000,
                               0x8000000, 0x20000000, 0x10000000, 0x200000};
const size_t kCellOrderCount = sizeof kCellOrder / sizeof kCellOrder[0];

// Differs from the cell order in two ways: 0x4 is absent, and 0x40 stands where the cell has
// 0x8000. As those two share a title, their single note still falls between the notes of 0x20 and
// 0x100, matching the cell.
const uint32_t kNotesOrder[] = {0x2,     0x800000, 0x400000, 0x10,      0x20,      0x40,      0x100,
                                0x200,   0x400,    0x800,    0x1000,    0x2000,    0x4000,    0x8000,
                                0x10000, 0x40000,  0x20000,  0x1000000, 0x2000000, 0x100000,  0x4000000,
                                0x8000000, 0x20000000, 0x10000000, 0x200000};
const size_t kNotesOrderCount = sizeof kNotesOrder / sizeof kNotesOrder[0];

// 0x4 and 0x80 have links but no notes entry of their own.
const uint32_t kLinkOrder[] = {0x2,       0x4,        0x800000,   0x400000, 0x10,      0x20,     0x40,
                               0x80,      0x100,      0x200,      0x400,    0x800,     0x1000,   0x2000,
                               0x4000,    0x8000,     0x10000,    0x40000,  0x20000,   0x100000, 0x4000000,
                               0x8000000, 0x20000000, 0x10000000, 0x200000, 0x1000000, 0x2000000};
// Covers every bit of kCellOrder plus 0x40 and 0x80. A bit without an entry gets an empty path,
// and its label would then link to the bare documentation base URL.
const size_t kLinkOrderCount = sizeof kLinkOrder / sizeof kLinkOrder[0];

// hourly, daily, weekly, monthly, quarterly, half-yearly, yearly, then the
// five further rules.
const ExtendedBit kExtendedBits[] = {
    {0x40000, 0x3D000C2E, 0x3D000C36, 0x3D000C30, 0x3D000C38}, {0x80000, 0x3D000C2F, 0x3D000C37, 0x3D000C31, 0x3D000C39},
    {0x4, 0x3D0002D3, 0x3D0002ED, 0x3D0002D8, 0x3D0002F2},     {0x8, 0x3D0002D4, 0x3D0002EE, 0x3D0002D9, 0x3D0002F3},
    {0x10, 0x3D0002D5, 0x3D0002EF, 0x3D0002DA, 0x3D0002F4},    {0x20, 0x3D0002D6, 0x3D0002F0, 0x3D0002DB, 0x3D0002F5},
    {0x40, 0x3D0002D7, 0x3D0002F1, 0x3D0002DC, 0x3D0002F6},    {0x100, 0x3D00087D, 0x3D000887, 0x3D000882, 0x3D00088C},
    {0x200, 0x3D00087E, 0x3D000888, 0x3D000883, 0x3D00088D},   {0x400, 0x3D00087F, 0x3D000889, 0x3D000884, 0x3D00088E},
    {0x800, 0x3D000880, 0x3D00088A, 0x3D000885, 0x3D00088F},   {0x1000, 0x3D000881, 0x3D00088B, 0x3D000886, 0x3D000890},
};
const size_t kExtendedBitCount = sizeof kExtendedBits / sizeof kExtendedBits[0];

// Order matters: reasonCell takes the first row whose flag is in the job's application flags, so
// flags 0x48 give the label of 0x8, not that of 0x40. One flag lies above 32 bits, so the flag
// field must stay wider than that.
const AgentLabel kAgentLabels[] = {
    {0x8, 0x3D000E04, 0x3D000F94},        {0x40, 0x3D000E05, 0x3D000F95},       {0x80, 0x3D000E06, 0x3D000F96},
    {0x100, 0x3D000E07, 0x3D000F97},      {0x40000000, 0x3D000ED0, 0x3D000F98}, {0x200000000LL, 0x3D000EE9, 0x3D000F99},
    {0x20000000, 0x3D000EB7, 0x3D000F9A}, {0x40000, 0x3D000E70, 0x3D000F9B},
};
const size_t kAgentLabelCount = sizeof kAgentLabels / sizeof kAgentLabels[0];

// Builds the list on the first call and returns the same one afterwards; C++ makes that
// initialization safe for simultaneous first calls. It contains every possible entry, and the
// caller filters it by the labels shown in the run.
const std::vector<NotesEntry>& notesEntries() {
    static const std::vector<NotesEntry> entries = [] {
        std::vector<NotesEntry> list;
        // Two bits that share their texts (0x40 and 0x8000, "cannot be
        // pruned") give one entry.
        auto add = [&list](uint32_t title, uint32_t explanation) {
            // The first entry with a title keeps both its place and its explanation; a later one
            // is dropped.
            for (const NotesEntry& e : list)
                if (e.titleId == title) return;
            list.push_back({title, explanation});
        };
        for (size_t i = 0; i < kNotesOrderCount; ++i) {
            const ReasonBit* r = findReportedBit(kNotesOrder[i]);
            // Skips a bit that has no row or no title of its own.
            if (r && r->titleId != 0) add(r->titleId, r->explanationId);
            // The ASR cycles row has title id 0, so its notes come from the agent labels, placed
            // right after manual retention. The infinite-retention entry follows because
            // reasonCell falls back to that label when no agent flag matches.
            if (kNotesOrder[i] == kManualRetention) {
                for (const AgentLabel& a : kAgentLabels) add(a.labelId, a.explanationId);
                add(kInfiniteRetentionLabel, kInfiniteRetentionExplanation);
            }
        }
        add(kExtendedEveryFullLabel, kExtendedEveryFullExplanation);
        // Grace and plain labels are both listed, since one run can hold jobs of either kind and
        // each cell picks by its own job's flags.
        for (const ExtendedBit& e : kExtendedBits) add(e.graceLabelId, e.graceExplanationId);
        add(kExtendedSharedLabel, kExtendedSharedExplanation);
        for (const ExtendedBit& e : kExtendedBits) add(e.labelId, e.explanationId);
        return list;
    }();
    return entries;
}

// Lists 0x2 and then the bits of kExtendedBits; a rule added to that table needs its bit here too,
// or its label links without the article path.
const uint32_t kExtendedLinkOrder[] = {0x2, 0x40000, 0x80000, 0x4, 0x8, 0x10, 0x20, 0x40, 0x100, 0x200, 0x400, 0x800, 0x1000};
const size_t kExtendedLinkOrderCount = sizeof kExtendedLinkOrder / sizeof kExtendedLinkOrder[0];

}  // namespace dareason
