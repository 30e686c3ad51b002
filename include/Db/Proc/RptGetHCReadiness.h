// Network resources of a readiness request: per subclient and data path the
// storage policy and copy, the DDB media agents, the media agent, library,
// drive pool and interfaces, and the readiness bits of the data path.  The
// rows come in groups: o_scNum subclients, each with o_dataPathNum
// consecutive rows (one row when it has no data path).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetHCReadiness_COLUMNS(C)    \
    C(o_clientId, i)                    \
    C(o_clientName, s, 511)             \
    C(o_appType, i)                     \
    C(o_appTypeName, s, 256)            \
    C(o_instance, i)                    \
    C(o_instanceName, s, 511)           \
    C(o_backupSet, i)                   \
    C(o_backupSetName, s, 511)          \
    C(o_subClient, i)                   \
    C(o_subClientName, s, 511)          \
    C(o_dataStoragePolicy, i)           \
    C(o_dataStoragePolicyName, u, 1021) \
    C(o_SPCopyName, u, 1021)            \
    C(o_logStoragePolicy, i)            \
    C(o_logStoragePolicyName, u, 1021)  \
    C(o_incrSP, i)                      \
    C(o_incrSPName, u, 1021)            \
    C(o_HCRStatus, i)                   \
    C(o_HCRNetworkReadinessFlag, i)     \
    C(o_HCRResourceReadinessFlag, i)    \
    C(o_dataPathNum, i)                 \
    C(o_dataPathId, i)                  \
    C(o_CopyType, i)                    \
    C(o_flags, i)                       \
    C(o_defaultCopyId, i)               \
    C(o_dataPathFlag, i)                \
    C(o_drivePoolName, u, 1021)         \
    C(o_mediaAgentName, s, 256)         \
    C(o_libraryAliasName, u, 1021)      \
    C(o_clientInterface, s, 256)        \
    C(o_mediaAgentInterface, s, 256)    \
    C(o_isLogAG, i)                     \
    C(o_scNum, i)                       \
    C(o_isRAC, i)                       \
    C(o_isNonRealSubClients, i)         \
    C(o_DataInterface, s, 256)          \
    C(o_allDDBInfo, s)

#define RptGetHCReadiness_INPUTS(P) \
    P(jobId, i)                     \
    P(hcrId, i)

RF_PROC_FAMILY(
    RptGetHCReadiness, "include/Db/Proc/RptGetHCReadiness",
    .object("RptGetHCReadiness")
        .version("00010065000200200000")
        .selectList("o_clientId, o_clientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet, "
                    "o_backupSetName, o_subClient, o_subClientName, o_dataStoragePolicy, o_dataStoragePolicyName, "
                    "o_SPCopyName, o_logStoragePolicy, o_logStoragePolicyName, o_incrSP, o_incrSPName, o_HCRStatus, "
                    "o_HCRNetworkReadinessFlag, o_HCRResourceReadinessFlag, o_dataPathNum, o_dataPathId, o_CopyType, "
                    "o_flags, o_defaultCopyId, o_dataPathFlag, o_drivePoolName, o_mediaAgentName, o_libraryAliasName, "
                    "o_clientInterface, o_mediaAgentInterface, o_isLogAG, o_scNum, o_isRAC, o_isNonRealSubClients, "
                    "o_DataInterface, o_allDDBInfo")
        .structure("i|s511|i|s256|i|s511|i|s511|i|s511|i|u1021|u1021|i|u1021|i|u1021|i|i|i|i|i|i|i|i|i|u1021|s256|"
                   "u1021|s256|s256|i|i|i|i|s256|s|"))
