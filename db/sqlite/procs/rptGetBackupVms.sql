-- rptGetBackupVms(reportJobId, backupJobId, hiveCellId): the machines the
-- backup job protected, in seq order (RptBsBackupVm).
SELECT type, jobId, hiveCellId, vmClientId, vmName, hardwareVersion, backupType, transportMode, cbtStatus,
       vmSize, usedSpace, startTime, endTime, status, instanceType, stubStatus, guestSize, poweredOff,
       proxyAgent, operatingSystem, owners, failureReason, toolsVersion, host, appAwareStatus, vmJobId
  FROM RptBsBackupVm
 WHERE jobId = :backupJobId AND hiveCellId = :hiveCellId
 ORDER BY seq;
