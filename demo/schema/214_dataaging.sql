-- Data aging troubleshooting (report types 7738 and 7739): the permanent
-- tables whose columns the run work tables copy, and the retention model
-- that the SQLite bodies of the simulation read beside the job history of
-- 207_jobhistory.sql (jobs in JMBkpStats, a subclient's storage policy in
-- APP_Application.dataArchGrpId, policies and copies in archGroup and
-- archGroupCopy, job states on secondary copies in RptStJobCopy, media per
-- job and copy in RptJhJobMedia).  db/sqlite/README.md, "Data aging model",
-- says what each rule makes of them.

-- The (subclient, copy) pairs a data aging pass works on.  AppFlags carries
-- the kind bits of the pair (0x20 SQL, 0x400000 Documentum, 0x2000000 a copy
-- that ages by jobs, 0x4000000 deduplication-database backups, 0x8000000
-- virtual server, 0x10000000 log, 0x40000000 ASR, 0x80000000 virtual server
-- V2); processed is 0 for a pair no batch has taken, 1 once a batch has
-- taken it, 2 once that batch was recorded as processed.  The server's own
-- pass keeps its rows here; the report copies the columns only.
CREATE TABLE IF NOT EXISTS ArchAppCopyToBeAged (
  AppId INTEGER NOT NULL,
  CopyId INTEGER NOT NULL,
  AppFlags INTEGER NOT NULL DEFAULT 0,
  processed INTEGER NOT NULL DEFAULT 0
);

-- Jobs that extended retention rules keep on a copy, with the extended
-- retention bits of the rule (dataType 1 data, 2 log).
CREATE TABLE IF NOT EXISTS archJobCopyExtended (
  AppId INTEGER NOT NULL,
  CopyId INTEGER NOT NULL,
  jobId INTEGER NOT NULL,
  dataType INTEGER NOT NULL DEFAULT 1,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  extRetentionFlags INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId, CopyId, dataType)
);

-- SQL jobs a restore chain keeps (filled by the SQL chain steps).
CREATE TABLE IF NOT EXISTS ArchSQLJobCopyToBeRetained (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  copyId INTEGER NOT NULL,
  fileType INTEGER NOT NULL,
  appId INTEGER NOT NULL
);

-- Media-management configuration values by name (read by MMConfigsDB).
CREATE TABLE IF NOT EXISTS MMConfigs (
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL
);

-- How a copy ages beyond its basic retention: agingRuleFlags 0x1 the copy
-- ages by jobs (each job's own retention days, else the copy's days).  The
-- basic retention itself (days, cycles, kept for ever) is the copy's rule
-- in RptCopyRule (schema/208_detailtexts.sql), the one the reports print.
CREATE TABLE IF NOT EXISTS DaCopyAgingRule (
  copyId INTEGER PRIMARY KEY,
  agingRuleFlags INTEGER NOT NULL DEFAULT 0
);

-- Kind bits of a subclient beyond those of its copy (see AppFlags above).
CREATE TABLE IF NOT EXISTS DaAppKind (
  appId INTEGER PRIMARY KEY,
  appFlags INTEGER NOT NULL
);

-- Manual retention of a job on a copy: retainUntil 0 keeps it for ever,
-- otherwise until that time (Unix time).
CREATE TABLE IF NOT EXISTS DaManualRetention (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  retainUntil INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId, copyId)
);

-- Jobs whose materialization on a copy is still pending.
CREATE TABLE IF NOT EXISTS DaMaterializationPending (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId, copyId)
);

-- A job's own retention days on a copy that ages by jobs (without a row:
-- the copy's days).
CREATE TABLE IF NOT EXISTS DaJobRetentionDays (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  retentionDays INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId, copyId)
);

-- A job that needs another job of the same subclient (a synthetic full and
-- the jobs it was built from, a job that continues another).
CREATE TABLE IF NOT EXISTS DaJobDependency (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  dependsOnJobId INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId, dependsOnJobId)
);
