// Job counts and throughput of the entities its eight inputs select.  The
// first input is the entity kind (1 the managed domain, with its id in the
// second; 4 a media agent, id in the third; 16 a library, id in the
// fifth); unused inputs are 0.  o_throughputGB is in bytes.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetJobCompletionRate_COLUMNS(C) \
    C(o_id1, i)                            \
    C(o_id2, i)                            \
    C(o_jobCount, i)                       \
    C(o_throughputGB, b)

#define RptGetJobCompletionRate_INPUTS(P) \
    P(kind, i)                            \
    P(domainId, i)                        \
    P(mediaAgentId, i)                    \
    P(in4, i)                             \
    P(libraryId, i)                       \
    P(in6, i)                             \
    P(in7, i)                             \
    P(in8, i)

RF_PROC_FAMILY(RptGetJobCompletionRate, "include/Db/Proc/RptGetJobCompletionRate",
               .object("RptGetJobCompletionRate").version("00010004028800040000").structure("i|i|i|b|"))
