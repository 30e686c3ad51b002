-- The readiness report's network rows (RptHCRNetworkRow of
-- 213_readiness.sql, one per subclient) take what they name from the
-- domain: the subclient (APP_Application) with its client (APP_Client),
-- agent type (APP_iDAType), instance (APP_InstanceName), backup set
-- (APP_BackupSetName), name and storage policies for data and logs; the
-- policies' names (archGroup), the data policy's incremental policy and
-- default copy (archGroupCopy), and one row per data path of that copy
-- (RptSpDataPath, in its order): the path's media agent, its library by
-- alias (MMLibrary.AliasName, as job status tracking names it), the path's
-- drive pool (its media agent's in its library's master pool, as
-- 999_data_path_pools.sql names it), whether it is the default path (flag 1),
-- and as the interfaces those of the data interface pair from the client to
-- the media agent (RptCsInterfacePair, as the configuration summary lists
-- it), or the client's and the media agent's host names where none is
-- configured.  The engine's check of that path (RptHCREngineDataPath, path
-- number subclient × 10 + place) checked the same pair's addresses; its
-- status bits join the row's.  A subclient without a default copy keeps its
-- one row without data path.  A row whose subclient the domain does not hold
-- keeps no name at all (the owned-facts test finds it).
--
-- The copy's type is worded as the storage policy report words it: a copy
-- of type 0 "Primary" (copy type 1 with the copy's id), 1 "Synchronous", 2
-- "Selective", 3 "Snapshot", 6 "Replica"; the report has no words for the
-- others, which read "N/A", as a row without a default copy does.  Its flags
-- are the copy's (archGroupCopy.flags with RptSpCopy.extraCopyFlags).  Its
-- deduplication databases (o_allDDBInfo) are the copy's stores that are not
-- sealed (RptSpStore, by id), each with the media agents of its partitions
-- (RptSpStorePartition, in partition order, each once); a copy without one
-- has none.
DROP TABLE IF EXISTS temp.rhc_base;
CREATE TEMP TABLE rhc_base AS SELECT * FROM RptHCRNetworkRow;
DELETE FROM RptHCRNetworkRow;

DROP TABLE IF EXISTS temp.rhc_path;
CREATE TEMP TABLE rhc_path AS
SELECT a.id AS subclientId, a.id * 10 + p.place AS dataPathId, p.place, p.paths, p.mediaAgentId, p.libraryId,
       p.drivePoolName, p.flags, ip.srcInterface, ip.destInterface
  FROM APP_Application a
  JOIN archGroup g ON g.id = a.dataArchGrpId
  JOIN (SELECT copyId, mediaAgentId, libraryId, drivePoolName, flags,
               row_number() OVER (PARTITION BY copyId ORDER BY seq) AS place,
               count(*) OVER (PARTITION BY copyId) AS paths
          FROM RptSpDataPath) p ON p.copyId = g.defaultCopy
  LEFT JOIN RptCsInterfacePair ip ON ip.id = (
    SELECT min(x.id) FROM RptCsInterfacePair x WHERE x.srcClientId = a.clientId AND x.destClientId = p.mediaAgentId);

UPDATE RptHCREngineDataPath
   SET clientInterface = coalesce((SELECT r.srcInterface FROM rhc_path r WHERE r.subclientId = RptHCREngineDataPath.subclientId
                                      AND r.dataPathId = RptHCREngineDataPath.dataPathId), ''),
       mediaAgentInterface = coalesce((SELECT r.destInterface FROM rhc_path r WHERE r.subclientId = RptHCREngineDataPath.subclientId
                                          AND r.dataPathId = RptHCREngineDataPath.dataPathId), '');

DROP TABLE IF EXISTS temp.rhc_store;
CREATE TEMP TABLE rhc_store AS
SELECT s.copyId, s.storeId,
       '<ddbList name="' || replace(replace(replace(replace(s.name, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;')
       || '">' || coalesce((SELECT group_concat('<mediaAgents id="' || m.id || '" name="' || m.name || '"/>', '')
                             FROM (SELECT c.id, c.name FROM RptSpStorePartition pt JOIN APP_Client c ON c.id = pt.clientId
                                    WHERE pt.storeId = s.storeId GROUP BY c.id, c.name ORDER BY min(pt.seq)) m), '')
       || '</ddbList>' AS entry
  FROM RptSpStore s
 WHERE s.sealedTime = 0
 ORDER BY s.copyId, s.storeId;
DROP TABLE IF EXISTS temp.rhc_ddb_info;
CREATE TEMP TABLE rhc_ddb_info AS
SELECT copyId, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_RptDDBMAResp>' || group_concat(entry, '')
       || '</Rpt_RptDDBMAResp>' AS info
  FROM (SELECT * FROM rhc_store ORDER BY copyId, storeId) GROUP BY copyId;

INSERT INTO RptHCRNetworkRow (seq, o_clientId, o_clientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet, o_backupSetName, o_subClient, o_subClientName, o_dataStoragePolicy, o_dataStoragePolicyName, o_SPCopyName, o_logStoragePolicy, o_logStoragePolicyName, o_incrSP, o_incrSPName, o_HCRStatus, o_HCRNetworkReadinessFlag, o_HCRResourceReadinessFlag, o_dataPathNum, o_dataPathId, o_CopyType, o_flags, o_defaultCopyId, o_dataPathFlag, o_drivePoolName, o_mediaAgentName, o_libraryAliasName, o_clientInterface, o_mediaAgentInterface, o_isLogAG, o_scNum, o_isRAC, o_isNonRealSubClients, o_DataInterface, o_allDDBInfo)
SELECT b.seq * 100 + coalesce(p.place, 0), a.clientId, c.name, a.appTypeId, coalesce(t.name, ''),
       a.instance, coalesce(i.name, ''), a.backupSet, coalesce(bs.name, ''), b.o_subClient, a.subclientName,
       a.dataArchGrpId, coalesce(dg.name, ''), coalesce(dc.name, ''),
       a.logArchGrpId, coalesce(lg.name, ''), coalesce(dg.incrSP, 0), coalesce(ig.name, ''),
       b.o_HCRStatus | coalesce(e.hcrStatus, 0), b.o_HCRNetworkReadinessFlag, b.o_HCRResourceReadinessFlag,
       coalesce(p.paths, 0), coalesce(p.dataPathId, 0),
       CASE dc.type WHEN 0 THEN 1 WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 101 WHEN 6 THEN 105 ELSE 0 END,
       coalesce(dc.flags | coalesce(x.extraCopyFlags, 0), 0),
       CASE WHEN dc.type = 0 THEN dc.id ELSE 0 END,
       coalesce(p.flags & 1, 0), coalesce(p.drivePoolName, ''), coalesce(ma.name, ''), coalesce(l.AliasName, ''),
       CASE WHEN p.place IS NULL THEN '' ELSE coalesce(p.srcInterface, c.net_hostname) END,
       CASE WHEN p.place IS NULL THEN '' ELSE coalesce(p.destInterface, ma.net_hostname) END,
       b.o_isLogAG, b.o_scNum, b.o_isRAC, b.o_isNonRealSubClients, b.o_DataInterface, d.info
  FROM rhc_base b
  LEFT JOIN APP_Application a ON a.id = b.o_subClient
  LEFT JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = a.backupSet
  LEFT JOIN archGroup dg ON dg.id = a.dataArchGrpId
  LEFT JOIN archGroupCopy dc ON dc.id = dg.defaultCopy
  LEFT JOIN RptSpCopy x ON x.copyId = dc.id
  LEFT JOIN rhc_ddb_info d ON d.copyId = dc.id
  LEFT JOIN archGroup lg ON lg.id = a.logArchGrpId
  LEFT JOIN archGroup ig ON ig.id = dg.incrSP
  LEFT JOIN rhc_path p ON p.subclientId = a.id
  LEFT JOIN APP_Client ma ON ma.id = p.mediaAgentId
  LEFT JOIN MMLibrary l ON l.LibraryId = p.libraryId
  LEFT JOIN RptHCREngineDataPath e ON e.subclientId = b.o_subClient AND e.dataPathId = p.dataPathId
 ORDER BY b.seq, p.place;

DROP TABLE temp.rhc_base;
DROP TABLE temp.rhc_path;
DROP TABLE temp.rhc_store;
DROP TABLE temp.rhc_ddb_info;

-- The space rows of a disk library's mount paths (RptHCREngineSpace with a
-- mountPathId) are those mount paths as the libraries and drives report
-- reads them (RptLbMountPath): their library, name and free space (freeMB,
-- in KB here); every library is named by its alias (MMLibrary.AliasName).
UPDATE RptHCREngineSpace
   SET (libraryId, pathName, availableSpace) = (
       SELECT m.libraryId, m.name, m.freeMB * 1024 FROM RptLbMountPath m WHERE m.mountPathId = RptHCREngineSpace.mountPathId)
 WHERE mountPathId <> 0;
-- The engine asks of the second mount path (mountPathId 2) all the space
-- it has left: the row a reader sees at its limit, neither short nor with
-- room to spare.
UPDATE RptHCREngineSpace
   SET requiredSpace = (SELECT m.freeMB FROM RptLbMountPath m WHERE m.mountPathId = RptHCREngineSpace.mountPathId)
 WHERE mountPathId = 2;
UPDATE RptHCREngineSpace
   SET libraryName = coalesce((SELECT l.AliasName FROM MMLibrary l WHERE l.LibraryId = RptHCREngineSpace.libraryId), '');

-- An index cache of the readiness check is the media agent's own one (a
-- cache of a pool that is not shared, IdxPool.IsShared = 0), the first
-- enabled access path of it by cache id (IdxAccessPath), of a cache the
-- configuration summary's index caches list (not of type 2, which no page
-- shows); the media agent is named by its client.
UPDATE RptHCREngineIndexCache
   SET mediaAgentName = coalesce((SELECT c.name FROM APP_Client c WHERE c.id = RptHCREngineIndexCache.mediaAgentId), ''),
       indexCachePath = coalesce((SELECT a.Path FROM IdxAccessPath a JOIN IdxCache x ON x.IdxCacheId = a.IdxCacheId
                                    JOIN IdxPool p ON p.IdxPoolId = x.IdxPoolId
                                   WHERE a.ClientId = RptHCREngineIndexCache.mediaAgentId AND p.IsShared = 0
                                     AND a.Enabled <> 0 AND x.idxCacheType <> 2
                                   ORDER BY a.IdxCacheId, a.IdxAccessPathId LIMIT 1), '');

-- The media a tape library has of a media type are the media of the
-- inventory (MMMedia) in that library that a scratch pool of it of that
-- media type holds (RptSpScratchPool.mediaTypeName; the cleaning media those
-- of its cleaning pools, spare group type 32).
UPDATE RptHCREngineSpace
   SET availableMedia = (
       SELECT count(*) FROM MMMedia m JOIN RptSpScratchPool p ON p.spId = m.SpareGroupId
        WHERE m.LibraryId = RptHCREngineSpace.libraryId AND p.libraryId = m.LibraryId
          AND CASE WHEN RptHCREngineSpace.mediaTypeId BETWEEN 11001 AND 11999 THEN (p.spareGroupType & 32) <> 0
                   ELSE (p.spareGroupType & 32) = 0 AND p.mediaTypeName = RptHCREngineSpace.mediaTypeName END)
 WHERE libraryType <> 3;

-- A replication pair's readiness row names the pair's set and its source
-- and destination clients (RptBsReplicaPair, APP_Client).
UPDATE RptHCRRepSetRow
   SET (o_repSetName, o_sourceClientName, o_destClientName) = (
       SELECT p.replicaSetName, s.name, d.name FROM RptBsReplicaPair p
         JOIN APP_Client s ON s.id = p.srcClientId JOIN APP_Client d ON d.id = p.destClientId
        WHERE p.pairId = RptHCRRepSetRow.pairId);
