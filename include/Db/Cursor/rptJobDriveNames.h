// Drives a backup job used, as the drive lookup of the backup job summary
// report gives them: one row per drive, in drive order, with the drive's
// library (0: none known), by which the report applies the library rule.
#pragma once

#include "Db/RecordFamily.h"

#define RptJobDriveNames_COLUMNS(C) \
    C(o_name, s, 1025)              \
    C(o_libraryId, i)

#define RptJobDriveNames_INPUTS(P) P(jobId, i)

#define RptJobDriveNames_BATCH                             \
    "SET NOCOUNT ON \n"                                    \
    "SELECT\tD.DriveName, ISNULL(R.libraryId, 0) \n"      \
    "FROM\tRptBsJobDrive J \n"                             \
    "\t\tINNER JOIN MMDrive D ON D.DriveId = J.driveId \n" \
    "\t\tLEFT JOIN RptLbDrive R ON R.driveId = D.DriveId \n" \
    "WHERE\tJ.jobId = %d \n"                               \
    "ORDER BY D.DriveId \n"                                \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptJobDriveNames, "include/Db/Cursor/rptJobDriveNames",
                 .object("rptJobDriveNames").structure("s1025|i|").batchText(RptJobDriveNames_BATCH))
