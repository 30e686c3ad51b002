-- Backup job summary report tasks (report types 7715, 7716, 7717, 7744,
-- 7758, 7788, 7792, 8003), numbered report type x 10 + n, on the job
-- history of 207_jobhistory.sql; the jobs that run them carry the task id as
-- their job id.  Flag words (TM_TaskBitOptions, set 3): 0x10 storage policy,
-- 0x10000 media, 0x20000000 user, 0x80000000 drives, 0x100000000 media
-- agent, 0x200000 snapshot jobs only (7716), 0x200000000000 the job table of
-- 7792.  Also: task 3 (the named backup summary) and task 94 (the mailed
-- multi-file text report) read the same history.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77151, 'Backup job summary, all sections (HTML)', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="7715" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter topNErrors="5"><jobStates allStates="1"/></jobFilter><columns column28="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary, all sections (HTML)"/></TMMsg_JobOption>', 0),
  (77152, 'Backup job summary (comma-separated)', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="7715" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter><jobStates allStates="1"/></jobFilter><columns column28="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary (comma-separated)"/></TMMsg_JobOption>', 0),
  (77153, 'Backup job summary, condensed', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1"><outputOptions format="3"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"/></reportOption></reportJobOption><commonOption description="Backup job summary, condensed"/></TMMsg_JobOption>', 0),
  (77154, 'Backup job summary, summary only', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1"><outputOptions format="4"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="9"><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary, summary only"/></TMMsg_JobOption>', 0),
  (77155, 'Backup job summary (tab-separated)', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1"><outputOptions format="5" delimiter="&#9;"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="1"/></reportOption></reportJobOption><commonOption description="Backup job summary (tab-separated)"/></TMMsg_JobOption>', 0),
  (77156, 'Backup job summary by agent type', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="1"><jobFilter sizeUnit="2"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary by agent type"/></TMMsg_JobOption>', 0),
  (77157, 'Backup job summary by storage policy, template layout', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1" reportTemplateType="2"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="4"/></reportOption></reportJobOption><commonOption description="Backup job summary by storage policy, template layout"/></TMMsg_JobOption>', 0),
  (77158, 'Backup job summary by client (format 13)', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1"><outputOptions format="13"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="9"/></reportOption></reportJobOption><commonOption description="Backup job summary by client (format 13)"/></TMMsg_JobOption>', 0),
  (77159, 'Backup job summary by client group', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="7715" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="18"/></reportOption></reportJobOption><commonOption description="Backup job summary by client group"/></TMMsg_JobOption>', 0),
  (77161, 'Snapshot volume creation job summary', 7716, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7716" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Snapshot volume creation job summary"/></TMMsg_JobOption>', 0),
  (77162, 'Snapshot volume creation job summary, snapshots only', 7716, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7716" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Snapshot volume creation job summary, snapshots only"/></TMMsg_JobOption>', 0),
  (77171, 'Migration job summary', 7717, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7717" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Migration job summary"/></TMMsg_JobOption>', 0),
  (77441, 'Backup job summary variant 7744', 7744, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7744" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Backup job summary variant 7744"/></TMMsg_JobOption>', 0),
  (77581, 'Backup job summary variant 7758', 7758, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7758" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Backup job summary variant 7758"/></TMMsg_JobOption>', 0),
  (77582, 'Backup job summary by media agent', 7758, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7758" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="14"/></reportOption></reportJobOption><commonOption description="Backup job summary by media agent"/></TMMsg_JobOption>', 0),
  (77881, 'Content-indexing job summary', 7788, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7788" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Content-indexing job summary"/></TMMsg_JobOption>', 0),
  (77921, 'Replication job summary with job table', 7792, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7792" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Replication job summary with job table"/></TMMsg_JobOption>', 0),
  (77922, 'Replication job summary, header and notes only', 7792, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7792" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Replication job summary, header and notes only"/></TMMsg_JobOption>', 0),
  (80031, 'Archive summary', 8003, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8003" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Archive summary"/></TMMsg_JobOption>', 0),
  (80032, 'Archive summary of one job', 8003, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8003" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><singleJob enabled="1" value="3000301"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Archive summary of one job"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77151, 3, 7247822864),
  (77152, 3, 7247822864),
  (77153, 3, 0),
  (77154, 3, 0),
  (77155, 3, 16),
  (77156, 3, 0),
  (77157, 3, 16),
  (77158, 3, 0),
  (77159, 3, 0),
  (77161, 3, 16),
  (77162, 3, 2097152),
  (77171, 3, 0),
  (77441, 3, 16),
  (77581, 3, 0),
  (77582, 3, 4294967296),
  (77881, 3, 0),
  (77921, 3, 35184372088832),
  (77922, 3, 0),
  (80031, 3, 0),
  (80032, 3, 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77151, 77151, 2, 0),
  (77152, 77152, 2, 0),
  (77153, 77153, 2, 0),
  (77154, 77154, 2, 0),
  (77155, 77155, 2, 0),
  (77156, 77156, 2, 0),
  (77157, 77157, 2, 0),
  (77158, 77158, 2, 0),
  (77159, 77159, 2, 0),
  (77161, 77161, 2, 0),
  (77162, 77162, 2, 0),
  (77171, 77171, 2, 0),
  (77441, 77441, 2, 0),
  (77581, 77581, 2, 0),
  (77582, 77582, 2, 0),
  (77881, 77881, 2, 0),
  (77921, 77921, 2, 0),
  (77922, 77922, 2, 0),
  (80031, 80031, 2, 0),
  (80032, 80032, 2, 0);

-- The drive of a job of the history that ran: the first drive (RptLbDrive)
-- of the library its storage policy's default copy writes to (the copy's
-- default data path); a job written to a disk or cloud library, which has
-- no drives, used none.
INSERT INTO RptBsJobDrive (jobId, driveId)
SELECT b.jobId, (SELECT min(r.driveId) FROM RptLbDrive r WHERE r.libraryId = d.libraryId)
  FROM JMBkpStats b
  JOIN archGroup g ON g.id = b.dataArchGrpId
  JOIN RptSpDataPath d ON d.copyId = g.defaultCopy AND (d.flags & 1) <> 0
 WHERE b.status <> 0 AND b.jobId BETWEEN 3000000 AND 3001999
   AND EXISTS (SELECT 1 FROM RptLbDrive r WHERE r.libraryId = d.libraryId);
