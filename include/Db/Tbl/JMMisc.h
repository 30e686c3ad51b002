// Miscellaneous items of a job; item type 28 holds the job's information
// message (a serialised job-manager message: databases, mailboxes).
#pragma once

#include "Db/RecordFamily.h"

#define JMMisc_COLUMNS(C) \
    C(id, i)              \
    C(jobId, i)           \
    C(selfRefId, i)       \
    C(itemType, i)        \
    C(attribute, i)       \
    C(intData, i)         \
    C(data, s)            \
    C(hivecellId, i)

RF_TABLE_FAMILY(JMMisc, "include/Db/Tbl/JMMisc",
                .object("JMMisc")
                    .revisionTag("1.7.56.3")
                    .order("id, hivecellId")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id", "hivecellId"})
                    .foreignKey("JMJobStats", "jobId", "jobId")
                    // The job's domain column of this table is spelt hivecellId.
                    .foreignKey("JMJobStats", "hivecellId", "hiveCellId")
                    .structure("i|i|i|i|i|i|s|i|"))
