// The legal holds: name, extended retention (-1 without limit, 0 none,
// else a time), attribute, default retention as text ("INF" without
// limit), storage policy.  setValues() binds nothing.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetLegalHoldList_COLUMNS(C) \
    C(o_legalHoldName, s, 256)         \
    C(o_extRetention, i)               \
    C(o_attribute, i)                  \
    C(o_defRetention, s, 256)          \
    C(o_sp, s, 256)

#define RptGetLegalHoldList_INPUTS(P)

RF_PROC_FAMILY(RptGetLegalHoldList, "include/Db/Proc/RptGetLegalHoldList",
               .object("RptGetLegalHoldList").version("00010004021000020000").structure("s256|i|i|s256|s256|"))
