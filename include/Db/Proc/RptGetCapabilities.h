// Rows of the user capability report for one report job: user-group rows
// (o_rowType 1) before user rows (2), each with an entity, the roles or
// permissions held on it and, for groups, the members.  The four counts give
// the length of the run of consecutive rows that share the value on the
// first row of the run (the row spans of the merged HTML cells).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetCapabilities_COLUMNS(C) \
    C(o_rowType, i)                   \
    C(o_userOrGroupName, s, 511)      \
    C(o_userOrGroupEnabled, s, 511)   \
    C(o_entityType, s, 511)           \
    C(o_entityName, s)                \
    C(o_roleOrPermission, s)          \
    C(o_member, s)                    \
    C(o_memberEnabled, s, 511)        \
    C(o_rowsPerUserOrUserGroup, i)    \
    C(o_rowsPerEntityType, i)         \
    C(o_rowsPerEntityName, i)         \
    C(o_rowsPerRolesOrPermissions, i)

#define RptGetCapabilities_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetCapabilities, "include/Db/Proc/RptGetCapabilities",
               .object("RptGetCapabilities")
                   .version("00010001000400050000")
                   .selectList("o_rowType, o_userOrGroupName, o_userOrGroupEnabled, o_entityType, o_entityName, "
                               "o_roleOrPermission, o_member, o_memberEnabled, o_rowsPerUserOrUserGroup, "
                               "o_rowsPerEntityType, o_rowsPerEntityName, o_rowsPerRolesOrPermissions")
                   .valuesFormat("%d")
                   .structure("i|s511|s511|s511|s|s|s|s511|i|i|i|i|"))
