-- Job history report (7784, 7795) beside the administrative jobs of
-- 207_jobhistory.sql, on the first day of its two months (61 days before
-- its day, before the 60 days its selections read), each ending before
-- the next starts, from 00:40 to 02:15: an auxiliary copy (31), a software update
-- (35) that failed (status 2, with its reason), a storage-resource report
-- job (62), a bare-metal recovery (89) of fileserver01 to a virtual
-- machine, and a data-aging job of the sub-domain 3.  The recovery job 3200104 runs task 2930001, whose options
-- hold the virtual machine request (vCenter, ESX server, datastore, a fixed
-- address) and whose client is fileserver01 (3).
INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, state, startTime, endTime, phaseName, writeTime,
  userName, agId, agcId, libraryId, mediaAgentId, totalSize, failureReason, description)
SELECT 3200100 + n, cell, op, status, 0, s.t - 61 * 86400 + 8400 - 1200 * n,
       CASE status WHEN 0 THEN 0 ELSE s.t - 61 * 86400 + 8400 - 1200 * n + 900 END, '', 600,
       'admin', ag, agc, lib, 0, size, CASE status WHEN 2 THEN 'The update package could not be copied.' END, NULL
  FROM RptJhSeedTime s, (
    SELECT 1 AS n, 2 AS cell, 31 AS op, 1 AS status, 9 AS ag, 2 AS agc, 0 AS lib, 2147483648 AS size
    UNION ALL SELECT 2, 2, 35, 2, 0, 0, 0, 0
    UNION ALL SELECT 3, 2, 62, 1, 0, 0, 0, 0
    UNION ALL SELECT 4, 2, 89, 1, 0, 0, 0, 0
    UNION ALL SELECT 5, 3, 9, 1, 0, 0, 0, 0);

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (2930001, 'Rebuild fileserver01 as a virtual machine', 0, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><vmRequest><vmOpReq><details><vCenter esxServer="esx01.example.test" vCenterName="vc01.example.test"><dataStore name="ds-fast-01"/></vCenter></details><response><clients><network><interfaces><interface><protocol dhcp="0"><address ip="10.0.0.42"/></protocol></interface></interfaces></network></clients></response></vmOpReq></vmRequest></reportJobOption></TMMsg_JobOption>', 0);
INSERT INTO TM_TaskClient (taskId, clientId) VALUES (2930001, 3);
INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (3200104, 2930001, 2, 0);

-- Tasks (report type x 10 + n; the jobs that run them carry the task id):
-- 77841 7784 HTML with the user column and failure reasons, 77842 7784
-- comma-separated ("Summary" and "Details" files), 77843 7784 condensed
-- (format 3), 77951 7795 HTML with the options of each job, 77952 7795
-- comma-separated (one file per section).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77841, 'Administrative job history (HTML)', 7784, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7784" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Administrative job history (HTML)"/></TMMsg_JobOption>', 0),
  (77842, 'Administrative job history (comma-separated)', 7784, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7784" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Administrative job history (comma-separated)"/></TMMsg_JobOption>', 0),
  (77843, 'Administrative job history, condensed', 7784, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7784" userId="1"><outputOptions format="3"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Administrative job history, condensed"/></TMMsg_JobOption>', 0),
  (77951, 'Job history of all jobs (HTML)', 7795, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7795" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Job history of all jobs (HTML)"/></TMMsg_JobOption>', 0),
  (77952, 'Job history of all jobs (comma-separated)', 7795, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7795" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Job history of all jobs (comma-separated)"/></TMMsg_JobOption>', 0);

-- 0x20000000 user column, 0x40000 failure reasons.
INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77841, 3, 537133056), (77842, 3, 537133056), (77843, 3, 536870912), (77951, 3, 262144), (77952, 3, 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77841, 77841, 2, 0), (77842, 77842, 2, 0), (77843, 77843, 2, 0), (77951, 77951, 2, 0), (77952, 77952, 2, 0);
