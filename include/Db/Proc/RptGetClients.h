// The clients a report job selects, one row per client, with every value of
// the configuration summary's client table.  One input: the report job's id.
// o_userGroups and o_UpdateCache are texts owned by the row (freed once by
// its destructor, o_userGroups first).  o_rsaPriKeySF is carried because the
// procedure selects it; nothing reads, logs or writes it, and readers clear
// it after each row.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetClients_COLUMNS(C) \
    C(o_id, i)                   \
    C(o_name, s, 511)            \
    C(o_simSystemOSId, i)        \
    C(o_netHostName, s, 511)     \
    C(o_description, s, 6145)    \
    C(o_yvdPort, i)              \
    C(o_evMgrcPort, i)           \
    C(o_status, i)               \
    C(o_releaseId, i)            \
    C(o_OSId, i)                 \
    C(o_simOSInfo, s, 511)       \
    C(o_OSName, s, 511)          \
    C(o_hwId, i)                 \
    C(o_hwName, s, 511)          \
    C(o_bkpEnabled, i)           \
    C(o_rstEnabled, i)           \
    C(o_agingEnabled, i)         \
    C(o_lastKnownOnlineTime, i)  \
    C(o_priority, i)             \
    C(o_deleted, i)              \
    C(o_encryption, i)           \
    C(o_encKeyLen, i)            \
    C(o_restoreAccess, i)        \
    C(o_drtoolAccess, i)         \
    C(o_rsaPubKey, s, 511)       \
    C(o_rsaPriKeySF, s, 511)     \
    C(o_isVirtual, i)            \
    C(o_isVSDC, i)               \
    C(o_isMiniSRM, i)            \
    C(o_MorvaneInstallDir, s, 256) \
    C(o_release, s, 511)         \
    C(o_buildId, s, 256)         \
    C(o_userGroups, s)           \
    C(o_UpdateCache, s)          \
    C(o_displayname, s, 511)

#define RptGetClients_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetClients, "include/Db/Proc/RptGetClients",
               .object("RptGetClients")
                   .version("00010040001200130000")
                   .structure("i|s511|i|s511|s6145|i|i|i|i|i|s511|s511|i|s511|i|i|i|i|i|i|i|i|i|i|s511|s511|i|i|i|"
                              "s256|s511|s256|s|s|s511|"))
