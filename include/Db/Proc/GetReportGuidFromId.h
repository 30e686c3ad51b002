// The GUID of a web-console report, by the report's numeric id given as
// text.  One row.
#pragma once

#include "Db/RecordFamily.h"

#define GetReportGuidFromId_COLUMNS(C) C(reportGUID, s, 513)

#define GetReportGuidFromId_INPUTS(P) P(reportId, n)

RF_PROC_FAMILY(GetReportGuidFromId, "include/Db/Proc/GetReportGuidFromId",
               .object("GetReportGuidFromId").version("00010001000200010000").structure("s513|"))
