// Additional settings (registry keys) of the clients and client groups a
// report job selects.  o_clientGrpId not 0 marks a client group's setting;
// o_value is owned by the row and null when the setting has no value.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetRegistryKeyInfo_COLUMNS(C) \
    C(o_id, i)                           \
    C(o_clientId, i)                     \
    C(o_clientGrpId, i)                  \
    C(o_clientName, s, 511)              \
    C(o_keyName, s, 511)                 \
    C(o_type, s, 511)                    \
    C(o_relativePath, s, 511)            \
    C(o_enabled, i)                      \
    C(o_value, s)                        \
    C(o_clientDisplayName, s, 511)

#define RptGetRegistryKeyInfo_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetRegistryKeyInfo, "include/Db/Proc/RptGetRegistryKeyInfo",
               .object("RptGetRegistryKeyInfo")
                   .version("00010013003600060000")
                   .structure("i|i|i|s511|s511|s511|s511|i|s|s511|"))
