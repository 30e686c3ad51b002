// The agent types below 1000 that have subclients, with their names (the
// job-properties table of the configuration summary).  includeDeleted 0
// leaves out a type all of whose subclients carry status bit 2.
#pragma once

#include "Db/RecordFamily.h"

// One input steers the batch to one of two selects over the subclient table, and both return the
// same three columns. Name and group are looked up per type by subqueries, so a type that
// APP_iDAType does not know still gets a row, with both as NULL. Since both depend on the type
// alone, DISTINCT folds the subclients of one type into a single row. The selects have no ORDER
// BY, so callers must not count on an order.
#define DistinctAppType_COLUMNS(C) \
    C(appType, i)                  \
    C(appTypeName, s, 129)         \
    C(appGroup, i)

#define DistinctAppType_INPUTS(P) P(includeDeleted, i)

// The bit test filters subclients before DISTINCT folds them: status 6 (6 & 2 = 2) is dropped,
// status 5 (5 & 2 = 0) is kept, and one kept subclient is enough for its type to appear. A NULL
// status fails the test as well, but passes when includeDeleted is nonzero. The limit of 1000
// stands in both branches and has to be changed in both.
#define DistinctAppType_BATCH                                                                                         \
    "SET NOCOUNT ON \n"                                                                                               \
    "  set nocount on \n"                                                                                             \
    "  declare @includeDeleted     integer \n"                                                                        \
    "  set @includeDeleted = %d \n"                                                                                   \
    "  if (@includeDeleted <> 0) \n"                                                                                  \
    "  BEGIN \n"                                                                                                      \
    "\t  SELECT DISTINCT apptypeid, (select name from APP_iDAType where type = apptypeId) , (select AppGroup1 from "  \
    "APP_iDAType where type = apptypeId) \n"                                                                          \
    "\t  FROM   APP_Application \n"                                                                                   \
    "\t  WHERE  appTypeid < 1000 \n"                                                                                  \
    "  END \n"                                                                                                        \
    "  else \n"                                                                                                       \
    "  BEGIN \n"                                                                                                      \
    "\t  SELECT DISTINCT apptypeid, (select name from APP_iDAType where type = apptypeId)  , (select AppGroup1 from " \
    "APP_iDAType where type = apptypeId) \n"                                                                          \
    "\t  FROM   APP_Application \n"                                                                                   \
    "\t  WHERE appTypeid < 1000 AND ((subclientStatus & 2) <> 2) \n"                                                  \
    "  END \n"                                                                                                        \
    "   set nocount off \n"                                                                                           \
    "\tSET NOCOUNT OFF"

// The two subquery columns have no alias in the batch, so the select list supplies their names.
// Its order, the structure string and the column list must stay in step.
RF_CURSOR_FAMILY(DistinctAppType, "include/Db/Cursor/distinctAppType",
                 .object("distinctAppType")
                     .selectList("appType, appTypeName, appGroup")
                     .structure("i|s129|i|")
                     .batchText(DistinctAppType_BATCH))
