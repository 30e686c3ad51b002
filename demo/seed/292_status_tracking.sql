-- Status tracking over the job history of 207_jobhistory.sql: copy 4
-- ("Cloud Silo" of policy 2) is switched off.  A copy writes to the
-- library of its default data path (RptStCopyLibrary, derived in
-- 999_status_tracking_libraries.sql); a copy without data path to none.
-- Tasks (report type x 10 + n; the jobs that run them carry the task id):
-- 77141 (7714 HTML, last 31 days), 77142 (7714 comma-separated, last 7
-- days), 77211 (7721 HTML, last 7 days), 77212 (7721 tab-separated), 77231
-- (7723 HTML, last 14 days, fileserver01 and mgmtsrv01 only), 77232 (7723
-- comma-separated).  A job's state on a secondary copy (RptStJobCopy) is
-- its job copy there, derived when the database is built
-- (999_jobs_in_copies_history.sql: a selective copy such as "Offsite Tape"
-- takes the fulls its rule selects).
INSERT INTO RptStCopyDisabled (copyId) VALUES (4);

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77141, 'Backup status tracking, last 31 days (HTML)', 7714, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7714" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><timeRange kind="11" toTime="2678400"/></reportOption></reportJobOption><commonOption description="Backup status tracking, last 31 days (HTML)"/></TMMsg_JobOption>', 0),
  (77142, 'Backup status tracking, last 7 days (comma-separated)', 7714, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7714" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><timeRange kind="11" toTime="604800"/></reportOption></reportJobOption><commonOption description="Backup status tracking, last 7 days (comma-separated)"/></TMMsg_JobOption>', 0),
  (77211, 'Status tracking 7721, last 7 days (HTML)', 7721, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7721" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><timeRange kind="11" toTime="604800"/></reportOption></reportJobOption><commonOption description="Status tracking 7721, last 7 days (HTML)"/></TMMsg_JobOption>', 0),
  (77212, 'Status tracking 7721 (tab-separated)', 7721, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7721" userId="1"><outputOptions format="5" delimiter="&#9;"/><locale localeId="0"/></commonOpt><timeRange kind="11" toTime="604800"/></reportOption></reportJobOption><commonOption description="Status tracking 7721 (tab-separated)"/></TMMsg_JobOption>', 0),
  (77231, 'Status tracking 7723 of two clients (HTML)', 7723, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7723" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><entitySelection allClients="0"><clientList clientId="2"/><clientList clientId="3"/></entitySelection><timeRange kind="11" toTime="1209600"/></reportOption></reportJobOption><commonOption description="Status tracking 7723 of two clients (HTML)"/></TMMsg_JobOption>', 0),
  (77232, 'Status tracking 7723 (comma-separated)', 7723, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7723" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><timeRange kind="11" toTime="604800"/></reportOption></reportJobOption><commonOption description="Status tracking 7723 (comma-separated)"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77141, 3, 0), (77142, 3, 0), (77211, 3, 0), (77212, 3, 0), (77231, 3, 0), (77232, 3, 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77141, 77141, 2, 0), (77142, 77142, 2, 0), (77211, 77211, 2, 0), (77212, 77212, 2, 0), (77231, 77231, 2, 0),
  (77232, 77232, 2, 0);
