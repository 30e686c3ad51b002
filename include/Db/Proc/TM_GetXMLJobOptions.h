// All options of a job as one XML document.
#pragma once

#include "Db/RecordFamily.h"

#define TM_GetXMLJobOptions_COLUMNS(C) C(xmlValue, s)

#define TM_GetXMLJobOptions_INPUTS(P) P(jobId, b)

RF_PROC_FAMILY(TM_GetXMLJobOptions, "include/Db/Proc/TM_GetXMLJobOptions",
               .object("TM_GetXMLJobOptions").version("00010008000000000000").structure("s|"))
