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

-- Drive pools: each is the share of one media agent (ClientID, a client of
-- APP_Client) in one library's master pool (MasterPoolId, MMMasterPool of
-- 217_library.sql): one for each library and media agent that a data path
-- or a drive controller connects (seed/999_data_path_pools.sql).
CREATE TABLE IF NOT EXISTS MMDrivePool (
  DrivePoolId INTEGER PRIMARY KEY,
  ClientID INTEGER NOT NULL,
  MasterPoolId INTEGER NOT NULL DEFAULT 0,
  DrivePoolName TEXT NOT NULL DEFAULT ''
);

-- The resources a job used: one row per use, so a job and drive pool pair
-- may repeat.  The drive pool of a use is that of the media agent it went
-- through (its job's, RptJhBkpJob, unless RptJobResourceAgent names
-- another) in the job's library (seed/999_jobs_written_by_attempts.sql).
CREATE TABLE IF NOT EXISTS JMJobResourceHistory (
  id INTEGER PRIMARY KEY,
  jobId INTEGER NOT NULL,
  DrivePoolId INTEGER NOT NULL DEFAULT 0,
  reservedTime INTEGER NOT NULL DEFAULT 0
);

-- The media agent a use of JMJobResourceHistory (by its id) went through
-- where it is not its job's own.
CREATE TABLE IF NOT EXISTS RptJobResourceAgent (
  id INTEGER PRIMARY KEY,
  mediaAgentId INTEGER NOT NULL
);
