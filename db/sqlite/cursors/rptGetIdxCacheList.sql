-- rptGetIdxCacheList(jobId, userId): the index caches of the media agents
-- the report job selects, as the batch of the family selects them.
--   selected agents: RptJobSelectionIds kind 7 of the job; none listed: every
--   media agent (MMHost), and the access paths are not limited (@locOpt 0);
--   agents of a release above 15 with the client property 'Idx: configuration
--   GUID' give one property-based row each, the others their access paths;
--   visibility (any user but 0, the server's own): the media agents that
--   sec_getUserCredsByType gives for entity type 3 (view
--   rpt_media_agent_visible: a right on the agent or on every one, or the
--   client rule, an enabled user) keep their access paths and property-based
--   rows;
--   cacheNumAP: the cache's access paths in scope, 1 for every row of a cache
--   with a catalogue server; access paths away from the catalogue server show
--   their own disk figures; missing aging values are 15 days and 90 percent.
DROP TABLE IF EXISTS temp.rpt_ic_ma;
CREATE TEMP TABLE rpt_ic_ma (id INTEGER PRIMARY KEY);
INSERT INTO temp.rpt_ic_ma
SELECT s.id FROM RptJobSelectionIds s WHERE s.reportJobId = :jobId AND s.kind = 7;
INSERT OR IGNORE INTO temp.rpt_ic_ma
SELECT ClientId FROM MMHost
 WHERE ClientId > 1 AND NOT EXISTS (SELECT 1 FROM RptJobSelectionIds s WHERE s.reportJobId = :jobId AND s.kind = 7);

DROP TABLE IF EXISTS temp.rpt_ic_ma11;
CREATE TEMP TABLE rpt_ic_ma11 AS
SELECT t.id AS t_id FROM temp.rpt_ic_ma t JOIN APP_Client c ON c.id = t.id
 WHERE c.releaseId > 15
   AND EXISTS (SELECT 1 FROM APP_ClientProp WHERE attrName = 'Idx: configuration GUID' AND componentNameId = c.id);
DROP TABLE IF EXISTS temp.rpt_ic_ma10;
CREATE TEMP TABLE rpt_ic_ma10 AS
SELECT t.id AS t_id FROM temp.rpt_ic_ma t JOIN APP_Client c ON c.id = t.id
 WHERE c.releaseId < 16
    OR (c.releaseId > 15
        AND NOT EXISTS (SELECT 1 FROM APP_ClientProp WHERE attrName = 'Idx: configuration GUID' AND componentNameId = c.id));

DROP TABLE IF EXISTS temp.rpt_ic_filter;
CREATE TEMP TABLE rpt_ic_filter AS
SELECT iap.IdxAccessPathId AS apId, iap.IdxCacheId AS cacheId, c.net_hostname AS hostName, c.id AS hostId
  FROM IdxAccessPath iap JOIN APP_Client c ON iap.ClientId = c.id JOIN MMHost m ON m.ClientId = c.id
 WHERE m.ClientId > 1
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds s WHERE s.reportJobId = :jobId AND s.kind = 7)
        OR c.id IN (SELECT id FROM temp.rpt_ic_ma));

DROP TABLE IF EXISTS temp.rpt_ic_hidden;
CREATE TEMP TABLE rpt_ic_hidden AS
SELECT ClientId AS id FROM MMHost
 WHERE :userId <> 0
   AND ClientId NOT IN (SELECT v.clientId FROM rpt_media_agent_visible v WHERE v.userId = :userId);
DELETE FROM temp.rpt_ic_filter WHERE hostId IN (SELECT id FROM temp.rpt_ic_hidden);
DELETE FROM temp.rpt_ic_ma11 WHERE t_id IN (SELECT id FROM temp.rpt_ic_hidden);

DROP TABLE IF EXISTS temp.rpt_ic_count;
CREATE TEMP TABLE rpt_ic_count AS
SELECT cacheId, count(apId) AS numAPs FROM temp.rpt_ic_filter GROUP BY cacheId;

DROP TABLE IF EXISTS temp.rpt_ic_result;
CREATE TEMP TABLE rpt_ic_result AS
SELECT ic.IdxCacheId AS IdxCacheId, ic.Description AS Description, ip.IsShared AS IsShared,
       ic.SoftState AS cacheSoftState, ic.Enabled AS cacheEnabled, ic.OfflineReason AS cacheOfflineReason,
       CASE WHEN ic.CatalogServerClientId > 0 AND iap.ClientId <> ic.CatalogServerClientId
            THEN iap.FreeDiskSpaceMB ELSE ic.FreeDiskSpaceMB END AS FreeDiskSpaceMB,
       CASE WHEN ic.CatalogServerClientId > 0 AND iap.ClientId <> ic.CatalogServerClientId
            THEN iap.TotalCapacityMB ELSE ic.TotalCapacityMB END AS TotalCapacityMB,
       CASE WHEN ic.CatalogServerClientId > 0 AND iap.ClientId <> ic.CatalogServerClientId
            THEN iap.DiskUsageMB ELSE ic.DiskUsageMB END AS DiskUsageMB,
       ip.AgeingNoOfDays AS AgeingNoOfDays,
       CASE WHEN ic.CatalogServerClientId > 0 AND iap.ClientId <> ic.CatalogServerClientId
            THEN iap.AgeingPercentDiskspace ELSE ic.AgeingPercentDiskspace END AS AgeingPercentDiskspace,
       CASE WHEN ic.CatalogServerClientId > 0 THEN 1 ELSE tt.numAPs END AS numAPs,
       iap.IdxAccessPathId AS IdxAccessPathId, iap.Softstate AS apSoftstate, iap.Enabled AS apEnabled,
       iap.OfflineReason AS apOfflineReason,
       CASE WHEN ic.CatalogServerClientId = f.hostId THEN 1 ELSE 0 END AS CatalogServerClientId,
       f.hostName AS Net_Hostname, iap.Path AS Path, iap.Username AS Username
  FROM IdxAccessPath iap
  JOIN temp.rpt_ic_filter f ON f.apId = iap.IdxAccessPathId
  JOIN IdxCache ic ON ic.IdxCacheId = iap.IdxCacheId
  JOIN IdxPool ip ON ip.IdxPoolId = ic.IdxPoolId
  JOIN temp.rpt_ic_count tt ON tt.cacheId = ic.IdxCacheId
 WHERE ic.IdxCacheId > 0 AND ic.idxCacheType <> 2
   AND iap.ClientId IN (SELECT t_id FROM temp.rpt_ic_ma10);

INSERT INTO temp.rpt_ic_result
SELECT l.t_id, 'IndexCache', 0,
       (SELECT CAST(attrVal AS INTEGER) FROM APP_ClientProp WHERE attrName = 'Idx: cache enabled' AND componentNameId = l.t_id AND modified = 0),
       (SELECT CAST(attrVal AS INTEGER) FROM APP_ClientProp WHERE attrName = 'Idx: cache enabled' AND componentNameId = l.t_id AND modified = 0),
       0,
       (SELECT CAST(attrVal AS INTEGER) FROM APP_ClientProp WHERE attrName = 'Idx: free disk size' AND componentNameId = l.t_id AND modified = 0),
       (SELECT CAST(attrVal AS INTEGER) FROM APP_ClientProp WHERE attrName = 'Idx: total disk size' AND componentNameId = l.t_id AND modified = 0),
       (SELECT CAST(attrVal AS INTEGER) FROM APP_ClientProp WHERE attrName = 'Idx: used disk size' AND componentNameId = l.t_id AND modified = 0),
       (SELECT CAST(attrVal AS INTEGER) FROM APP_ClientProp WHERE attrName = 'Idx: age days' AND componentNameId = l.t_id AND modified = 0),
       (SELECT CAST(attrVal AS INTEGER) FROM APP_ClientProp WHERE attrName = 'Idx: cleanup percent' AND componentNameId = l.t_id AND modified = 0),
       1, l.t_id, 1, 1, 0, 0, c.net_hostname,
       (SELECT attrVal FROM APP_ClientProp WHERE attrName = 'Idx: cache path' AND componentNameId = l.t_id AND modified = 0),
       ''
  FROM temp.rpt_ic_ma11 l JOIN APP_Client c ON c.id = l.t_id;

UPDATE temp.rpt_ic_result
   SET AgeingNoOfDays = coalesce(AgeingNoOfDays, 15), AgeingPercentDiskspace = coalesce(AgeingPercentDiskspace, 90)
 WHERE AgeingNoOfDays IS NULL OR AgeingPercentDiskspace IS NULL;

SELECT IdxCacheId, Description, IsShared, cacheSoftState, cacheEnabled, cacheOfflineReason, FreeDiskSpaceMB,
       TotalCapacityMB, DiskUsageMB, AgeingNoOfDays, AgeingPercentDiskspace, numAPs, IdxAccessPathId, apSoftstate,
       apEnabled, apOfflineReason, CatalogServerClientId, Net_Hostname, Path, Username
  FROM temp.rpt_ic_result
 ORDER BY IdxCacheId, Description, Net_Hostname;
