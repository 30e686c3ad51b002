// Media of each storage policy copy of a report job's selection, with the
// bytes of the copy's data on each medium and the medium's refresh reason
// bits (0x100, 0x80, 0x40).  The rows of one copy come together,
// o_mediaCount is the number of its media rows, and a copy without media is
// one row with o_mediaCount 0.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetMediaForCopies_COLUMNS(C) \
    C(o_policyId, i)                    \
    C(o_policyName, u, 1025)            \
    C(o_copyId, i)                      \
    C(o_copyName, u, 257)               \
    C(o_mediaCount, i)                  \
    C(o_streamNum, i)                   \
    C(o_mediaGroupId, i)                \
    C(o_mediaId, i)                     \
    C(o_uniqueId, s, 301)               \
    C(o_barCode, s, 257)                \
    C(o_attributes, i)                  \
    C(o_guiAttributes, i)               \
    C(o_libraryId, i)                   \
    C(o_libraryName, u, 513)            \
    C(o_locationType, i)                \
    C(o_locationId, i)                  \
    C(o_location, u, 4097)              \
    C(o_bytes, b)                       \
    C(o_reason, i)                      \
    C(o_container, u, 257)

#define RptGetMediaForCopies_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetMediaForCopies, "include/Db/Proc/RptGetMediaForCopies",
               .object("RptGetMediaForCopies")
                   .version("00010022008800040000")
                   .structure("i|u1025|i|u257|i|i|i|i|s301|s257|i|i|i|u513|i|i|u4097|b|i|u257|"))
