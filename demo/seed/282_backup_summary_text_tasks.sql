-- Backup job summary report tasks in comma-separated text (format 2), one for
-- each report type that has no text task in 280_backup_summary.sql or
-- 281_backup_summary_details.sql (7715: 77152, 7758: 77583), on the same job
-- history; the jobs that run them carry the task id as their job id.  77169:
-- 7716 with the storage-policy column; 77929: 7792 with its job table
-- (0x200000000000).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77169, 'Snapshot volume creation job summary (comma-separated)', 7716, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7716" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Snapshot volume creation job summary (comma-separated)"/></TMMsg_JobOption>', 0),
  (77179, 'Migration job summary (comma-separated)', 7717, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7717" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Migration job summary (comma-separated)"/></TMMsg_JobOption>', 0),
  (77449, 'Backup job summary variant 7744 (comma-separated)', 7744, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7744" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Backup job summary variant 7744 (comma-separated)"/></TMMsg_JobOption>', 0),
  (77889, 'Content-indexing job summary (comma-separated)', 7788, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7788" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Content-indexing job summary (comma-separated)"/></TMMsg_JobOption>', 0),
  (77929, 'Replication job summary with job table (comma-separated)', 7792, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7792" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Replication job summary with job table (comma-separated)"/></TMMsg_JobOption>', 0),
  (80039, 'Archive summary (comma-separated)', 8003, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8003" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Archive summary (comma-separated)"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77169, 3, 16),
  (77179, 3, 0),
  (77449, 3, 16),
  (77889, 3, 0),
  (77929, 3, 35184372088832),
  (80039, 3, 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77169, 77169, 2, 0),
  (77179, 77179, 2, 0),
  (77449, 77449, 2, 0),
  (77889, 77889, 2, 0),
  (77929, 77929, 2, 0),
  (80039, 80039, 2, 0);
