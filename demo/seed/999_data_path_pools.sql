-- The pools a data path names are those of its library and its media agent
-- (RptSpDataPath of 216_storage_policy.sql):
--   RptLbLibrary.scratchPool  a library's default scratch pool is the first
--                             of its scratch pools (RptSpScratchPool of
--                             217_scratch_pool.sql) that is not a cleaning
--                             pool (spare group type 32); a library without
--                             one, such as a disk library, has none ('')
--   MMDrivePool               a drive pool is a media agent's share of a
--                             library's master pool (MMMasterPool of
--                             217_library.sql): there is one for each
--                             library and media agent that a data path or
--                             a drive controller (RptLbDriveController, in
--                             the master pool of its drive, MMDrive)
--                             connects, and none for another; the seed
--                             (211_config_summary_idxcontent.sql) states
--                             the ids of some, the others take the next
--                             ids in master pool and media agent order;
--                             each is named after its media agent, the
--                             same in every library ("DrivePool(ma01)")
--   RptSpDataPath             the scratch pool of a path is its library's
--                             default scratch pool, its master pool its
--                             library's, its drive pool its media agent's
--                             in that master pool, as the subclients' data
--                             paths and the readiness rows name it
DROP TABLE IF EXISTS temp.dp_pair;
CREATE TEMP TABLE dp_pair AS
SELECT (SELECT min(m.MasterPoolId) FROM MMMasterPool m WHERE m.LibraryId = d.libraryId) AS masterPoolId,
       d.mediaAgentId AS clientId
  FROM RptSpDataPath d
 UNION SELECT v.MasterPoolId, c.clientId FROM RptLbDriveController c JOIN MMDrive v ON v.DriveId = c.driveId;
DELETE FROM MMDrivePool WHERE NOT EXISTS (
  SELECT 1 FROM dp_pair p WHERE p.masterPoolId = MMDrivePool.MasterPoolId AND p.clientId = MMDrivePool.ClientID);
INSERT INTO MMDrivePool (DrivePoolId, ClientID, MasterPoolId)
SELECT coalesce((SELECT max(DrivePoolId) FROM MMDrivePool), 6400)
         + row_number() OVER (ORDER BY p.masterPoolId, p.clientId), p.clientId, p.masterPoolId
  FROM dp_pair p
 WHERE p.masterPoolId IS NOT NULL AND NOT EXISTS (
   SELECT 1 FROM MMDrivePool x WHERE x.MasterPoolId = p.masterPoolId AND x.ClientID = p.clientId);
UPDATE MMDrivePool SET DrivePoolName = 'DrivePool(' || coalesce((SELECT c.name FROM APP_Client c WHERE c.id = ClientID), '') || ')';
DROP TABLE temp.dp_pair;

UPDATE RptLbLibrary SET scratchPool = coalesce((
  SELECT p.name FROM RptSpScratchPool p
   WHERE p.libraryId = RptLbLibrary.libraryId AND p.spareGroupType <> 32 ORDER BY p.spId LIMIT 1), '');

UPDATE RptSpDataPath SET
  spareGroupName = coalesce((SELECT l.scratchPool FROM RptLbLibrary l WHERE l.libraryId = RptSpDataPath.libraryId), ''),
  masterPoolName = coalesce((SELECT m.MasterPoolName FROM MMMasterPool m
                              WHERE m.LibraryId = RptSpDataPath.libraryId ORDER BY m.MasterPoolId LIMIT 1), ''),
  drivePoolName = coalesce((SELECT p.DrivePoolName FROM MMMasterPool m
                              JOIN MMDrivePool p ON p.MasterPoolId = m.MasterPoolId
                             WHERE m.LibraryId = RptSpDataPath.libraryId AND p.ClientID = RptSpDataPath.mediaAgentId
                             ORDER BY m.MasterPoolId LIMIT 1), '');
