// The tracked media of a media movement report job: one row per volume, the
// volume rows of a medium together, each carrying the medium's volume count
// o_volNum; the medium's movement (tracking policy, cause, source,
// destination, current location and container, movement job state and
// times), its library, storage policy and copy, and per volume its status,
// last read and write and data.  Inputs: the report job's id, 0, 0.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetTmMedia_COLUMNS(C) \
    C(o_mediaId, i)              \
    C(o_dueback, b)              \
    C(o_barCode, s, 256)         \
    C(o_policyId, i)             \
    C(o_policy, u, 1021)         \
    C(o_userId, i)               \
    C(o_user, s, 256)            \
    C(o_actionId, i)             \
    C(o_actionType, i)           \
    C(o_jobId, i)                \
    C(o_jobType, i)              \
    C(o_sourceId, i)             \
    C(o_source, u, 1021)         \
    C(o_destinationId, i)        \
    C(o_destination, u, 1021)    \
    C(o_currentId, i)            \
    C(o_current, u, 1021)        \
    C(o_containerId, i)          \
    C(o_container, u, 1021)      \
    C(o_status, i)               \
    C(o_startTime, i)            \
    C(o_endTime, i)              \
    C(o_libId, i)                \
    C(o_libTypeId, i)            \
    C(o_library, u, 1021)        \
    C(o_sgId, i)                 \
    C(o_spareGroup, u, 1021)     \
    C(o_mgId, i)                 \
    C(o_mediaStatus, i)          \
    C(o_SP, u, 1021)             \
    C(o_incrSP, u, 1021)         \
    C(o_copyId, i)               \
    C(o_copy, u, 1021)           \
    C(o_volNum, i)               \
    C(o_medLoc, i)               \
    C(o_currentLocId, i)         \
    C(o_volumeId, i)             \
    C(o_volumeFlags, i)          \
    C(o_lastBackupTime, i)       \
    C(o_lastRestoreTime, i)      \
    C(o_volumeFullReason, i)     \
    C(o_volumeFullTime, i)       \
    C(o_volumeFullJobId, b)      \
    C(o_physicalBytesGB, f)      \
    C(o_t_medId, i)

#define RptGetTmMedia_INPUTS(P) P(jobId, i) P(second, i) P(third, i)

RF_PROC_FAMILY(RptGetTmMedia, "include/Db/Proc/RptGetTmMedia",
               .object("RptGetTmMedia")
                   .version("00010054000200120000")
                   .structure("i|b|s256|i|u1021|i|s256|i|i|i|i|i|u1021|i|u1021|i|u1021|i|u1021|i|i|i|i|i|u1021|i|"
                              "u1021|i|i|u1021|u1021|i|u1021|i|i|i|i|i|i|i|i|i|b|f|i|"))
