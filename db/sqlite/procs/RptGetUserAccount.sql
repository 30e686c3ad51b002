-- RptGetUserAccount(appTypeId, clientId, instanceId): the accounts of the
-- agent's instances (RptCsUserAccount); instanceId 0 every instance, else
-- that one; in instance order.
SELECT instanceId, instanceName, userName
  FROM RptCsUserAccount
 WHERE appTypeId = :appTypeId AND clientId = :clientId AND (:instanceId = 0 OR instanceId = :instanceId)
 ORDER BY instanceId;
