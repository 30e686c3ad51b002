-- Database, mailbox and reference copy sections of the backup job summary
-- on the job history of 207_jobhistory.sql (day 1 of each subclient):
--   3000201  (agent type 53) Exchange databases: success, failed, waiting
--   3000501  (agent type 81) SQL Server databases: completed, failed, skipped
--            (each database's times inside its job's; the completed one's
--            backup device the job's library, 999_jobs_written_by_attempts.sql)
--   3001401  (agent type 22, Oracle) protected PDBs, tablespaces and data
--            files, one row without a PDB name
--   3000701  made a mailbox job (operation 59) with its mailboxes
--   3000401  a reference copy job: criteria with a time zone, a time range
--            (the two weeks before the day of 3000443, the first job that
--            copies by these criteria, 287_backup_summary_kinds.sql: 57 to 43
--            days before the history's day, and a condition on the sent time
--            inside them)
--            and conditions, and its source subclients 3, 4 and 999 (not
--            known to the platform), each copied while the job ran (so
--            too the content-indexing job 3000443's, with the same criteria)
-- Job information items are JMMisc rows of item type 28 holding one
-- serialised job-manager message.
INSERT INTO JMMisc (jobId, selfRefId, itemType, attribute, intData, data, hivecellId) VALUES
 (3000201, 0, 28, 0, 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><JobManager_ExchDbJobInfo><databases databaseName="Mailbox Database 01" endTime="' || (SELECT servStartDate + 1260 FROM JMBkpStats WHERE jobId = 3000201) || '" reason="" serverName="mail01" size="53687091200" startTime="' || (SELECT servStartDate + 60 FROM JMBkpStats WHERE jobId = 3000201) || '" status="5"/><databases databaseName="Public Folders &lt;PF&gt;" endTime="' || (SELECT servStartDate + 1360 FROM JMBkpStats WHERE jobId = 3000201) || '" reason="The database was dismounted &amp; could not be read." serverName="mail01" size="1073741824" startTime="' || (SELECT servStartDate + 160 FROM JMBkpStats WHERE jobId = 3000201) || '" status="3"/><databases databaseName="Archive DB" endTime="0" reason="" serverName="mail01" size="0" startTime="0" status="1"/></JobManager_ExchDbJobInfo>', 2),
 (3000701, 0, 28, 0, 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><JobManager_ExchMbJobInfo><mailboxes backedUpSize="524288000" emailAddress="ann@corp.example.net" mailboxName="Ann Example" mailboxSize="1073741824" reason="" status="3"/><mailboxes backedUpSize="0" emailAddress="shared@corp.example.net" mailboxName="Shared &lt;Sales&gt;" mailboxSize="2147483648" reason="Mailbox is locked by another process." status="1"/><mailboxes backedUpSize="0" emailAddress="old@corp.example.net" mailboxName="Departed User" mailboxSize="0" reason="Mailbox was skipped by the filter." status="2"/></JobManager_ExchMbJobInfo>', 2);

-- The SQL Server databases of the backup 3000501 and of the snapshot
-- 3000542 of the same agent, each backed up while its job ran.
INSERT INTO JMMisc (jobId, selfRefId, itemType, attribute, intData, data, hivecellId)
SELECT s.jobId, 0, 28, 0, 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><JobManager_SQLJobInfo><databases backupDevice="(the job''s library)" backupType="Full" databaseName="Sales" endTime="' || (s.servStartDate + 1800) || '" instanceName="SQLPROD01\PROD" reason="" recoveryModel="FULL" size="21474836480" startTime="' || (s.servStartDate + 60) || '" startedFrom="2" status="1"/><databases backupDevice="" backupType="Full" databaseName="Staging" endTime="' || (s.servStartDate + 600) || '" instanceName="SQLPROD01\PROD" reason="Database is offline." recoveryModel="SIMPLE" size="0" startTime="' || (s.servStartDate + 500) || '" startedFrom="2" status="2"/><databases backupDevice="" backupType="Log" databaseName="tempdb" endTime="0" instanceName="SQLPROD01\PROD" reason="System database tempdb is not backed up." recoveryModel="SIMPLE" size="0" startTime="0" startedFrom="4" status="3"/></JobManager_SQLJobInfo>', s.hiveCellId
  FROM JMBkpStats s WHERE s.jobId IN (3000501, 3000542);

UPDATE JMBkpStats SET opType = 59 WHERE jobId = 3000701;

INSERT INTO RptBsOraContent (jobId, hiveCellId, seq, pdbName, tblSpaceName, datafileName) VALUES
 (3001401, 2, 1, 'SALESPDB', 'USERS', '/u02/oradata/SALES/users01.dbf'),
 (3001401, 2, 2, 'SALESPDB', 'SYSAUX', '/u02/oradata/SALES/sysaux01.dbf'),
 (3001401, 2, 3, '', 'SYSTEM', '/u02/oradata/CDB/system01.dbf');

-- The reference copies of the backup 3000401 and of the content-indexing
-- job 3000443 of the same client: one criteria, and the sources each job
-- copied while it ran.
INSERT INTO RptBsRefCopy (jobId, hiveCellId, criteria, association)
SELECT s.jobId, s.hiveCellId,
  '<databrowse_ReferenceCopyContents fromTime="' || (SELECT t - 57 * 86400 FROM RptJhSeedTime) || '" toTime="' || (SELECT t - 43 * 86400 FROM RptJhSeedTime) || '"><timeZone timeZoneId="35" timeZoneName="(UTC+01:00) Berlin"/><criteria criteriaText="Mail sent in the two weeks before the first copy"><conditions dataOperator="2" field="12"><values>' || (SELECT t - 57 * 86400 + 310400 FROM RptJhSeedTime) || '</values></conditions><conditions dataOperator="6" field="10"><values>invoice</values><values>order &lt;urgent&gt;</values></conditions></criteria><criteria criteriaText="Large attachments"><conditions dataOperator="2" dataUnit="1" field="2"><values>25</values></conditions></criteria></databrowse_ReferenceCopyContents>',
  '<JobManager_RefCopyJobStats><sourceSubclients clientName="fileserver01" backupSetName="Daily Set" subclientName="default" endTime="' || (s.servStartDate + 1260) || '" message="" startTime="' || (s.servStartDate + 60) || '" status="4" subclientId="3"/><sourceSubclients clientName="fileserver01" backupSetName="Daily Set" subclientName="Projects" endTime="' || (s.servStartDate + 900) || '" message="Access denied on \\fileserver01\projects &amp; retried" startTime="' || (s.servStartDate + 160) || '" status="2" subclientId="4"/><sourceSubclients clientName="gone" backupSetName="gone" subclientName="gone" endTime="0" message="" startTime="0" status="7" subclientId="999"/></JobManager_RefCopyJobStats>'
  FROM JMBkpStats s WHERE s.jobId IN (3000401, 3000443);

-- Tasks (= jobs) that show these sections: protected databases (column
-- switch 35), mailboxes (45) and reference copies (34): 77585 (7758
-- comma-separated), 77884 (7788 HTML), 77163 (7716 HTML).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77585, 'Backup job summary variant 7758 with databases, mailboxes and reference copies (comma-separated)', 7758, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7758" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter><columns column34="1" column35="1" column45="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary variant 7758 with databases, mailboxes and reference copies (comma-separated)"/></TMMsg_JobOption>', 0),
  (77884, 'Content-indexing job summary with databases, mailboxes and reference copies', 7788, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7788" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter><columns column34="1" column35="1" column45="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Content-indexing job summary with databases, mailboxes and reference copies"/></TMMsg_JobOption>', 0),
  (77163, 'Backup job summary 7716 with databases, mailboxes and reference copies', 7716, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7716" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter><columns column34="1" column35="1" column45="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary 7716 with databases, mailboxes and reference copies"/></TMMsg_JobOption>', 0);
INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77585, 77585, 2, 0), (77884, 77884, 2, 0), (77163, 77163, 2, 0);
