// The media manager's media: one row per medium.  The attempt reply of the
// administrative job-history requests reads the barcode of a medium by its
// id.
#pragma once

#include "Db/RecordFamily.h"

#define MMMedia_COLUMNS(C)        \
    C(MediaId, i)                 \
    C(UniqueId, s, 301)           \
    C(BarCode, s, 257)            \
    C(MediaTypeId, i)             \
    C(CreationTime, x)            \
    C(NumberOfReUses, i)          \
    C(LastRestoreTime, x)         \
    C(LastBackupTime, x)          \
    C(LibraryId, i)               \
    C(SpareGroupId, i)            \
    C(LastExportTime, x)          \
    C(MediaLocation, i)           \
    C(ExternalGUID, s, 34)        \
    C(MediaFlags, i)              \
    C(IsOMLWritten, i)            \
    C(MediaStatusReason, i)       \
    C(ExportLocationId, i)        \
    C(LastWriteLibraryId, i)      \
    C(Attributes, i)              \
    C(ContainerId, i)             \
    C(OverWriteJobId, b)          \
    C(origHChiveCellID, i)        \
    C(origHCmediaID, i)           \
    C(Descript, u)                \
    C(NumberOfSideOverwrites, i)  \
    C(ScheduleRunId, b)           \
    C(retentionFlags, i)          \
    C(retentionExpireTime, b)     \
    C(IsAged, i)                  \
    C(IsInMediaGroup, i)          \
    C(PinMediaExpireTime, i)      \
    C(origSpareGroupId, i)        \
    C(RMSpareStatus, i)           \
    C(RMSpareStatusUpdateTime, i) \
    C(ExtendedAttributes, i)      \
    C(minRetentionTime, b)        \
    C(HwEncKey, s, 115)

// Foreign keys: declared column by column, a later declaration for the same
// table replaces the earlier one, so LibraryId and SpareGroupId give way to
// LastWriteLibraryId and origSpareGroupId; only the survivors are listed.
RF_TABLE_FAMILY(MMMedia, "include/Db/Tbl/MMMedia",
                .object("MMMedia")
                    .revisionTag("1.51.210.7")
                    .order("MediaId")
                    .key("MediaId")
                    .serial("MediaId")
                    .primaryKey({"MediaId"})
                    .foreignKey("MMMediaType", "MediaTypeId", "MediaTypeId")
                    .foreignKey("MMExportLocation", "ExportLocationId", "ExportLocationId")
                    .foreignKey("MMLibrary", "LastWriteLibraryId", "LibraryId")
                    .foreignKey("MMContainer", "ContainerId", "ContainerId")
                    .foreignKey("MMSpareGroup", "origSpareGroupId", "SpareGroupId")
                    .structure("i|s301|s257|i|x|i|x|x|i|i|x|i|s34|i|i|i|i|i|i|i|b|i|i|u|i|b|i|b|i|i|i|i|i|i|i|b|s115|"))
