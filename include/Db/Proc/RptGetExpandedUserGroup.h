// The users of one user group, as mail recipients see it: the group's own
// members and the users of the directory groups mapped to it.  One row per
// user.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetExpandedUserGroup_COLUMNS(C) C(o_userId, i)

#define RptGetExpandedUserGroup_INPUTS(P) P(userGroupId, i)

RF_PROC_FAMILY(RptGetExpandedUserGroup, "include/Db/Proc/RptGetExpandedUserGroup",
               .object("RptGetExpandedUserGroup").version("00d:0000000000000000").structure("i|"))
