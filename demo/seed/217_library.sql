-- Library and drive report (7740): settings of the demo's libraries 1-4 of
-- 010_config.sql, the mount paths of the disk library 2 (one offline, one
-- marked) and of the cloud library 3, the controllers of the tape
-- libraries (three on library 1, the second online), the drives with their
-- usage, the load of the media agents ma01 and ma02, and the report's tasks.
-- Library 1 lists its attributes: cleaning on request, a mount cache of
-- 2880 minutes (the period is stored in minutes: a drive keeps the tape its
-- last job used for two days, 999_media_whereabouts.sql), a cleaning
-- interval and a test interval.  It neither exports media after use nor
-- uses a medium only within a set period: Offsite Tape's tapes stay in its
-- slots between the weekly copies that append to them for months.  A
-- library's media, occupied slots and media in drives are counted from the
-- media inventory, its media type is the name of its default media type
-- (MMLibrary.DefaultMediaTypeId): 999_0_media_inventory.sql; its default
-- scratch pool the first of its scratch pools that is not a cleaning pool
-- (999_data_path_pools.sql).  A library's
-- user groups are the groups given rights on it (below), named in
-- 999_entity_user_groups.sql.

INSERT INTO RptLbLibrary (libraryId, isDisk, softState, broken, attribute, extAttribute, statusReason, lowWaterMark,
  thresholdPercentage, thresholdVariation, maxSwitchForHost, userGroups, libType, mountTimeout, unmountTimeout,
  softErrors, hardErrors, useWithinDaysInSec, driveCleanInterval, startVMS, vmsDirection, cacheMountPeriodInSec,
  stdAlnMedRetentionTime, scratchPool, mediaTypeName, mailSlots, slots, occupiedSlots, mediaInDrives, mediaNum,
  readRetryInterval, readRetryAttempts, extendedAttributes, turInterval, configParams) VALUES
 (1, 0, 1, 0, 1056768,  0,   0, 0,     0,  0,  -1, NULL, 1, 600, 300, 2, 1,
  2592000, 2592000, 1000, 1, 2880, 0, '', '', 4, 60, 0, 0, 0, 120, 3, 0, 30, 'OpenMB=1'),
 (2, 1, 1, 0, 8388608,  1,   0, 20480, 90, 10, -1, NULL, 1, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, '', '', 0, 0, 0, 0, 0, 0, 0, 0, -1, ''),
 (3, 1, 1, 0, 0,        512, 0, 0,     0,  0,  4,  NULL, 1, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, '', '', 0, 0, 0, 0, 0, 0, 0, 0, -1, ''),
 (4, 0, 1, 0, 0,        0,   3, 0,     0,  0,  -1, NULL, 1, 900, 600, 5, 0,
  0, 0, 0, 0, 0, 0, '', '', 2, 40, 0, 0, 0, 0, 0, 0, -1, '');

-- User groups with rights on the libraries, without members (so they change
-- what nobody may see): Backup Admins on the tape and the disk library,
-- Tape Operators on the tape library, a group whose name needs escaping on
-- the disk library, Remote Operators on the library of the remote domain.
-- The cloud library has no group.
INSERT INTO UMGroups (id, groupFlags, allCapabilities, allAssociations, selfAssociation, name, description, origHCId, GUID, umdsProviderId, email, lastCredSetTime) VALUES
 (12, 1, 0, 0, 0, 'Backup Admins',          'Administrators of the backup libraries', 2, '5C2E7F00-4444-4000-8000-000000000012', 1, '', 0),
 (13, 1, 0, 0, 0, 'Tape Operators',         'Operators of the tape library',          2, '5C2E7F00-4444-4000-8000-000000000013', 1, '', 0),
 (14, 1, 0, 0, 0, 'Disk & <Cloud> Storage', 'Storage team of the disk targets',       2, '5C2E7F00-4444-4000-8000-000000000014', 1, '', 0),
 (15, 1, 0, 0, 0, 'Remote Operators',       'Operators of the remote domain',         2, '5C2E7F00-4444-4000-8000-000000000015', 1, '', 0);
INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) VALUES
 (2171, 0, 12, 4, 1, 33),
 (2172, 0, 12, 4, 2, 33),
 (2173, 0, 13, 4, 1, 1),
 (2174, 0, 14, 4, 2, 33),
 (2175, 0, 15, 4, 4, 33);

-- Library 2: descriptions with a web address and characters that need
-- escaping are in MMLibrary (010_config.sql); the remote library 4 belongs to
-- the domain 5.
UPDATE MMLibrary SET Descript = 'Primary disk target; runbook https://wiki.example.net/storage?lib=2&view=<all>'
 WHERE LibraryId = 2;

-- Mount paths: the disk volumes DISK_V01 and DISK_V02 of the media reports
-- (RptJhMedia 4 and 5, Server Plan's primary copy) are the first two paths
-- of DiskLib01, the cloud medium CLOUD_C01 (6) the path of CloudLib01; the
-- third path of DiskLib01 is new and holds nothing; its paths 5-8 are the
-- volumes DISK_V03-DISK_V06 (8-11) of the other primary copies that write
-- there, on ma02 as the first two.  What a path holds, its data written, the
-- application size of that data, its free space (what its data leaves of
-- its space) and, in the cloud, the data uploaded, follow from the jobs on
-- its medium (999_media_volume_data.sql).
INSERT INTO RptLbMountPath (mountPathId, libraryId, mediaAgentId, name, deviceTypeId, isEnabled, isOffline,
  offlineReason, maxWriters, totalSpaceMB, freeMB, physicalMB, logicalMB, appSizeMB, attribute, numScannedFiles,
  fragThreshold, numFragFiles, numExFragFiles, fadDate, numSkipFiles, fragThresholdPercent, uploadMB, downloadMB,
  mediaId) VALUES
 (1, 2, 9, '/mnt/disk01/vol1', 0, 1, 0, 0, 999,  4194304, 0, 0, 0, 0, 0,
  20, 10, 12, 30, (SELECT t - 763600 FROM RptDemoClock), 0, 25, 0, 0, 4),
 (2, 2, 9, '/mnt/disk02/vol1', 0, 1, 1, 2, 1000, 3145728, 0, 0, 0, 0, 1,
  40, 8, 3, 6, (SELECT t - 753600 FROM RptDemoClock), 10, 20, 0, 0, 5),
 (3, 2, 8, '/mnt/disk03/vol1', 1, 0, 0, 0, 25,   1048576, 1048576, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (4, 3, 9, 'cloud://backup-bucket/demo', 3, 1, 0, 0, 50, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 1024, 6),
 (5, 2, 9, '/mnt/disk04/vol1', 0, 1, 0, 0, 100,  1048576, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 8),
 (6, 2, 9, '/mnt/disk05/vol1', 0, 1, 0, 0, 100,  2097152, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 9),
 (7, 2, 9, '/mnt/disk06/vol1', 0, 1, 0, 0, 100,  1048576, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 10),
 (8, 2, 9, '/mnt/disk07/vol1', 0, 1, 0, 0, 100,  1048576, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 11);

INSERT INTO RptLbController (libraryId, controllerNum, clientId, online, softState, active, enabled, scsiId) VALUES
 (1, 1, 8, 0, 1, 1, 1, '2:0:4:0'),
 (1, 2, 9, 1, 1, 1, 1, '3:0:1:0'),
 (1, 3, 2, 0, 1, 0, 1, '1:0:6:0'),
 (4, 1, 15, 1, 1, 1, 1, '0:0:2:0');

-- The master pool of each library (the drives name it: MMDrive of
-- 205_lookups.sql and below; the drive pools: MMDrivePool of
-- 211_config_summary_idxcontent.sql).
INSERT INTO MMMasterPool (MasterPoolId, MasterPoolName, LibraryId) VALUES
 (1, 'TapeLib01 master', 1), (2, 'DiskLib01 master', 2), (3, 'CloudLib01 master', 3), (4, 'RemoteLib01 master', 4);

-- A third drive of library 1.
INSERT INTO MMDrive (DriveId, DriveName, AliasName, DriveEnabled, MasterPoolId, DriveVendor, DriveModel, SerialNumber, DriveNumber, SlotName, origHCId, origDriveId) VALUES
 (11, 'Tape2', 'LTO8 Drive 3', 1, 1, 'IBM', 'ULT3580-TD8', 'SN-TD8-0003', 3, 'Slot 3', 2, 0);

INSERT INTO RptLbDrive (driveId, libraryId) VALUES (1, 1), (2, 1), (11, 1), (3, 4);

INSERT INTO RptLbDriveController (driveId, clientId, scsiId, accessPath, softState, active, accessible) VALUES
 (1, 8, '2:0:5:0', '/dev/nst0', 1, 1, 1),
 (1, 9, '3:0:2:0', '/dev/nst1', 1, 0, 1),
 (2, 9, '3:0:3:0', '/dev/nst2', 1, 1, 0),
 (11, 8, '', '/dev/nst3', 1, 1, 1),
 (3, 15, '0:0:3:0', '/dev/nst0', 1, 1, 1);

-- The drives' errors; what they did (busy time, data moved, backups and
-- restores) follows from the jobs that ran on them
-- (999_library_job_usage.sql).  Drive 11 has no error count for the last
-- hour.
INSERT INTO RptLbDriveUsage (driveId, errorsHr, errorsDay) VALUES
 (1, 0, 1),
 (2, 0, 0),
 (11, NULL, 0),
 (3, 1, 3);

-- The media agents' load: their mounts, streams, reservations, backups and
-- average jobs follow from the jobs that went through them
-- (999_library_job_usage.sql).
INSERT INTO RptLbMediaAgentLoad (clientId) VALUES
 (8),
 (9);

-- The media agent ma-props (client 232, 211_config_summary_ma.sql) is online
-- and has run no job: its load is zero, not unknown.  The offline ma03 has
-- no figures (N/A).
INSERT INTO RptLbMediaAgentLoad (clientId, avgMountsHr, avgMountsDay, maxStreamsHr, maxStreamsDay, reservationsHr,
  reservationsDay) VALUES
 (232, 0, 0, 0, 0, 0, 0);

-- Tasks: 77401 HTML; 77402 comma-separated; 77403 the report reader mlee,
-- who may see no library.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77401, 'Libraries and drives (HTML)', 7740, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7740" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><libraryList><flags allMark="1"/></libraryList></reportOption></reportJobOption><commonOption description="Libraries, mount paths, drives and media agents"/></TMMsg_JobOption>', 0),
 (77402, 'Libraries and drives (CSV)', 7740, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7740" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><libraryList><flags allMark="1"/></libraryList></reportOption></reportJobOption><commonOption description="Libraries and drives, comma-separated"/></TMMsg_JobOption>', 0),
 (77403, 'Libraries and drives for a report reader', 7740, 1, 3, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7740" userId="3"><outputOptions format="1"/><locale localeId="0"/></commonOpt><libraryList><flags allMark="1"/></libraryList></reportOption></reportJobOption><commonOption description="Libraries and drives for a user who may see none"/></TMMsg_JobOption>', 0);
