-- End-user security and client owners.
--
-- Client owners: mlee owns the file server, jsmith the SQL and mail
-- servers, atorres both laptops; the disabled user owns ora-prod-db (a
-- disabled owner receives nothing).
INSERT INTO APP_ClientOwners (clientId, userId) VALUES
  (3, 3),
  (4, 2),
  (5, 2),
  (10, 6),
  (11, 6),
  (13, 4);

-- Task 150: the growth report with end-user security, owned by admin, for
-- the user atorres, the groups master and Report Viewers and one free
-- address.  The permission sort makes three entries of it: atorres (sees
-- her laptop), admin with master and the free address (see everything),
-- Report Viewers (run as jsmith, who sees the SQL server).
-- Task 151: the growth report for the owners of five selected clients
-- (format 13 with the client owners switch): mgmtsrv01 has no owner, so
-- three reports go out, to atorres, jsmith and mlee.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (150, 'Growth with end-user security', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt emailType="2" endUserSecurity="1" reportType="7713" userId="1"><outputOptions format="1"/><locale localeId="0"/><EmailUsers userId="6"/><EmailUserGroups userGroupId="1"/><EmailUserGroups userGroupId="2"/><EmailAddresses>audit@corp.example.net</EmailAddresses></commonOpt></reportOption></reportJobOption><commonOption description="Growth, one report per permission group"/></TMMsg_JobOption>', 0),
  (151, 'Growth for client owners', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt clientOwners="1" emailType="2" reportType="7713" userId="1"><outputOptions format="13"/><locale localeId="0"/></commonOpt><entitySelection><clientList clientId="2" clientName="mgmtsrv01"/><clientList clientId="3" clientName="fileserver01"/><clientList clientId="4" clientName="sqlprod01"/><clientList clientId="10" clientName="laptop_01"/><clientList clientId="11" clientName="laptopx01"/></entitySelection></reportOption></reportJobOption><commonOption description="Growth, one report per client owner"/></TMMsg_JobOption>', 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (1501, 150, 2, 0),
  (1502, 151, 2, 0);
