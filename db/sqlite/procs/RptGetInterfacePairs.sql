-- Data interface pairs whose two clients the user may see (the rights rule
-- of demo/schema/155_security_rights.sql; a user of the master group sees
-- every pair).  :jobId narrows nothing.
SELECT sc.name, p.srcInterface, dc.name, p.destInterface, p.isActive,
       coalesce(sc.displayName, sc.name), coalesce(dc.displayName, dc.name)
  FROM RptCsInterfacePair p
  JOIN APP_Client sc ON sc.id = p.srcClientId
  JOIN APP_Client dc ON dc.id = p.destClientId
 WHERE :jobId IS NOT NULL
   AND (EXISTS (SELECT 1 FROM rpt_user_live_groups g WHERE g.userId = :userId AND g.groupId = 1)
        OR (EXISTS (SELECT 1 FROM rpt_user_grants r WHERE r.userId = :userId AND r.entityType = 1
                       AND r.entityId IN (0, p.srcClientId))
            AND EXISTS (SELECT 1 FROM rpt_user_grants r WHERE r.userId = :userId AND r.entityType = 1
                           AND r.entityId IN (0, p.destClientId))))
 ORDER BY p.id;
