// Data-loss-prevention settings of the clients a report job selects: inputs
// a client id (0: every client of the selection, else that one) and the
// job id.  The five texts are owned by the row; a NULL text reads as empty.
#pragma once

#include "Db/RecordFamily.h"

#define GetDLPProp_COLUMNS(C)          \
    C(outClientId, i)                  \
    C(errorCode, i)                    \
    C(enableDLP, i)                    \
    C(dlpEnableClientKeys, i)          \
    C(dlpStolen, i)                    \
    C(dlpScanIntervalMins, i)          \
    C(dlpMinFileAgeMins, i)            \
    C(dlpEnableAutomaticDecryption, i) \
    C(dlpUnlockMethod, i)              \
    C(dlpContents, s)                  \
    C(dlpFilters, s)                   \
    C(errorString, s)                  \
    C(clientName, s)                   \
    C(clientDisplayName, s)

#define GetDLPProp_INPUTS(P) \
    P(clientId, i)           \
    P(jobId, i)

RF_PROC_FAMILY(GetDLPProp, "include/Db/Proc/GetDLPProp",
               .object("GetDLPProp").version("00d:0000000000000000").structure("i|i|i|i|i|i|i|i|i|s|s|s|s|s|"))
