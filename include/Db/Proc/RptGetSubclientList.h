// The subclients of one agent on one client, one row per data path of each
// subclient (one row, o_dataPathNum 0, for a subclient without a data
// path): instance, backup set, storage policies, size (o_dataSize, 64-bit),
// last update, stream, snapshot, encryption, compression and deduplication
// settings, and per data path its drive pool, media agent, library and
// network interfaces.  Inputs: the managed-domain id, the client id and the
// agent type id.  The rows of one subclient follow each other and each
// carries their number in o_dataPathNum.  o_jobHCId and o_jobId are read but
// shown nowhere.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetSubclientList_COLUMNS(C) \
    C(o_clientId, i)                   \
    C(o_clientName, s, 511)            \
    C(o_appType, i)                    \
    C(o_appTypeName, s, 256)           \
    C(o_instance, i)                   \
    C(o_instanceName, s, 511)          \
    C(o_backupSet, i)                  \
    C(o_backupSetName, s, 511)         \
    C(o_subClient, i)                  \
    C(o_subClientName, s, 511)         \
    C(o_dataStoragePolicy, i)          \
    C(o_dataStoragePolicyName, u, 1021) \
    C(o_incrSP, i)                     \
    C(o_incrSPName, u, 1021)           \
    C(o_clEnabled, i)                  \
    C(o_iDAEnabled, i)                 \
    C(o_dataSize, b)                   \
    C(o_lastUpdate, i)                 \
    C(o_jobHCId, i)                    \
    C(o_jobId, i)                      \
    C(o_compressionType, i)            \
    C(o_useGlobalFilter, s, 256)       \
    C(o_dataPathNum, i)                \
    C(o_dataPathId, i)                 \
    C(o_dataPathFlag, i)               \
    C(o_drivePoolName, u, 1021)        \
    C(o_mediaAgentName, s, 511)        \
    C(o_libraryAliasName, u, 1021)     \
    C(o_clientInterface, s, 256)       \
    C(o_mediaAgentInterface, s, 256)   \
    C(o_isLogAG, i)                    \
    C(o_useZSnap, i)                   \
    C(o_useVSS, i)                     \
    C(o_DataReaderNum, i)              \
    C(o_multiDataReader, i)            \
    C(o_encryption, i)                 \
    C(o_isHWCompressed, i)             \
    C(o_isDeduplicate, i)              \
    C(o_isSystemState, i)              \
    C(o_description, s, 8001)          \
    C(o_mediaAgentDisplayName, s, 511)

#define RptGetSubclientList_INPUTS(P) \
    P(hiveCellId, i)                  \
    P(clientId, i)                    \
    P(appTypeId, i)

RF_PROC_FAMILY(RptGetSubclientList, "include/Db/Proc/RptGetSubclientList",
               .object("RptGetSubclientList")
                   .version("00010041005400050000")
                   .structure("i|s511|i|s256|i|s511|i|s511|i|s511|i|u1021|i|u1021|i|i|b|i|i|i|i|s256|i|i|i|u1021|s511|"
                              "u1021|s256|s256|i|i|i|i|i|i|i|i|i|s8001|s511|"))
