// Media libraries.
#pragma once

#include "Db/RecordFamily.h"

// Describes one row of the MMLibrary table once, as a column list that the RF_TABLE_FAMILY call
// below pairs with the table's object name, ordering, keys and structure string. The list takes a
// macro as its argument and applies it to each column, so that macro has to accept both two
// arguments, as for LibraryId, and three, as for LibraryName with its 129. Order matters, because
// the structure string repeats the same types by position. Keep // comments out of the list: the
// backslash joins the lines first, so such a comment would swallow every column after it.
#define MMLibrary_COLUMNS(C)      \
    C(LibraryId, i)               \
    C(LibraryName, s, 129)        \
    C(AliasName, u, 513)          \
    C(LibrarySoftState, i)        \
    C(LibraryEnabled, i)          \
    C(LibraryBroken, i)           \
    C(LibraryTypeId, i)           \
    C(BarCodeReaderPresent, i)    \
    C(LibraryInstallTime, x)      \
    C(LowWaterMarkMB, i)          \
    C(LibraryLicenseType, i)      \
    C(LibraryVendor, s, 17)       \
    C(LibraryModel, s, 33)        \
    C(FirmwareRevision, s, 33)    \
    C(SerialNumber, s, 33)        \
    C(WWNNumber, s, 65)           \
    C(FiberChannelPort, i)        \
    C(NumberOfMounts, i)          \
    C(LastServiceTime, x)         \
    C(DriveCount, i)              \
    C(BaseAddress, i)             \
    C(ExternalGUID, s, 34)        \
    C(PrivateData, s, 257)        \
    C(LibraryAttribute, i)        \
    C(MountTimeoutSec, i)         \
    C(UnmountTimeoutSec, i)       \
    C(NumberOfSoftErrors, i)      \
    C(NumberOfHardErrors, i)      \
    C(DefaultMediaTypeId, i)      \
    C(InventoryInProgress, i)     \
    C(IsConvertedToSited, i)      \
    C(LastFullInventoryTime, i)   \
    C(InventoryJobId_h, i)        \
    C(InventoryJobId_l, i)        \
    C(LibraryStatusReason, i)     \
    C(OfflineTimeStamp, x)        \
    C(UseWithinDaysInSec, x)      \
    C(DriveCleanIntervalInSec, x) \
    C(VMSDirection, i)            \
    C(CacheMountPeriodInSec, i)   \
    C(StdAlnMedRetentionTime, x)  \
    C(SlotBaseAddress, i)         \
    C(NumberOfMailSlots, i)       \
    C(TURIntervalInSec, i)        \
    C(ConfigParams, s, 257)       \
    C(Descript, u)                \
    C(StdAlnChkIntervalInSec, x)  \
    C(StdAlnNextChkTime, x)       \
    C(ReadRetryIntervalInSec, x)  \
    C(ReadRetryAttempts, i)       \
    C(RestrictActivity, i)        \
    C(LibraryStatusEventId, i)    \
    C(StartVMSElementAddress, i)  \
    C(ExtendedAttributes, i)      \
    C(ThresholdPercentage, i)     \
    C(ThresholdVariation, i)      \
    C(LibrarySubType, i)          \
    C(VTLType, i)                 \
    C(origHCId, i)                \
    C(origLibraryId, i)           \
    C(LibSvrConfig, s)            \
    C(WarningWaterMark, i)        \
    C(OutOfSpaceAlertInDays, i)

// The structure string is two adjacent literals that the compiler joins: the first covers 33
// columns up to InventoryJobId_h, the second the other 30 from InventoryJobId_l on, 63 in all. The
// bar that ends the first literal must stay, or the two neighbouring i entries would run together
// as ii. A column added above needs its entry at the same position here.
RF_TABLE_FAMILY(MMLibrary, "include/Db/Tbl/MMLibrary",
                .object("MMLibrary")
                    .revisionTag("1.74.66.2")
                    .order("LibraryId")
                    .key("LibraryId")
                    .serial("LibraryId")
                    .primaryKey({"LibraryId"})
                    .foreignKey("MMLibraryType", "LibraryTypeId", "LibraryTypeId")
                    .foreignKey("MMMediaType", "DefaultMediaTypeId", "MediaTypeId")
                    .structure("i|s129|u513|i|i|i|i|i|x|i|i|s17|s33|s33|s33|s65|i|i|x|i|i|s34|s257|i|i|i|i|i|i|i|i|i|i|"
                               "i|i|x|x|x|i|i|x|i|i|i|s257|u|x|x|x|i|i|i|i|i|i|i|i|i|i|i|s|i|i|"))
