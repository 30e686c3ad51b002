// Shared constant tables of the report writer: the section files of the
// multi-file text reports and the process-wide transform lock.
//
// Built once when the library loads (constant initialisation for the table,
// dynamic for the lock), read by any job thread without locking.
#include "genReportBase.h"
#include "rptTransformLock.h"

// Rows of one report type stand together; the order within a type is the
// order in which a finished report lists its section files.
const ReportSuffix multiFileReports[kMultiFileReportRows] = {
    {7711, 0, "Schedules"},
    {7711, 1, "SchedulePolicies"},
    {7715, 0, "BackupFiles"},
    {7715, 2, "Details"},
    {7715, 1, "Summary"},
    {7715, 3, "ReplicaStats"},
    {7716, 0, "BackupFiles"},
    {7716, 1, "Summary"},
    {7716, 2, "Details"},
    {7716, 3, "ReplicaStats"},
    {7717, 0, "BackupFiles"},
    {7717, 2, "Details"},
    {7717, 1, "Summary"},
    {7717, 3, "ReplicaStats"},
    {7792, 0, "BackupFiles"},
    {7792, 2, "Details"},
    {7792, 1, "Summary"},
    {7792, 3, "ReplicaStats"},
    {7788, 0, "BackupFiles"},
    {7788, 2, "Details"},
    {7788, 1, "Summary"},
    {7788, 3, "ReplicaStats"},
    {7744, 0, "BackupFiles"},
    {7744, 2, "Details"},
    {7744, 1, "Summary"},
    {7744, 3, "ReplicaStats"},
    {7758, 0, "BackupFiles"},
    {7758, 2, "Details"},
    {7758, 1, "Summary"},
    {7758, 3, "ReplicaStats"},
    {7795, 0, "AdminDetails"},
    {7795, 1, "AdminSummary"},
    {7795, 2, "DataManagement"},
    {7795, 3, "ReplicaStats"},
    {7795, 4, "Restore"},
    {7795, 5, "StubRecall"},
    {7784, 0, "Details"},
    {7784, 1, "Summary"},
    {7775, 0, "Details"},
    {7775, 1, "Summary"},
    {7785, 0, "Details"},
    {7785, 1, "Summary"},
    {7790, 0, "Details"},
    {7790, 1, "Summary"},
    {7786, 0, "Details"},
    {7786, 1, "Summary"},
    {7736, 0, "Details"},
    {7736, 1, "Summary"},
    {7782, 0, "Details"},
    {7782, 1, "Summary"},
    {7783, 0, "Details"},
    {7783, 1, "Summary"},
    {7771, 0, "Details"},
    {7771, 1, "Summary"},
    {7787, 0, "Details"},
    {7787, 1, "Summary"},
    {8013, 0, "Details"},
    {8013, 1, "Summary"},
    {7742, 0, "Details"},
    {7742, 1, "Summary"},
    {7757, 0, "Details"},
    {7757, 1, "Summary"},
    {7746, 0, "Details"},
    {7746, 1, "Summary"},
    {7762, 0, "Details"},
    {7762, 1, "Summary"},
    {7741, 0, "Details"},
    {7741, 1, "Summary"},
    {7743, 0, "Details"},
    {7743, 1, "Summary"},
    {7751, 0, "Details"},
    {7751, 1, "Summary"},
    {7752, 0, "Details"},
    {7752, 1, "Summary"},
    {7794, 0, "Details"},
    {7794, 1, "Summary"},
    {7724, 0, "Details"},
    {7724, 1, "Summary"},
    {8001, 0, "Details"},
    {8001, 1, "Summary"},
    {8002, 0, "Details"},
    {8002, 1, "Summary"},
    {8005, 0, "Details"},
    {8005, 1, "Summary"},
    {8004, 0, "Details"},
    {8004, 1, "Summary"},
    {8006, 0, "Details"},
    {8006, 1, "Summary"},
    {8009, 0, "Details"},
    {8009, 1, "Summary"},
    {8011, 0, "Details"},
    {8011, 1, "Summary"},
    {7720, 1, "Details"},
    {7720, 0, "Summary"},
    {7718, 1, "Details"},
    {7718, 0, "Summary"},
    {7719, 1, "Details"},
    {7719, 0, "Summary"},
    {7733, 1, "Details"},
    {7733, 0, "Summary"},
    {7789, 1, "Details"},
    {7789, 0, "Summary"},
    {7759, 1, "Details"},
    {7759, 0, "Summary"},
    {8014, 1, "Details"},
    {8014, 0, "Summary"},
    {7750, 0, "StoragePolicyProperties"},
    {7750, 1, "CIProperties"},
    {7750, 2, "CopyProperties"},
    {7750, 3, "DedupProperties"},
    {7750, 4, "DedupStoreInfo"},
    {7750, 5, "CopyAssociation"},
    {7750, 6, "AuxCopySourceMedia"},
    {7796, 0, "SummaryByCopy"},
    {7796, 1, "SPSummary"},
    {7796, 2, "ERJobsInCopies"},
    {7796, 3, "JobsInCopies"},
    {7796, 4, "SiloJobsInCopies"},
    {7739, 0, "RetentionInfo"},
    {7739, 1, "DiskMedia"},
    {7739, 2, "NonDiskMedia"},
    {7738, 0, "RetentionInfo"},
    {7738, 1, "DiskMedia"},
    {7738, 2, "NonDiskMedia"},
    {7791, 0, "Summary"},
    {7791, 1, "DiskLibrary"},
    {7791, 2, "TapeLibrary"},
    {7791, 3, "Network"},
    {7791, 4, "IndexCache"},
    {7791, 5, "Replication"},
    {0, 0, ""},
};

// The array is declared with kMultiFileReportRows, so this ties that constant to 131. It does not
// count the rows written above: a table with too few would be filled up with zero rows and still
// pass. Adding or removing a row means changing the constant and this number together.
static_assert(sizeof(multiFileReports) / sizeof(multiFileReports[0]) == 131, "130 data rows and the end row");

// Scans the table from the top and returns the suffix of the first row where both keys match. The
// file index is the row's own column, not its place within the type: 7715 with index 2 gives
// "Details", although that row stands second in its block. The result points into constant data,
// so the caller must not free it.
const char* rptFindSectionSuffix(long reportType, long fileIndex) {
    // The end row stops the scan before it is compared, so asking for type 0, index 0 yields
    // nullptr and not the end row's suffix.
    for (int i = 0; i < kMultiFileReportRows && multiFileReports[i].reportType != 0; ++i) {
        if (multiFileReports[i].reportType == reportType && multiFileReports[i].fileIndex == fileIndex)
            return multiFileReports[i].suffix;
    }
    // An unknown type and a known type without this index look the same to the caller.
    return nullptr;
}

// Walks the rows of one type in table order, one row per call, with the caller's position as the
// only state. Start at 0 and pass the same variable back until nullptr comes. For 7711 the first
// call returns "Schedules" and leaves 1, the second returns "SchedulePolicies" and leaves 2, and
// the third runs on to 130 and returns nullptr. Reset the position to 0 before asking for another
// type, whose rows may stand earlier.
const ReportSuffix* rptNextSectionRow(long reportType, int* position) {
    if (!position) return nullptr;
    // The limit leaves out the end row at index 130. A negative or too large position skips the
    // loop and is left unchanged.
    while (*position >= 0 && *position < kMultiFileReportRows - 1) {
        const ReportSuffix& row = multiFileReports[*position];
        if (row.reportType == 0) return nullptr;
        // Advancing before the test leaves the position behind a matching row; otherwise the next
        // call would return the same row again.
        ++*position;
        if (row.reportType == reportType) return &row;
    }
    return nullptr;
}

// The one transform lock of the process; genRptXMLBase::ms_critSect names
// the same object.
YvCriticalSection& genReportBase::ms_critSect = rptTransformLock();
