-- Report tasks with delivery options: save-to folder, mail to users, a user
-- group and plain addresses, FTP and SFTP upload, PDF, a multi-file text
-- report, copies to client machines, and a task whose owner is disabled.
-- Upload servers are placeholders (ftp.example.test, sftp.example.test);
-- the delivery tests point them at their loopback servers.
--
--   task  job   report  format  delivery
--   90    9001  7713    1       save-to, mail, FTP upload to "daily"
--   91    9002  7713    1       save-to ("\" and mixed-case placeholder), mail, SFTP upload
--   92    9003  7713    6 PDF   save-to, mail with the PDF attached (e-mail type 1)
--   93    9004  7713    1       owner 4 is disabled: status 55, failure notice only
--   94    9005  7715    2 CSV   mail of a multi-file text report (one archive)
--   95    9006  7713    1       copy to client 3 (fileserver01), D:/Reports/Out
--   96    9007  7713    1       copy to client 14 (nas01, status 0x2): skipped
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (90, 'Growth delivered (FTP)', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" emailType="0" uploadProtocol="1"><outputOptions format="1"/><saveToLocation destination="[TAVOLYHOME]/SavedReports" uploadFolder="daily"><ftpDetails url="ftp://ftp.example.test:21"><credentials userName="reports" password=""/></ftpDetails></saveToLocation><locale localeId="0"/><EmailUsers userId="2"/><EmailUsers userId="3"/><EmailUserGroups userGroupId="2"/><EmailAddresses>ops@example.com;dev@example.com</EmailAddresses></commonOpt></reportOption></reportJobOption><commonOption description="Growth saved, mailed and uploaded by FTP"/></TMMsg_JobOption>', 0),
  (91, 'Growth delivered (SFTP)', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" emailType="0" uploadProtocol="1"><outputOptions format="1"/><saveToLocation destination="[TavolyHome]\SavedReports" uploadFolder="daily"><ftpDetails url="sftp://sftp.example.test:22"><credentials userName="reports"/></ftpDetails></saveToLocation><locale localeId="0"/><EmailUsers userId="2"/><EmailUsers userId="3"/><EmailUserGroups userGroupId="2"/><EmailAddresses>ops@example.com;dev@example.com</EmailAddresses></commonOpt></reportOption></reportJobOption><commonOption description="Growth saved, mailed and uploaded by SFTP"/></TMMsg_JobOption>', 0),
  (92, 'Growth delivered (PDF)', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" emailType="1"><outputOptions format="6"/><saveToLocation destination="[TAVOLYHOME]/SavedReports"/><locale localeId="0"/><EmailAddresses>ops@example.com</EmailAddresses></commonOpt></reportOption></reportJobOption><commonOption description="Growth as PDF, saved and mailed"/></TMMsg_JobOption>', 0),
  (93, 'Growth of a disabled owner', 7713, 4, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" emailType="0"><outputOptions format="1"/><saveToLocation destination="[TAVOLYHOME]/SavedReports"/><locale localeId="0"/><EmailUsers userId="2"/><EmailUsers userId="3"/><EmailUserGroups userGroupId="2"/><EmailAddresses>ops@example.com;dev@example.com</EmailAddresses></commonOpt></reportOption></reportJobOption><commonOption description="The owner is disabled: only the failure notice goes out"/></TMMsg_JobOption>', 0),
  (94, 'Backup summary as text files', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7715" userId="1" emailType="0"><outputOptions format="2" delimiter=","/><locale localeId="0"/><EmailAddresses>ops@example.com</EmailAddresses></commonOpt></reportOption></reportJobOption><commonOption description="Multi-file text report packed for the mail"/></TMMsg_JobOption>', 0),
  (95, 'Growth to client machines', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" emailType="0"><outputOptions format="1"/><saveToLocation destination="D:/Reports/Out"><client clientId="3" clientName="fileserver01"/></saveToLocation><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Growth copied to a client machine"/></TMMsg_JobOption>', 0),
  (96, 'Growth to a client without copies', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1" emailType="0"><outputOptions format="1"/><saveToLocation destination="D:/Reports/Out"><client clientId="14" clientName="nas01"/></saveToLocation><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="The client does not accept report copies"/></TMMsg_JobOption>', 0);

INSERT INTO TM_SubTask (subTaskId, subTaskName, taskId, subTaskType, operationType, flags, subTaskOrder, deleted, uninstalled, defaultTask, subOperationType) VALUES
  (901, 'Delivered growth, daily', 90, 1, 4004, 0, 1, 0, 0, 1, ''),
  (911, 'Delivered growth, SFTP', 91, 1, 4004, 0, 1, 0, 0, 1, '');

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (9001, 90, 2, 0),
  (9002, 91, 2, 0),
  (9003, 92, 2, 0),
  (9004, 93, 2, 0),
  (9005, 94, 2, 0),
  (9006, 95, 2, 0),
  (9007, 96, 2, 0);
