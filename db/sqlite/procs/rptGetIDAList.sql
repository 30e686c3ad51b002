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
WITH wanted(list) AS (
  SELECT ',' || replace(substr(:filter, instr(:filter, '(') + 1,
                               instr(:filter, ')') - instr(:filter, '(') - 1), ' ', '') || ','
   WHERE instr(:filter, '(') > 0 AND instr(:filter, ')') > instr(:filter, '(')
)
SELECT i.clientId, i.appTypeId, c.name, coalesce(t.name, ''),
       coalesce(nullif(x.release, ''), r.name, ''),
       coalesce(x.bkpEnabled, 2), coalesce(x.rstEnabled, 2), coalesce(x.opIgnore, 0), coalesce(x.deleted, 0),
       coalesce(x.installTime, 0), coalesce(x.buildId, ''), x.userGroups, x.description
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
