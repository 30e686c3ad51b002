-- RptgetClientNameList(jobId): the clients that a report job covers, one
-- row per client and owner, with the owner's login name and e-mail address.
--
-- The clients are those of the client selection of the job's options (the
-- job's own options document, else its task's): the selected clients and
-- the clients of the selected client groups; every client when the job
-- selects neither or selects all clients.  A job without options, or with
-- options that do not read, covers no client.  Owners are the enabled users of
-- APP_ClientOwners; a client without an enabled owner is left out, a client
-- with two owners is listed once for each.  Rows are ordered by owner, so
-- that the rows of one owner follow each other, then by client name.
WITH RECURSIVE
opts(xml) AS (
  SELECT coalesce(
           (SELECT xmlValue FROM TM_JobOptionsXML WHERE jobId = :jobId AND hiveCellId = 2),
           (SELECT t.xmlOptions FROM TM_JobTask jt JOIN TM_Task t ON t.taskId = jt.taskId
             WHERE jt.jobId = :jobId AND t.deleted = 0),
           '')
),
sel(clients, groups, allFlag) AS (
  SELECT RptMsgListField(xml, 'reportJobOption/reportOption/entitySelection/clientList', 'clientId'),
         RptMsgListField(xml, 'reportJobOption/reportOption/entitySelection/clientGroupList', 'clientGroupId'),
         RptMsgListField(xml, 'reportJobOption/reportOption/entitySelection/allClients', '')
    FROM opts
),
lists(kind, rest) AS (
  SELECT 1, clients || ',' FROM sel WHERE coalesce(clients, '') <> ''
  UNION ALL SELECT 28, groups || ',' FROM sel WHERE coalesce(groups, '') <> ''
),
split(kind, id, rest) AS (
  SELECT kind, NULL, rest FROM lists
  UNION ALL
  SELECT kind, CAST(substr(rest, 1, instr(rest, ',') - 1) AS INTEGER), substr(rest, instr(rest, ',') + 1)
    FROM split WHERE rest <> ''
),
picked(clientId) AS (
  SELECT id FROM split WHERE kind = 1 AND id > 0
  UNION
  SELECT cga.clientId FROM split s JOIN APP_ClientGroupAssoc cga ON cga.clientGroupId = s.id
   WHERE s.kind = 28 AND s.id > 0
),
covered(clientId) AS (
  SELECT clientId FROM picked
   WHERE NOT EXISTS (SELECT 1 FROM sel WHERE coalesce(allFlag, '') NOT IN ('', '0'))
  UNION
  SELECT id FROM APP_Client
   WHERE (SELECT clients FROM sel) IS NOT NULL
     AND (NOT EXISTS (SELECT 1 FROM picked)
          OR EXISTS (SELECT 1 FROM sel WHERE coalesce(allFlag, '') NOT IN ('', '0')))
)
SELECT c.id AS r_clientId, c.name AS r_clientName, u.login AS r_ownerName, u.email AS r_emails
  FROM covered cv
  JOIN APP_Client c ON c.id = cv.clientId
  JOIN APP_ClientOwners o ON o.clientId = c.id
  JOIN UMUsers u ON u.id = o.userId AND u.enabled <> 0
 ORDER BY u.login, c.name, c.id;
