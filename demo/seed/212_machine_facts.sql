-- A media agent is a machine of the domain, a client: what the media-agent
-- list (RptCsMediaAgent) repeats of the machine, its operating system,
-- platform, installation folder, release, build and whether it is deleted,
-- is the client's (runs after every 211_config_summary_*.sql seed, which
-- make the clients' facts): the operating system of APP_Client, the
-- release named by its release id (simAllTavolyRel), the rest from the
-- client's facts (RptCsClient; none: the defaults the client table shows).
UPDATE RptCsMediaAgent
   SET (osName, hwName, installDir, release, buildId, isDeleted) = (
       SELECT coalesce(os.name, ''), coalesce(x.hwName, ''), coalesce(x.installDir, ''), coalesce(r.name, ''),
              coalesce(x.buildId, ''), coalesce(x.deleted, 0)
         FROM APP_Client c
         LEFT JOIN RptCsClient x ON x.clientId = c.id
         LEFT JOIN simOperatingSystem os ON os.id = c.simOperatingSystemId
         LEFT JOIN simAllTavolyRel r ON r.id = c.releaseId
        WHERE c.id = RptCsMediaAgent.clientId);
