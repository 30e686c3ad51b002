-- RptGetClients(jobId): the clients of the report job's selection that the
-- job's user may see (view rpt_cs_job_client), one row per client in id order,
-- with the facts of RptCsClient (defaults where it has no row), the
-- operating system and release names, the client's groups joined with ", "
-- (NULL when it is in none) and the name of the update cache it takes its
-- updates from (NULL when none, or when the user may not see the cache's
-- machine as a media agent, view rpt_cs_job_ma_visible: the report then
-- says the cache is hidden).  The private-key column is always empty:
-- the demo keeps no key.
SELECT c.id, c.name, c.simOperatingSystemId, c.net_hostname, coalesce(c.clientDescription, ''),
       c.yvdPort, c.evmgrcPort, c.status, c.releaseId, c.simOperatingSystemId,
       coalesce(os.name, ''), coalesce(os.name, ''),
       coalesce(x.hwId, 0), coalesce(x.hwName, ''),
       coalesce(x.bkpEnabled, 2), coalesce(x.rstEnabled, 2), coalesce(x.agingEnabled, 2),
       coalesce(x.lastKnownOnlineTime, 0), coalesce(x.priority, 0), coalesce(x.deleted, 0),
       coalesce(x.encryption, 0), coalesce(x.encKeyLen, 0), coalesce(x.restoreAccess, 0),
       coalesce(x.drtoolAccess, 0), coalesce(x.rsaPubKey, ''), '',
       coalesce(x.isVirtual, 0), coalesce(x.isVSDC, 0), coalesce(x.isMiniSRM, 0),
       coalesce(x.installDir, ''), coalesce(r.name, ''), coalesce(x.buildId, ''),
       (SELECT group_concat(name, ', ') FROM (SELECT g.name FROM APP_ClientGroupAssoc a
          JOIN APP_ClientGroup g ON g.id = a.clientGroupId WHERE a.clientId = c.id ORDER BY g.name)),
       (SELECT coalesce(nullif(uc.displayName, ''), uc.name) FROM RptCsUpdateCacheClient u
          JOIN APP_Client uc ON uc.id = u.cacheClientId
          JOIN rpt_cs_job_ma_visible v ON v.reportJobId = :jobId AND v.clientId = u.cacheClientId
         WHERE u.clientId = c.id ORDER BY u.cacheClientId LIMIT 1),
       coalesce(nullif(c.displayName, ''), c.name)
  FROM APP_Client c
  LEFT JOIN RptCsClient x ON x.clientId = c.id
  LEFT JOIN simOperatingSystem os ON os.id = c.simOperatingSystemId
  LEFT JOIN simAllTavolyRel r ON r.id = c.releaseId
 WHERE c.id IN (SELECT clientId FROM rpt_cs_job_client WHERE reportJobId = :jobId)
 ORDER BY c.id;
