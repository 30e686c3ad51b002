-- rptCritSubclientPath(subclientId): client, agent type, instance and backup
-- set of a subclient, with their names.  No row for an unknown subclient.
SELECT a.clientId, a.appTypeId, a.instance, a.backupSet,
       coalesce(c.displayName, ''), coalesce(t.name, ''), coalesce(i.name, ''),
       coalesce(b.name, ''), a.subclientName
  FROM APP_Application a
  LEFT JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN APP_BackupSetName b ON b.id = a.backupSet
 WHERE a.id = :subclientId;
