// Tape libraries (every library that is not a disk library) of a report
// job: a totals row (o_type 2, o_libId the number of libraries, o_driveCount
// the drives of all), one summary row per library (o_type 1, o_libName and
// its drive count), then one detail row per library (o_type 0).  The two
// attribute words, the configuration string and the intervals feed the
// attribute list; o_userGroups is owned by the row.  Despite its name,
// o_cacheMountPeriodInSec holds the mount-cache period in minutes.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetNonMagLibs_COLUMNS(C)    \
    C(o_type, i)                       \
    C(o_libId, i)                      \
    C(o_libName, u, 1021)              \
    C(o_driveCount, i)                 \
    C(o_LibSoftState, i)               \
    C(o_LibEnabled, i)                 \
    C(o_LibBroken, i)                  \
    C(o_libType, i)                    \
    C(o_BarCodeReaderPresent, i)       \
    C(o_libVendor, s, 256)             \
    C(o_libModel, s, 256)              \
    C(o_firmwareRevision, s, 256)      \
    C(o_attribute, i)                  \
    C(o_DefaultMediaTypeId, i)         \
    C(o_OfflineReason, i)              \
    C(o_installtime, i)                \
    C(o_NumberOfSoftErrors, i)         \
    C(o_NumberOfHardErrors, i)         \
    C(o_mounttimeoutsec, i)            \
    C(o_unmounttimeoutsec, i)          \
    C(o_UseWithinDaysInSec, i)         \
    C(o_DriveCleanInterval, i)         \
    C(o_StartVMS, i)                   \
    C(o_VMSDirection, i)               \
    C(o_cacheMountPeriodInSec, i)      \
    C(o_StdAlnMedRetentionTime, i)     \
    C(o_defaultScratchPool, u, 1021)   \
    C(o_mediaTypeName, s, 256)         \
    C(o_mailSlotNum, i)                \
    C(o_slotNum, i)                    \
    C(o_occupiedSlotNum, i)            \
    C(o_mediInDriveNum, i)             \
    C(o_mediaNum, i)                   \
    C(o_readretryIntervalInSec, i)     \
    C(o_readRetryAttempts, i)          \
    C(o_extendedAttributes, i)         \
    C(o_TURIntervalInSec, i)           \
    C(o_configParams, s, 256)          \
    C(o_description, s, 4097)          \
    C(o_t_libId, i)                    \
    C(o_userGroups, s)

#define RptGetNonMagLibs_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetNonMagLibs, "include/Db/Proc/RptGetNonMagLibs",
               .object("RptGetNonMagLibs")
                   .version("00010020006400050000")
                   .structure("i|i|u1021|i|i|i|i|i|i|s256|s256|s256|i|i|i|i|i|i|i|i|i|i|i|i|i|i|u1021|s256|i|i|i|i|i|"
                              "i|i|i|i|s256|s4097|i|s|"))
