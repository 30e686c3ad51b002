-- Library and drive report: what the procedures of the report read beyond
-- the libraries of MMLibrary (name, enabled, bar-code reader, vendor, model,
-- firmware, install time, default media type, description) and the drives
-- of MMDrive.  Every table is keyed by the library (libraryId), mount path,
-- drive or media agent (client id) it describes.

-- Per library: disk library (isDisk 1, listed by RptGetMagLibs) or a
-- library of removable media (0, listed by RptGetNonMagLibs), its states and
-- attribute words, the disk settings (watermark in MB, space threshold and
-- its variation in per cent, the mount-path allocation policy, -1 for "as
-- many as needed") and the tape settings (library type, time-outs and
-- intervals in seconds, slots and media, the configuration string).
-- userGroups: the user groups with rights on the library (derived from the
-- grants, seed/999_entity_user_groups.sql); NULL: none.
CREATE TABLE IF NOT EXISTS RptLbLibrary (
  libraryId INTEGER PRIMARY KEY,
  isDisk INTEGER NOT NULL DEFAULT 0,
  softState INTEGER NOT NULL DEFAULT 1,
  broken INTEGER NOT NULL DEFAULT 0,
  attribute INTEGER NOT NULL DEFAULT 0,
  extAttribute INTEGER NOT NULL DEFAULT 0,
  statusReason INTEGER NOT NULL DEFAULT 0,
  lowWaterMark INTEGER NOT NULL DEFAULT 0,
  thresholdPercentage INTEGER NOT NULL DEFAULT 0,
  thresholdVariation INTEGER NOT NULL DEFAULT 0,
  maxSwitchForHost INTEGER NOT NULL DEFAULT -1,
  userGroups TEXT,
  libType INTEGER NOT NULL DEFAULT 1,
  mountTimeout INTEGER NOT NULL DEFAULT 0,
  unmountTimeout INTEGER NOT NULL DEFAULT 0,
  softErrors INTEGER NOT NULL DEFAULT 0,
  hardErrors INTEGER NOT NULL DEFAULT 0,
  useWithinDaysInSec INTEGER NOT NULL DEFAULT 0,
  driveCleanInterval INTEGER NOT NULL DEFAULT 0,
  startVMS INTEGER NOT NULL DEFAULT 0,
  vmsDirection INTEGER NOT NULL DEFAULT 0,
  cacheMountPeriodInSec INTEGER NOT NULL DEFAULT 0,
  stdAlnMedRetentionTime INTEGER NOT NULL DEFAULT 0,
  scratchPool TEXT NOT NULL DEFAULT '',
  mediaTypeName TEXT NOT NULL DEFAULT '',
  mailSlots INTEGER NOT NULL DEFAULT 0,
  slots INTEGER NOT NULL DEFAULT 0,
  occupiedSlots INTEGER NOT NULL DEFAULT 0,
  mediaInDrives INTEGER NOT NULL DEFAULT 0,
  mediaNum INTEGER NOT NULL DEFAULT 0,
  readRetryInterval INTEGER NOT NULL DEFAULT 0,
  readRetryAttempts INTEGER NOT NULL DEFAULT 0,
  extendedAttributes INTEGER NOT NULL DEFAULT 0,
  turInterval INTEGER NOT NULL DEFAULT -1,
  configParams TEXT NOT NULL DEFAULT ''
);

-- Mount paths of the disk libraries, served by a media agent (APP_Client).
-- deviceTypeId 0 and 1 local disk, 2 and above cloud storage.  Sizes in MB;
-- fadDate is the time of the last fragmentation analysis (0: none).
-- mediaId: the medium of the media reports (RptJhMedia) that the mount
-- path is, whose jobs' data it holds (0: none).
CREATE TABLE IF NOT EXISTS RptLbMountPath (
  mountPathId INTEGER PRIMARY KEY,
  libraryId INTEGER NOT NULL,
  mediaAgentId INTEGER NOT NULL,
  name TEXT NOT NULL,
  deviceTypeId INTEGER NOT NULL DEFAULT 0,
  isEnabled INTEGER NOT NULL DEFAULT 1,
  isOffline INTEGER NOT NULL DEFAULT 0,
  offlineReason INTEGER NOT NULL DEFAULT 0,
  maxWriters INTEGER NOT NULL DEFAULT 0,
  totalSpaceMB INTEGER NOT NULL DEFAULT 0,
  freeMB INTEGER NOT NULL DEFAULT 0,
  physicalMB INTEGER NOT NULL DEFAULT 0,
  logicalMB INTEGER NOT NULL DEFAULT 0,
  appSizeMB INTEGER NOT NULL DEFAULT 0,
  attribute INTEGER NOT NULL DEFAULT 0,
  numScannedFiles INTEGER NOT NULL DEFAULT 0,
  fragThreshold INTEGER NOT NULL DEFAULT 0,
  numFragFiles INTEGER NOT NULL DEFAULT 0,
  numExFragFiles INTEGER NOT NULL DEFAULT 0,
  fadDate INTEGER NOT NULL DEFAULT 0,
  numSkipFiles INTEGER NOT NULL DEFAULT 0,
  fragThresholdPercent INTEGER NOT NULL DEFAULT 0,
  uploadMB INTEGER NOT NULL DEFAULT 0,
  downloadMB INTEGER NOT NULL DEFAULT 0,
  mediaId INTEGER NOT NULL DEFAULT 0
);

-- Library controllers: the media agents that control a library, in
-- controller order, whether each is online, and the library's SCSI address
-- as that media agent sees it.
CREATE TABLE IF NOT EXISTS RptLbController (
  libraryId INTEGER NOT NULL,
  controllerNum INTEGER NOT NULL,
  clientId INTEGER NOT NULL,
  online INTEGER NOT NULL DEFAULT 0,
  softState INTEGER NOT NULL DEFAULT 1,
  active INTEGER NOT NULL DEFAULT 1,
  enabled INTEGER NOT NULL DEFAULT 1,
  scsiId TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (libraryId, controllerNum)
);

-- The library of each drive of MMDrive.
CREATE TABLE IF NOT EXISTS RptLbDrive (
  driveId INTEGER PRIMARY KEY,
  libraryId INTEGER NOT NULL
);

-- Master pools: the drives of a library are pooled in its master pool
-- (MMDrive.MasterPoolId), and a media agent's drive pool is its share of
-- one (MMDrivePool.MasterPoolId).  The pool's name is kept here only; a
-- data path names the master pool of its library (RptSpDataPath,
-- seed/999_data_path_pools.sql).
CREATE TABLE IF NOT EXISTS MMMasterPool (
  MasterPoolId INTEGER PRIMARY KEY,
  MasterPoolName TEXT NOT NULL DEFAULT '',
  LibraryId INTEGER NOT NULL
);

-- Drive controllers: the media agents that control a drive, with the
-- drive's SCSI address and device path there.
CREATE TABLE IF NOT EXISTS RptLbDriveController (
  driveId INTEGER NOT NULL,
  clientId INTEGER NOT NULL,
  scsiId TEXT NOT NULL DEFAULT '',
  accessPath TEXT NOT NULL DEFAULT '',
  softState INTEGER NOT NULL DEFAULT 1,
  active INTEGER NOT NULL DEFAULT 0,
  accessible INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY (driveId, clientId)
);

-- Usage figures of each drive over the last hour and the last day: busy
-- time in per cent, bytes moved, backups, restores and errors.  NULL: no
-- figure (the report shows N/A).
CREATE TABLE IF NOT EXISTS RptLbDriveUsage (
  driveId INTEGER PRIMARY KEY,
  busyPctHr REAL, busyPctDay REAL,
  bytesHr INTEGER, bytesDay INTEGER,
  backupsHr INTEGER, backupsDay INTEGER,
  restoresHr INTEGER, restoresDay INTEGER,
  errorsHr INTEGER, errorsDay INTEGER
);

-- Load figures of each media agent (client id) over the last hour and the
-- last day: average mounts, most streams, reservations, average jobs and
-- backups.  NULL: no figure.
CREATE TABLE IF NOT EXISTS RptLbMediaAgentLoad (
  clientId INTEGER PRIMARY KEY,
  avgMountsHr REAL, avgMountsDay REAL,
  maxStreamsHr INTEGER, maxStreamsDay INTEGER,
  reservationsHr INTEGER, reservationsDay INTEGER,
  avgJobsHr REAL, avgJobsDay REAL,
  backupsHr INTEGER, backupsDay INTEGER
);

-- The libraries a report job shows: those its user may see (the one rights
-- rule, rpt_readiness_visible entity type 4; user 0 sees every library)
-- among the libraries its selection names (kind 6; none: every library).
-- A job without a stored selection shows none.
CREATE VIEW IF NOT EXISTS rpt_lb_job_library (reportJobId, libraryId) AS
SELECT s.reportJobId, l.LibraryId
  FROM RptJobSelection s, MMLibrary l
 WHERE (s.userId = 0
        OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                    WHERE v.userId = s.userId AND v.entityType = 4 AND v.entityId = l.LibraryId))
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = s.reportJobId AND i.kind = 6)
        OR EXISTS (SELECT 1 FROM RptJobSelectionIds i
                    WHERE i.reportJobId = s.reportJobId AND i.kind = 6 AND i.id = l.LibraryId));

-- The media agents a report job shows: those its user may see (entity type
-- 3; user 0 sees every media agent).
CREATE VIEW IF NOT EXISTS rpt_lb_job_media_agent (reportJobId, clientId) AS
SELECT s.reportJobId, p.clientId
  FROM RptJobSelection s, APP_platform p
 WHERE p.platformType = 2
   AND (s.userId = 0
        OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                    WHERE v.userId = s.userId AND v.entityType = 3 AND v.entityId = p.clientId));
