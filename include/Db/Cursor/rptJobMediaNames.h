// Media of a backup job as the media-management lookups of the backup job
// summary report give them: one row per medium holding the job's data, of
// every copy (allCopies 1) or of the primary copy only, in copy and medium
// order.  Disk media carry the name "YV_MAGNETIC".  Each row names the
// medium's library and the storage policy of its copy (0: none), by which
// the report applies the media rule to what its user may see.
#pragma once

#include "Db/RecordFamily.h"

#define RptJobMediaNames_COLUMNS(C) \
    C(o_name, s, 1025)              \
    C(o_libraryId, i)               \
    C(o_policyId, i)

#define RptJobMediaNames_INPUTS(P) \
    P(jobId, i)                    \
    P(hiveCellId, i)               \
    P(allCopies, i)

#define RptJobMediaNames_BATCH                                                       \
    "SET NOCOUNT ON \n"                                                              \
    "SELECT\tCASE WHEN L.LibraryTypeId = 2 THEN 'YV_MAGNETIC' ELSE M.barcode END, \n" \
    "\t\tM.libraryId, ISNULL(G.archGroupId, 0) \n"                                  \
    "FROM\tRptJhJobMedia J \n"                                                       \
    "\t\tINNER JOIN RptJhMedia M ON M.id = J.mediaId \n"                             \
    "\t\tLEFT JOIN MMLibrary L ON L.LibraryId = M.libraryId \n"                      \
    "\t\tLEFT JOIN archGroupCopy G ON G.id = J.copyId \n"                            \
    "WHERE\tJ.jobId = %d AND J.hiveCellId = %d AND (%d <> 0 OR J.copyId = 1) \n"     \
    "ORDER BY J.copyId, J.mediaId \n"                                                \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptJobMediaNames, "include/Db/Cursor/rptJobMediaNames",
                 .object("rptJobMediaNames").structure("s1025|i|i|").batchText(RptJobMediaNames_BATCH))
