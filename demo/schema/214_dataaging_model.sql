-- Data aging troubleshooting (report types 7738 and 7739): the retention
-- settings and job links that the extended, chain, log and further rules of
-- the simulation read beside 214_dataaging.sql and the job history of
-- 207_jobhistory.sql.  db/sqlite/README.md, "Data aging model", says what
-- each rule makes of them.

-- Extended retention of the full backups of a copy, one row per period:
-- 0 every full, 1 hourly, 2 daily, 3 weekly, 4 monthly, 5 quarterly,
-- 6 half-yearly, 7 yearly.  The first full of each period is kept keepDays
-- after it ended (-1: for ever).  graceDays (weekly to yearly): a period
-- without a full of its own takes the first full that started within
-- graceDays days of the start of the next period.  The rows are the
-- copy's extended rules that the reports print (RptCopyExtRule, read by
-- RptGetCopyRetention): one row per period bit of a rule (0x01 every full,
-- 0x40000 hourly, 0x02 daily, 0x04 weekly, 0x08 monthly, 0x10 quarterly,
-- 0x20 half-yearly, 0x40 yearly; a rule's days 0 or less: for ever); two
-- rules of one period keep for the longer time.
CREATE VIEW IF NOT EXISTS DaCopyExtendedRetention (copyId, period, keepDays, graceDays) AS
SELECT e.copyId, p.period, CASE WHEN min(e.extDays) <= 0 THEN -1 ELSE max(e.extDays) END, max(e.graceDays)
  FROM RptCopyExtRule e
  JOIN (SELECT 0 AS period, 0x01 AS bit UNION ALL SELECT 1, 0x40000 UNION ALL SELECT 2, 0x02
        UNION ALL SELECT 3, 0x04 UNION ALL SELECT 4, 0x08 UNION ALL SELECT 5, 0x10 UNION ALL SELECT 6, 0x20
        UNION ALL SELECT 7, 0x40) p ON (e.extRuleId & p.bit) <> 0
 WHERE e.extRuleId > 0
 GROUP BY e.copyId, p.period;

-- A log backup (a job of a log subclient, kind 0x10000000) and the data job
-- of the database whose restore it continues.
CREATE TABLE IF NOT EXISTS DaLogChain (
  logJobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  dataJobId INTEGER NOT NULL,
  PRIMARY KEY (logJobId, hiveCellId)
);

-- A job whose data another job refers to (a pseudo job of a virtual
-- machine, a job on a linked policy): kept while the linked job lives.
CREATE TABLE IF NOT EXISTS DaDataLink (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  linkedJobId INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId, linkedJobId)
);

-- A virtual-server parent job and the child jobs of its virtual machines.
CREATE TABLE IF NOT EXISTS DaVSAJobLink (
  parentJobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  childJobId INTEGER NOT NULL,
  PRIMARY KEY (parentJobId, hiveCellId, childJobId)
);

-- Compliance lock of a copy: no job ends its stay before lockDays days.
CREATE TABLE IF NOT EXISTS DaComplianceLock (
  copyId INTEGER PRIMARY KEY,
  lockDays INTEGER NOT NULL
);

-- A job that a reference copy points to: referencedUntil 0 for as long as
-- the reference stands, otherwise until that time (Unix time).
CREATE TABLE IF NOT EXISTS DaReferenceCopy (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  referencedUntil INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId, copyId)
);

-- True-up jobs (a job that brought the subclient's index in line with its
-- content again).
CREATE TABLE IF NOT EXISTS DaTrueUpJob (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  PRIMARY KEY (jobId, hiveCellId)
);

-- The last copy of a subclient's index (Unix time): jobs that ended later
-- are not yet in a copied index.
CREATE TABLE IF NOT EXISTS DaIndexCopy (
  appId INTEGER PRIMARY KEY,
  lastCopyTime INTEGER NOT NULL
);

-- A subclient's own retention days, beside those of its copies.
CREATE TABLE IF NOT EXISTS DaSubclientRetention (
  appId INTEGER PRIMARY KEY,
  retentionDays INTEGER NOT NULL
);
