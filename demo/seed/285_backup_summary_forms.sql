-- Backup job summary tasks of the document forms: the XML document
-- (format 12), the XML document turned into HTML with the job-summary style
-- sheet (format 1, template type 1), PDF (format 6) and the archived
-- messages of one job (option column27, the single job 3000101 whose list
-- is demo/spool/ReportInfoSpool/archived/3000101.txt).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77926, 'Replication job summary (XML)', 7792, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7792" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column37="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Replication job summary (XML)"/></TMMsg_JobOption>', 0),
  (80033, 'Archive summary (XML)', 8003, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8003" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"/></reportOption></reportJobOption><commonOption description="Archive summary (XML)"/></TMMsg_JobOption>', 0),
  (77442, 'Backup job summary variant 7744 (XML turned into HTML)', 7744, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7744" userId="1" reportTemplateType="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"/></reportOption></reportJobOption><commonOption description="Backup job summary variant 7744 (XML turned into HTML)"/></TMMsg_JobOption>', 0),
  (77586, 'Backup job summary variant 7758 (PDF)', 7758, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7758" userId="1"><outputOptions format="6"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Backup job summary variant 7758 (PDF)"/></TMMsg_JobOption>', 0),
  (77885, 'Archived messages of job 3000101', 7788, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7788" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column27="1"/><singleJob enabled="1" value="3000101"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Archived messages of job 3000101"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77926, 3, 35184372088832),
  (80033, 3, 0),
  (77442, 3, 0),
  (77586, 3, 0),
  (77885, 3, 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77926, 77926, 2, 0),
  (80033, 80033, 2, 0),
  (77442, 77442, 2, 0),
  (77586, 77586, 2, 0),
  (77885, 77885, 2, 0);
