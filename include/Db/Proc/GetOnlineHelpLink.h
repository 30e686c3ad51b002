// The alternate address of the online documentation, when one is
// configured: one row with the address, or none.
#pragma once

#include "Db/RecordFamily.h"

#define GetOnlineHelpLink_COLUMNS(C) C(o_IISServer, s)

#define GetOnlineHelpLink_INPUTS(P)

RF_PROC_FAMILY(GetOnlineHelpLink, "include/Db/Proc/GetOnlineHelpLink",
               .object("GetOnlineHelpLink").version("00010000000000000000").structure("s|"))
