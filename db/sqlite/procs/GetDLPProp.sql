-- GetDLPProp(clientId, jobId): the data-loss-prevention settings
-- (RptCsDlpClient) of the clients of the report job's selection that the
-- job's user may see (view rpt_cs_job_client); clientId 0 every such
-- client, else only that one; by client name.
WITH chosen(clientId) AS (
  SELECT clientId FROM rpt_cs_job_client WHERE reportJobId = :jobId
)
SELECT d.clientId, 0, d.enableDLP, d.enableClientKeys, d.stolen, d.scanIntervalMins, d.minFileAgeMins,
       d.automaticDecryption, d.unlockMethod, d.contents, d.filters, NULL, c.name, c.displayName
  FROM RptCsDlpClient d
  LEFT JOIN APP_Client c ON c.id = d.clientId
 WHERE d.clientId IN (SELECT clientId FROM chosen)
   AND (:clientId = 0 OR d.clientId = :clientId)
 ORDER BY coalesce(c.name, ''), d.clientId;
