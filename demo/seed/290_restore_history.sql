-- Restore history report tasks (report types 7718, 7719, 7720, 7733, 7759,
-- 7789, 8014), numbered report type x 10 + n, on the restore jobs of
-- 207_jobhistory.sql and the jobs below; the jobs that run them carry the
-- task id as their job id.  Flag words (TM_TaskBitOptions, set 3): 0x4000
-- events, 0x20000 failed-file lists, 0x40000 failure reasons, 0x200000000
-- restored-file lists, 0x2000000000 throughput in MB per second, 0x100000
-- the options row (with report option 34).
--
-- Restore jobs added here (3100101-3100107): agent types 84 (mail01's
-- subclient Mailboxes), 106 (web01's Replicated machines) and 107
-- (fileserver01's Sales cloud; 3100103 failed, status 2, with its reason),
-- an operation-type-29 job of sqlprod01's SQL Server that failed
-- (3100104), a job with a description (and mark-up characters), and
-- replication jobs of agent type 106 for report type 8014 with their
-- replicated machines (RptRhReplicatedVm), one of them with a machine of
-- unknown status and power state, 3100107 completed with errors (status 3:
-- one of its disks skipped).  Their file lists are in
-- demo/spool/ReportInfoSpool (items/, restored/, failed/), as many entries
-- as each job counts restored and failed; a job's objects are those it
-- restored, skipped and failed, and one that failed some completed with
-- errors (3100101, 3100105), if it did not fail.
INSERT OR IGNORE INTO APP_iDAType (type, name, treeType, AppGroup1, priority, caseSensitivity, dirOrder, dirDelim,
  updateRecoSec, chunkSizeMB, updateIntervalSec, ccpType, isCWEjobValid, displayName, indexSpaceSaver) VALUES
 (84, 'Exchange Mailbox', 3, 2, '2', '0', '0', '/', '300', '4096', '60', 0, 1, 'Exchange Mailbox', 0),
 (107, 'Cloud Apps', 3, 2, '2', '0', '0', '/', '300', '4096', '60', 0, 1, 'Cloud Apps', 0);

-- The agents and subclients whose data 3100101 and 3100103 restore (both
-- on File Archive, as mail01's mailboxes and fileserver01's projects; their
-- last backups are older than the history), and web01's subclient of the
-- machines its replication jobs restore, which copy the running machines
-- and use no storage policy.
INSERT INTO APP_IDAName (id, clientId, appTypeId, status, name) VALUES
 (217, 5, 84, 0, 'agent-5-84'), (218, 3, 107, 0, 'agent-3-107');
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus, dataArchGrpId,
  logArchGrpId, refTime, modified) VALUES
 (2144, 5, 84, 1, 1, 'Mailboxes', 8, 2, 0, (SELECT t - 61 * 86400 - 43200 + 1700 FROM RptDemoClock), 0),
 (2145, 3, 107, 1, 1, 'Sales cloud', 8, 2, 0, (SELECT t - 61 * 86400 - 43200 + 1800 FROM RptDemoClock), 0),
 (2146, 6, 106, 1, 1, 'Replicated machines', 8, 0, 0, (SELECT t - 61 * 86400 - 43200 + 1900 FROM RptDemoClock), 0);

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77181, 'Snapshot recovery job summary', 7718, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7718" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Snapshot recovery job summary"/></TMMsg_JobOption>', 0),
  (77191, 'Migration recovery job summary', 7719, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7719" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Migration recovery job summary"/></TMMsg_JobOption>', 0),
  (77201, 'Restore job summary by destination client, with file lists', 7720, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1" option34="1"><commonOpt reportType="7720" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="8"><jobFilter><jobStates allStates="1"/></jobFilter><columns column19="1" column28="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary by destination client, with file lists"/></TMMsg_JobOption>', 0),
  (77202, 'Restore job summary (comma-separated)', 7720, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="7720" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="8"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary (comma-separated)"/></TMMsg_JobOption>', 0),
  (77203, 'Restore job summary, condensed', 7720, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7720" userId="1"><outputOptions format="3"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="8"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary, condensed"/></TMMsg_JobOption>', 0),
  (77204, 'Restore job summary (tab-separated)', 7720, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7720" userId="1"><outputOptions format="5" delimiter="&#9;"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary (tab-separated)"/></TMMsg_JobOption>', 0),
  (77205, 'Restore job summary (XML)', 7720, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1" option34="1"><commonOpt reportType="7720" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="8"><jobFilter><jobStates allStates="1"/></jobFilter><columns column3="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary (XML)"/></TMMsg_JobOption>', 0),
  (77206, 'Restore job summary by source client', 7720, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7720" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter sizeUnit="1"><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary by source client"/></TMMsg_JobOption>', 0),
  (77207, 'Restore job summary by agent type', 7720, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7720" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="1"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary by agent type"/></TMMsg_JobOption>', 0),
  (77331, 'Copy-back job summary', 7733, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7733" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Copy-back job summary"/></TMMsg_JobOption>', 0),
  (77591, 'Restore job summary variant 7759', 7759, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7759" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Restore job summary variant 7759"/></TMMsg_JobOption>', 0),
  (77891, 'Search restore job summary', 7789, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7789" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Search restore job summary"/></TMMsg_JobOption>', 0),
  (80141, 'Replication restore job summary with replicated machines', 8014, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="8014" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Replication restore job summary with replicated machines"/></TMMsg_JobOption>', 0),
  (80142, 'Replication restore job summary with client groups', 8014, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="8014" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter sizeUnit="5"><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Replication restore job summary with client groups"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77181, 3, 0),
  (77191, 3, 0),
  (77201, 3, 8591392768),
  (77202, 3, 393216),
  (77203, 3, 0),
  (77204, 3, 0),
  (77205, 3, 8590065664),
  (77206, 3, 0),
  (77207, 3, 137438953472),
  (77331, 3, 0),
  (77591, 3, 0),
  (77891, 3, 0),
  (80141, 3, 1048576),
  (80142, 3, 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77181, 77181, 2, 0),
  (77191, 77191, 2, 0),
  (77201, 77201, 2, 0),
  (77202, 77202, 2, 0),
  (77203, 77203, 2, 0),
  (77204, 77204, 2, 0),
  (77205, 77205, 2, 0),
  (77206, 77206, 2, 0),
  (77207, 77207, 2, 0),
  (77331, 77331, 2, 0),
  (77591, 77591, 2, 0),
  (77891, 77891, 2, 0),
  (80141, 80141, 2, 0),
  (80142, 80142, 2, 0);

-- The added restore jobs (n: job 3100100 + n), one an hour on the first
-- day of the two months of 207_jobhistory.sql (61 days before its day),
-- the newest first, 01:00 to 07:10: before the 60 days its selections
-- read, so that they keep their rows; the demo tasks set no period and
-- read them too.
INSERT INTO RptJhRestoreJob (jobId, hiveCellId, srcClientId, destClientId, appTypeId, instance, backupSet, opType,
  status, state, startTime, endTime, duration, phaseName, rstSize, objects, totSuc, totSkipped, totFailed, initFrom,
  userName, path, mediaList, failureReason, description)
SELECT 3100100 + n, cell, a.clientId, dst, a.appTypeId, a.instance, a.backupSet, op, status, 0,
       s.t - 61 * 86400 + 3600 * (8 - n), s.t - 61 * 86400 + 3600 * (8 - n) + 600, 600, '',
       n * 1048576 * 3, n * 3 + n % 2 + (n - n * 3 / 4), n * 3, n % 2, n - n * 3 / 4, 1, 'mlee',
       CASE op WHEN 29 THEN (
         SELECT CASE WHEN o.name LIKE 'Windows%' THEN 'D:\Restore\' ELSE '/restore/' END
           FROM APP_Client c JOIN simOperatingSystem o ON o.id = c.simOperatingSystemId WHERE c.id = dst) || 'db' || n
       ELSE '' END, '', reason, descr
  FROM RptJhSeedTime s, (
    SELECT 1 AS n, 2 AS cell, 2144 AS sub, 5 AS dst, 1 AS op, 3 AS status, NULL AS reason, NULL AS descr
    UNION ALL SELECT 2, 2, 2146, 7, 1, 1, NULL, NULL
    UNION ALL SELECT 3, 2, 2145, 6, 1, 2, 'Cloud account credentials expired.', NULL
    UNION ALL SELECT 4, 2, 5, 4, 29, 2, 'Target path is read-only.', NULL
    UNION ALL SELECT 5, 2, 3, 4, 1, 3, NULL, 'Quarterly <restore> test & check'
    UNION ALL SELECT 6, 2, 2146, 7, 1, 1, NULL, NULL
    UNION ALL SELECT 7, 2, 2146, 7, 1, 3, NULL, NULL) JOIN APP_Application a ON a.id = sub;

-- 3100101 restores mail01's mailboxes out of place, to a folder of mail01.
UPDATE RptJhRestoreJob SET path = 'E:\Mail\Restore' WHERE jobId = 3100101;

INSERT INTO RptRhReplicatedVm (jobId, seq, sourceVM, sourceGuid, destinationVM, destinationGuid, host, status,
  failureReason, agent, toolsVersion, transportMode, powerStatus, restoredSize, syncStatus, lastSyncedBackupJob,
  failoverStatus, scheduleName) VALUES
 (3100102, 1, 'app-vm01', '5f2b6c1e-0a11-4c3e-9b55-000000000101', 'app-vm01_DR', '5f2b6c1e-0a11-4c3e-9b55-000000000201',
  'esx-dr01.corp.example.net', 0, '', 'web01', '11.3.0', 'NBD', 1, 21474836480, 1, 0, 0, 'Nightly replication'),
 (3100102, 2, 'db-vm02', '5f2b6c1e-0a11-4c3e-9b55-000000000102', 'db-vm02_DR', '5f2b6c1e-0a11-4c3e-9b55-000000000202',
  'esx-dr01.corp.example.net', 1, 'Snapshot of <db-vm02> failed.', 'web01', '11.3.0', 'HotAdd', 2, 0, 5, 0, 3,
  'Nightly replication'),
 (3100106, 1, 'web-vm03', '5f2b6c1e-0a11-4c3e-9b55-000000000103', 'web-vm03_DR', '5f2b6c1e-0a11-4c3e-9b55-000000000203',
  'esx-dr02.corp.example.net', 7, '', 'web02', '', 'SAN', 9, 5368709120, 12, 0, 42, 'Weekly replication'),
 (3100107, 1, 'file-vm04', '5f2b6c1e-0a11-4c3e-9b55-000000000104', 'file-vm04_DR', '',
  'esx-dr02.corp.example.net', 2, 'Disk 2 skipped.', 'web02', '10.0.1', 'NBDSSL', 3, 1073741824, 8, 0, 8,
  'Weekly replication');

-- Restore options of three jobs (shown by tasks with option 34): the
-- machines of 3100102 named by their GUIDs (the report shows their names),
-- a virtual centre and a share with credentials (never shown), and job
-- 3100101 (agent type 84) with "detect regular expressions" on (shown off).
-- Their destination client and path are the restore's own
-- (RptJhRestoreJob), written into the destination element when the
-- database is built (999_restore_options.sql).
INSERT INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES
 (3100102, 2, '<TMMsg_JobOption><restoreOptions restoreType="3" restoreStreams="2"><destination inPlace="0"/><commonFlags unconditionalOverwrite="1"/><virtualServer vCenter="vc01.corp.example.net" destinationHost="esx-dr01.corp.example.net" virtualMachines="5f2b6c1e-0a11-4c3e-9b55-000000000101, 5f2b6c1e-0a11-4c3e-9b55-000000000102"><vCenterCredentials userName="CORP\replicator" password="Vc-Secret-7"/></virtualServer></restoreOptions></TMMsg_JobOption>'),
 (3100101, 2, '<TMMsg_JobOption><restoreOptions restoreType="1"><destination inPlace="0"/><fileOptions detectRegularExpressions="1" restoreDeletedItems="1"/></restoreOptions></TMMsg_JobOption>'),
 (3100001, 2, '<TMMsg_JobOption><restoreOptions restoreType="1" restoreStreams="1"><destination inPlace="0"><shareCredentials userName="svc-restore" password="Share-Pw-9"/></destination><commonFlags unconditionalOverwrite="0" restoreAcls="1"/></restoreOptions></TMMsg_JobOption>');
