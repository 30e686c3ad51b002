-- Web-console reports (type 8012) and alerts on saved web-console reports.
-- None of the tasks runs at once (run mode 2).  The consoles of web server
-- 6 (web01) are placeholders that do not answer, so on the bare demo each
-- task ends with status 1 and its pending cause; demo/README.md says how
-- to point them at a console.
--
--   task   job      format            e-mail                         notes
--   80121  801201   1 HTML            type 2 to ops@example.com      schedule "Night"
--   80122  801202   9 CSV, compressed none
--   80123  801203   1 HTML            type 1 (in the body) to ops@example.com
--   80124  801204   1 HTML            none                           the readiness web report: servers 3 and 4
INSERT INTO APP_WebConsole (webServerId, companyId, url, consoleOrder) VALUES
  (6, 0, 'https://web01.corp.example.test/webconsole', 1),
  (6, 0, 'https://web02.corp.example.test/webconsole', 2),
  (7, 0, 'https://web02.corp.example.test/webconsole', 1),
  (6, 6, 'https://tenant-web.corp.example.test/webconsole', 1);

INSERT INTO UMCompanyDomain (externalGroupId, primaryDomain) VALUES
  (1, 'https://tenant.example.test'),
  (2, 'NA');

INSERT INTO App_WebReport (reportId, reportGUID, reportName) VALUES
  (101, '6f1c2d9e-5b7a-4c1e-9d0f-2a4b6c8d0e12', 'Daily Backups'),
  (102, 'bc9ab109-2819-4591-9f96-be988f851211', 'Health Check'),
  (103, '0d3e5f7a-9b1c-4d2e-8f3a-5b7c9d1e3f50', 'Storage Usage');

INSERT INTO Alrm_Alarm (alarmId, userId, webServerClientId, displayName, relativeUrl, deleted) VALUES
  (31, 1, 6, 'Failed jobs: last 24h', 'reportsplus%2FreportViewer.jsp%3FreportId%3D101', 0),
  (32, 2, 6, 'Storage/usage above 80%', 'reportsplus%2FreportViewer.jsp%3FreportId%3D103', 0);

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (80121, 'Web report: daily backups (HTML, mailed)', 8012, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8012" userId="1" emailType="2"><outputOptions format="1"/><locale localeId="0" localeName="en_US"/><EmailAddresses>ops@example.com</EmailAddresses></commonOpt><webConsoleOptions relativeUrl="reportsplus%2FreportViewer.jsp%3FreportId%3D101" webReportId="101" reportTitle="Daily Backups" webServerId="6"/></reportOption></reportJobOption><commonOption description="Web report as HTML, mailed as an attachment"/></TMMsg_JobOption>', 0),
  (80122, 'Web report: storage usage (CSV, compressed)', 8012, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8012" userId="1" emailType="0"><outputOptions format="9" compress="1"/><locale localeId="0"/></commonOpt><webConsoleOptions relativeUrl="reportsplus%2FreportViewer.jsp%3FreportId%3D103" webReportId="103" reportTitle="Storage Usage" webServerId="6"/></reportOption></reportJobOption><commonOption description="Web report as compressed CSV"/></TMMsg_JobOption>', 0),
  (80123, 'Web report: daily backups (in the mail body)', 8012, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8012" userId="1" emailType="1"><outputOptions format="1"/><locale localeId="0"/><EmailAddresses>ops@example.com</EmailAddresses></commonOpt><webConsoleOptions relativeUrl="reportsplus%2FreportViewer.jsp%3FreportId%3D101" webReportId="101" reportTitle="Daily Backups" webServerId="6"/></reportOption></reportJobOption><commonOption description="Web report embedded in the mail body"/></TMMsg_JobOption>', 0),
  (80124, 'Web report: health check of two servers', 8012, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8012" userId="1" emailType="0"><outputOptions format="1"/><locale localeId="0"/></commonOpt><webConsoleOptions relativeUrl="reportsplus%2FreportViewer.jsp%3FreportId%3D102%26input.Server%3D%255B%25223%2522%252C%25224%2522%255D" webReportId="102" reportTitle="Health Check" webServerId="6"/></reportOption></reportJobOption><commonOption description="The readiness web report: a readiness check of servers 3 and 4, then the report"/></TMMsg_JobOption>', 0);

INSERT INTO TM_SubTask (subTaskId, subTaskName, taskId, subTaskType, operationType, flags, subTaskOrder, deleted, uninstalled, defaultTask, subOperationType) VALUES
  (801211, 'Night', 80121, 1, 4004, 0, 1, 0, 0, 1, ''),
  (801221, 'Morning', 80122, 1, 4004, 0, 1, 0, 0, 1, ''),
  (801231, 'Night', 80123, 1, 4004, 0, 1, 0, 0, 1, ''),
  (801241, 'Weekly', 80124, 1, 4004, 0, 1, 0, 0, 1, '');

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (801201, 80121, 2, 0),
  (801202, 80122, 2, 0),
  (801203, 80123, 2, 0),
  (801204, 80124, 2, 0);
