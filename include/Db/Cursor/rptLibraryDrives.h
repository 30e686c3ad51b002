// The drives of a library as the media-management library's drive list
// gives them: one row per drive, in drive number order, with its states,
// loaded medium, identity, odometer, last cleaning, offline reason, flag word
// and the ids of the jobs using it (joined by ",", in the order the jobs
// took the drive; empty: none).
#pragma once

#include "Db/RecordFamily.h"

#define RptLibraryDrives_COLUMNS(C) \
    C(o_driveId, i)                 \
    C(o_driveName, s, 1025)         \
    C(o_online, i)                  \
    C(o_enabled, i)                 \
    C(o_broken, i)                  \
    C(o_softOffline, i)             \
    C(o_mediaId, i)                 \
    C(o_mediaLabel, s, 257)         \
    C(o_vendor, s, 256)             \
    C(o_product, s, 256)            \
    C(o_firmware, s, 256)           \
    C(o_odometer1, i)               \
    C(o_odometer2, i)               \
    C(o_odometer3, i)               \
    C(o_odometer4, i)               \
    C(o_odometer5, i)               \
    C(o_odometer6, i)               \
    C(o_lastCleanTime, i)           \
    C(o_offlineReason, i)           \
    C(o_flags, i)                   \
    C(o_jobIds, s, 1025)

#define RptLibraryDrives_INPUTS(P) P(libraryId, i)

#define RptLibraryDrives_BATCH                                                                      \
    "SET NOCOUNT ON \n"                                                                             \
    "SELECT\tD.DriveId, D.DriveName, S.online, D.DriveEnabled, S.broken, S.softOffline, \n"         \
    "\t\tS.mediaId, ISNULL(M.BarCode, ''), D.DriveVendor, D.DriveModel, S.firmware, \n"             \
    "\t\tS.odometer1, S.odometer2, S.odometer3, S.odometer4, S.odometer5, S.odometer6, \n"          \
    "\t\tS.lastCleanTime, S.offlineReason, S.flags, \n"                                             \
    "\t\tISNULL(STUFF((SELECT ',' + CAST(J.jobId AS VARCHAR(20)) FROM RptLbDriveJob J \n"           \
    "\t\t\tWHERE J.driveId = D.DriveId ORDER BY J.seq FOR XML PATH('')), 1, 1, ''), '') \n"         \
    "FROM\tRptLbDrive L \n"                                                                         \
    "\t\tINNER JOIN MMDrive D ON D.DriveId = L.driveId \n"                                          \
    "\t\tLEFT OUTER JOIN RptLbDriveState S ON S.driveId = D.DriveId \n"                             \
    "\t\tLEFT OUTER JOIN MMMedia M ON M.MediaId = S.mediaId \n"                                     \
    "WHERE\tL.libraryId = %d \n"                                                                    \
    "ORDER BY D.DriveNumber, D.DriveId \n"                                                          \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptLibraryDrives, "include/Db/Cursor/rptLibraryDrives",
                 .object("rptLibraryDrives")
                     .structure("i|s1025|i|i|i|i|i|s257|s256|s256|s256|i|i|i|i|i|i|i|i|i|s1025|")
                     .batchText(RptLibraryDrives_BATCH))
