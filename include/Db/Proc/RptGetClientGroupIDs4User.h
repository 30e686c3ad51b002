// The client groups a user may see, one row per group id; a single row with
// id 0 means every client group.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetClientGroupIDs4User_COLUMNS(C) C(clientGroupId, i)

#define RptGetClientGroupIDs4User_INPUTS(P) P(userId, i)

RF_PROC_FAMILY(RptGetClientGroupIDs4User, "include/Db/Proc/RptGetClientGroupIDs4User",
               .object("RptGetClientGroupIDs4User").version("00d:0000000000000000").structure("i|"))
