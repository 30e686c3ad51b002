// The web address of the company that an external user group belongs to;
// "/webconsole" appended to it gives the company's web console.  "NA" when
// the company has none.  One row.
#pragma once

#include "Db/RecordFamily.h"

#define GetCompanyURL_COLUMNS(C) C(primaryDomain, s, 521)

#define GetCompanyURL_INPUTS(P) P(externalGroupId, i)

RF_PROC_FAMILY(GetCompanyURL, "include/Db/Proc/GetCompanyURL",
               .object("GetCompanyURL").version("00010001000200010000").structure("s521|"))
