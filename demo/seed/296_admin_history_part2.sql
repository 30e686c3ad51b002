-- Administrative job history, client cells: the client rows of the
-- software-update jobs of seed 295 (33077241 three clients, 33077242 none,
-- 33077711 two, 33077831 one, 33080041 two, one of them with a status the
-- catalogue does not list).
INSERT INTO JMMorvaneUpdateStatus (jobId, hiveCellId, clientId, clientName, status, category, ostype,
  discoverPhaseStatus, foreignHiveCellName, clientRegistry, installedUpdates, statusMessage, transferStatus) VALUES
 (33077241, 2, 3, 'fileserver01', 1, 1, 1, 0, '', NULL, 'SP12', '', 0),
 (33077241, 2, 6, 'web01', 2, 3, 1, 0, '', NULL, NULL, 'Reboot pending', 0),
 (33077241, 2, 8, 'ma01', 5, 2, 1, 0, '', NULL, NULL, 'Skipped', 0),
 (33077711, 2, 3, 'fileserver01', 1, 1, 1, 0, '', NULL, NULL, '', 0),
 (33077711, 2, 6, 'web01', 2, 1, 1, 0, '', NULL, NULL, '', 0),
 (33077831, 2, 8, 'ma01', 1, 4, 1, 0, '', NULL, NULL, '', 0),
 (33080041, 2, 3, 'fileserver01', 1, 0, 1, 0, '', NULL, NULL, '', 0),
 (33080041, 2, 6, 'web01', 99999, 0, 1, 0, '', NULL, NULL, '', 0);

-- Client statuses of the log-monitoring job 33080151: two known, one with a
-- status and a reason the section has no text for (written as numbers), one
-- with reason 5002.
INSERT INTO RptAhLmClientStatus (jobId, clientName, status, reason, lineMatches) VALUES
 (33080151, 'fileserver01', 1, 1, 12),
 (33080151, 'web01', 3, 5002, 0),
 (33080151, 'ma01', 9, 77, 3),
 (33080151, 'mail01', 7, 24, 1);

-- Virtual-machine clients (8005): job 33080051 runs task 2960051, whose
-- options hold a machine entry (vCenter, ESX server, datastore, fixed
-- address) and a vCenter password that no log may show; job 33080052 has no
-- task, so its machine cells are empty.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (2960051, 'Rebuild web01 as a virtual machine', 0, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><vmRequest><vmOpReq><details><vCenter esxServer="esx02.example.test" vCenterName="vc02 &lt;lab&gt;" password="Vm-Secret-2960051"><dataStore name="ds-slow-02"/></vCenter></details><response><clients><network><interfaces><interface><protocol dhcp="0"><address ip="10.0.0.51"/></protocol></interface></interfaces></network></clients></response></vmOpReq></vmRequest></reportJobOption></TMMsg_JobOption>', 0);
INSERT INTO TM_TaskClient (taskId, clientId) VALUES (2960051, 6);
INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (33080051, 2960051, 2, 0);
INSERT INTO RptAhAdminJob (jobId, opType, status, startTime, endTime) VALUES (33080052, 91, 1, 1796567200, 1796569000);
INSERT INTO RptAhTaskJob (taskId, jobId) VALUES (80051, 33080052);
