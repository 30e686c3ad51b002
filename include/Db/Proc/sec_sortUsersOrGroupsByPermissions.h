// Sorts the recipients of a report into permission entries: the request is
// the serialised common report options (their recipient lists), the result
// one XML text, a serialised TMMsg::ReportsEndUserSecurityReq.
#pragma once

#include "Db/RecordFamily.h"

#define Sec_sortUsersOrGroupsByPermissions_COLUMNS(C) C(display_result, s)

#define Sec_sortUsersOrGroupsByPermissions_INPUTS(P) P(requestXml, s)

RF_PROC_FAMILY(Sec_sortUsersOrGroupsByPermissions, "include/Db/Proc/sec_sortUsersOrGroupsByPermissions",
               .object("sec_sortUsersOrGroupsByPermissions").version("00010001000200050000").structure("s|"))
