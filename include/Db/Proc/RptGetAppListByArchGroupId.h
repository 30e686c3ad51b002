// Subclients that use a storage policy (data or log), one row each, in
// client, agent, instance, backup set and subclient order.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetAppListByArchGroupId_COLUMNS(C) \
    C(o_clientId, i)                          \
    C(o_clientName, s, 511)                   \
    C(o_appType, i)                           \
    C(o_appTypeName, s, 256)                  \
    C(o_instance, i)                          \
    C(o_instanceName, s, 511)                 \
    C(o_backupSet, i)                         \
    C(o_backupSetName, s, 511)                \
    C(o_subClient, i)                         \
    C(o_subClientName, s, 511)

#define RptGetAppListByArchGroupId_INPUTS(P) P(policyId, i)

RF_PROC_FAMILY(RptGetAppListByArchGroupId, "include/Db/Proc/RptGetAppListByArchGroupId",
               .object("RptGetAppListByArchGroupId")
                   .version("00010005003600030000")
                   .structure("i|s511|i|s256|i|s511|i|s511|i|s511|"))
