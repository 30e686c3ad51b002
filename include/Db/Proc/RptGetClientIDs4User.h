// The clients a user may see, one row per client id; a single row with id 0
// means every client.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetClientIDs4User_COLUMNS(C) C(clientId, i)

#define RptGetClientIDs4User_INPUTS(P) P(userId, i)

RF_PROC_FAMILY(RptGetClientIDs4User, "include/Db/Proc/RptGetClientIDs4User",
               .object("RptGetClientIDs4User").version("00d:0000000000000000").structure("i|"))
