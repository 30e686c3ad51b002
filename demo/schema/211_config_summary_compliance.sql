-- Alerts and compliance sections of the configuration summary: the tables
-- that the SQLite bodies of their procedures read (db/sqlite/procs/).
-- The tables of the record families themselves (RA2RecordCenter,
-- RA2DocTags, SchedAdminComplianceOptions, NTnotificationNonTavolyUsers)
-- are made from the families.

-- Alerts (rptGetAlerts): channels, reporting options and their times,
-- status bits (1 shown in red, 2 hidden), the entity-selection tree.
CREATE TABLE IF NOT EXISTS RptCsAlert (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  creatorId INTEGER NOT NULL DEFAULT 1,
  category TEXT,
  type TEXT,
  notifType INTEGER NOT NULL DEFAULT 0,
  reportingOptions INTEGER NOT NULL DEFAULT 0,
  delaySeconds INTEGER NOT NULL DEFAULT 0,
  persistSeconds INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 0,
  entities TEXT
);

-- The criteria of an alert, in order; "<...>" in a criterion stands for
-- its parameter value.
CREATE TABLE IF NOT EXISTS RptCsAlertCriterion (
  alertId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  criterion TEXT,
  paramValue INTEGER NOT NULL DEFAULT 0
);

-- Settings per escalation level of an alert (RptGetAlertById).
CREATE TABLE IF NOT EXISTS RptCsAlertLevel (
  alertId INTEGER NOT NULL,
  level INTEGER NOT NULL,
  notifType INTEGER NOT NULL DEFAULT 0,
  reportingOptions INTEGER NOT NULL DEFAULT 0,
  delaySeconds INTEGER NOT NULL DEFAULT 0,
  persistSeconds INTEGER NOT NULL DEFAULT 0
);

-- Compliance objects other than tags (RptGetComplianceInfo; tags come
-- from RA2DocTags).
CREATE TABLE IF NOT EXISTS RptCsComplianceObject (
  id INTEGER PRIMARY KEY,
  category TEXT NOT NULL,
  name TEXT NOT NULL,
  status INTEGER NOT NULL DEFAULT 1,
  creator TEXT NOT NULL DEFAULT ''
);

-- Legal holds (RptGetLegalHoldList): extended retention -1 without limit,
-- 0 none, else a time; default retention as text ("INF").
CREATE TABLE IF NOT EXISTS RptCsLegalHold (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  extRetention INTEGER NOT NULL DEFAULT 0,
  attribute INTEGER NOT NULL DEFAULT 0,
  defRetention TEXT NOT NULL DEFAULT '',
  storagePolicyId INTEGER
);

-- The policies whose parts the summary shows: status 1 is a deleted policy.
CREATE TABLE IF NOT EXISTS SchedAdminComplianceXMLOptions (
  ComplianceId INTEGER PRIMARY KEY,
  status INTEGER NOT NULL DEFAULT 0
);
