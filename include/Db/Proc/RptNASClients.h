// The archive files of NAS client backups a report job lists: one row per
// archive file with its client, name, ids, backup time and level, storage
// policy and copy (with the copy's id, which tells a copy whose name the
// user may not see); the rows of one copy come together.
#pragma once

#include "Db/RecordFamily.h"

#define RptNASClients_COLUMNS(C)        \
    C(o_clientName, s, 511)             \
    C(o_archFileName, u, 8193)          \
    C(o_archFileId, i)                  \
    C(o_hivecellId, i)                  \
    C(o_backupTime, i)                  \
    C(o_backupLevel, i)                 \
    C(o_StoragePolicyName, u, 1021)     \
    C(o_StoragePolicyCopyName, u, 1021) \
    C(o_StoragePolicyCopyId, i)

#define RptNASClients_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptNASClients, "include/Db/Proc/RptNASClients",
               .object("RptNASClients").version("00010018020800050000").structure("s511|u8193|i|i|i|i|u1021|u1021|i|"))
