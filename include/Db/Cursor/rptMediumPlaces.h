// Where the media of a bar code belong: one row per medium of that bar
// code, its library and the storage policy of its copy (0: none), and the
// library of the media manager's medium of that bar code (policy 0); no row
// for a bar code of no medium known.  A report that names media by bar code
// alone (a restore's or an administrative job's media list) applies the
// media rule to every row (genReportBase::mediaListAsSeen).
#pragma once

#include "Db/RecordFamily.h"

#define RptMediumPlaces_COLUMNS(C) \
    C(o_libraryId, i)              \
    C(o_policyId, i)

#define RptMediumPlaces_INPUTS(P) P(barCode, s)

#define RptMediumPlaces_BATCH                                   \
    "SET NOCOUNT ON \n"                                         \
    "DECLARE @barCode VARCHAR(257) \n"                          \
    "SET @barCode = '%s' \n"                                    \
    "SELECT\tM.libraryId, ISNULL(G.archGroupId, 0) \n"          \
    "FROM\tRptJhMedia M \n"                                     \
    "\t\tLEFT JOIN RptMdMedium D ON D.mediaId = M.id \n"        \
    "\t\tLEFT JOIN archGroupCopy G ON G.id = D.copyId \n"       \
    "WHERE\tM.barcode = @barCode \n"                            \
    "UNION \n"                                                  \
    "SELECT\tISNULL(M.LibraryId, 0), 0 FROM MMMedia M WHERE M.BarCode = @barCode \n" \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptMediumPlaces, "include/Db/Cursor/rptMediumPlaces",
                 .object("rptMediumPlaces").structure("i|i|").batchText(RptMediumPlaces_BATCH))
