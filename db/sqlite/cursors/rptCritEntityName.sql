-- rptCritEntityName(kind, id): the name of one entity of the criteria lines
-- (kinds in include/Db/Cursor/rptCritEntityName.h).  No row when the entity
-- does not exist.
SELECT name FROM (
  SELECT 1 AS k, id, displayName AS name FROM APP_Client
  UNION ALL SELECT 2, id, net_hostname FROM APP_Client
  UNION ALL SELECT 3, id, name FROM APP_ClientGroup
  UNION ALL SELECT 4, type, name FROM APP_iDAType
  UNION ALL SELECT 5, id, name FROM APP_InstanceName
  UNION ALL SELECT 6, id, name FROM APP_BackupSetName
  UNION ALL SELECT 7, id, subclientName FROM APP_Application
  UNION ALL SELECT 8, LibraryId, AliasName FROM MMLibrary
  UNION ALL SELECT 9, id, name FROM archGroup
  UNION ALL SELECT 10, id, name FROM archGroupCopy
  UNION ALL SELECT 11, LocationId, LocationName FROM MMExportLocation
  UNION ALL SELECT 12, PolicyId, PolicyName FROM MMTrackingPolicy
  UNION ALL SELECT 13, id, login FROM UMUsers
  UNION ALL SELECT 14, id, name FROM APP_Client
  UNION ALL SELECT 15, id, CAST(flag AS TEXT) FROM APP_ClientGroup
) WHERE k = :kind AND id = :id
LIMIT 1;
