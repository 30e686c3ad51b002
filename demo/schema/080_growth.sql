-- History of the managed domain for the growth report (procedure
-- RptHivecellGrowth).  The demo's own stand-ins for the history the
-- management database keeps of its configuration and its jobs.

-- When each configuration entity came and went (deleted 0: still there).
-- entityKind: 1 client, 2 agent (entityId = clientId * 1000 + agent type),
-- 3 subclient, 4 client group, 5 media agent, 6 user, 7 user group,
-- 11 medium, 13 library, 15 storage policy.
CREATE TABLE IF NOT EXISTS RptGrowthEntity (
  entityKind INTEGER NOT NULL,
  entityId INTEGER NOT NULL,
  created INTEGER NOT NULL,
  deleted INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (entityKind, entityId)
);

-- Backup jobs with their sizes.  status: 1 completed, 2 failed, 3 running,
-- 4 waiting; times in seconds since 1970 (endTime 0 while not finished);
-- appSize: application bytes backed up; dataWritten: bytes written to
-- media; onDisk: 1 when written to a disk library; agedTime: when the job's
-- data was aged (0 while retained).
CREATE TABLE IF NOT EXISTS RptGrowthJob (
  jobId INTEGER PRIMARY KEY,
  clientId INTEGER NOT NULL,
  appId INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL,
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL DEFAULT 0,
  appSize INTEGER NOT NULL DEFAULT 0,
  dataWritten INTEGER NOT NULL DEFAULT 0,
  onDisk INTEGER NOT NULL DEFAULT 0,
  agedTime INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS RptGrowthJob_end ON RptGrowthJob (endTime);

-- The growth figures count and sum jobs by status and end time, and
-- entities by kind and creation time: indexes that hold every column those
-- figures read, so they are answered from the index alone.
CREATE INDEX IF NOT EXISTS RptGrowthJob_status_end
  ON RptGrowthJob (status, endTime, agedTime, onDisk, appSize, dataWritten, clientId);
CREATE INDEX IF NOT EXISTS RptGrowthEntity_kind_created ON RptGrowthEntity (entityKind, created, deleted);
