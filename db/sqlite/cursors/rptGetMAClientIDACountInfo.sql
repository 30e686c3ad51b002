-- Domain-wide counts of the general information: media agents and clients
-- without a current "platformdeleted" property, agents (distinct client and
-- agent type below 1000, agent entry without status bits 4 and 2),
-- subclients (see the family) and update caches.  :hiveCellId and :userId
-- narrow nothing, as in the batch.
SELECT
  (SELECT count(DISTINCT c.id) FROM APP_Client c JOIN APP_platform p ON p.clientId = c.id
    WHERE p.platformType = 2
      AND NOT EXISTS (SELECT 1 FROM APP_ClientProp cp WHERE cp.componentNameId = c.id
                         AND cp.attrName = 'platformdeleted 2' AND cp.modified = 0 AND cp.attrVal = '1')),
  (SELECT count(DISTINCT c.id) FROM APP_Client c JOIN APP_platform p ON p.clientId = c.id
    WHERE p.platformType = 4
      AND NOT EXISTS (SELECT 1 FROM APP_ClientProp cp WHERE cp.componentNameId = c.id
                         AND cp.attrName = 'platformdeleted 4' AND cp.modified = 0 AND cp.attrVal = '1')),
  (SELECT count(*) FROM (SELECT DISTINCT a.clientId, a.appTypeId
                           FROM APP_Application a JOIN APP_IDAName i
                             ON a.clientId = i.clientId AND a.appTypeId = i.appTypeId
                          WHERE a.appTypeId < 1000 AND (i.status & 4) = 0 AND (i.status & 2) = 0)),
  (SELECT count(*) FROM (SELECT DISTINCT a.appTypeId, a.id, a.subclientName
                           FROM APP_Application a
                           LEFT JOIN APP_InstanceName i ON i.id = a.instance
                           LEFT JOIN RptCsInstanceStatus s ON s.instanceId = i.id
                          WHERE a.appTypeId < 1000 AND (a.subclientStatus & 2) = 0 AND (a.subclientStatus & 4) = 0
                            AND (((a.subclientStatus & 32) = 0 AND (a.subclientStatus & 16) = 0)
                                 OR (a.subclientStatus & 64) > 0)
                            AND i.id IS NOT NULL
                            AND (coalesce(s.status, 0) & 16) = 0 AND (coalesce(s.status, 0) & 32) = 0)),
  (SELECT count(*) FROM patchUpdateAgentInfo WHERE isDeleted <> 1)
 WHERE :hiveCellId IS NOT NULL AND :userId IS NOT NULL;
