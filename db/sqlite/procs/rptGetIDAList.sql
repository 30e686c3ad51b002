-- rptGetIDAList(filter, clientId, userId): the agents (APP_IDAName) of the
-- client, one row per agent in agent-type order, with the facts of
-- RptCsAgent (defaults where it has no row) and the client's release; none
-- when the user may not see the client (view rpt_jc_client_visible, the
-- rights rule of the security procedures).
--
-- The filter is data, never SQL: an empty text takes every agent type; else
-- the integers between its "(" and ")" (the report writes
-- "A.appTypeId IN (13,29) AND ") are the agent types taken.  A filter
-- without such a list takes none.
--
-- An agent's user groups (a list joined by ", ") leave out the groups the
-- user may not see (view rpt_cs_user_owner); a name that is no group stays.
WITH RECURSIVE
hidden (n, name) AS (
  SELECT row_number() OVER (ORDER BY g.id), g.name FROM UMGroups g
   WHERE NOT EXISTS (SELECT 1 FROM rpt_cs_user_owner o WHERE o.userId = :userId AND o.kind = 1 AND o.ownerId = g.id)),
shown (appTypeId, n, list) AS (
  SELECT appTypeId, 0, ', ' || userGroups || ', ' FROM RptCsAgent WHERE clientId = :clientId AND userGroups IS NOT NULL
  UNION ALL
  SELECT s.appTypeId, s.n + 1, replace(s.list, ', ' || h.name || ', ', ', ')
    FROM shown s JOIN hidden h ON h.n = s.n + 1),
wanted(list) AS (
  SELECT ',' || replace(substr(:filter, instr(:filter, '(') + 1,
                               instr(:filter, ')') - instr(:filter, '(') - 1), ' ', '') || ','
   WHERE instr(:filter, '(') > 0 AND instr(:filter, ')') > instr(:filter, '(')
)
SELECT i.clientId, i.appTypeId, c.name, coalesce(t.name, ''),
       coalesce(nullif(x.release, ''), r.name, ''),
       coalesce(x.bkpEnabled, 2), coalesce(x.rstEnabled, 2), coalesce(x.opIgnore, 0), coalesce(x.deleted, 0),
       coalesce(x.installTime, 0), coalesce(x.buildId, ''),
       CASE WHEN x.userGroups IS NULL THEN NULL
            ELSE (SELECT substr(s.list, 3, max(length(s.list) - 4, 0)) FROM shown s
                   WHERE s.appTypeId = x.appTypeId ORDER BY s.n DESC LIMIT 1) END,
       x.description
  FROM APP_IDAName i
  JOIN APP_Client c ON c.id = i.clientId
  LEFT JOIN APP_iDAType t ON t.type = i.appTypeId
  LEFT JOIN RptCsAgent x ON x.clientId = i.clientId AND x.appTypeId = i.appTypeId
  LEFT JOIN simAllTavolyRel r ON r.id = c.releaseId
 WHERE i.clientId = :clientId
   AND EXISTS (SELECT 1 FROM rpt_jc_client_visible v WHERE v.userId = :userId AND v.clientId = i.clientId)
   AND (:filter = ''
        OR instr((SELECT list FROM wanted), ',' || i.appTypeId || ',') > 0)
 ORDER BY i.appTypeId, i.id;
