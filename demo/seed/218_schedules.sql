-- Schedule list report (7711): scheduled tasks and schedule policies.
--
--  101 nightly file-server backups: a client group (client id 0), a client
--      with its agent, backup set, subclient, policy and copy, and an
--      excluded client; sub-tasks of operation type 1 (with a network share
--      and its password in the options), 5 of sub-task type 2, and 1004,
--      which no report lists;
--  102 administrative jobs without associations: 4003 without a name with
--      the snapshot choice set, 2000, and 4012, which no report lists;
--  103 a task of the remote domain (5), without associations;
--  104 a disabled task for the SQL server, with mark-up characters in its
--      name;
--  105 and 106 schedule policies (105 with an agent-type filter, a count of
--      runs, a German description and a sub-task of operation type 5 and
--      sub-task type 2, which the policy section shows by its backup type).
INSERT INTO RptSchedTask (taskId, name, description, runCount, disabled, hiveCellId, isPolicy, ownerUserId) VALUES
 (101, 'Nightly file servers', 'File servers every night', 31, 0, 2, 0, 1),
 (102, 'Maintenance', 'Inventory and data aging', NULL, 0, 2, 0, 1),
 (103, 'Remote branch backups', 'Run by the remote domain', NULL, 0, 5, 0, 1),
 (104, 'SQL logs <hourly> & "R&D"', 'Transaction logs', 200, 1, 2, 0, 2),
 (105, 'Server backup policy', 'Plan for servers', 12, 0, 2, 1, 1),
 (106, 'Data aging policy', 'Aging every year end', NULL, 0, 2, 1, 1);

INSERT INTO RptSchedTaskText (taskId, localeId, description) VALUES
 (105, 1031, 'Plan für Server');

INSERT INTO RptSchedAgentFilter (taskId, kind, id) VALUES
 (105, 1, 1), (105, 2, 81);

INSERT INTO RptSchedAssoc (taskId, seq, clientGroupId, clientGroupName, clientId, clientName, appTypeId, appName, instanceId, instanceName, backupsetId, backupsetName, subclientId, subclientName, storagePolicyId, storagePolicyName, copyId, copyName, excluded) VALUES
 (101, 1, 1, 'Servers', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
 (101, 2, NULL, NULL, 3, 'fileserver01', 33, 'Windows File System', 1, 'default', 2, 'Daily Set', 4, 'Projects', NULL, NULL, NULL, NULL, 0),
 (101, 3, NULL, NULL, 5, 'mail01', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
 (104, 1, NULL, NULL, 4, 'sqlprod01', 81, 'SQL Server', 2, 'MSSQLSERVER', 1, 'defaultBackupSet', 5, 'default', 3, 'Database Plan', 5, 'Primary', 0),
 (105, 1, 3, 'Databases', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
 (106, 1, NULL, NULL, 3, 'fileserver01', 33, 'Windows File System', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0);

-- An association of a subclient names the storage policy the subclient
-- holds (APP_Application.dataArchGrpId) and that policy's default copy, as
-- every other report names them: fileserver01's Projects is in File
-- Archive.
UPDATE RptSchedAssoc
   SET storagePolicyId = (SELECT g.id FROM APP_Application a JOIN archGroup g ON g.id = a.dataArchGrpId
                           WHERE a.id = RptSchedAssoc.subclientId),
       storagePolicyName = (SELECT g.name FROM APP_Application a JOIN archGroup g ON g.id = a.dataArchGrpId
                             WHERE a.id = RptSchedAssoc.subclientId),
       copyId = (SELECT c.id FROM APP_Application a JOIN archGroup g ON g.id = a.dataArchGrpId
                   JOIN archGroupCopy c ON c.id = g.defaultCopy WHERE a.id = RptSchedAssoc.subclientId),
       copyName = (SELECT c.name FROM APP_Application a JOIN archGroup g ON g.id = a.dataArchGrpId
                     JOIN archGroupCopy c ON c.id = g.defaultCopy WHERE a.id = RptSchedAssoc.subclientId)
 WHERE subclientId IS NOT NULL
   AND EXISTS (SELECT 1 FROM APP_Application a WHERE a.id = RptSchedAssoc.subclientId AND a.dataArchGrpId > 0);

-- The next run times are those the task manager holds at the demo's clock
-- (13 December 2026, 12:00 UTC; 001_demo_clock.sql): each sub-task's first
-- run after it by its pattern and the pattern's zone, the disabled task's
-- and the remote domain's included.  The task list answers them while they
-- lie ahead, else the first run of the pattern after the moment it is asked
-- for (RptNextRunTime); for the disabled task 104 and the remote domain's
-- task 103 it answers none, and the calendar has no runs of them
-- (rpt_sched_runs_here).  Two patterns of their own: 21, the third Tuesday of a month
-- at 01:30, and 22, every day at 00:00 in the Pacific zone.
INSERT INTO TM_Pattern (patternId, name, freq_type, freq_interval, freq_relative_interval, freq_recurrence_factor, active_start_time, timeZoneId) VALUES
 (21, 'Third Tuesday',    32, 3, 3, 0, 5400, 0),
 (22, 'Pacific midnight', 4,  1, 0, 0, 0,    4);

INSERT INTO RptSchedSubTask (taskId, seq, subTaskId, name, subTaskType, opType, patternId, nextRunTime, backupLevel, snapToTape, sharePath, shareUser, sharePassword) VALUES
 (101, 1, 1011, 'Incremental every night', 2, 1, 1, 1797217200, 2, NULL, '\\nas01\backups', 'svc-backup', 'Sched-Share-Pw-7711'),
 (101, 2, 1012, 'Virtual machines full', 2, 5, 2, 1797660000, 1, NULL, NULL, NULL, NULL),
 (101, 3, 1013, 'Media export', 0, 1004, 7, 1797424200, NULL, NULL, NULL, NULL, NULL),
 (102, 1, 1021, NULL, 0, 4003, 21, 1797298200, NULL, 1, NULL, NULL, NULL),
 (102, 2, 1022, 'Data aging every month', 0, 2000, 3, NULL, NULL, NULL, NULL, NULL, NULL),
 (102, 3, 1023, 'Library maintenance', 0, 4012, 7, 1797424200, NULL, NULL, NULL, NULL, NULL),
 (103, 1, 1031, 'Branch files nightly', 2, 1, 1, 1797217200, 2, NULL, NULL, NULL, NULL),
 (104, 1, 1041, 'Logs every hour', 2, 1, 22, 1797235200, 4, NULL, NULL, NULL, NULL),
 (105, 1, 1051, 'Weekly full', 2, 1, 2, 1797660000, 1, NULL, NULL, NULL, NULL),
 (105, 2, 1052, 'Daily incremental', 2, 1, 1, 1797217200, 2, NULL, NULL, NULL, NULL),
 (105, 3, 1053, 'Virtual machines', 2, 5, 3, 1798765200, 1, NULL, NULL, NULL, NULL),
 (106, 1, 1061, 'Data aging at year end', 0, 2000, 5, 1798758000, NULL, NULL, NULL, NULL, NULL);

INSERT INTO RptSchedOpKind (opType, kind) VALUES
 (1, 1), (2, 1), (3, 1), (5, 1), (6, 1), (7, 1), (5001, 1), (5002, 1), (5003, 1), (5004, 1), (5008, 1),
 (8, 8), (1001, 8), (1002, 8), (1003, 8), (1004, 8), (1005, 8), (1006, 8), (3001, 8),
 (4, 2000), (2000, 2000), (4001, 2000), (4002, 2000), (4003, 2000), (4004, 2000), (4005, 2000), (4006, 2000),
 (4007, 2000), (4008, 2000), (4009, 2000), (4010, 2000), (4011, 2000), (4012, 2000), (4013, 2000), (4021, 2000),
 (5000, 2000), (5009, 2000);

-- Agents of the clients the schedules name (the readiness demo gives the
-- others).
INSERT INTO APP_IDAName (id, clientId, appTypeId, status) VALUES
 (301, 4, 81, 0), (302, 5, 54, 0);

-- Tasks: 77111 HTML with the job-option summaries; 77112 comma-separated,
-- one file per section; 77113 the template layout (type 1).  All three list
-- every task kind (flag word 0x700).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77111, 'Schedules and schedule policies (HTML)', 7711, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7711" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><scheduleOptions><taskOptions flag1="1"/></scheduleOptions></reportOption></reportJobOption><commonOption description="Schedules with their job options"/></TMMsg_JobOption>', 0),
 (77112, 'Schedules and schedule policies (CSV, one file per section)', 7711, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7711" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><scheduleOptions><taskOptions flag2="1" flag3="1" flag4="1"/></scheduleOptions></reportOption></reportJobOption><commonOption description="Schedules, comma-separated, one file per section"/></TMMsg_JobOption>', 0),
 (77113, 'Schedules (template layout)', 7711, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7711" userId="1" reportTemplateType="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><scheduleOptions><taskOptions flag1="1"/></scheduleOptions></reportOption></reportJobOption><commonOption description="Schedules in the template layout"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
 (77111, 3, 1792), (77112, 3, 1792), (77113, 3, 1792);
