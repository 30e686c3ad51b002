-- rptGetOSType(hiveCellId): the management server of the managed domain:
-- one row when the domain exists (APP_HiveCell) and its server's client
-- (APP_HiveCell.clientId) is known, else none.  Names, host, operating
-- system and release come from the server's APP_Client row, the address
-- and mail server from the domain, the rest from RptCsServer (empty, 0 and
-- a NULL description where it has no row).  The domain id is the number the
-- domain is known by (APP_HiveCell.number), the one every report header
-- shows (AppGetHiveCellInfo), not the row's key.
SELECT c.name, h.number, c.net_hostname, c.simOperatingSystemId, coalesce(os.name, ''),
       coalesce(s.simOSRelease, ''), coalesce(s.simOSVersion, ''), coalesce(s.simOSType, 0),
       coalesce(r.name, ''), coalesce(s.buildId, ''), h.ipAddress, h.smtpServer,
       coalesce(s.ERUser, ''), coalesce(s.installDir, ''),
       coalesce(s.isAllEnabled, 0), coalesce(s.isBkpEnabled, 0), coalesce(s.isRstEnabled, 0),
       coalesce(s.isPruneEnabled, 0), coalesce(s.isAuxCopyEnabled, 0), coalesce(s.isSchedEnabled, 0),
       coalesce(s.isOnlineCIEnabled, 0), coalesce(s.isOfflineCIEnabled, 0),
       coalesce(s.DRPolicy, ''), s.description, coalesce(nullif(c.displayName, ''), c.name)
  FROM APP_HiveCell h
  JOIN APP_Client c ON c.id = h.clientId
  LEFT JOIN RptCsServer s ON s.hivecellId = h.id
  LEFT JOIN simOperatingSystem os ON os.id = c.simOperatingSystemId
  LEFT JOIN simAllTavolyRel r ON r.id = c.releaseId
 WHERE h.id = :hiveCellId;
