// The column tables of the administrative job history: the job table
// (one row per column, in output order; each report type shows the rows of
// type 0 and of its own type) and the two summary tables.
#include "genReportsAdminHistory.h"

namespace {
using X = genReportsAdminHistory;
}  // namespace

// caption, report type (0: every type), kind, condensed, alignment, text getter
#define A(caption, type, kind, condensed, align, getter)                                                               \
    {                                                                                                                  \
        caption, {0, align, 1, (kind) >= 2, condensed}, adminRule(type, kind), &X::isForThisType, &X::getter, nullptr, \
            nullptr                                                                                                    \
    }

// clang-format off
const AdminColumn adminJob[] = {
    A(0x3D000892, 0, 0, true, "CENTER", getJobId),  // 1
    A(0x3D00007A, 8009, 0, true, "LEFT", getReportType),  // 2
    A(0x3D00007A, 8011, 0, true, "LEFT", getReportType),  // 3
    A(0x3D000065, 0, 0, true, "CENTER", getStatus),  // 4
    A(0x3D000060, 7742, 0, true, "LEFT", getMountPathName),  // 5
    A(0x3D00005D, 7742, 0, true, "LEFT", getLibrary),  // 6
    A(0x3D00005E, 7742, 0, true, "LEFT", getMA),  // 7
    A(0x3D00077C, 7742, 0, true, "LEFT", getTaskOption),  // 8
    A(0x3D00077D, 7742, 0, true, "LEFT", getTaskStatus),  // 9
    A(0x3D00007B, 7790, 0, true, "LEFT", getStoragePolicy),  // 10
    A(0x3D00007E, 7790, 0, true, "LEFT", getLevel),  // 11
    A(0x3D00007B, 7775, 0, true, "LEFT", getStoragePolicy),  // 12
    A(0x3D000080, 7775, 0, true, "LEFT", getCopy),  // 13
    A(0x3D00007B, 7786, 0, true, "LEFT", getStoragePolicy),  // 14
    A(0x3D00007B, 8019, 0, true, "LEFT", getStoragePolicy),  // 15
    A(0x3D000C43, 8015, 0, true, "LEFT", getMonitoringPolicy),  // 16
    A(0x3D0000FE, 7786, 0, true, "LEFT", getCopy),  // 17
    A(0x3D0000FE, 8019, 0, true, "LEFT", getCopy),  // 18
    A(0x3D00007B, 7794, 0, true, "LEFT", getStoragePolicy),  // 19
    A(0x3D0000FE, 7794, 0, true, "LEFT", getCopy),  // 20
    A(0x3D00007B, 7787, 0, true, "LEFT", getStoragePolicy),  // 21
    A(0x3D00007B, 8013, 0, true, "LEFT", getStoragePolicy),  // 22
    A(0x3D00007B, 7741, 0, true, "LEFT", getStoragePolicy),  // 23
    A(0x3D00007B, 7762, 0, true, "LEFT", getStoragePolicy),  // 24
    A(0x3D000C97, 7787, 0, true, "LEFT", getSearchEngine),  // 25
    A(0x3D000D8A, 8013, 0, true, "LEFT", getSearchEngine),  // 26
    A(0x3D0000FE, 7762, 0, true, "LEFT", getCopy),  // 27
    A(0x3D000084, 7762, 0, true, "RIGHT", getSize),  // 28
    A(0x3D0009A9, 7751, 0, true, "RIGHT", getDumpFolder),  // 29
    A(0x3D0009AB, 7751, 0, true, "RIGHT", getPathType),  // 30
    A(0x3D0009AA, 7752, 0, true, "RIGHT", getDumpFolder),  // 31
    A(0x3D0009AB, 7752, 0, true, "RIGHT", getPathType),  // 32
    A(0x3D0000A3, 7743, 0, true, "CENTER", getJobType),  // 33
    A(0x3D0000A3, 8002, 0, true, "CENTER", getJobType),  // 34
    A(0x3D000900, 8002, 0, true, "CENTER", getVmOpType),  // 35
    A(0x3D0007F5, 7743, 0, true, "CENTER", getReportType),  // 36
    A(0x3D000089, 7743, 0, true, "CENTER", getSRMAgentName),  // 37
    A(0x3D0000A3, 7757, 0, true, "LEFT", getJobType),  // 38
    A(0x3D0000A3, 7771, 0, true, "LEFT", getJobType),  // 39
    A(0x3D0000A3, 7787, 0, true, "LEFT", getJobType),  // 40
    A(0x3D0000A3, 7724, 0, true, "LEFT", getJobType),  // 41
    A(0x3D0000A3, 7794, 0, true, "LEFT", getJobType),  // 42
    A(0x3D000CFB, 7794, 0, true, "LEFT", getSIDBStore),  // 43
    A(0x3D000D31, 7794, 0, true, "LEFT", getReconRestoreJobs),  // 44
    A(0x3D0000A3, 7783, 0, true, "LEFT", getJobType),  // 45
    A(0x3D000081, 0, 0, true, "LEFT", getStartTime),  // 46
    A(0x3D00008E, 0, 0, true, "LEFT", getEndTime),  // 47
    A(0x3D00047E, 0, 0, true, "LEFT", getElapsedTime),  // 48
    A(0x3D000B37, 8002, 0, true, "CENTER", getVmName),  // 49
    A(0x3D000B38, 8002, 0, true, "CENTER", getPolicyName),  // 50
    A(0x3D000B39, 8002, 0, true, "CENTER", getSnapshotName),  // 51
    A(0x3D00094E, 8005, 0, true, "CENTER", getLZnVMClient),  // 52
    A(0x3D000B62, 8005, 0, true, "CENTER", getLZnVMClientHostName),  // 53
    A(0x3D000B5E, 8005, 0, true, "CENTER", getVCenterName),  // 54
    A(0x3D000B5F, 8005, 0, true, "CENTER", getEsxServer),  // 55
    A(0x3D000B60, 8005, 0, true, "CENTER", getDataStoreName),  // 56
    A(0x3D000B61, 8005, 0, true, "CENTER", getVMIP),  // 57
    A(0x3D0004D5, 7785, 0, true, "LEFT", getMedia),  // 58
    A(0x3D000B2C, 7775, 0, true, "RIGHT", getSize),  // 59
    A(0x3D0004F2, 7775, 0, true, "CENTER", getBytesTransferred),  // 60
    A(0x3D000AA3, 7775, 0, true, "CENTER", getWriteSize),  // 61
    A(0x3D000083, 7775, 0, true, "RIGHT", getTransferTime),  // 62
    A(0x3D000086, 7775, 0, true, "RIGHT", getThroughput),  // 63
    A(0x3D000084, 7741, 0, true, "RIGHT", getSize),  // 64
    A(0x3D000083, 7741, 0, true, "RIGHT", getTransferTime),  // 65
    A(0x3D000086, 7741, 0, true, "RIGHT", getThroughput),  // 66
    A(0x3D000084, 7786, 0, true, "RIGHT", getSize),  // 67
    A(0x3D000F24, 8019, 0, true, "LEFT", getSIDBStore),  // 68
    A(0x3D000073, 7790, 0, true, "LEFT", getMedia),  // 69
    A(0x3D0004A4, 7775, 0, true, "LEFT", getMedia),  // 70
    A(0x3D0004A4, 7741, 0, true, "LEFT", getMedia),  // 71
    A(0x3D000498, 7782, 0, true, "RIGHT", getTotal),  // 72
    A(0x3D000499, 7782, 0, true, "RIGHT", getTotalSuccess),  // 73
    A(0x3D00049A, 7782, 0, true, "RIGHT", getSize),  // 74
    A(0x3D000084, 7787, 0, true, "RIGHT", getSize),  // 75
    A(0x3D000084, 8013, 0, true, "RIGHT", getSize),  // 76
    A(0x3D0006B2, 7787, 0, true, "RIGHT", getIndexedItemCount),  // 77
    A(0x3D0006B2, 8013, 0, true, "RIGHT", getIndexedItemCount),  // 78
    A(0x3D000641, 7787, 0, true, "RIGHT", getSuccessCount),  // 79
    A(0x3D0006B3, 7787, 0, true, "RIGHT", getFailedCount),  // 80
    A(0x3D0006B4, 7787, 0, true, "RIGHT", getSkippedCount),  // 81
    A(0x3D000D01, 7787, 0, true, "RIGHT", getFoldersCount),  // 82
    A(0x3D0000A2, 7785, 0, true, "LEFT", getDataAgingOptions),  // 83
    A(0x3D00027D, 0, 1, true, "LEFT", getUser),  // 84
    A(0x3D000088, 7783, 0, true, "LEFT", getClient),  // 85
    A(0x3D000088, 7771, 0, true, "LEFT", getClient),  // 86
    A(0x3D000088, 7724, 0, true, "LEFT", getClient),  // 87
    A(0x3D000088, 8004, 0, true, "LEFT", getClientStatus),  // 88
    A(0x3D000740, 7790, 0, true, "CENTER", getSize),  // 89
    A(0x3D0000AC, 8001, 0, true, "LEFT", getBarcode),  // 90
    A(0x3D000BC4, 8001, 0, true, "LEFT", getMediaCreationTime),  // 91
    A(0x3D000BC1, 8001, 0, true, "LEFT", getLastChunkWrittenTime),  // 92
    A(0x3D000BC2, 8001, 0, true, "LEFT", getCatalogClientJobInfo),  // 93
    A(0x3D000BC3, 8001, 0, true, "LEFT", getCatalogLibraryName),  // 94
    A(0x3D000823, 7746, 0, true, "LEFT", getCompliancePolicy),  // 95
    A(0x3D0007B9, 7746, 1, true, "RIGHT", getSearchInfo),  // 96
    A(0x3D0007BA, 7746, 1, true, "RIGHT", getTaggingInfo),  // 97
    A(0x3D0007BC, 7746, 1, true, "RIGHT", getMossInfo),  // 98
    A(0x3D0007C5, 7746, 1, true, "RIGHT", getResultSetInfo),  // 99
    A(0x3D0007BB, 7746, 1, true, "RIGHT", getLegalHoldInfo),  // 100
    A(0x3D0000A3, 7786, 0, true, "LEFT", getJobType),  // 101
    A(0x3D00027E, 0, 2, false, "LEFT", getFailureReason),  // 102
    A(0x3D00037C, 7787, 3, false, "LEFT", getIndexedItems),  // 103
    A(0x3D00027A, 7787, 3, false, "LEFT", getFailedItems),  // 104
    A(0x3D000A94, 0, 2, false, "LEFT", getJobDescription),  // 105
    A(0x3D00027F, 0, 2, false, "LEFT", getAssociatedEvents),  // 106
    A(0x3D0007C9, 7746, 3, false, "LEFT", getInfoMgtJobFiles),  // 107
    A(0x3D0007CA, 7746, 3, false, "LEFT", getInfoMgtJobFailedFiles),  // 108
    A(0x3D000279, 0, 3, false, "LEFT", getOptionsList),  // 109
    A(0x3D0000A3, 7757, 3, false, "LEFT", getEraseObjects),  // 110
};
// clang-format on
const size_t adminJobRows = sizeof adminJob / sizeof adminJob[0];

// Builds one summary column by position, in the same field order as the job table's macro, so a
// change to the order of AdminColumn's fields has to reach both macros. The rule is 0 and the slot
// where the job table puts isForThisType is null: a summary row carries no report type of its own,
// and what differs between reports is held in two separate tables instead. Both layout flags are
// false too. The getter is passed as a bare name because the macro adds the class: S(0x3D000092,
// "RIGHT", getTotalJobs) becomes {0x3D000092, {0, "RIGHT", 1, false, false}, 0, nullptr,
// &X::getTotalJobs, nullptr, nullptr}.
#define S(caption, align, getter) \
    { caption, {0, align, 1, false, false}, 0, nullptr, &X::getter, nullptr, nullptr }

// The eight count columns that both summary tables end with.
#define ADMIN_SUMMARY_COUNTS                                                                  \
    S(0x3D000092, "RIGHT", getTotalJobs), S(0x3D00023C, "RIGHT", getCompletedJobs),           \
        S(0x3D00023D, "RIGHT", getPartSuccJobs), S(0x3D000AC2, "RIGHT", getCompWarningsJobs), \
        S(0x3D000424, "RIGHT", getKilledJobs), S(0x3D000094, "RIGHT", getFailedJobs),         \
        S(0x3D000095, "RIGHT", getActiveJobs), S(0x3D00023A, "RIGHT", getDelayedJobs)

// One label column says what a line counts, then the shared counts follow, which makes 1 + 8 = 9
// columns in output order. The counts macro ends without a comma, so it has to stay last or be
// given one. The label comes from the same getJobType that fills the job table's cells, so a
// change to its wording shows in both places. That getter reads more than o_opType: for 35 it also
// looks at o_ER_BkpLevel and for 31 at o_cloudId, so a summary row needs those fields set to get
// the same name as its jobs.
const AdminColumn adminSummary[] = {S(0x3D0000A3, "LEFT", getJobType), ADMIN_SUMMARY_COUNTS};
// 7775: the storage policy in the first column.
const AdminColumn adminStorageGroupSummary[] = {S(0x3D00007B, "LEFT", getStoragePolicy), ADMIN_SUMMARY_COUNTS};
// The count is taken from adminSummary alone, but it fits adminStorageGroupSummary as well, since
// each table is one label column plus the same macro: 9 rows in both. Keep the two tables equally
// long, by adding a count column to the macro and not to one table. If the storage policy table
// were shorter, a loop over it with this count would read past its end; if it were longer, its
// last columns would be left out. The division has to stand in this file, after the array, because
// sizeof needs the array's full length, which the initialiser sets.
const size_t adminSummaryRows = sizeof adminSummary / sizeof adminSummary[0];
