-- RptReplicationVMsForJob(jobId): the machines that the job replicated, in
-- seq order (RptRhReplicatedVm); no row for a job without machines.
SELECT sourceVM, destinationVM, host, status, failureReason, agent, toolsVersion, transportMode, powerStatus,
       restoredSize, syncStatus, lastSyncedBackupJob, failoverStatus, scheduleName
  FROM RptRhReplicatedVm
 WHERE jobId = :jobId
 ORDER BY seq;
