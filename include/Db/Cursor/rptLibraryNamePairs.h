// The libraries known by two names: library name and alias, both set and
// different, in library id order.  A library whose two names are one name,
// or that lacks one, has no row.
#pragma once

#include "Db/RecordFamily.h"

#define RptLibraryNamePairs_COLUMNS(C) \
    C(LibraryName, s, 129)             \
    C(AliasName, u, 513)

#define RptLibraryNamePairs_INPUTS(P)

#define RptLibraryNamePairs_BATCH                                                                  \
    "SET NOCOUNT ON \n"                                                                            \
    "SELECT\tLibraryName, AliasName \n"                                                            \
    "FROM\tMMLibrary \n"                                                                           \
    "WHERE\tDATALENGTH(LibraryName) > 0 AND DATALENGTH(AliasName) > 0 \n"                          \
    "\tAND CAST(LibraryName AS varbinary(1026)) <> CAST(AliasName AS varbinary(1026)) \n"          \
    "ORDER BY LibraryId \n"                                                                        \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptLibraryNamePairs, "include/Db/Cursor/rptLibraryNamePairs",
                 .object("rptLibraryNamePairs").structure("s129|u513|").batchText(RptLibraryNamePairs_BATCH))
