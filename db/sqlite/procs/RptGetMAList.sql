-- RptGetMAList(jobId): the media agents of the report job's selection
-- (RptJobSelectionIds kind 7; none: every media agent of RptCsMediaAgent),
-- one row per access path of an index cache on the agent (caches of type 2
-- or with an id of 0 or below left out), or one row when it has none;
-- o_idxCacheNum is the agent's number of rows.  User 0 (the server's own)
-- sees every media agent; any other user id only the media agents he may
-- see (view rpt_media_agent_visible: a right on the media agent or on every
-- one, or the client rule, a right on the client or on a client group that
-- holds it); a disabled or unknown user, or an id that names
-- no user (below 0), sees none, and so does a job without a stored
-- selection (whose user is not known).  The same rule names the catalogue server of an agent and
-- the agents it serves: those the user may not see are left out (a
-- catalogue server he may not see is none).  Rows by media agent id, then
-- cache id and path id.
DROP TABLE IF EXISTS temp.rpt_ma_seen;
CREATE TEMP TABLE rpt_ma_seen (id INTEGER PRIMARY KEY);
INSERT INTO temp.rpt_ma_seen
SELECT m.clientId
  FROM RptCsMediaAgent m
 WHERE (SELECT userId FROM RptJobSelection WHERE reportJobId = :jobId) = 0
    OR EXISTS (SELECT 1 FROM rpt_media_agent_visible v
                WHERE v.userId = (SELECT userId FROM RptJobSelection WHERE reportJobId = :jobId)
                  AND v.clientId = m.clientId);
DROP TABLE IF EXISTS temp.rpt_ma_pick;
CREATE TEMP TABLE rpt_ma_pick (id INTEGER PRIMARY KEY);
INSERT INTO temp.rpt_ma_pick
SELECT id
  FROM temp.rpt_ma_seen
 WHERE NOT EXISTS (SELECT 1 FROM RptJobSelectionIds s WHERE s.reportJobId = :jobId AND s.kind = 7)
    OR id IN (SELECT s.id FROM RptJobSelectionIds s WHERE s.reportJobId = :jobId AND s.kind = 7);
DROP TABLE IF EXISTS temp.rpt_ma_paths;
CREATE TEMP TABLE rpt_ma_paths AS
SELECT ap.ClientId AS maId, ap.IdxAccessPathId AS apId, ap.Path AS path, ap.Username AS username,
       ap.Enabled AS apEnabled, ap.Softstate AS apSoftState, ap.OfflineReason AS apOfflineReason,
       ic.IdxCacheId AS cacheId, ic.Description AS cacheName, ic.Enabled AS cacheEnabled,
       ic.SoftState AS cacheSoftState, coalesce(ic.AgeingPercentDiskspace, 90) AS agePercent,
       ip.Enabled AS poolEnabled, ip.IsShared AS isShared, coalesce(ip.AgeingNoOfDays, 15) AS ageDays
  FROM IdxAccessPath ap
  JOIN IdxCache ic ON ic.IdxCacheId = ap.IdxCacheId AND ic.IdxCacheId > 0 AND ic.idxCacheType <> 2
  JOIN IdxPool ip ON ip.IdxPoolId = ic.IdxPoolId
 WHERE ap.ClientId IN (SELECT id FROM temp.rpt_ma_pick);
SELECT c.id, c.name, c.net_hostname, c.simOperatingSystemId, m.osName, m.installDir, 0, m.hwName,
       m.softState, m.enabled, m.offlineReason, m.mmHostId, m.attribute, m.release, m.buildId, m.isDeleted,
       m.description, c.displayName, m.mmHostId, coalesce(p.path, ''), coalesce(p.username, ''),
       coalesce(p.apEnabled, 0), coalesce(p.apSoftState, 0), coalesce(p.apOfflineReason, 0),
       coalesce(p.cacheId, 0), coalesce(p.cacheName, ''), coalesce(p.cacheEnabled, 0),
       coalesce(p.cacheSoftState, 0), coalesce(p.agePercent, 0), coalesce(p.poolEnabled, 0),
       coalesce(p.isShared, 0), coalesce(p.ageDays, 0),
       (SELECT max(1, count(*)) FROM temp.rpt_ma_paths q WHERE q.maId = c.id),
       m.isVirtual,
       CASE WHEN EXISTS (SELECT 1 FROM RptCsMediaAgent s WHERE s.catalogSvrClientId = c.id) THEN 1 ELSE 0 END,
       m.userGroups,
       (SELECT coalesce(nullif(cs.displayName, ''), cs.name) FROM APP_Client cs
         WHERE cs.id = m.catalogSvrClientId AND cs.id IN (SELECT id FROM temp.rpt_ma_seen)),
       (SELECT group_concat(n, ', ') FROM
          (SELECT coalesce(nullif(sc.displayName, ''), sc.name) AS n
             FROM RptCsMediaAgent s JOIN APP_Client sc ON sc.id = s.clientId
            WHERE s.catalogSvrClientId = c.id AND s.clientId IN (SELECT id FROM temp.rpt_ma_seen)
            ORDER BY s.clientId))
  FROM temp.rpt_ma_pick k
  JOIN RptCsMediaAgent m ON m.clientId = k.id
  JOIN APP_Client c ON c.id = m.clientId
  LEFT JOIN temp.rpt_ma_paths p ON p.maId = c.id
 ORDER BY c.id, p.cacheId, p.apId;
