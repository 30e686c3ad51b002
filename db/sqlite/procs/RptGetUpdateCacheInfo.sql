-- RptGetUpdateCacheInfo(jobId): the remote update caches that are not
-- deleted (patchUpdateAgentInfo) on machines of the report job's selection
-- that the job's user may see as media agents (view rpt_cs_job_media_agent:
-- the client rule or a grant on the media agent), in client-name order,
-- with the names of the clients that take their updates from each cache
-- joined with ", " (those the user may see).
SELECT c.name, c.net_hostname, c.simOperatingSystemId, coalesce(os.name, ''), coalesce(x.hwName, ''),
       coalesce(r.name, ''), coalesce(x.buildId, ''), p.isEnabled, p.autoSyncWithHS, p.cacheStatus, p.cachePath,
       coalesce((SELECT group_concat(name, ', ') FROM (SELECT m.name FROM RptCsUpdateCacheClient u
                   JOIN APP_Client m ON m.id = u.clientId
                   JOIN rpt_cs_job_visible v ON v.reportJobId = :jobId AND v.clientId = u.clientId
                  WHERE u.cacheClientId = p.clientId ORDER BY m.name)), ''),
       coalesce(nullif(c.displayName, ''), c.name)
  FROM patchUpdateAgentInfo p
  JOIN APP_Client c ON c.id = p.clientId
  LEFT JOIN RptCsClient x ON x.clientId = c.id
  LEFT JOIN simOperatingSystem os ON os.id = c.simOperatingSystemId
  LEFT JOIN simAllTavolyRel r ON r.id = c.releaseId
 WHERE p.isDeleted <> 1
   AND c.id IN (SELECT clientId FROM rpt_cs_job_media_agent WHERE reportJobId = :jobId)
 ORDER BY c.name;
