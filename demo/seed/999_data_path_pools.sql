-- The pools a data path names are those of its library and its media agent
-- (RptSpDataPath of 216_storage_policy.sql):
--   RptLbLibrary.scratchPool  a library's default scratch pool is the first
--                             of its scratch pools (RptSpScratchPool of
--                             217_scratch_pool.sql) that is not a cleaning
--                             pool (spare group type 32); a library without
--                             one, such as a disk library, has none ('')
--   RptSpDataPath             the scratch pool of a path is its library's
--                             default scratch pool, its master pool its
--                             library's (MMMasterPool of 217_library.sql),
--                             its drive pool the drive
--                             pool of its media agent (MMDrivePool of
--                             211_config_summary_idxcontent.sql), as the
--                             subclients' data paths and the readiness rows
--                             name it
UPDATE RptLbLibrary SET scratchPool = coalesce((
  SELECT p.name FROM RptSpScratchPool p
   WHERE p.libraryId = RptLbLibrary.libraryId AND p.spareGroupType <> 32 ORDER BY p.spId LIMIT 1), '');

UPDATE RptSpDataPath SET
  spareGroupName = coalesce((SELECT l.scratchPool FROM RptLbLibrary l WHERE l.libraryId = RptSpDataPath.libraryId), ''),
  masterPoolName = coalesce((SELECT m.MasterPoolName FROM MMMasterPool m
                              WHERE m.LibraryId = RptSpDataPath.libraryId ORDER BY m.MasterPoolId LIMIT 1), ''),
  drivePoolName = coalesce((SELECT p.DrivePoolName FROM MMDrivePool p
                             WHERE p.ClientID = RptSpDataPath.mediaAgentId ORDER BY p.DrivePoolId LIMIT 1), '');
