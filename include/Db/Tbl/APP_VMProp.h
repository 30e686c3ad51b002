// Named attributes of the virtual machines of a backup job ("vmStatus",
// "vmStubStatus", "vmGuestSize", "vmIsPoweredOffByCurrJob"), as text.
#pragma once

#include "Db/RecordFamily.h"

#define APP_VMProp_COLUMNS(C) \
    C(jobId, i)               \
    C(hiveCellId, i)          \
    C(VMclientId, i)          \
    C(attrName, s, 2049)      \
    C(attrType, i)            \
    C(attrVal, s, 2049)       \
    C(ClientJobId, i)

RF_TABLE_FAMILY(APP_VMProp, "include/Db/Tbl/APP_VMProp",
                .object("APP_VMProp")
                    .revisionTag("1.7.200.7")
                    .foreignKey("JMJobStats", "jobId", "jobId")
                    .foreignKey("JMJobStats", "hiveCellId", "hiveCellId")
                    .structure("i|i|i|s2049|i|s2049|i|"))
