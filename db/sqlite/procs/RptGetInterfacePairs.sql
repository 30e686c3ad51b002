-- Data interface pairs of the clients the user may see (a user of the
-- master group sees every pair).  An end is seen by the client rule (a
-- grant on the client, on all clients or on one of its client groups, or a
-- live group with all associations: rpt_readiness_visible, entity type 1);
-- an end that is a media agent (MMHost) also by a grant on that media agent
-- (entity type 3).  A pair is the row of both its ends: it is shown where
-- the user may see either end, and an end he may not see is left out of
-- it, its name, display name and interface empty (the report writes it as
-- hidden), so that the section names no client hidden from the user.  A
-- pair of which he may see neither end is left out.  :jobId narrows
-- nothing.
DROP TABLE IF EXISTS temp.rip_seen;
CREATE TEMP TABLE rip_seen (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO rip_seen
SELECT c.id FROM APP_Client c
 WHERE EXISTS (SELECT 1 FROM rpt_user_live_groups g WHERE g.userId = :userId AND g.groupId = 1)
    OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                WHERE v.userId = :userId AND v.entityId = c.id
                  AND (v.entityType = 1 OR (v.entityType = 3 AND c.id IN (SELECT ClientId FROM MMHost))));

SELECT CASE WHEN ss.clientId IS NULL THEN '' ELSE sc.name END,
       CASE WHEN ss.clientId IS NULL THEN '' ELSE p.srcInterface END,
       CASE WHEN ds.clientId IS NULL THEN '' ELSE dc.name END,
       CASE WHEN ds.clientId IS NULL THEN '' ELSE p.destInterface END,
       p.isActive,
       CASE WHEN ss.clientId IS NULL THEN '' ELSE coalesce(sc.displayName, sc.name) END,
       CASE WHEN ds.clientId IS NULL THEN '' ELSE coalesce(dc.displayName, dc.name) END
  FROM RptCsInterfacePair p
  JOIN APP_Client sc ON sc.id = p.srcClientId
  JOIN APP_Client dc ON dc.id = p.destClientId
  LEFT JOIN rip_seen ss ON ss.clientId = sc.id
  LEFT JOIN rip_seen ds ON ds.clientId = dc.id
 WHERE :jobId IS NOT NULL
   AND (ss.clientId IS NOT NULL OR ds.clientId IS NOT NULL)
 ORDER BY p.id;
