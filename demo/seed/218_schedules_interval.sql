-- Schedule interval report (7710), over the schedules of 218_schedules.sql;
-- the run times come from the task-manager stand-in (libEvTaskMgr.so),
-- which computes them from the patterns (view TM_SubTaskRunPattern).
--
-- Tasks: 77101 HTML, the next 7 days (relative kind 14), with the job-option
-- summaries; 77102 the same period comma-separated; 77103 HTML, the
-- absolute week from 14 to 21 December 2026 (UTC), the week after the demo's
-- clock, in which the monthly sub-task and the disabled task's sub-task show
-- their next run times; 77104 HTML, 28 December 2026 to 4 January 2027
-- (UTC), a week across the year end with the monthly data aging's run on
-- the first of January.  All four list
-- every task kind (flag word 0x700).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77101, 'Schedule runs, next 7 days (HTML)', 7710, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7710" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><timeRange kind="14" toTime="604800"/><scheduleOptions><taskOptions flag1="1"/></scheduleOptions></reportOption></reportJobOption><commonOption description="Schedule runs in the next 7 days"/></TMMsg_JobOption>', 0),
 (77102, 'Schedule runs, next 7 days (CSV)', 7710, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7710" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><timeRange kind="14" toTime="604800"/><scheduleOptions><taskOptions flag2="1" flag3="1" flag4="1"/></scheduleOptions></reportOption></reportJobOption><commonOption description="Schedule runs in the next 7 days, comma-separated"/></TMMsg_JobOption>', 0),
 (77103, 'Schedule runs, 14 to 21 December 2026 (HTML)', 7710, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7710" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><timeRange kind="0" fromTime="1797206400" toTime="1797811200"/><scheduleOptions><taskOptions flag1="1"/></scheduleOptions></reportOption></reportJobOption><commonOption description="Schedule runs in an absolute week"/></TMMsg_JobOption>', 0),
 (77104, 'Schedule runs, 28 December 2026 to 4 January 2027 (HTML)', 7710, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7710" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><timeRange kind="0" fromTime="1798416000" toTime="1799020800"/><scheduleOptions><taskOptions flag1="1" flag2="1" flag3="1" flag4="1"/></scheduleOptions></reportOption></reportJobOption><commonOption description="Schedule runs across the year end"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
 (77101, 3, 1792), (77102, 3, 1792), (77103, 3, 1792), (77104, 3, 1792);
