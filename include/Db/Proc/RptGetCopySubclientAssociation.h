// Subclients associated with the copies of the policies of a policy list:
// one row per copy and subclient, a copy without subclient as one row whose
// client id is 0; copies in id order.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetCopySubclientAssociation_COLUMNS(C) \
    C(o_archGroupId, i)                           \
    C(o_policyName, u, 1021)                      \
    C(o_copyId, i)                                \
    C(o_copyName, u, 1021)                        \
    C(o_clientId, i)                              \
    C(o_clientName, s, 511)                       \
    C(o_appTypeId, i)                             \
    C(o_appTypeName, s, 256)                      \
    C(o_instanceId, i)                            \
    C(o_instanceName, s, 511)                     \
    C(o_backupSetId, i)                           \
    C(o_backupSetName, s, 511)                    \
    C(o_subclientId, i)                           \
    C(o_subclientName, s, 511)

#define RptGetCopySubclientAssociation_INPUTS(P) P(policyList, s)

RF_PROC_FAMILY(RptGetCopySubclientAssociation, "include/Db/Proc/RptGetCopySubclientAssociation",
               .object("RptGetCopySubclientAssociation")
                   .version("00010003003600030000")
                   .structure("i|u1021|i|u1021|i|s511|i|s256|i|s511|i|s511|i|s511|"))
