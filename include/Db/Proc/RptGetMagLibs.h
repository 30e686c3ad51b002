// Disk libraries of a report job: a totals row (o_type 2, o_libId the number
// of libraries, the space totals), one summary row per library (o_type 1,
// o_libName and its space figures), then the detail rows grouped by library,
// one per mount path (o_type 0; one row with o_mountPathNum 0 for a library
// without mount path), each carrying the library's columns too.  Sizes are
// in megabytes; o_userGroups is owned by the row.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetMagLibs_COLUMNS(C)      \
    C(o_type, i)                      \
    C(o_libId, i)                     \
    C(o_libName, u, 1021)             \
    C(o_libSoftState, i)              \
    C(o_libEnabled, i)                \
    C(o_libBroken, i)                 \
    C(o_barCodeReaderPresent, i)      \
    C(o_libVendor, s, 256)            \
    C(o_libModel, s, 256)             \
    C(o_attribute, i)                 \
    C(o_extAttribute, i)              \
    C(o_libStatusReason, i)           \
    C(o_lowWaterMark, i)              \
    C(o_thresholdPercentage, i)       \
    C(o_thresholdVariation, i)        \
    C(o_maxSwitchForHost, i)          \
    C(o_clientName, s, 511)           \
    C(o_mountPathNum, i)              \
    C(o_description, s, 8001)         \
    C(o_clientDisplayName, s, 511)    \
    C(o_t_libId, i)                   \
    C(o_deviceTypeId, i)              \
    C(o_mountPathName, u, 1021)       \
    C(o_isEnabled, i)                 \
    C(o_isOffline, i)                 \
    C(o_pathOfflineReason, i)         \
    C(o_maxConcurrentWriters, i)      \
    C(o_totalSpaceMB, b)              \
    C(o_freeBytesMB, b)               \
    C(o_physicalBytesMB, b)           \
    C(o_logicalBytesMB, b)            \
    C(o_ApplicationSizeMB, b)         \
    C(o_pathAttribute, i)             \
    C(o_numScannedFiles, i)           \
    C(o_fragThreshold, i)             \
    C(o_numFragFiles, i)              \
    C(o_numExFragFiles, i)            \
    C(o_fadDate, i)                   \
    C(o_numSkipFiles, i)              \
    C(o_fragThresholdPercent, i)      \
    C(o_uploadDataMB, b)              \
    C(o_downloadDataMB, b)            \
    C(o_userGroups, s)

#define RptGetMagLibs_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetMagLibs, "include/Db/Proc/RptGetMagLibs",
               .object("RptGetMagLibs")
                   .version("00010052003600110000")
                   .structure("i|i|u1021|i|i|i|i|s256|s256|i|i|i|i|i|i|i|s511|i|s8001|s511|i|i|u1021|i|i|i|i|b|b|b|b|"
                              "b|i|i|i|i|i|i|i|i|b|b|s|"))
