// Record centres that compliance policies export to.  password is carried
// (the table holds it) but never read, logged or written by a report.
#pragma once

#include "Db/RecordFamily.h"

#define RA2RecordCenter_COLUMNS(C) \
    C(id, i)                       \
    C(url, s)                      \
    C(recordName, s, 513)          \
    C(userName, s, 513)            \
    C(password, s, 513)            \
    C(domain, s, 513)              \
    C(type, i)                     \
    C(description, s)              \
    C(xmlValue, s)                 \
    C(status, i)

RF_TABLE_FAMILY(RA2RecordCenter, "include/Db/Tbl/RA2RecordCenter",
                .object("RA2RecordCenter")
                    .revisionTag("1.5.286.2")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|s|s513|s513|s513|s513|i|s|s|i|"))
