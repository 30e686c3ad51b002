// The owners of a laptop client: one row, the display names of the enabled
// owners (name, or login when the name is empty) joined by ", ", empty when
// there are none.  Owners whose flags are 0 or carry a flag of the exclude
// mask of the database are left out.
#pragma once

#include "Db/RecordFamily.h"

#define GetLaptopOwners_COLUMNS(C) C(o_owners, s, 2049)

#define GetLaptopOwners_INPUTS(P) P(clientId, i)

// The batch as the management database receives it: every line but the
// last ends with a blank; the gaps and indents are tabs.
#define GetLaptopOwners_BATCH                                                            \
    "SET NOCOUNT ON \n"                                                                  \
    "DECLARE @clientId\tINT \n"                                                          \
    "SET @clientId = %d \n"                                                              \
    "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED \n"                                \
    "DECLARE @owners NVARCHAR(1024) \n"                                                  \
    "DECLARE @curOwner NVARCHAR(510) \n"                                                 \
    "SET @owners = N'' \n"                                                               \
    "DECLARE @excludeUserFlags INT = dbo.sec_getExcludeFlagsForUser() \n"                \
    "DECLARE userCur CURSOR FOR \n"                                                      \
    "SELECT\tDISTINCT CASE WHEN ISNULL(U.name, '') = '' THEN U.login ELSE U.name END \n" \
    "FROM\tsec_getClientOwners(1) A \n"                                                  \
    "\t\tINNER JOIN UMUsers U \n"                                                        \
    "\t\t\tON A.userId = U.id \n"                                                        \
    "WHERE\tA.clientId = @clientId \n"                                                   \
    "\tAND U.enabled <> 0 \n"                                                            \
    "\tAND U.flags <> 0 \n"                                                              \
    "\tAND ((U.flags & @excludeUserFlags) = 0) \n"                                       \
    "OPEN userCur \n"                                                                    \
    "FETCH NEXT FROM userCur INTO @curOwner \n"                                          \
    "WHILE @@FETCH_STATUS = 0 \n"                                                        \
    "BEGIN \n"                                                                           \
    "\tIF (@owners <> N'') \n"                                                           \
    "\t\tSET @owners = @owners + N', ' \n"                                               \
    "\tSET @owners = @owners + @curOwner \n"                                             \
    "\tFETCH NEXT FROM userCur INTO @curOwner \n"                                        \
    "END \n"                                                                             \
    "CLOSE userCur \n"                                                                   \
    "DEALLOCATE userCur \n"                                                              \
    "SELECT @owners \n"                                                                  \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(
    GetLaptopOwners, "include/Db/Cursor/getLaptopOwners",
    .object("getLaptopOwners").schema("GetLaptopOwners").structure("s2049|").batchText(GetLaptopOwners_BATCH))
