// The name of one entity of the criteria lines, by kind and id:
//   1 client display name     2 client network host name   3 client group
//   4 agent type              5 instance                   6 backup set
//   7 subclient               8 library (alias name)       9 storage policy
//  10 storage policy copy    11 export location           12 tracking policy
//  13 user login             14 client name               15 client group flag
// No row when the entity does not exist.
#pragma once

#include "Db/RecordFamily.h"

#define RptCritEntityName_COLUMNS(C) C(name, s)

#define RptCritEntityName_INPUTS(P) \
    P(kind, i)                      \
    P(id, i)

#define RptCritEntityName_BATCH                                                    \
    "DECLARE @kind INT = %d, @id INT = %d \n"                                      \
    "SELECT name FROM ( \n"                                                        \
    "  SELECT 1 AS k, id, displayName AS name FROM APP_Client \n"                  \
    "  UNION ALL SELECT 2, id, net_hostname FROM APP_Client \n"                    \
    "  UNION ALL SELECT 3, id, name FROM APP_ClientGroup \n"                       \
    "  UNION ALL SELECT 4, type, name FROM APP_iDAType \n"                         \
    "  UNION ALL SELECT 5, id, name FROM APP_InstanceName \n"                      \
    "  UNION ALL SELECT 6, id, name FROM APP_BackupSetName \n"                     \
    "  UNION ALL SELECT 7, id, subclientName FROM APP_Application \n"              \
    "  UNION ALL SELECT 8, LibraryId, AliasName FROM MMLibrary \n"                 \
    "  UNION ALL SELECT 9, id, name FROM archGroup \n"                             \
    "  UNION ALL SELECT 10, id, name FROM archGroupCopy \n"                        \
    "  UNION ALL SELECT 11, LocationId, LocationName FROM MMExportLocation \n"     \
    "  UNION ALL SELECT 12, PolicyId, PolicyName FROM MMTrackingPolicy \n"         \
    "  UNION ALL SELECT 13, id, login FROM UMUsers \n"                             \
    "  UNION ALL SELECT 14, id, name FROM APP_Client \n"                           \
    "  UNION ALL SELECT 15, id, CAST(flag AS varchar(20)) FROM APP_ClientGroup \n" \
    ") n WHERE k = @kind AND id = @id"

RF_CURSOR_FAMILY(RptCritEntityName, "include/Db/Cursor/rptCritEntityName",
                 .object("rptCritEntityName").structure("s|").batchText(RptCritEntityName_BATCH))
