-- RptGetPatchCacheInfo(jobId): the service packs and updates
-- (RptCsServicePack) of the clients of the report job's selection (kind 1,
-- or members of the selected groups, kind 2; none selected: every client),
-- ordered by client, release and operating-system type, each row with the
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
 WHERE NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
    OR s.clientId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
    OR s.clientId IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                        ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId)
 ORDER BY s.clientId, s.releaseId, s.osType, s.package, s.rowid;
