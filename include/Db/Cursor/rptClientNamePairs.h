// The clients (and media agents) known by two names: client name and
// display name, both set and different, in client id order.  A client whose
// two names are one name, or that lacks one, has no row.
#pragma once

#include "Db/RecordFamily.h"

#define RptClientNamePairs_COLUMNS(C) \
    C(name, s, 511)                   \
    C(displayName, s, 511)

#define RptClientNamePairs_INPUTS(P)

#define RptClientNamePairs_BATCH                                                                   \
    "SET NOCOUNT ON \n"                                                                            \
    "SELECT\tname, displayName \n"                                                                 \
    "FROM\tAPP_Client \n"                                                                          \
    "WHERE\tDATALENGTH(name) > 0 AND DATALENGTH(displayName) > 0 \n"                               \
    "\tAND CAST(name AS varbinary(1022)) <> CAST(displayName AS varbinary(1022)) \n"               \
    "ORDER BY id \n"                                                                               \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptClientNamePairs, "include/Db/Cursor/rptClientNamePairs",
                 .object("rptClientNamePairs").structure("s511|s511|").batchText(RptClientNamePairs_BATCH))
