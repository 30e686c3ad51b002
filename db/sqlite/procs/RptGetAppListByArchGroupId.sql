-- RptGetAppListByArchGroupId(policyId): the subclients whose data or log
-- goes to the policy, by client name, agent type, instance, backup set and
-- subclient name.
SELECT c.id, c.name, s.appTypeId, COALESCE(t.name, ''), s.instance, COALESCE(i.name, ''), s.backupSet,
       COALESCE(b.name, ''), s.id, s.subclientName
  FROM APP_Application s
  JOIN APP_Client c ON c.id = s.clientId
  LEFT JOIN APP_iDAType t ON t.type = s.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = s.instance
  LEFT JOIN APP_BackupSetName b ON b.id = s.backupSet
 WHERE s.dataArchGrpId = :policyId OR s.logArchGrpId = :policyId
 ORDER BY c.name, t.name, i.name, b.name, s.subclientName, s.id;
