// Media whose bar code another medium carries too, as the media-management
// lookups give them: bar code, library name and location, ordered by bar
// code and medium.
#pragma once

#include "Db/RecordFamily.h"

#define RptDuplicateBarcodes_COLUMNS(C) \
    C(o_barCode, s, 1025)               \
    C(o_library, s, 1025)               \
    C(o_location, s, 4097)

#define RptDuplicateBarcodes_INPUTS(P)

#define RptDuplicateBarcodes_BATCH                                                      \
    "SET NOCOUNT ON \n"                                                                 \
    "SELECT\tM.barcode, ISNULL(L.AliasName, ''), ISNULL(D.location, '') \n"            \
    "FROM\tRptJhMedia M \n"                                                             \
    "\t\tLEFT OUTER JOIN RptMdMedium D ON D.mediaId = M.id \n"                          \
    "\t\tLEFT OUTER JOIN MMLibrary L ON L.LibraryId = M.libraryId \n"                   \
    "WHERE\tM.barcode IN (SELECT barcode FROM RptJhMedia GROUP BY barcode HAVING COUNT(*) > 1) \n" \
    "ORDER BY M.barcode, M.id \n"                                                       \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptDuplicateBarcodes, "include/Db/Cursor/rptDuplicateBarcodes",
                 .object("rptDuplicateBarcodes").structure("s1025|s1025|s4097|").batchText(RptDuplicateBarcodes_BATCH))
