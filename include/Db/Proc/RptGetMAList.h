// The media agents a report job selects, one row per index cache of each
// media agent (a media agent without an index cache: one row), with the
// agent's host, operating system, hardware, state, release, description,
// user groups and catalogue-server relations.  One input: the report job's
// id.  All rows of one media agent are consecutive; o_idxCacheNum is their
// number.  o_userGroups, o_CatalogSvrName and o_malists are texts owned by
// the row (freed once by its destructor, in that order); a NULL text reads
// as empty.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetMAList_COLUMNS(C)          \
    C(o_id, i)                           \
    C(o_name, s, 511)                    \
    C(o_nethostname, s, 511)             \
    C(o_OSId, i)                         \
    C(o_OSName, s, 256)                  \
    C(o_installDir, s, 256)              \
    C(o_hwId, i)                         \
    C(o_hwName, s, 256)                  \
    C(o_softState, i)                    \
    C(o_enabled, i)                      \
    C(o_offlineReason, i)                \
    C(o_mmHostId, i)                     \
    C(o_attribute, i)                    \
    C(o_release, s, 256)                 \
    C(o_buildId, s, 256)                 \
    C(o_isDeleted, i)                    \
    C(o_description, s, 8001)            \
    C(o_displayname, s, 511)             \
    C(o_hostId, i)                       \
    C(o_Path, s, 256)                    \
    C(o_username, s, 256)                \
    C(o_pathEnabled, i)                  \
    C(o_pathSoftState, i)                \
    C(o_pathOfflineReason, i)            \
    C(o_idxCacheId, i)                   \
    C(o_idxCacheName, u, 1021)           \
    C(o_idxCacheEnabled, i)              \
    C(o_idxCacheSoftState, i)            \
    C(o_ageingPercentDiskSpace, i)       \
    C(o_poolEnabled, i)                  \
    C(o_isShared, i)                     \
    C(o_AgeingNoOfDays, i)               \
    C(o_idxCacheNum, i)                  \
    C(o_isVirtual, i)                    \
    C(o_isCatalogSvr, i)                 \
    C(o_userGroups, s)                   \
    C(o_CatalogSvrName, s)               \
    C(o_malists, s)

#define RptGetMAList_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetMAList, "include/Db/Proc/RptGetMAList",
               .object("RptGetMAList")
                   .version("00010034001200070000")
                   .structure("i|s511|s511|i|s256|s256|i|s256|i|i|i|i|i|s256|s256|i|s8001|s511|i|s256|s256|i|i|i|i|"
                              "u1021|i|i|i|i|i|i|i|i|i|s|s|s|"))
