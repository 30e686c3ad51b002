// Accounts the instances of an agent run under: inputs agent type, client
// and an instance id (0: every instance of the agent).  o_user
// "RPT_DATA_USE_LOCAL_SYSTEM_ACCOUNT" stands for the local system account.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetUserAccount_COLUMNS(C) \
    C(o_instanceId, i)               \
    C(o_instanceName, u, 1021)       \
    C(o_user, u, 1021)

#define RptGetUserAccount_INPUTS(P) \
    P(appTypeId, i)                 \
    P(clientId, i)                  \
    P(instanceId, i)

RF_PROC_FAMILY(RptGetUserAccount, "include/Db/Proc/RptGetUserAccount",
               .object("RptGetUserAccount").version("00010006021000040000").structure("i|u1021|u1021|"))
