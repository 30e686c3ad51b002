-- Storage policy report: what the procedures of the report read beyond the
-- policies and copies of archGroup and archGroupCopy.  Every table is keyed
-- by the policy (archGroupId) or copy (copyId) it describes.

-- Policy settings the report shows: a flag word ORed into archGroup.flags
-- (0x100, 0x4000, 0x800000: special policies; 0x1, 0x2, 0x4, 0x10: yes/no
-- columns), the maximum of streams and the control host of the copy chains.
CREATE TABLE IF NOT EXISTS RptSpPolicy (
  archGroupId INTEGER PRIMARY KEY,
  extraFlags INTEGER NOT NULL DEFAULT 0,
  controlHostId INTEGER NOT NULL DEFAULT 0
);

-- Control hosts (storage-manager servers) of the copy chains.
CREATE TABLE IF NOT EXISTS RptSpControlHost (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

-- Copy chains under a policy's control host: two or three copies, the
-- relation type of the second and third copy (1 mirror, other values vault).
CREATE TABLE IF NOT EXISTS RptSpCopyChain (
  archGroupId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  primaryCopyId INTEGER NOT NULL,
  secondaryCopyId INTEGER NOT NULL,
  secondaryType INTEGER NOT NULL DEFAULT 0,
  thirdCopyId INTEGER NOT NULL DEFAULT 0,
  thirdType INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (archGroupId, seq)
);

-- Copy settings: flag words ORed into archGroupCopy.flags and dedupeFlags,
-- streams, multiplexing, encryption, the valid period, schedule and media
-- refresh.  A copy without a row has none of them.
CREATE TABLE IF NOT EXISTS RptSpCopy (
  copyId INTEGER PRIMARY KEY,
  extraCopyFlags INTEGER NOT NULL DEFAULT 0,
  extraDedupeFlags INTEGER NOT NULL DEFAULT 0,
  multiplex INTEGER NOT NULL DEFAULT 0,
  maxStreamNum INTEGER NOT NULL DEFAULT 0,
  encType INTEGER NOT NULL DEFAULT 0,
  encKeyLen INTEGER NOT NULL DEFAULT 0,
  validPeriod INTEGER NOT NULL DEFAULT 0,
  validPeriodType INTEGER NOT NULL DEFAULT 0,
  hasSchedule INTEGER NOT NULL DEFAULT 0,
  refreshingDays INTEGER NOT NULL DEFAULT 0,
  minDaysToRetain INTEGER NOT NULL DEFAULT 0,
  usePercentage INTEGER NOT NULL DEFAULT 0,
  deferredDays INTEGER NOT NULL DEFAULT 0
);

-- Data paths of a copy: media agent (APP_Client), library (MMLibrary),
-- pools (the scratch pool the library's default one, the master pool the
-- library's, the drive pool the media agent's); flags 0x1 marks the copy's
-- default data path.
CREATE TABLE IF NOT EXISTS RptSpDataPath (
  copyId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  mediaAgentId INTEGER NOT NULL,
  libraryId INTEGER NOT NULL,
  spareGroupName TEXT NOT NULL DEFAULT '',
  masterPoolName TEXT NOT NULL DEFAULT '',
  drivePoolName TEXT NOT NULL DEFAULT '',
  flags INTEGER NOT NULL DEFAULT 0,
  hwEncryption INTEGER NOT NULL DEFAULT 0,
  hwCompression INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (copyId, seq)
);

-- Deduplication settings of a deduplicated copy.
CREATE TABLE IF NOT EXISTS RptSpDedup (
  copyId INTEGER PRIMARY KEY,
  blockSizeKB INTEGER NOT NULL DEFAULT 128,
  gdPolicyName TEXT NOT NULL DEFAULT '',
  siloCopyName TEXT NOT NULL DEFAULT '',
  silosInCache INTEGER NOT NULL DEFAULT 0,
  siloRestoreMA TEXT NOT NULL DEFAULT '',
  siloRestoreDest TEXT NOT NULL DEFAULT '',
  storeFlags INTEGER NOT NULL DEFAULT 0,
  oldestObjArchiveTime INTEGER NOT NULL DEFAULT 0,
  sealSizeGB INTEGER NOT NULL DEFAULT 0,
  sealPeriodType INTEGER NOT NULL DEFAULT 0,
  sealNumPeriod INTEGER NOT NULL DEFAULT 0
);

-- Deduplication stores of a copy and their partitions (one or more each).
CREATE TABLE IF NOT EXISTS RptSpStore (
  storeId INTEGER PRIMARY KEY,
  copyId INTEGER NOT NULL,
  name TEXT NOT NULL,
  flags INTEGER NOT NULL DEFAULT 0,
  createdTime INTEGER NOT NULL DEFAULT 0,
  lastRecoveryTime INTEGER NOT NULL DEFAULT 0,
  sealedTime INTEGER NOT NULL DEFAULT 0,
  sealedReason INTEGER NOT NULL DEFAULT 0,
  sizeOfApplication INTEGER NOT NULL DEFAULT 0,
  sizeOfStore INTEGER NOT NULL DEFAULT 0,
  sizeOfNotSiloedData INTEGER NOT NULL DEFAULT 0,
  sizeOfSiloedData INTEGER NOT NULL DEFAULT 0,
  sizeOffDisk INTEGER NOT NULL DEFAULT 0,
  sizeOfSIDB INTEGER NOT NULL DEFAULT 0,
  retainUntil INTEGER NOT NULL DEFAULT 0,
  retainedByJobId INTEGER NOT NULL DEFAULT 0,
  sizeForBaseline INTEGER NOT NULL DEFAULT 0,
  appSizeToBeFreed INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS RptSpStorePartition (
  storeId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  clientId INTEGER NOT NULL,
  accessPath TEXT NOT NULL DEFAULT '',
  lastDDBBackupJobId INTEGER NOT NULL DEFAULT 0,
  lastDDBBackupTime INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (storeId, seq)
);

-- Subclient associations of a copy, level by level: a level id of 0 means
-- the copy is associated with everything at that level and below (a copy
-- with the row (copyId, 0, ...) has no particular client).
CREATE TABLE IF NOT EXISTS RptSpCopyAssoc (
  copyId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  clientId INTEGER NOT NULL DEFAULT 0,
  appTypeId INTEGER NOT NULL DEFAULT 0,
  instanceId INTEGER NOT NULL DEFAULT 0,
  backupSetId INTEGER NOT NULL DEFAULT 0,
  subclientId INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (copyId, seq)
);

-- Content-indexing settings of a policy: the index server is a client
-- (serverClientId, APP_Client), serverName its name.
CREATE TABLE IF NOT EXISTS RptSpContentIndex (
  archGroupId INTEGER PRIMARY KEY,
  serverClientId INTEGER NOT NULL DEFAULT 0,
  serverName TEXT NOT NULL DEFAULT '',
  sourceCopyId INTEGER NOT NULL DEFAULT 0,
  enabled INTEGER NOT NULL DEFAULT 0,
  type INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0,
  deferredDays INTEGER NOT NULL DEFAULT 0,
  retentionDays INTEGER NOT NULL DEFAULT 0,
  numPeriod INTEGER NOT NULL DEFAULT 0,
  dayNumber INTEGER NOT NULL DEFAULT 0,
  minDocSizeKB INTEGER NOT NULL DEFAULT 0,
  maxDocSizeKB INTEGER NOT NULL DEFAULT 0,
  includeDocTypes TEXT NOT NULL DEFAULT '',
  excludeDocTypes TEXT NOT NULL DEFAULT ''
);

-- Selective-copy rules of copies of type 2 (read by the archive manager's
-- AMSelectiveCopy): rule 1 all full backups, 2 weekly (dayNumber 0-6 from
-- Sunday), 3 monthly (dayNumber 1-31), 4 quarterly, 5 half-yearly, 6 yearly;
-- a copy of type 2 without a row has no rule.
CREATE TABLE IF NOT EXISTS RptSpSelectiveRule (
  copyId INTEGER PRIMARY KEY,
  rule INTEGER NOT NULL,
  dayNumber INTEGER NOT NULL DEFAULT 0
);

-- rpt_policy_visible: the storage policies each enabled user may see by
-- the demo rights rule: a live group with all associations, or a grant of
-- entity type 5 (storage policy) for the policy or for all (id 0), the
-- user's own or one of its live groups'.
CREATE VIEW IF NOT EXISTS rpt_policy_visible (userId, policyId) AS
SELECT u.id, p.id FROM UMUsers u, archGroup p
 WHERE u.enabled <> 0 AND (
   EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = u.id AND lg.allAssociations <> 0)
   OR EXISTS (SELECT 1 FROM rpt_user_grants g WHERE g.userId = u.id AND g.entityType = 5 AND g.entityId IN (0, p.id)));

-- rpt_uncopied_media: per policy, secondary copy and medium, the backup
-- jobs still to be copied to the copy: its job-copy rows that wait or are
-- being copied there (toCopy of rpt_jc_jobs, schema/217_jobs_in_copies.sql,
-- the rows the jobs in storage policy copies count as to copy), on the
-- media they are on in the copy they are copied from (RptJhJobMedia of the
-- copy's source copy, else of the policy's default copy), with their
-- application sizes.  The media group is the scratch pool of that copy's
-- default data path.  Read by the archive manager stand-in
-- (ArchiveManagerHS::getUncopiedMedia).
CREATE VIEW IF NOT EXISTS rpt_uncopied_media (archGroupId, copyId, copyNumber, mediaId, numJobs, dataSize,
  mediaName, libraryName, mediaGroup, policyName, copyName) AS
SELECT a.id, c.id, c.copy, m.id, count(DISTINCT j.jobId), sum(j.appSize), m.barcode,
       COALESCE(l.LibraryName, ''),
       COALESCE((SELECT d.spareGroupName FROM RptSpDataPath d
                  WHERE d.copyId = COALESCE(NULLIF(c.sourceCopyId, 0), a.defaultCopy) AND (d.flags & 1) <> 0), ''),
       a.name, c.name
  FROM rpt_jc_jobs j
  JOIN archGroup a ON a.id = j.policyId
  JOIN archGroupCopy c ON c.id = j.copyId
  JOIN RptJhJobMedia jm ON jm.jobId = j.jobId AND jm.hiveCellId = j.hiveCellId
                       AND jm.copyId = COALESCE(NULLIF(c.sourceCopyId, 0), a.defaultCopy)
  JOIN RptJhMedia m ON m.id = jm.mediaId
  LEFT JOIN MMLibrary l ON l.LibraryId = m.libraryId
 WHERE j.toCopy
 GROUP BY a.id, c.id, m.id;
