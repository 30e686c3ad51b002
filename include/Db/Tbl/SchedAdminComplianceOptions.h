// The parts of the compliance policies, one row per part: dataType says
// which part (0 the policy, 1 its search, 6 legal hold, 8 record-centre
// export, 9 restore to a result set, 10 tagging), xmlValue holds it as a
// serialised content-indexing message.
#pragma once

#include "Db/RecordFamily.h"

#define SchedAdminComplianceOptions_COLUMNS(C) \
    C(id, i)                                   \
    C(dataType, i)                             \
    C(complianceId, i)                         \
    C(xmlValue, s)                             \
    C(status, i)

RF_TABLE_FAMILY(SchedAdminComplianceOptions, "include/Db/Tbl/SchedAdminComplianceOptions",
                .object("SchedAdminComplianceOptions")
                    .revisionTag("1.8.286.2")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|i|i|s|i|"))
