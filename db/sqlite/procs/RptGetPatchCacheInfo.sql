-- RptGetPatchCacheInfo(jobId): the service packs and updates
-- (RptCsServicePack) of the clients of the report job's selection that the
-- job's user may see (view rpt_cs_job_client; the management server is one
-- of the clients), ordered by client, release and operating-system type, each row with the
-- sizes of its groups: the release's rows within the client, the system
-- type's rows within the release, the client's rows.
SELECT s.releaseId, s.clientId, c.name, coalesce(r.name, ''),
       count(*) OVER (PARTITION BY s.clientId, s.releaseId),
       s.osType,
       count(*) OVER (PARTITION BY s.clientId, s.releaseId, s.osType),
       count(*) OVER (PARTITION BY s.clientId),
       s.package, s.sp, s.patch, coalesce(nullif(c.displayName, ''), c.name)
  FROM RptCsServicePack s
  JOIN APP_Client c ON c.id = s.clientId
  LEFT JOIN simAllTavolyRel r ON r.id = s.releaseId
 WHERE s.clientId IN (SELECT clientId FROM rpt_cs_job_client WHERE reportJobId = :jobId)
 ORDER BY s.clientId, s.releaseId, s.osType, s.package, s.rowid;
