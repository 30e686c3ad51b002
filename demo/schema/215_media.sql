-- Media reports (media for recovery 7761, media information 7766).
--
-- The media are those of the job-history model: RptJhMedia (bar code,
-- library, media agent) and RptJhJobMedia (the jobs and copies whose data a
-- medium holds; schema/207_jobhistory.sql), in the libraries 1-4 of
-- MMLibrary.  The tables here add what the media reports show beyond that,
-- keyed by the same ids.

-- Per library: disk library (1) or removable media (0), its number of slots
-- and the media agents that write to it.
CREATE TABLE IF NOT EXISTS RptMdLibrary (
  libraryId INTEGER PRIMARY KEY,
  isMag INTEGER NOT NULL DEFAULT 0,
  totalSlots INTEGER NOT NULL DEFAULT 0,
  maNames TEXT NOT NULL DEFAULT ''
);

-- Spare media groups (scratch pools): group type 8, 16, 32, 64 or -1.
CREATE TABLE IF NOT EXISTS RptMdSpareGroup (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  groupType INTEGER NOT NULL
);

-- Per medium (RptJhMedia.id).  copyId: the storage policy copy the medium
-- is assigned to (0: a spare medium of spareGroupId).  locKind: 1 in its
-- library, 2 in a drive, 3 at an export location, 4 in transit.  location
-- is the text shown ("Slot 7" in a library: the number after the first
-- blank is the slot).  Times are seconds since 1970; retentionExpireTime
-- -1 and pinExpireTime -1 mean "never", 0 "not set".  refreshReason holds
-- the refresh bits 0x100, 0x80 and 0x40.
CREATE TABLE IF NOT EXISTS RptMdMedium (
  mediaId INTEGER PRIMARY KEY,
  mediaType TEXT NOT NULL DEFAULT '',
  description TEXT,
  copyId INTEGER NOT NULL DEFAULT 0,
  spareGroupId INTEGER NOT NULL DEFAULT 0,
  mediaStatus INTEGER NOT NULL DEFAULT 0,
  statusReason INTEGER NOT NULL DEFAULT 0,
  mediaFlag INTEGER NOT NULL DEFAULT 0,
  attributes INTEGER NOT NULL DEFAULT 0,
  lastExportTime INTEGER NOT NULL DEFAULT 0,
  locKind INTEGER NOT NULL DEFAULT 1,
  location TEXT NOT NULL DEFAULT '',
  slotId INTEGER NOT NULL DEFAULT 0,
  slotName TEXT NOT NULL DEFAULT '',
  exportLocation TEXT NOT NULL DEFAULT '',
  containerId INTEGER NOT NULL DEFAULT 0,
  containerName TEXT NOT NULL DEFAULT '',
  useWithinDaysInSec INTEGER NOT NULL DEFAULT 0,
  isErasable INTEGER NOT NULL DEFAULT 0,
  restores INTEGER NOT NULL DEFAULT 0,
  backups INTEGER NOT NULL DEFAULT 0,
  mounts INTEGER NOT NULL DEFAULT 0,
  softErrors INTEGER NOT NULL DEFAULT 0,
  hardErrors INTEGER NOT NULL DEFAULT 0,
  reuses INTEGER NOT NULL DEFAULT 0,
  creationTime INTEGER NOT NULL DEFAULT 0,
  monthsUsed INTEGER NOT NULL DEFAULT 0,
  monthsInUseThreshold INTEGER NOT NULL DEFAULT 0,
  reusesThreshold INTEGER NOT NULL DEFAULT 0,
  shortLenDurThreshold INTEGER NOT NULL DEFAULT 0,
  softErrorThreshold INTEGER NOT NULL DEFAULT 0,
  hardErrorThreshold INTEGER NOT NULL DEFAULT 0,
  isMediaWithError INTEGER NOT NULL DEFAULT 0,
  retentionFlags INTEGER NOT NULL DEFAULT 0,
  retentionExpireTime INTEGER NOT NULL DEFAULT 0,
  isOutside INTEGER NOT NULL DEFAULT 0,
  pinExpireTime INTEGER NOT NULL DEFAULT 0,
  isPartOfVtRecall INTEGER NOT NULL DEFAULT 0,
  encrypted INTEGER NOT NULL DEFAULT 0,
  refreshReason INTEGER NOT NULL DEFAULT 0
);

-- Volumes (sides) of a medium, side 1, 2, ...; dataBytes is the data on
-- the volume; the times are the volume's last write and read.
CREATE TABLE IF NOT EXISTS RptMdVolume (
  volumeId INTEGER PRIMARY KEY,
  mediaId INTEGER NOT NULL,
  side INTEGER NOT NULL,
  volumeFlags INTEGER NOT NULL DEFAULT 1,
  volStatus INTEGER NOT NULL DEFAULT 0,
  lastBackupTime INTEGER NOT NULL DEFAULT 0,
  lastRestoreTime INTEGER NOT NULL DEFAULT 0,
  volumeFullReason INTEGER NOT NULL DEFAULT 0,
  volumeFullTime INTEGER NOT NULL DEFAULT 0,
  volumeFullJobId INTEGER NOT NULL DEFAULT 0,
  dataBytes INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS RptMdVolume_media ON RptMdVolume (mediaId, side);
CREATE INDEX IF NOT EXISTS RptJhJobMedia_media ON RptJhJobMedia (mediaId, copyId);
