// Machines related to a client: with the client's o_isVirtual value as the
// second input, the physical host of a virtual client or the virtual
// machines of a host, as the relation of that kind records them.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetPmVmByClientId_COLUMNS(C) \
    C(o_clientId, i)                    \
    C(o_clientName, s, 511)

#define RptGetPmVmByClientId_INPUTS(P) \
    P(clientId, i)                     \
    P(isVirtual, i)

RF_PROC_FAMILY(RptGetPmVmByClientId, "include/Db/Proc/RptGetPmVmByClientId",
               .object("RptGetPmVmByClientId").version("00010003003600040000").structure("i|s511|"))
