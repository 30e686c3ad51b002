// Stores a job's options as one XML document (a serialised job options
// message).  The third input names the caller: 1 the end-user-security
// road, 0 the client owners report.
#pragma once

#include "Db/RecordFamily.h"

#define RptSetXMLJobOptions_COLUMNS(C) C(retVal, i)

#define RptSetXMLJobOptions_INPUTS(P) \
    P(jobId, i)                       \
    P(xmlOptions, s)                  \
    P(flag, i)

RF_PROC_FAMILY(RptSetXMLJobOptions, "include/Db/Proc/RptSetXMLJobOptions",
               .object("RptSetXMLJobOptions").version("00010001020000020000").structure("i|"))
