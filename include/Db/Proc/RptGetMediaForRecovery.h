// Media that hold the data needed to restore each subclient of a report
// job's clients: the rows of one subclient come together, o_mediaCount is
// the number of its media rows, and a subclient without media is one row
// with o_mediaCount 0 (its media columns empty).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetMediaForRecovery_COLUMNS(C) \
    C(o_clientId, i)                      \
    C(o_clientName, s, 511)               \
    C(o_apptypeId, i)                     \
    C(o_apptypeName, s, 256)              \
    C(o_instanceId, i)                    \
    C(o_instanceName, s, 256)             \
    C(o_backupSetId, i)                   \
    C(o_backupSetName, s, 256)            \
    C(o_subclientId, i)                   \
    C(o_subclientName, s, 256)            \
    C(o_mediaCount, i)                    \
    C(o_mediaId, i)                       \
    C(o_barcode, s, 256)                  \
    C(o_mediaTypeId, i)                   \
    C(o_mediaLocation, i)                 \
    C(o_exportLocation, u, 1021)          \
    C(o_containerId, i)                   \
    C(o_containerName, u, 1021)           \
    C(o_libraryId, i)                     \
    C(o_libraryName, u, 1021)             \
    C(o_StoragePolicyId, i)               \
    C(o_StoragePolicyName, u, 1021)       \
    C(o_StoragePolicyCopyId, i)           \
    C(o_StoragePolicyCopyName, u, 1021)   \
    C(o_location, u, 1021)                \
    C(o_clientDisplayName, s, 511)

#define RptGetMediaForRecovery_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetMediaForRecovery, "include/Db/Proc/RptGetMediaForRecovery",
               .object("RptGetMediaForRecovery")
                   .version("00010030003600060000")
                   .structure("i|s511|i|s256|i|s256|i|s256|i|s256|i|i|s256|i|i|u1021|i|u1021|i|u1021|i|u1021|i|"
                              "u1021|u1021|s511|"))
