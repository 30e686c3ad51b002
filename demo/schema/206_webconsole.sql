-- Web consoles, companies of external user groups, web-console reports and
-- alerts on saved web-console reports.

-- The consoles of a web server (a client id) for a company (0: none), in
-- the order they are tried; read by the platform's console list.
CREATE TABLE IF NOT EXISTS APP_WebConsole (
  webServerId INTEGER NOT NULL,
  companyId INTEGER NOT NULL DEFAULT 0,
  url TEXT NOT NULL,
  consoleOrder INTEGER NOT NULL DEFAULT 0
);

-- The web address of the company of an external user group (GetCompanyURL).
CREATE TABLE IF NOT EXISTS UMCompanyDomain (
  externalGroupId INTEGER PRIMARY KEY,
  primaryDomain TEXT NOT NULL DEFAULT 'NA'
);

-- Web-console reports by id (GetReportGuidFromId).
CREATE TABLE IF NOT EXISTS App_WebReport (
  reportId INTEGER PRIMARY KEY,
  reportGUID TEXT NOT NULL,
  reportName TEXT NOT NULL DEFAULT ''
);

-- Alerts on saved web-console reports (AlrmGetAlarmProps).
CREATE TABLE IF NOT EXISTS Alrm_Alarm (
  alarmId INTEGER PRIMARY KEY,
  userId INTEGER NOT NULL,
  webServerClientId INTEGER NOT NULL,
  displayName TEXT NOT NULL DEFAULT '',
  relativeUrl TEXT,
  deleted INTEGER NOT NULL DEFAULT 0
);
