// Load of the media agents of a report job over the last hour and day: one
// row per media agent, every figure already display text (an empty text: no
// figure), with the agent's client name and display name.
#pragma once

#include "Db/RecordFamily.h"

#define RptMAPerformance_COLUMNS(C)    \
    C(o_maId, i)                       \
    C(o_avgMntsHr, s, 256)             \
    C(o_avgMntsDay, s, 256)            \
    C(o_maxStreamsHr, s, 256)          \
    C(o_maxStreamsDay, s, 256)         \
    C(o_reservationsHr, s, 256)        \
    C(o_reservationsDay, s, 256)       \
    C(o_avgJobsHr, s, 256)             \
    C(o_avgJobsDay, s, 256)            \
    C(o_totBkpHr, s, 256)              \
    C(o_totBkpDay, s, 256)             \
    C(o_mediaAgent, s, 511)            \
    C(o_mediaAgentDisplayName, s, 511)

#define RptMAPerformance_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptMAPerformance, "include/Db/Proc/RptMAPerformance",
               .object("RptMAPerformance")
                   .version("00010013003600060000")
                   .structure("i|s256|s256|s256|s256|s256|s256|s256|s256|s256|s256|s511|s511|"))
