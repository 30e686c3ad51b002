-- Restore history: the virtual machines that replication restore jobs
-- replicated (report type 8014; read by RptReplicationVMsForJob), with the
-- GUIDs that job options use for them (read by ReplaceGUIDWithVMName).
--   status          0 completed, 1 failed, 2 partly successful, 3 skipped,
--                   4 not started
--   powerStatus     0 not known, 1 powered on, 2 powered off, 3 suspended
--   syncStatus      0-8 synchronisation states
--   failoverStatus  0-8 failover states
CREATE TABLE IF NOT EXISTS RptRhReplicatedVm (
  jobId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  sourceVM TEXT NOT NULL DEFAULT '',
  sourceGuid TEXT NOT NULL DEFAULT '',
  destinationVM TEXT NOT NULL DEFAULT '',
  destinationGuid TEXT NOT NULL DEFAULT '',
  host TEXT NOT NULL DEFAULT '',
  status INTEGER NOT NULL DEFAULT 0,
  failureReason TEXT NOT NULL DEFAULT '',
  agent TEXT NOT NULL DEFAULT '',
  toolsVersion TEXT NOT NULL DEFAULT '',
  transportMode TEXT NOT NULL DEFAULT '',
  powerStatus INTEGER NOT NULL DEFAULT 0,
  restoredSize INTEGER NOT NULL DEFAULT 0,
  syncStatus INTEGER NOT NULL DEFAULT 0,
  lastSyncedBackupJob INTEGER NOT NULL DEFAULT 0,
  failoverStatus INTEGER NOT NULL DEFAULT 0,
  scheduleName TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (jobId, seq)
);
