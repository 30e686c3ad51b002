-- The readiness report's network rows (RptHCRNetworkRow of
-- 213_readiness.sql, one per subclient) take what they name from the
-- domain: the subclient (APP_Application) with its client (APP_Client),
-- agent type (APP_iDAType), instance (APP_InstanceName), backup set
-- (APP_BackupSetName), name and storage policies for data and logs; the
-- policies' names (archGroup), the data policy's incremental policy and
-- default copy (archGroupCopy), and one row per data path of that copy
-- (RptSpDataPath, in its order): the path's media agent, its library by
-- alias (MMLibrary.AliasName, as job status tracking names it), the media
-- agent's drive pool (MMDrivePool), whether it is the default path (flag 1),
-- and the client's and the media agent's host names as the interfaces,
-- unless the engine's check of that path (RptHCREngineDataPath, path number
-- subclient × 10 + place) names the addresses of a data interface pair; its
-- status bits join the row's.  A row that names its default copy (the
-- seed's o_defaultCopyId not 0) names its data policy's.  A subclient without a default copy keeps its
-- one row without data path.  A row whose subclient the domain does not
-- hold keeps no name at all (the owned-facts test finds it).
DROP TABLE IF EXISTS temp.rhc_base;
CREATE TEMP TABLE rhc_base AS SELECT * FROM RptHCRNetworkRow;
DELETE FROM RptHCRNetworkRow;

INSERT INTO RptHCRNetworkRow (seq, o_clientId, o_clientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet, o_backupSetName, o_subClient, o_subClientName, o_dataStoragePolicy, o_dataStoragePolicyName, o_SPCopyName, o_logStoragePolicy, o_logStoragePolicyName, o_incrSP, o_incrSPName, o_HCRStatus, o_HCRNetworkReadinessFlag, o_HCRResourceReadinessFlag, o_dataPathNum, o_dataPathId, o_CopyType, o_flags, o_defaultCopyId, o_dataPathFlag, o_drivePoolName, o_mediaAgentName, o_libraryAliasName, o_clientInterface, o_mediaAgentInterface, o_isLogAG, o_scNum, o_isRAC, o_isNonRealSubClients, o_DataInterface, o_allDDBInfo)
SELECT b.seq * 100 + coalesce(p.place, 0), a.clientId, c.name, a.appTypeId, coalesce(t.name, ''),
       a.instance, coalesce(i.name, ''), a.backupSet, coalesce(bs.name, ''), b.o_subClient, a.subclientName,
       a.dataArchGrpId, coalesce(dg.name, ''), coalesce(dc.name, ''),
       a.logArchGrpId, coalesce(lg.name, ''), coalesce(dg.incrSP, 0), coalesce(ig.name, ''),
       b.o_HCRStatus | coalesce(e.hcrStatus, 0), b.o_HCRNetworkReadinessFlag, b.o_HCRResourceReadinessFlag,
       coalesce(p.paths, 0), coalesce(b.o_subClient * 10 + p.place, 0), b.o_CopyType, b.o_flags,
       CASE WHEN b.o_defaultCopyId <> 0 THEN coalesce(dc.id, 0) ELSE 0 END,
       coalesce(p.flags & 1, 0), coalesce(dp.DrivePoolName, ''), coalesce(ma.name, ''), coalesce(l.AliasName, ''),
       CASE WHEN p.place IS NULL THEN '' ELSE coalesce(nullif(e.clientInterface, ''), c.net_hostname) END,
       CASE WHEN p.place IS NULL THEN '' ELSE coalesce(nullif(e.mediaAgentInterface, ''), ma.net_hostname) END,
       b.o_isLogAG, b.o_scNum, b.o_isRAC, b.o_isNonRealSubClients, b.o_DataInterface, b.o_allDDBInfo
  FROM rhc_base b
  LEFT JOIN APP_Application a ON a.id = b.o_subClient
  LEFT JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = a.backupSet
  LEFT JOIN archGroup dg ON dg.id = a.dataArchGrpId
  LEFT JOIN archGroupCopy dc ON dc.id = dg.defaultCopy
  LEFT JOIN archGroup lg ON lg.id = a.logArchGrpId
  LEFT JOIN archGroup ig ON ig.id = dg.incrSP
  LEFT JOIN (SELECT copyId, mediaAgentId, libraryId, flags,
                    row_number() OVER (PARTITION BY copyId ORDER BY seq) AS place,
                    count(*) OVER (PARTITION BY copyId) AS paths
               FROM RptSpDataPath) p ON p.copyId = dc.id
  LEFT JOIN APP_Client ma ON ma.id = p.mediaAgentId
  LEFT JOIN MMLibrary l ON l.LibraryId = p.libraryId
  LEFT JOIN MMDrivePool dp ON dp.ClientID = p.mediaAgentId
  LEFT JOIN RptHCREngineDataPath e ON e.subclientId = b.o_subClient AND e.dataPathId = b.o_subClient * 10 + p.place
 ORDER BY b.seq, p.place;

DROP TABLE temp.rhc_base;

-- The space rows of a disk library's mount paths (RptHCREngineSpace with a
-- mountPathId) are those mount paths as the libraries and drives report
-- reads them (RptLbMountPath): their library, name and free space (freeMB,
-- in KB here); every library is named by its alias (MMLibrary.AliasName).
UPDATE RptHCREngineSpace
   SET (libraryId, pathName, availableSpace) = (
       SELECT m.libraryId, m.name, m.freeMB * 1024 FROM RptLbMountPath m WHERE m.mountPathId = RptHCREngineSpace.mountPathId)
 WHERE mountPathId <> 0;
UPDATE RptHCREngineSpace
   SET libraryName = coalesce((SELECT l.AliasName FROM MMLibrary l WHERE l.LibraryId = RptHCREngineSpace.libraryId), '');

-- An index cache of the readiness check is the media agent's own one (a
-- cache of a pool that is not shared, IdxPool.IsShared = 0), the first
-- enabled access path of it by cache id (IdxAccessPath), as the
-- configuration summary's index caches list it; the media agent is named
-- by its client.
UPDATE RptHCREngineIndexCache
   SET mediaAgentName = coalesce((SELECT c.name FROM APP_Client c WHERE c.id = RptHCREngineIndexCache.mediaAgentId), ''),
       indexCachePath = coalesce((SELECT a.Path FROM IdxAccessPath a JOIN IdxCache x ON x.IdxCacheId = a.IdxCacheId
                                    JOIN IdxPool p ON p.IdxPoolId = x.IdxPoolId
                                   WHERE a.ClientId = RptHCREngineIndexCache.mediaAgentId AND p.IsShared = 0
                                     AND a.Enabled <> 0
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
