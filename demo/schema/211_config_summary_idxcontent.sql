-- The job history that the index-cache content cursor (rptGetIdxCacheContent)
-- matches with the index folders of the media agents.  archFile, JMBkpStats
-- and MMHost are tables of record families; the index caches and access
-- paths are those of 211_config_summary_ma.sql.

-- Statistics of jobs kept apart from JMBkpStats (a job may be in both).
CREATE TABLE IF NOT EXISTS JMAdminJobStatsTable (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  appId INTEGER NOT NULL DEFAULT 0,
  opType INTEGER NOT NULL DEFAULT 4,
  bkpLevel INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 1,
  fullCycleNum INTEGER NOT NULL DEFAULT 0,
  servStartDate INTEGER NOT NULL DEFAULT 0,
  servEndDate INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId)
);

-- Drive pools: each belongs to one media agent (ClientID, a client of
-- APP_Client).
CREATE TABLE IF NOT EXISTS MMDrivePool (
  DrivePoolId INTEGER PRIMARY KEY,
  ClientID INTEGER NOT NULL,
  MasterPoolId INTEGER NOT NULL DEFAULT 0,
  DrivePoolName TEXT NOT NULL DEFAULT ''
);

-- The resources a job used: one row per use, so a job and drive pool pair
-- may repeat.
CREATE TABLE IF NOT EXISTS JMJobResourceHistory (
  id INTEGER PRIMARY KEY,
  jobId INTEGER NOT NULL,
  DrivePoolId INTEGER NOT NULL,
  reservedTime INTEGER NOT NULL DEFAULT 0
);
