// The clients a report job covers, with the owner of each and the owner's
// e-mail address text; the rows of one owner follow each other.
#pragma once

#include "Db/RecordFamily.h"

#define RptgetClientNameList_COLUMNS(C) \
    C(r_clientId, i)                    \
    C(r_clientName, s, 511)             \
    C(r_ownerName, s, 2049)             \
    C(r_emails, s, 2049)

#define RptgetClientNameList_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptgetClientNameList, "include/Db/Proc/RptgetClientNameList",
               .object("RptgetClientNameList").structure("i|s511|s2049|s2049|"))
