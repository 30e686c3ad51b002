// Media of a storage-policy copy as the media-management lookups give
// them: the distinct media holding data of the copy (the jobs of the copy's
// policy on the copy's number), by bar code.
#pragma once

#include "Db/RecordFamily.h"

#define RptCopyMediaNames_COLUMNS(C) C(o_name, s, 1025)

#define RptCopyMediaNames_INPUTS(P) P(copyId, i)

#define RptCopyMediaNames_BATCH                                                        \
    "SET NOCOUNT ON \n"                                                                \
    "SELECT\tM.barcode \n"                                                             \
    "FROM\tarchGroupCopy C \n"                                                         \
    "\t\tINNER JOIN JMBkpStats B ON B.dataArchGrpId = C.archGroupId \n"                \
    "\t\tINNER JOIN RptJhJobMedia J ON J.jobId = B.jobId AND J.hiveCellId = B.hiveCellId " \
    "AND J.copyId = C.copy \n"                                                         \
    "\t\tINNER JOIN RptJhMedia M ON M.id = J.mediaId \n"                               \
    "WHERE\tC.id = %d \n"                                                              \
    "GROUP BY M.id, M.barcode \n"                                                      \
    "ORDER BY M.id \n"                                                                 \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptCopyMediaNames, "include/Db/Cursor/rptCopyMediaNames",
                 .object("rptCopyMediaNames").structure("s1025|").batchText(RptCopyMediaNames_BATCH))
