-- Replication pairs of replication jobs (the replication statistics of the
-- replication job summary, report type 7792): one row per pair and job.
-- pairState and an attempt's status: 0 not started ... 13 (the pair states
-- of the report), other values unknown.
CREATE TABLE IF NOT EXISTS RptBsReplicaPair (
  pairId INTEGER PRIMARY KEY,
  jobId INTEGER NOT NULL DEFAULT 0,          -- the pair's replication job, 0 none
  replicaSetId INTEGER NOT NULL,
  replicaSetName TEXT NOT NULL DEFAULT '',
  srcClientId INTEGER NOT NULL,
  destClientId INTEGER NOT NULL,
  sourcePath TEXT NOT NULL DEFAULT '',
  destPath TEXT NOT NULL DEFAULT '',
  appList TEXT NOT NULL DEFAULT '',
  lastError TEXT NOT NULL DEFAULT '',
  lastFileSent TEXT NOT NULL DEFAULT '',
  lastFileRecvd TEXT NOT NULL DEFAULT '',
  pairState INTEGER NOT NULL DEFAULT 0,
  pairRequestState INTEGER NOT NULL DEFAULT 0,
  dataXferTotal INTEGER NOT NULL DEFAULT 0,
  startTime INTEGER NOT NULL DEFAULT 0,
  fileXferedCount INTEGER NOT NULL DEFAULT 0,
  failedItems INTEGER NOT NULL DEFAULT 0     -- items that failed to replicate in the pair's job (their
                                             -- list: the spool's replicafailed/<set>_<pair>.txt)
);

-- Attempts of a pair's replication job, phase by phase.
CREATE TABLE IF NOT EXISTS RptBsRVLAttempt (
  jobId INTEGER NOT NULL,
  clientId INTEGER NOT NULL,
  phaseNum INTEGER NOT NULL,
  attemptNum INTEGER NOT NULL,
  status INTEGER NOT NULL,
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL,
  filesToTransfer INTEGER NOT NULL DEFAULT 0,
  filesTransfered INTEGER NOT NULL DEFAULT 0,
  dataToTransfer INTEGER NOT NULL DEFAULT 0,
  dataTransfered INTEGER NOT NULL DEFAULT 0,
  failureReason TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (jobId, clientId, phaseNum, attemptNum)
);
