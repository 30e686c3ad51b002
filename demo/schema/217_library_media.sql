-- Library and drive report, drive details: what the media-management
-- library's drive list (rptLibraryDrives) reads beyond MMDrive and MMMedia.

-- The state of a drive: online (the first state word), broken and soft
-- offline (the third and fourth; a drive is usable when it is online and
-- enabled, not broken and not offline), the loaded medium (MMMedia, 0: none),
-- the firmware revision, the six odometer counters (hours in use, hours
-- since the last cleaning, mounts, unmounts, minutes reading, minutes
-- writing; the report shows mounts and unmounts first and the minutes as
-- hours), the last cleaning
-- (UNIX time, 0: never), the offline reason and the flag word (0x100: the
-- drive needs cleaning).  A drive without a row is online without medium.
CREATE TABLE IF NOT EXISTS RptLbDriveState (
  driveId INTEGER PRIMARY KEY,
  online INTEGER NOT NULL DEFAULT 1,
  broken INTEGER NOT NULL DEFAULT 0,
  softOffline INTEGER NOT NULL DEFAULT 0,
  mediaId INTEGER NOT NULL DEFAULT 0,
  firmware TEXT NOT NULL DEFAULT '',
  odometer1 INTEGER NOT NULL DEFAULT 0,
  odometer2 INTEGER NOT NULL DEFAULT 0,
  odometer3 INTEGER NOT NULL DEFAULT 0,
  odometer4 INTEGER NOT NULL DEFAULT 0,
  odometer5 INTEGER NOT NULL DEFAULT 0,
  odometer6 INTEGER NOT NULL DEFAULT 0,
  lastCleanTime INTEGER NOT NULL DEFAULT 0,
  offlineReason INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0
);

-- The jobs using a drive, in the order they took it (seq).  Job id 0: a
-- medium is mounted for no job.
CREATE TABLE IF NOT EXISTS RptLbDriveJob (
  driveId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  jobId INTEGER NOT NULL,
  PRIMARY KEY (driveId, seq)
);
