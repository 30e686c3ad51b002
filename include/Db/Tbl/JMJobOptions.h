// Options of a job, one row per option attribute.
#pragma once

#include "Db/RecordFamily.h"

// Describes job options with room for a number in attributeValueInt, of kind b, and an unsized
// text in attributeValue.
#define JMJobOptions_COLUMNS(C) \
    C(jobId, i)                 \
    C(hiveCellId, i)            \
    C(attributeId, i)           \
    C(attributeName, s, 65)     \
    C(attributeValueInt, b)     \
    C(attributeValue, s)        \
    C(id, i)

// id is the key although it is the last column.
RF_TABLE_FAMILY(
    JMJobOptions, "include/Db/Tbl/JMJobOptions",
    .object("JMJobOptions").revisionTag("1.7.200.7").order("id").key("id").serial("id").structure("i|i|i|s65|b|s|i|"))
