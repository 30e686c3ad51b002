// Tape-to-tape copies: one row per copy job (media, libraries, media agent
// and the amounts to copy and copied, in megabytes).
#pragma once

#include "Db/RecordFamily.h"

// Maps the rows of the tape copy table to a record, with the column list giving names and types
// and the family call adding ordering, key and structure. JobId has type b while the other id
// columns have type i, so code that passes a job id on should not narrow it to the type of its
// neighbours.
#define MMTapetoTapeCopyInfo_COLUMNS(C) \
    C(TapeCopyId, i)                    \
    C(JobId, b)                         \
    C(SourceMediaId, i)                 \
    C(TargetMediaId, i)                 \
    C(StartFM, i)                       \
    C(EndFM, i)                         \
    C(CopyJobStatus, i)                 \
    C(ReadDriveAccessPath, s, 65)       \
    C(WriteDriveAccessPath, s, 65)      \
    C(SourceLibraryId, i)               \
    C(SourceMediaAgentId, i)            \
    C(TargetLibraryId, i)               \
    C(TargetMediaAgentId, i)            \
    C(DataToCopyMB, f)                  \
    C(DataCopiedMB, f)                  \
    C(CurrentTransferSpeed, f)          \
    C(LastUpdateTime, i)                \
    C(Flags, i)

// TapeCopyId is the order, the key, the serial and the primary key at once. The media, library and
// media agent ids are plain columns here, with no foreign key declared for them.
RF_TABLE_FAMILY(MMTapetoTapeCopyInfo, "include/Db/Tbl/MMTapetoTapeCopyInfo",
                .object("MMTapetoTapeCopyInfo")
                    .revisionTag("1.1.2.2")
                    .order("TapeCopyId")
                    .key("TapeCopyId")
                    .serial("TapeCopyId")
                    .primaryKey({"TapeCopyId"})
                    .structure("i|b|i|i|i|i|i|s65|s65|i|i|i|i|f|f|f|i|i|"))
