-- Data interface pairs whose two ends the user may see (a user of the
-- master group sees every pair).  An end is seen by the client rule (a
-- grant on the client, on all clients or on one of its client groups, or a
-- live group with all associations: rpt_readiness_visible, entity type 1);
-- an end that is a media agent (MMHost) also by a grant on that media agent
-- (entity type 3).  A pair with an end the user may not see is left out, so
-- that the section names no client hidden from the user.  :jobId narrows
-- nothing.
SELECT sc.name, p.srcInterface, dc.name, p.destInterface, p.isActive,
       coalesce(sc.displayName, sc.name), coalesce(dc.displayName, dc.name)
  FROM RptCsInterfacePair p
  JOIN APP_Client sc ON sc.id = p.srcClientId
  JOIN APP_Client dc ON dc.id = p.destClientId
 WHERE :jobId IS NOT NULL
   AND (EXISTS (SELECT 1 FROM rpt_user_live_groups g WHERE g.userId = :userId AND g.groupId = 1)
        OR NOT EXISTS (SELECT 1 FROM (SELECT p.srcClientId AS clientId UNION SELECT p.destClientId) e
                        WHERE NOT EXISTS (SELECT 1 FROM rpt_readiness_visible v
                                           WHERE v.userId = :userId AND v.entityId = e.clientId
                                             AND (v.entityType = 1
                                                  OR (v.entityType = 3
                                                      AND e.clientId IN (SELECT ClientId FROM MMHost))))))
 ORDER BY p.id;
