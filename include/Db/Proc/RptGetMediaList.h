// The media list of the media information report: summary rows first
// (o_type 2 the whole selection, 1 one group; their counts sit in the
// numeric columns the summary table names), then media rows (o_type 0): a
// medium with n volumes is n consecutive rows sharing o_mediaId, each with
// o_volNum n.  Rows are copied into the report's list of a medium's rows;
// the copy owns its own o_jobIDs and o_description.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetMediaList_COLUMNS(C) \
    C(o_type, i)                   \
    C(o_loc, i)                    \
    C(o_isMag, i)                  \
    C(o_mediaGroupId, i)           \
    C(o_groupType, i)              \
    C(o_mediaStatus, i)            \
    C(o_statusReason, i)           \
    C(o_lastExportTime, i)         \
    C(o_volNum, i)                 \
    C(o_magLastBkpT, i)            \
    C(o_magLastRstT, i)            \
    C(o_magBytesGB, f)             \
    C(o_mediaFlag, i)              \
    C(o_attributes, i)             \
    C(o_libId, i)                  \
    C(o_library, u, 1021)          \
    C(o_policyId, i)               \
    C(o_policy, u, 1021)           \
    C(o_location, u, 1021)         \
    C(o_containerId, i)            \
    C(o_containerName, s, 256)     \
    C(o_mediaId, i)                \
    C(o_spareGroupId, i)           \
    C(o_spareGroup, u, 1021)       \
    C(o_barCode, s, 256)           \
    C(o_copy, u, 1021)             \
    C(o_UseWithinDaysInSec, i)     \
    C(o_volumeId, i)               \
    C(o_volumeFlags, i)            \
    C(o_lastBackupTime, i)         \
    C(o_lastRestoreTime, i)        \
    C(o_volumeFullReason, i)       \
    C(o_volumeFullTime, i)         \
    C(o_volumeFullJobId, b)        \
    C(o_physicalBytesGB, f)        \
    C(o_volStatus, i)              \
    C(o_isErasable, i)             \
    C(o_NumberOfRestores, i)       \
    C(o_NumberOfBackups, i)        \
    C(o_NumberOfMounts, i)         \
    C(o_NumberOfSoftErrors, i)     \
    C(o_NumberOfHardErrors, i)     \
    C(o_NumberOfReUses, i)         \
    C(o_creationTime, i)           \
    C(o_monthsUsed, i)             \
    C(o_monthsInUseThreshold, i)   \
    C(o_reusesThreshold, i)        \
    C(o_shortLenDurThreshold, i)   \
    C(o_softErrorThreshold, i)     \
    C(o_hardErrorThreshold, i)     \
    C(o_totalSlots, i)             \
    C(o_isMediaWithError, i)       \
    C(o_retentionFlags, i)         \
    C(o_retentionExpireTime, b)    \
    C(o_isOutside, i)              \
    C(o_expLocation, u, 281)       \
    C(o_slotId, i)                 \
    C(o_slotName, s, 256)          \
    C(o_lastWriteTime, i)          \
    C(o_pinExpireTime, i)          \
    C(o_isPartOfVtRecall, i)       \
    C(o_maNames, u, 1021)          \
    C(o_mediaType, s, 256)         \
    C(o_encrypted, i)              \
    C(o_jobIDs, s)                 \
    C(o_description, u)

#define RptGetMediaList_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetMediaList, "include/Db/Proc/RptGetMediaList",
               .object("RptGetMediaList")
                   .version("00010077000200220000")
                   .structure("i|i|i|i|i|i|i|i|i|i|i|f|i|i|i|u1021|i|u1021|u1021|i|s256|i|i|u1021|s256|u1021|i|i|i|"
                              "i|i|i|i|b|f|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|b|i|u281|i|s256|i|i|i|u1021|s256|i|s|"
                              "u|"))
