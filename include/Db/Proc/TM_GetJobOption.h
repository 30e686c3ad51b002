// One option of a job by option id (865606497: the stored password of the
// save-to location, in the platform's stored form, or nothing).
#pragma once

#include "Db/RecordFamily.h"

#define TM_GetJobOption_COLUMNS(C) C(value, s)

#define TM_GetJobOption_INPUTS(P) \
    P(jobId, b)                   \
    P(optionId, b)

RF_PROC_FAMILY(TM_GetJobOption, "include/Db/Proc/TM_GetJobOption",
               .object("TM_GetJobOption").version("00010001000000000000").structure("s|"))
