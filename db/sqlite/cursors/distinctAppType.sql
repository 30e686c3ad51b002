-- The agent types below 1000 that have subclients, with their name and
-- first group; :includeDeleted 0 keeps only the types with a subclient
-- without status bit 2.
SELECT DISTINCT a.appTypeId,
       (SELECT t.name FROM APP_iDAType t WHERE t.type = a.appTypeId),
       (SELECT t.AppGroup1 FROM APP_iDAType t WHERE t.type = a.appTypeId)
  FROM APP_Application a
 WHERE a.appTypeId < 1000 AND (:includeDeleted <> 0 OR (a.subclientStatus & 2) <> 2)
 ORDER BY a.appTypeId;
