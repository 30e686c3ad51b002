// The media rows of a data aging run: mode 0 the disk media (media type
// 10001), mode 1 the recyclable media.  Rows of one deduplication store, of
// one library within it, of one copy and of one location follow each other;
// the o_NumBarcodeIn... columns count the rows of each of these groups.
// Sizes are bytes.  o_PruneFailureErrorCode is unbounded (the
// comma-separated media-management error codes of a failed physical
// pruning are never cut).
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptGetMediaInfo_COLUMNS(C)  \
    C(o_PruneStatus, i)                 \
    C(o_BarCode, s, 256)                \
    C(o_VolumeFlags, i)                 \
    C(o_MediaId, i)                     \
    C(o_MediaTypeId, i)                 \
    C(o_MountPathTypeId, i)             \
    C(o_PolicyId, i)                    \
    C(o_PrimaryCopyId, i)               \
    C(o_CopyId, i)                      \
    C(o_CopyType, i)                    \
    C(o_RetentionCycles, i)             \
    C(o_RetentionDays, i)               \
    C(o_PolicyName, s, 256)             \
    C(o_CopyName, s, 256)               \
    C(o_AgingRuleFlags, i)              \
    C(o_MagSizeToFree, b)               \
    C(o_MagSizeToKeep, b)               \
    C(o_LibraryId, i)                   \
    C(o_LibraryName, s, 256)            \
    C(o_MediaLocationId, i)             \
    C(o_ExportlocationId, i)            \
    C(o_ExportLocation, s, 256)         \
    C(o_ContainerId, i)                 \
    C(o_ContainerName, s, 256)          \
    C(o_MediaEstAgingDate, b)           \
    C(o_hiveCellId, i)                  \
    C(o_SIDBStoreId, i)                 \
    C(o_SIDBStoreName, s, 256)          \
    C(o_SIDBStatus, i)                  \
    C(o_SIDBFlags, i)                   \
    C(o_StoreEstAgingDate, b)           \
    C(o_StorePruneStatus, i)            \
    C(o_MediaEstAgingDateTZ, s, 511)    \
    C(o_NumBarcodeInStore, i)           \
    C(o_NumBarcodeInLibrary, i)         \
    C(o_NumBarcodeInCopy, i)            \
    C(o_NumBarcodeInLocation, i)        \
    C(o_pendingSizeToFree, b)           \
    C(o_PruneFailureErrorCode, s)

#define DaTSRptGetMediaInfo_INPUTS(P) P(mode, i)

RF_PROC_FAMILY(DaTSRptGetMediaInfo, "include/Db/Proc/DaTSRptGetMediaInfo",
               .object("DaTSRptGetMediaInfo")
                   .version("00010024003400030000")
                   .structure("i|s256|i|i|i|i|i|i|i|i|i|i|s256|s256|i|b|b|i|s256|i|i|s256|i|s256|b|i|i|s256|i|i|b|i|"
                              "s511|i|i|i|i|b|s|"))
