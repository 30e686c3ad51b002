// A job's options as one XML document, by job and managed domain.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetXMLJobOptions_COLUMNS(C) C(xmlValue, s)

#define RptGetXMLJobOptions_INPUTS(P) \
    P(jobId, b)                       \
    P(hivecellId, b)

RF_PROC_FAMILY(RptGetXMLJobOptions, "include/Db/Proc/RptGetXMLJobOptions",
               .object("RptGetXMLJobOptions").version("00010001000200040000").structure("s|"))
