// Global parameters: name and text value.
#pragma once

#include "Db/RecordFamily.h"

// Binds the name and value rows to a record whose value has no declared length, unlike name with
// its 129.
#define QZGlobalParam_COLUMNS(C) \
    C(id, i)                     \
    C(name, s, 129)              \
    C(value, s)                  \
    C(created, x)                \
    C(modified, x)

// No primary key is declared, only key and serial on id.
RF_TABLE_FAMILY(
    QZGlobalParam, "include/Db/Tbl/QZGlobalParam",
    .object("QZGlobalParam").revisionTag("1.120.88.3").order("id").key("id").serial("id").structure("i|s129|s|x|x|"))
