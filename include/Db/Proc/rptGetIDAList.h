// The agents installed on one client, one row per agent: type, release and
// build, backup and restore states, operation-window flag, deletion flag,
// installation time, user groups and description.  Inputs: the agent-type
// filter, the client id and the report's user id.
//
// The filter is a text the report composes itself from the integers of its
// agent-type selection ("A.appTypeId IN (13,29) AND ", see
// rptcsclients::agentTypeFilter) or the empty text for every type.  It is a
// bound value: the SQLite body reads the numbers out of it as data and
// builds no SQL from it.  userGroups and o_description are texts owned by
// the row (null when the agent has none).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetIDAList_COLUMNS(C) \
    C(clientId, i)               \
    C(appTypeId, i)              \
    C(clientName, s, 511)        \
    C(appTypeName, s, 256)       \
    C(release, s, 511)           \
    C(bkpEnabled, i)             \
    C(rstEnabled, i)             \
    C(opIgnore, i)               \
    C(deleted, i)                \
    C(installTime, i)            \
    C(buildId, s, 256)           \
    C(userGroups, s)             \
    C(o_description, s)

#define RptGetIDAList_INPUTS(P) \
    P(filter, s)                \
    P(clientId, i)              \
    P(userId, i)

RF_PROC_FAMILY(RptGetIDAList, "include/Db/Proc/rptGetIDAList",
               .object("rptGetIDAList")
                   .version("00010001000600060000")
                   .structure("i|i|s511|s256|s511|i|i|i|i|i|s256|s|s|"))
