// Deduplication stores of the copies of the policies of a policy list: one
// row per store partition, the partitions of a store together (o_NumOfPartitions
// of them), stores in copy and store id order.  Times in seconds since 1970,
// sizes in bytes.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetSIStore_COLUMNS(C)  \
    C(o_policyId, i)              \
    C(o_policyName, u, 1021)      \
    C(o_copyId, i)                \
    C(o_copyName, u, 1021)        \
    C(o_copyFlags, i)             \
    C(o_dedupeFlags, i)           \
    C(o_SIDBStoreId, i)           \
    C(o_SIDBStoreName, u, 1021)   \
    C(o_NumOfPartitions, i)       \
    C(o_clientName, u, 1021)      \
    C(o_accessPath, s, 256)       \
    C(o_SIDBStoreFlags, i)        \
    C(o_CreatedTime, i)           \
    C(o_LastDDBBackupJobId, i)    \
    C(o_LastDDBBackupTime, i)     \
    C(o_LastRecoveryTime, i)      \
    C(o_SealedTime, i)            \
    C(o_SealedReason, i)          \
    C(o_sizeOfApplication, b)     \
    C(o_sizeOfStore, b)           \
    C(o_sizeOfNotSiloedData, b)   \
    C(o_sizeOfSiloedData, b)      \
    C(o_sizeOffDisk, b)           \
    C(o_sizeOfSIDB, b)            \
    C(o_retainUntil, b)           \
    C(o_retainedByJobId, i)       \
    C(o_SizeForBaseline, b)       \
    C(o_AppSizeToBeFreed, b)

#define RptGetSIStore_INPUTS(P) P(policyList, s)

RF_PROC_FAMILY(RptGetSIStore, "include/Db/Proc/RptGetSIStore",
               .object("RptGetSIStore")
                   .version("00010057006600100000")
                   .structure("i|u1021|i|u1021|i|i|i|u1021|i|u1021|s256|i|i|i|i|i|i|i|b|b|b|b|b|b|b|i|b|b|"))
