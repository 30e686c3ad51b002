-- Job detail texts: knowledge-base articles of failure reasons, and the
-- retention rules of storage-policy copies that the SQLite body of
-- RptGetCopyRetention reads.

-- Articles that explain a failure reason; the address is the setting
-- [Reports] "sKBBaseURL" followed by path.
CREATE TABLE IF NOT EXISTS EvKBArticle (
  reasonId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  title TEXT NOT NULL,
  path TEXT NOT NULL,
  PRIMARY KEY (reasonId, seq)
);

-- Basic retention of a copy of a storage policy.
CREATE TABLE IF NOT EXISTS RptCopyRule (
  copyId INTEGER PRIMARY KEY,
  archGroupId INTEGER NOT NULL,
  copyName TEXT NOT NULL,
  retentionDays INTEGER NOT NULL DEFAULT 0,
  retentionCycles INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0,
  yearStart INTEGER NOT NULL DEFAULT 0,
  archiverRetDays INTEGER NOT NULL DEFAULT 0,
  timeZoneType INTEGER NOT NULL DEFAULT 0,
  retentionJobs INTEGER NOT NULL DEFAULT 0,
  calendarName TEXT NOT NULL DEFAULT ''
);

-- Extended retention rules of a copy, in seq order.
CREATE TABLE IF NOT EXISTS RptCopyExtRule (
  copyId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  extRuleId INTEGER NOT NULL,
  extDays INTEGER NOT NULL DEFAULT 0,
  graceDays INTEGER NOT NULL DEFAULT 0,
  weekStart INTEGER NOT NULL DEFAULT 0,
  monthStart INTEGER NOT NULL DEFAULT 0,
  dayStart TEXT NOT NULL DEFAULT '',
  everyXHours INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (copyId, seq)
);

-- The storage policy a subclient's data goes to.
CREATE TABLE IF NOT EXISTS RptSubclientPolicy (
  subclientId INTEGER PRIMARY KEY,
  archGroupId INTEGER NOT NULL
);
