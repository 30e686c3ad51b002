// Storage validation runs: one row per validation job and managed domain
// (library, drive, throughputs and the amount of data checked).  The
// column names are spelled as the database spells them.
#pragma once

#include "Db/RecordFamily.h"

#define MMStorageValidationHistory_COLUMNS(C) \
    C(JobId, i)                               \
    C(HiveCellId, i)                          \
    C(BlockSizeInKB, i)                       \
    C(LibraryName, u, 513)                    \
    C(DriveName, u, 8193)                     \
    C(MediaAgentName, s, 511)                 \
    C(ReadThroughtputInMBPerSec, i)           \
    C(WriteThroughtputInMBPerSec, i)          \
    C(DataSizeInMB, i)                        \
    C(Status, i)                              \
    C(Flags, i)

RF_TABLE_FAMILY(MMStorageValidationHistory, "include/Db/Tbl/MMStorageValidationHistory",
                .object("MMStorageValidationHistory")
                    .revisionTag("1.1.2.5")
                    .order("JobId, HiveCellId")
                    .primaryKey({"JobId", "HiveCellId"})
                    .foreignKey("JMJobStats", "JobId", "jobId")
                    .foreignKey("JMJobStats", "HiveCellId", "hiveCellId")
                    .structure("i|i|i|u513|u8193|s511|i|i|i|i|i|"))
