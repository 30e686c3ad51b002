-- Virtual machines of the backup job summary: a virtualization subclient
-- (agent type 106) of client 22, added the day before the demo's day, with
-- two jobs on the demo's day, 3900001
-- (completed: machines of instance types 101, 102 and 301, one failed) and
-- 3900002 (completed with errors, status 3: every machine shows the job's
-- status; like every such job of the history it missed three files and a
-- folder);
-- the machines in RptBsBackupVm (read by rptGetBackupVms) and their
-- attributes in APP_VMProp (status, archiving state, guest size in
-- hexadecimal, powered off by the job).
-- Tasks: 77172 (7717 HTML with the machine sections, failure reasons and
-- the archiving columns), 77173 (7717 comma-separated: the protected-machine
-- table after the job table), 80034 (8003 XML document with the machines),
-- 77164 (7716 HTML with the four list columns; the lists of job 3000101 in
-- the demo spool).
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
                             dataArchGrpId, logArchGrpId, refTime, modified)
SELECT 2090, 22, 106, 1, 1, 'vm-group', 8, 9, 0, t - 86400, 0 FROM RptJhSeedTime;

INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, numAttempts, dataArchGrpId, copyID, bkpLevel,
  indexOverride, status, duration, numStreams, servStartDate, servEndDate, opType, fullCycleNum, initFrom,
  failureReason, bkpOptions, scanFileFailures, scanFolderFailures, backupFileFailures, backupFolderFailures,
  oraSubLevel, username, totalWriteTime, priority, totalCompBytes, totalUncompBytes, totalNumOfFiles,
  bkpattributes, logArchGrpId, totalNumOfFolders, failureErrorCode, lastIncrJobTime, scanType,
  scanTypeChangeReason, numStreamsRequested, dataStatus, agedTime, mediaDeletedTime, modifiedTime, version,
  idaVersion, cIndexTime, cycleSequence, filesToXfer, cloudId, diffArchGrpId, totalBackupSize,
  percentageChange, targetClientId, totalUncompBytesToXfer, displayStatus, dataBackedUp, logsBackedUp,
  openChain, secondaryBkpLevel, jobIdPrepared, jobIdActedOn, fromTime, toTime, subTaskId, nwTransBytes,
  totSkippedObjects, bkpAttributesEx, jobReferenceTime)
SELECT 3900000 + n, 2, 2090, 106, 1, 9, 0, 1, 0, CASE n WHEN 1 THEN 1 ELSE 3 END, 2400, 1,
  s.t + 7200 + n * 600, s.t + 9600 + n * 600, 4, 1, 2, '', 0, 0, 0, CASE n WHEN 2 THEN 3 ELSE 0 END,
  CASE n WHEN 2 THEN 1 ELSE 0 END, 0, 'admin', 1200, 166,
  64424509440, 107374182400, 3, 0, 0, 0, 0, 0, 1, '', 1, 1, 0, 0, s.t + 9700 + n * 600, 11, 11, 0, 0, 0, 0, 0,
  75161927680, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 70000000000, 0, 0, 0
  FROM RptJhSeedTime s, (SELECT 1 AS n UNION ALL SELECT 2);

INSERT INTO RptJhBkpJob (jobId, hiveCellId, state, phaseName, mediaAgentId, currentSize, currentTime, schedName,
                         description)
VALUES (3900001, 2, 0, '', 9, 0, 0, 'Daily incremental', NULL),
       (3900002, 2, 0, '', 9, 0, 0, 'Daily incremental', NULL);

INSERT INTO RptBsBackupVm (jobId, hiveCellId, seq, type, vmClientId, vmName, hardwareVersion, backupType,
                           transportMode, cbtStatus, vmSize, usedSpace, startTime, endTime, status, instanceType,
                           stubStatus, guestSize, poweredOff, proxyAgent, operatingSystem, owners, failureReason,
                           toolsVersion, host, appAwareStatus, vmJobId)
SELECT 3900000 + j.n, 2, v.seq, v.type, v.clientId, v.name, v.hw, v.bt, v.tm, v.cbt, v.size, v.used,
       s.t + 7200 + j.n * 600 + v.seq * 300, s.t + 7500 + j.n * 600 + v.seq * 300, v.status, v.it, v.stub,
       v.guest, v.off, 'proxy01', v.os, 'vmadmins', v.reason, v.tools, v.host, 'Consistent', 3900000 + j.n
  FROM RptJhSeedTime s, (SELECT 1 AS n UNION ALL SELECT 2) j, (
    SELECT 1 AS seq, 0 AS type, 30 AS clientId, 'web <prod> & co' AS name, 'vmx-19' AS hw, 1 AS bt, 'hotadd' AS tm,
           'Enabled' AS cbt, 64424509440 AS size, 21474836480 AS used, 0 AS status, 101 AS it, 5 AS stub,
           32212254720 AS guest, 0 AS off, 'Linux' AS os, NULL AS reason, '12.3.0' AS tools, 'esx01' AS host
    UNION ALL
    SELECT 2, 0, 31, 'db 100%', '', 2, '', 'Enabled', 107374182400, 53687091200, 1, 102, 6, 53687091200, 1,
           'Windows Server 2022', 'Snapshot failed: <quiesce> timed out', '8.1', 'hv01'
    UNION ALL
    SELECT 3, 1, 32, 'legacy01', 'vmx-8', 1, 'nbd', 'Disabled', 21474836480, 10737418240, 3, 301, 8, 0, 0,
           'Linux', '', '', 'kvm01') v;

INSERT INTO APP_VMProp (jobId, hiveCellId, VMclientId, attrName, attrType, attrVal, ClientJobId)
SELECT 3900000 + j.n, 2, p.clientId, p.name, 0, p.val, 0
  FROM (SELECT 1 AS n UNION ALL SELECT 2) j, (
    SELECT 30 AS clientId, 'vmStatus' AS name, '0' AS val
    UNION ALL SELECT 31, 'vmStatus', '1'
    UNION ALL SELECT 32, 'vmStatus', '3'
    UNION ALL SELECT 30, 'vmStubStatus', '5'
    UNION ALL SELECT 31, 'vmStubStatus', '6'
    UNION ALL SELECT 30, 'vmGuestSize', '0x780000000'
    UNION ALL SELECT 31, 'vmIsPoweredOffByCurrJob', '1') p;

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77172, 'Migration job summary with virtual machines', 7717, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7717" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column31="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Migration job summary with virtual machines"/></TMMsg_JobOption>', 0),
  (77173, 'Migration job summary with virtual machines (comma-separated)', 7717, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7717" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column31="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Migration job summary with virtual machines (comma-separated)"/></TMMsg_JobOption>', 0),
  (80034, 'Archive summary with virtual machines (XML)', 8003, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8003" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column31="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Archive summary with virtual machines (XML)"/></TMMsg_JobOption>', 0),
  (77164, 'Snapshot volume creation job summary with the job lists', 7716, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7716" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column8="1"/><singleJob enabled="1" value="3000101"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Snapshot volume creation job summary with the job lists"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77172, 3, 262144),
  (77173, 3, 262144),
  (80034, 3, 262144),
  (77164, 3, 8864812630016);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77172, 77172, 2, 0),
  (77173, 77173, 2, 0),
  (80034, 80034, 2, 0),
  (77164, 77164, 2, 0);
