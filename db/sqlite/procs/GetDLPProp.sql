-- GetDLPProp(clientId, jobId): the data-loss-prevention settings
-- (RptCsDlpClient) of the clients of the report job's selection (kind 1,
-- or members of the selected groups, kind 2; none selected: every client);
-- clientId 0 every such client, else only that one; by client name.
WITH chosen(clientId) AS (
  SELECT c.id FROM APP_Client c
   WHERE NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
      OR c.id IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
      OR c.id IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                    ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId)
)
SELECT d.clientId, 0, d.enableDLP, d.enableClientKeys, d.stolen, d.scanIntervalMins, d.minFileAgeMins,
       d.automaticDecryption, d.unlockMethod, d.contents, d.filters, NULL, c.name, c.displayName
  FROM RptCsDlpClient d
  LEFT JOIN APP_Client c ON c.id = d.clientId
 WHERE d.clientId IN (SELECT clientId FROM chosen)
   AND (:clientId = 0 OR d.clientId = :clientId)
 ORDER BY coalesce(c.name, ''), d.clientId;
