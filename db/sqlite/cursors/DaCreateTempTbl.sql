-- DaCreateTempTbl: the batch work tables of an aging chain, made anew for
-- every batch (TEMP tables named with the "#", always quoted); the cycle
-- check table of an earlier batch goes with the old ones.  Beside them the
-- model's own batch pieces ("Data aging model" in db/sqlite/README.md):
-- the fulls of the extended retention periods, the jobs the extended rules
-- chose, and the jobs that live.  One row: 0.
DROP VIEW IF EXISTS temp."#DA_ExtendedFulls";
DROP VIEW IF EXISTS temp."#DA_LiveJobs";
DROP TABLE IF EXISTS temp."#DA_ExtKept";
DROP TABLE IF EXISTS temp."#DA_AppCopyList";
DROP TABLE IF EXISTS temp."#DA_JobDataStats";
DROP TABLE IF EXISTS temp."#DA_JobCopyList";
DROP TABLE IF EXISTS temp."#DA_ReqFullCycles";
DROP TABLE IF EXISTS temp."#DA_CyclesCheck";

CREATE TEMP TABLE "#DA_JobDataStats" (
  AppId INTEGER, archGrpId INTEGER, CopyId INTEGER, JobId INTEGER, HiveCellId INTEGER, DataStatus INTEGER,
  Disabled INTEGER, ManualRet INTEGER, JobFlags INTEGER);

CREATE TEMP TABLE "#DA_JobCopyList" (
  AppId INTEGER, AppFlags INTEGER, CopyId INTEGER, FileType INTEGER, JobId INTEGER, HiveCellId INTEGER,
  StartTime INTEGER, EndTime INTEGER, BkpLevel INTEGER, JobStatus INTEGER, DataStatus INTEGER, Disabled INTEGER,
  ManualRet INTEGER, RetainForAuxCopy INTEGER, ExtendedJob INTEGER, OnLinkedSP INTEGER, fullCycleNum INTEGER,
  CycleId INTEGER, jobRetainReason INTEGER, isCWEjobValid INTEGER, JobFlags INTEGER);
CREATE INDEX "Idx_DA_JobCopyList_1" ON "#DA_JobCopyList" (AppId, CopyId);
CREATE INDEX "Idx_DA_JobCopyList_2" ON "#DA_JobCopyList" (JobId, HiveCellId, CopyId);
CREATE INDEX "Idx_DA_JobCopyList_3" ON "#DA_JobCopyList" (StartTime);
CREATE INDEX "Idx_DA_JobCopyList_4" ON "#DA_JobCopyList" (BkpLevel);

-- The identity column starts at 1 in every batch: the table is new.
CREATE TEMP TABLE "#DA_ReqFullCycles" (
  JobCopyId INTEGER PRIMARY KEY, AppId INTEGER, CopyId INTEGER, FileType INTEGER,
  HiveCellId INTEGER, JobId INTEGER, StartTime INTEGER, fullCycleNum INTEGER);

CREATE TEMP TABLE "#DA_AppCopyList" AS SELECT * FROM ArchAppCopyToBeAged WHERE 1 = 2;

-- The completed fulls of the batch (level 1, status 1, 3 or 14) on copies
-- with an extended retention rule, per rule period (0 every full, 1 hourly,
-- 2 daily, 3 weekly from Monday, 4 monthly, 5 quarterly, 6 half-yearly, 7
-- yearly; UTC): the number of the full in its period, whether it starts
-- its period within the rule's grace days after a period without a full,
-- and until when the rule keeps it (the largest time for a rule kept for ever).  Period keys number the periods of a
-- kind one after the other; 1 January 1970 was a Thursday.
CREATE TEMP VIEW "#DA_ExtendedFulls" AS
SELECT JobId, HiveCellId, AppId, CopyId, period, keptUntil, nInPeriod,
       coalesce(graceDays > 0 AND periodKey - previousKey >= 2 AND StartTime < periodStart + 86400 * graceDays, 0)
         AS byGrace
  FROM (SELECT *, row_number() OVER (PARTITION BY AppId, CopyId, period, periodKey ORDER BY StartTime, JobId)
                    AS nInPeriod,
               lag(periodKey) OVER (PARTITION BY AppId, CopyId, period ORDER BY StartTime, JobId) AS previousKey
          FROM (SELECT j.JobId, j.HiveCellId, j.AppId, j.CopyId, j.StartTime, r.period, r.graceDays,
                       CASE WHEN r.keepDays < 0 THEN 9223372036854775807 ELSE j.EndTime + 86400 * r.keepDays END
                         AS keptUntil,
                       CASE r.period WHEN 0 THEN j.JobId WHEN 1 THEN j.StartTime / 3600 WHEN 2 THEN j.StartTime / 86400
                         WHEN 3 THEN (j.StartTime / 86400 + 3) / 7 WHEN 4 THEN j.y * 12 + j.m
                         WHEN 5 THEN j.y * 4 + j.m / 3 WHEN 6 THEN j.y * 2 + j.m / 6 ELSE j.y END AS periodKey,
                       CASE r.period WHEN 0 THEN j.StartTime WHEN 1 THEN j.StartTime / 3600 * 3600
                         WHEN 2 THEN j.StartTime / 86400 * 86400
                         WHEN 3 THEN ((j.StartTime / 86400 + 3) / 7 * 7 - 3) * 86400
                         WHEN 7 THEN CAST(strftime('%s', j.StartTime, 'unixepoch', 'start of year') AS INTEGER)
                         ELSE CAST(strftime('%s', j.StartTime, 'unixepoch', 'start of month',
                                            printf('-%d months', j.m % CASE r.period WHEN 5 THEN 3 WHEN 6 THEN 6
                                                                                     ELSE 1 END)) AS INTEGER)
                       END AS periodStart
                  FROM (SELECT JobId, HiveCellId, AppId, CopyId, StartTime, EndTime,
                               CAST(strftime('%Y', StartTime, 'unixepoch') AS INTEGER) AS y,
                               CAST(strftime('%m', StartTime, 'unixepoch') AS INTEGER) - 1 AS m
                          FROM "#DA_JobCopyList" WHERE BkpLevel = 1 AND JobStatus IN (1, 3, 14)) j
                  JOIN DaCopyExtendedRetention r ON r.copyId = j.CopyId));

-- The jobs the extended and grace-extended rules keep: one row per rule,
-- with the rule's period bit (grace 1 for a grace rule), until the
-- retention flags are recomputed.
CREATE TEMP TABLE "#DA_ExtKept" (JobId INTEGER, HiveCellId INTEGER, AppId INTEGER, CopyId INTEGER, bits INTEGER,
                                 grace INTEGER);

-- The jobs that live for the link rules: kept by a rule of the batch; or,
-- outside the batch, not to be aged on some copy of the run (prune status
-- 0: retained or not decided yet); or, outside the run, not aged.
CREATE TEMP VIEW "#DA_LiveJobs" AS
SELECT JobId, HiveCellId FROM "#DA_JobCopyList" WHERE jobRetainReason <> 0
UNION ALL
SELECT a.JobId, a.HiveCellId FROM "#ArchJobCopy" a
 WHERE a.pruneStatus = 0
   AND NOT EXISTS (SELECT 1 FROM "#DA_JobCopyList" k WHERE k.JobId = a.JobId AND k.HiveCellId = a.HiveCellId)
UNION ALL
SELECT b.jobId, b.hiveCellId FROM JMBkpStats b
 WHERE b.agedTime = 0
   AND NOT EXISTS (SELECT 1 FROM "#ArchJobCopy" a WHERE a.JobId = b.jobId AND a.HiveCellId = b.hiveCellId);

SELECT 0;
