// Whether a user may see one entity: a point of the client / agent type /
// instance / backup set / subclient tree, or an entity given by type and id.
// The result row carries the user's id when the entity is visible.
#pragma once

#include "Db/RecordFamily.h"

#define RptCanUserSeeNode_COLUMNS(C) C(o_userId, i)

#define RptCanUserSeeNode_INPUTS(P) \
    P(userId, i)                    \
    P(clientId, i)                  \
    P(appTypeId, i)                 \
    P(instanceId, i)                \
    P(backupsetId, i)               \
    P(subclientId, i)               \
    P(entityType, i)                \
    P(entityId, i)

RF_PROC_FAMILY(RptCanUserSeeNode, "include/Db/Proc/RptCanUserSeeNode",
               .object("RptCanUserSeeNode").version("00010002027800020000").structure("i|"))
