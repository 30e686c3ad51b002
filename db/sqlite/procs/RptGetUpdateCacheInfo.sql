-- RptGetUpdateCacheInfo(jobId): the remote update caches that are not
-- deleted (patchUpdateAgentInfo) on clients of the report job's selection
-- (kind 1, or members of the selected groups, kind 2; none selected: every
-- client), in client-name order, with the names of the clients that take
-- their updates from each cache joined with ", ".
SELECT c.name, c.net_hostname, c.simOperatingSystemId, coalesce(os.name, ''), coalesce(x.hwName, ''),
       coalesce(r.name, ''), coalesce(x.buildId, ''), p.isEnabled, p.autoSyncWithHS, p.cacheStatus, p.cachePath,
       coalesce((SELECT group_concat(name, ', ') FROM (SELECT m.name FROM RptCsUpdateCacheClient u
                   JOIN APP_Client m ON m.id = u.clientId WHERE u.cacheClientId = p.clientId ORDER BY m.name)), ''),
       coalesce(nullif(c.displayName, ''), c.name)
  FROM patchUpdateAgentInfo p
  JOIN APP_Client c ON c.id = p.clientId
  LEFT JOIN RptCsClient x ON x.clientId = c.id
  LEFT JOIN simOperatingSystem os ON os.id = c.simOperatingSystemId
  LEFT JOIN simAllTavolyRel r ON r.id = c.releaseId
 WHERE p.isDeleted <> 1
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
        OR c.id IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
        OR c.id IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                      ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId))
 ORDER BY c.name;
