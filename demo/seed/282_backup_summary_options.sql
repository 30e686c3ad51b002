-- Stored options of jobs of the backup job summary (207_jobhistory.sql),
-- shown by the job options column (report option 34):
--   3000301  level 2 asked; a network share with its account and password,
--            an upload server with user, password and access token, the
--            storage policy by id (its name comes from the entity-name
--            conversion), an inline copy and the data path; the passwords
--            are placeholders and every report shows them as "****"
--   3000302  full level asked (the job ran incremental) and two data streams
INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES
 (3000301, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><backupOpts backupLevel="2" dataStreams="4" skipCatalogPhase="0"><dataPathOpt compressionLocation="1"/><copyOpt copyMode="1" inlineCopy="1"/><networkShare sharePath="\\nas01\backup-staging" shareUser="svc_backup" password="demo-share-password"/><ftpDetails ftpServer="ftp.example.com" ftpPort="21" ftpUser="upload" password="demo-ftp-password" accessToken="demo-ftp-token"/><mediaOpt storagePolicyId="9"/></backupOpts><commonOption description="Nightly file system backup"/></TMMsg_JobOption>'),
 (3000302, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><backupOpts backupLevel="1" dataStreams="2"/></TMMsg_JobOption>');

-- Tasks (= jobs) that list the job options (option 34, flag word 0x100000 |
-- 0x10 with the storage policy): 77584 7758
-- comma-separated, 77883 7788 HTML with collapsible option lists (option 35),
-- 771510 7715 as the XML document (format 12) with the backup options of
-- each job attached (the ten numbers 77150-77159 of 7715 are taken).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77584, 'Backup job summary variant 7758 with job options (comma-separated)', 7758, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7758" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary variant 7758 with job options (comma-separated)"/></TMMsg_JobOption>', 0),
  (77883, 'Content-indexing job summary with job options', 7788, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1" option35="1"><commonOpt reportType="7788" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Content-indexing job summary with job options"/></TMMsg_JobOption>', 0),
  (771510, 'Backup job summary with job options (XML)', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7715" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary with job options (XML)"/></TMMsg_JobOption>', 0);
INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77584, 3, 1048592), (77883, 3, 1048592), (771510, 3, 1048592);
INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77584, 77584, 2, 0), (77883, 77883, 2, 0), (771510, 771510, 2, 0);
