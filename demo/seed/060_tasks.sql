-- Report tasks of the demo domain with stored report options, and the jobs
-- that run them.  Owner and user 1 is "admin".
--
--   task  report type  format              notes
--   1     7713         1 HTML              the host's default task
--   2     7713         2 delimited text    delimiter ","; two sub-tasks
--   3     7715         1 HTML              file-name template
--   4     7705         1 HTML
--   5     7750         6 PDF
--   6     7724         5 tab-separated text
--   7     7713         1 HTML              run mode 3, published (local-report 0)
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (1, 'Hivecell growth (HTML)', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" emailType="0"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Hivecell growth, HTML"/></TMMsg_JobOption>', 0),
  (2, 'Hivecell growth (CSV)', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Hivecell growth, comma-separated"/></TMMsg_JobOption>', 0),
  (3, 'Backup job summary (named)', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1" fileNameTemplate="BackupSummary_yvjobid_yvdate.html"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Backup job summary with a file-name template"/></TMMsg_JobOption>', 0),
  (4, 'Events (HTML)', 7705, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7705" userId="1"><outputOptions format="1"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>', 0),
  (5, 'Storage policies (PDF)', 7750, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7750" userId="1"><outputOptions format="6"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>', 0),
  (6, 'Administrative job history (text)', 7724, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7724" userId="1"><outputOptions format="5"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>', 0),
  (7, 'Hivecell growth (published)', 7713, 1, 1, 3, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" localReport="0"><outputOptions format="1"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>', 0);

INSERT INTO TM_SubTask (subTaskId, subTaskName, taskId, subTaskType, operationType, flags, subTaskOrder, deleted, uninstalled, defaultTask, subOperationType) VALUES
  (11, 'Daily growth report', 1, 1, 4004, 0, 1, 0, 0, 1, ''),
  (21, 'Growth export, morning', 2, 1, 4004, 0, 1, 0, 0, 1, ''),
  (22, 'Growth export, evening', 2, 1, 4004, 0, 2, 0, 0, 0, ''),
  (31, 'Nightly backup summary', 3, 1, 4004, 0, 1, 0, 0, 1, '');

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (1, 3, 0),
  (3, 3, 1);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (101, 1, 2, 0),
  (102, 2, 2, 0),
  (103, 3, 2, 0),
  (104, 4, 2, 0),
  (105, 5, 2, 0),
  (106, 6, 2, 0),
  (107, 7, 3, 7107);
