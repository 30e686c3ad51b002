-- RptSnapReconExtPrunedSnaps(first, second, filter): snapshots pruned on
-- the storage array, outside the platform (RptMdSnapExtPruned).  first > 0
-- keeps the snapshots of that storage policy copy, second > 0 those of that
-- client, a non-empty filter those whose source path starts with it; 0, 0
-- and the empty text give every such snapshot.  Ordered by snapshot time.
SELECT s.snapJobId, s.smVolumeId, s.copyId, s.clientId, s.sourcePath, s.snapTime, s.appId, s.smSnapId,
       s.controlHostId, s.snapEngineId, coalesce(cp.name, ''), coalesce(g.name, ''), s.arrayName,
       s.snapEngineName, coalesce(c.name, ''), s.applicationName
  FROM RptMdSnapExtPruned s
  LEFT JOIN archGroupCopy cp ON cp.id = s.copyId
  LEFT JOIN archGroup g ON g.id = cp.archGroupId
  LEFT JOIN APP_Client c ON c.id = s.clientId
 WHERE (:first <= 0 OR s.copyId = :first)
   AND (:second <= 0 OR s.clientId = :second)
   AND (:filter = '' OR substr(s.sourcePath, 1, length(:filter)) = :filter)
 ORDER BY s.snapTime, s.snapJobId;
