// The content entries of a subclient for an agent type at a time (Unix
// time): the content valid at that moment.
#pragma once

#include "Db/RecordFamily.h"

// Describes one content entry as a row, with the inputs that select it. o_content is the one text
// column declared without a width; the other texts each state theirs.
#define RptGetSubClientContent_COLUMNS(C) \
    C(o_content, s)                       \
    C(o_ContentType, i)                   \
    C(o_returnOrder, i)                   \
    C(o_volId, i)                         \
    C(o_delimPos, i)                      \
    C(o_capacity, b)                      \
    C(o_mountPoint, s, 129)               \
    C(o_appTypeName, s, 2049)             \
    C(o_field1, s, 2049)                  \
    C(o_field2, s, 2049)                  \
    C(o_field3, s, 2049)                  \
    C(o_field4, s, 2049)                  \
    C(o_field5, s, 2049)                  \
    C(o_attrType, i)

#define RptGetSubClientContent_INPUTS(P) \
    P(appType, i)                        \
    P(subClientId, i)                    \
    P(atTime, i)

// The unsized o_content appears as a bare s|, o_mountPoint as s129|, and the six s2049| entries
// are o_appTypeName and o_field1 to o_field5. Keep widths and order equal to the column list.
RF_PROC_FAMILY(RptGetSubClientContent, "include/Db/Proc/RptGetSubClientContent",
               .object("RptGetSubClientContent")
                   .version("00010042000200070000")
                   .structure("s|i|i|i|i|b|s129|s2049|s2049|s2049|s2049|s2049|s2049|i|"))
