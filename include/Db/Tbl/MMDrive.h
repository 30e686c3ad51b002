// Drives of the media manager.  The reports read no column: the drive test
// of the other-domain lookups uses the table in a where-clause only
// (origHCId, the domain the drive comes from).
#pragma once

#include "Db/RecordFamily.h"

// Describes a tape or other media drive with its state, hardware identity, usage counters and
// current mount. Error and minute counters come in pairs, one since the last cleaning and one for
// the lifetime. AliasName and Descript have kind u, unlike the other texts, which have kind s.
// Most times have kind x, but RMStatusUpdateTime is a plain integer. origHCId and origDriveId
// stand beside the drive's own DriveId and don't replace it as the key.
#define MMDrive_COLUMNS(C)          \
    C(DriveId, i)                   \
    C(DriveName, s, 1025)           \
    C(AliasName, u, 4097)           \
    C(DriveSoftState, i)            \
    C(DriveEnabled, i)              \
    C(DriveBroken, i)               \
    C(CleaningRequired, i)          \
    C(DriveInstallTime, x)          \
    C(DriveOccupied, i)             \
    C(MediaId, i)                   \
    C(MasterPoolId, i)              \
    C(DriveVendor, s, 17)           \
    C(DriveModel, s, 33)            \
    C(FirmwareRevision, s, 33)      \
    C(SerialNumber, s, 33)          \
    C(WWNNumber, s, 65)             \
    C(FiberChannelPort, i)          \
    C(ConnectionType, i)            \
    C(DriveTypeId, i)               \
    C(DriveNumber, i)               \
    C(NumRestoresLifeTime, i)       \
    C(NumBackupsLifeTime, i)        \
    C(NumMountsLifeTime, i)         \
    C(NumSoftErrsSinceClean, i)     \
    C(NumSoftErrsLifeTime, i)       \
    C(NumHardErrsSinceClean, i)     \
    C(NumHardErrsLifeTime, i)       \
    C(MinutesUsedSinceClean, i)     \
    C(MinutesUsedLifeTime, i)       \
    C(LastCleantime, x)             \
    C(LastServiceTime, x)           \
    C(ExternalGUID, s, 34)          \
    C(PrivateData, s, 257)          \
    C(OfflineReason, i)             \
    C(OfflineTimeStamp, x)          \
    C(VolumeId, i)                  \
    C(MountStatus, i)               \
    C(LastLogicalUnmountTime, x)    \
    C(LastUseTime, x)               \
    C(SlotName, s, 33)              \
    C(CurrentFileMarker, i)         \
    C(FileMarkerCacheType, i)       \
    C(SlotElementAddress, i)        \
    C(Descript, u)                  \
    C(ReadThrougputMBsec, i)        \
    C(WriteThrougputMBsec, i)       \
    C(Attributes, i)                \
    C(OpPhase, i)                   \
    C(RequestId, i)                 \
    C(RMStatus, i)                  \
    C(RMStatusUpdateTime, i)        \
    C(SCSIDeviceIdentifier, s, 257) \
    C(DriveOfflineReasonEventId, i) \
    C(origHCId, i)                  \
    C(origDriveId, i)               \
    C(LSCSName, s, 513)             \
    C(LSResStatus, i)               \
    C(LSResStr, s)

// The structure text is joined from two literals: 32 fields from DriveId to ExternalGUID, then 26
// from PrivateData to LSResStr, 58 in all. The bar after s34 keeps ExternalGUID apart from the
// s257 that opens the second literal. With so many i fields in a row, a shifted column is easy to
// miss: 13 of them run from FiberChannelPort to MinutesUsedLifeTime. Each foreign key uses the
// same column name on both sides, such as MediaId in MMDrive and in MMMedia.
RF_TABLE_FAMILY(MMDrive, "include/Db/Tbl/MMDrive",
                .object("MMDrive")
                    .revisionTag("1.52.200.2")
                    .order("DriveId")
                    .key("DriveId")
                    .serial("DriveId")
                    .primaryKey({"DriveId"})
                    .foreignKey("MMMedia", "MediaId", "MediaId")
                    .foreignKey("MMMasterPool", "MasterPoolId", "MasterPoolId")
                    .foreignKey("MMDriveType", "DriveTypeId", "DriveTypeId")
                    .foreignKey("MMVolume", "VolumeId", "VolumeId")
                    .structure("i|s1025|u4097|i|i|i|i|x|i|i|i|s17|s33|s33|s33|s65|i|i|i|i|i|i|i|i|i|i|i|i|i|x|x|s34|"
                               "s257|i|x|i|i|x|x|s33|i|i|i|u|i|i|i|i|i|i|i|s257|i|i|i|s513|i|s|"))
