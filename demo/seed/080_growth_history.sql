-- Five months of history of the demo domain for the growth report: when its
-- clients, agents, subclients, groups, users, policies, libraries and media
-- came (and two retired clients went).  Times are counted back from the
-- demo's clock (RptDemoClock, 001_demo_clock.sql), where the growth report's
-- ranges end.  The jobs it counts are the backup jobs of the job history
-- (207_jobhistory.sql and the seeds after it, through the view RptGrowthJob
-- of schema/299_growth_jobs.sql): completed, failed and the others as the
-- job history names them, the running and the waiting job of its last day.
--
-- Report tasks of the growth report (besides tasks 1 and 2):
--   task 70  HTML, the last 60 days (relative range)
--   task 71  HTML, a range that ends before it starts, from 20 days back
--            to 40 days back (no row: "no data")
--   task 72  HTML for user 3 (mlee), who may not see the whole domain
--   task 73  HTML, mailed to two addresses as an attachment (e-mail type 2)
--            and uploaded by SFTP into the
--            folder "VelmoraReports" (server "sftp://127.0.0.1:2222", user
--            "reports": an installation points them at its own servers)
-- and the jobs that run them: 7001 task 70, 7002 task 71, 7003 task 72,
-- 7004 task 73, and
-- 4294967397 (an id above the 32-bit range) running task 1.

-- Clients: client 2 came 150 days ago, each later client 8 days after the
-- one before; clients 90 and 91 were retired.
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 1, id, (SELECT t FROM RptDemoClock) - (150 - 8 * (id - 2)) * 86400, 0
  FROM APP_Client WHERE id BETWEEN 2 AND 16;
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted) VALUES
  (1, 90, (SELECT t FROM RptDemoClock) - 140 * 86400, (SELECT t FROM RptDemoClock) - 60 * 86400),
  (1, 91, (SELECT t FROM RptDemoClock) - 130 * 86400, (SELECT t FROM RptDemoClock) - 20 * 86400);

-- Subclients: a day or more after their client.
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 3, a.id, c.created + (1 + a.id % 4) * 86400, 0
  FROM APP_Application a JOIN RptGrowthEntity c ON c.entityKind = 1 AND c.entityId = a.clientId;

-- Agents: with the first subclient of the agent type on the client.
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 2, a.clientId * 1000 + a.appTypeId, min(s.created), 0
  FROM APP_Application a JOIN RptGrowthEntity s ON s.entityKind = 3 AND s.entityId = a.id
 GROUP BY a.clientId, a.appTypeId;

-- Client groups, media agents (numbered 1, 2, ... in client-id order),
-- users, user groups, storage policies and libraries.
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 4, id, (SELECT t FROM RptDemoClock) - (150 - 20 * (id - 1)) * 86400, 0 FROM APP_ClientGroup;
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 5, n, (SELECT t FROM RptDemoClock) - (149 - 45 * (n - 1)) * 86400, 0
  FROM (SELECT row_number() OVER (ORDER BY ClientId) AS n FROM MMHost);
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 6, id, (SELECT t FROM RptDemoClock) - (150 - 14 * (id - 1)) * 86400, 0 FROM UMUsers;
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 7, id, (SELECT t FROM RptDemoClock) - (150 - 18 * (id - 1)) * 86400, 0 FROM UMGroups;
-- Server Plan (9) is the oldest policy, made with the domain.
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 15, id, (SELECT t FROM RptDemoClock) - (150 - 16 * (CASE id WHEN 9 THEN 0 ELSE id - 1 END)) * 86400, 0
  FROM archGroup;
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 13, LibraryId, (SELECT t FROM RptDemoClock) - (150 - 35 * (LibraryId - 1)) * 86400, 0 FROM MMLibrary;

-- Media: the media of the media reports, each from when it was made
-- (999_growth_history_now.sql, once 215_media.sql has made them).

-- Growth report tasks and their jobs.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (70, 'Growth, last 60 days', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><timeRange kind="11" toTime="5184000"/></reportOption></reportJobOption><commonOption description="Growth over the last 60 days"/></TMMsg_JobOption>', 0),
  (71, 'Growth, empty range', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><timeRange kind="0" fromTime="' || (SELECT t - 20 * 86400 FROM RptDemoClock) || '" toTime="' || (SELECT t - 40 * 86400 FROM RptDemoClock) || '"/></reportOption></reportJobOption><commonOption description="Growth over a range that ends before it starts"/></TMMsg_JobOption>', 0),
  (72, 'Growth for a report reader', 7713, 1, 3, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7713" userId="3"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Growth for a user who may not see the domain"/></TMMsg_JobOption>', 0),
  (73, 'Growth, mailed and uploaded', 7713, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt emailType="2" reportType="7713" uploadProtocol="1" userId="1"><outputOptions format="1"/><saveToLocation uploadFolder="VelmoraReports"><ftpDetails url="sftp://127.0.0.1:2222"><credentials userName="reports"/></ftpDetails></saveToLocation><locale localeId="0"/><EmailAddresses>growth@corp.example.net</EmailAddresses><EmailAddresses>ops@corp.example.net</EmailAddresses></commonOpt></reportOption></reportJobOption><commonOption description="Growth report by mail and SFTP upload"/></TMMsg_JobOption>', 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (7001, 70, 2, 0),
  (7002, 71, 2, 0),
  (7003, 72, 2, 0),
  (7004, 73, 2, 0),
  (4294967397, 1, 2, 0);
