-- Job history report (7784, 7795): tasks of its backup and restore sections
-- and of its XML document, over the backup and restore history of the demo
-- (report type x 10 + n; the jobs that run them carry the task id):
-- 77848 7784 XML, 77957 7795 condensed (format 3), 77958 7795 XML, 77959
-- 7795 comma-separated with the delimiter ", " (the trailing blank keeps the
-- whole report in one file).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77848, 'Administrative job history (XML)', 7784, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7784" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Administrative job history (XML)"/></TMMsg_JobOption>', 0),
  (77957, 'Job history of all jobs, condensed', 7795, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7795" userId="1"><outputOptions format="3"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Job history of all jobs, condensed"/></TMMsg_JobOption>', 0),
  (77958, 'Job history of all jobs (XML)', 7795, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7795" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Job history of all jobs (XML)"/></TMMsg_JobOption>', 0),
  (77959, 'Job history of all jobs (one comma-separated file)', 7795, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7795" userId="1"><outputOptions format="2" delimiter=", "/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Job history of all jobs (one comma-separated file)"/></TMMsg_JobOption>', 0);

-- 0x40000 failure reasons.
INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77848, 3, 0), (77957, 3, 0), (77958, 3, 262144), (77959, 3, 262144);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77848, 77848, 2, 0), (77957, 77957, 2, 0), (77958, 77958, 2, 0), (77959, 77959, 2, 0);
