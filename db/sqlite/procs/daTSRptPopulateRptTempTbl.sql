-- daTSRptPopulateRptTempTbl(agingAsOfDays): fills the run work tables from
-- the pairs of "#ArchAppCopyToBeAged" ("Data aging model" in
-- db/sqlite/README.md): the subclients ("#AppIdInfo"), the copies with their
-- basic retention ("#CopyIdInfo") and one row per job and copy
-- ("#ArchJobCopy").
--
-- A copy's basic retention is its rule in RptCopyRule, the one the reports
-- print (RptGetCopyRetention): its days and cycles; -1 for both when the
-- rule keeps the jobs for ever (days or cycles -1, flag 0x04 infinite
-- retention, flag 0x08 data aging off); 30 days and 2 cycles without a
-- rule.  Its aging rule (by jobs) is DaCopyAgingRule's.
--
-- The jobs of a pair: the backup jobs of the subclient in the local domain
-- that the job-copy facts (RptJcJobCopy) put on the copy and that were not
-- aged (neither the job nor its copy row), the jobs the copy table of jobs
-- in copies counts on it (rptGetDataOnCopySummary): on the policy's default
-- copy a row in state 100 or above, on another copy a row with a copy time.
-- The job history's failed and killed jobs kept no data and are on no copy.
-- The cycle of a job
-- (fullCycleNum, CycleId) is the number of completed full backups (level 1,
-- status 1, 3 or 14) of its subclient up to and including it.  ManualRet is 1
-- while a manual retention holds (DaManualRetention: for ever, or until a
-- time after the aging-as-of time).  retentionDays: the job's own days (DaJobRetentionDays), else
-- the copy's.  The run's moment (now, read here once) and its aging-as-of
-- time (that moment plus agingAsOfDays days) go into "#DA_RunInfo": every
-- rule compares with them, ManualRet below included (a retention that
-- ends before the aging-as-of time no longer holds then).  One row: 0.
DELETE FROM "#DA_RunInfo";
INSERT INTO "#DA_RunInfo" (runTime, asOfTime)
SELECT t, t + 86400 * :agingAsOfDays FROM (SELECT CAST(strftime('%s', 'now') AS INTEGER) AS t);

DELETE FROM "#AppIdInfo";
INSERT INTO "#AppIdInfo" (AppId, SubclientName, AppType, AppTypeName, ClientId, ClientName, instanceId,
                          InstanceName, backupSetId, BackupSetName, ClientDisplayName)
SELECT a.id, a.subclientName, a.appTypeId, coalesce(t.name, ''), c.id, c.name, a.instance, coalesce(i.name, ''),
       a.backupSet, coalesce(b.name, ''), coalesce(nullif(c.displayName, ''), c.name)
  FROM APP_Application a
  JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN APP_BackupSetName b ON b.id = a.backupSet
 WHERE a.id IN (SELECT AppId FROM "#ArchAppCopyToBeAged");

DELETE FROM "#CopyIdInfo";
INSERT INTO "#CopyIdInfo" (PolicyId, PrimaryCopyId, CopyId, CopyType, RetentionCycles, RetentionDays, PolicyName,
                           CopyName, AgingRuleFlags, isActive)
SELECT g.id, coalesce((SELECT p.id FROM archGroupCopy p WHERE p.archGroupId = g.id AND p.copy = 1), 0), c.id,
       c.type,
       CASE WHEN r.copyId IS NULL THEN 2
            WHEN r.retentionDays = -1 OR r.retentionCycles = -1 OR (r.flags & 0x0C) <> 0 THEN -1
            ELSE r.retentionCycles END,
       CASE WHEN r.copyId IS NULL THEN 30
            WHEN r.retentionDays = -1 OR r.retentionCycles = -1 OR (r.flags & 0x0C) <> 0 THEN -1
            ELSE r.retentionDays END,
       g.name, c.name, coalesce(a.agingRuleFlags, 0), c.isActive
  FROM archGroupCopy c
  JOIN archGroup g ON g.id = c.archGroupId
  LEFT JOIN RptCopyRule r ON r.copyId = c.id
  LEFT JOIN DaCopyAgingRule a ON a.copyId = c.id
 WHERE c.id IN (SELECT CopyId FROM "#ArchAppCopyToBeAged");

DELETE FROM "#ArchJobCopy";
WITH jobs AS (
  SELECT j.jobId, j.hiveCellId, j.appId, j.servStartDate, j.servEndDate, j.bkpLevel, j.status, j.dataStatus,
         j.bkpattributes, j.cycleSequence,
         sum(CASE WHEN j.bkpLevel = 1 AND j.status IN (1, 3, 14) THEN 1 ELSE 0 END)
           OVER (PARTITION BY j.appId ORDER BY j.servStartDate, j.jobId) AS cycle
    FROM JMBkpStats j
   WHERE j.hiveCellId = 2 AND j.status <> 0 AND j.agedTime = 0
     AND j.appId IN (SELECT AppId FROM "#ArchAppCopyToBeAged")
)
INSERT INTO "#ArchJobCopy" (pruneStatus, AppId, AppFlags, CopyId, FileType, JobId, HiveCellId, HiveCellName,
  StartTime, EndTime, BkpLevel, JobStatus, DataStatus, Disabled, ManualRet, RetainForAuxCopy, ExtendedJob,
  OnLinkedSP, fullCycleNum, cyclesequence, CycleId, extRetentionFlags, jobRetainReason, retentionDays,
  estimatedAgingDate, BkpAttributes, JobFlags, AppFlagsExt, oldestJobId, TimeZoneToHonor, retainedByJobIds)
SELECT 0, p.AppId, p.AppFlags, p.CopyId, 1, jb.jobId, jb.hiveCellId,
       coalesce((SELECT h.aliasName FROM APP_HiveCell h WHERE h.id = jb.hiveCellId), ''),
       jb.servStartDate, jb.servEndDate, jb.bkpLevel, jb.status, jb.dataStatus, 0,
       CASE WHEN m.jobId IS NOT NULL AND (m.retainUntil = 0 OR m.retainUntil > (SELECT asOfTime FROM "#DA_RunInfo"))
            THEN 1 ELSE 0 END,
       0, 0, 0, jb.cycle, jb.cycleSequence, jb.cycle, 0, 0, coalesce(d.retentionDays, ci.RetentionDays), 0,
       jb.bkpattributes, 0, 0, 0, '', ''
  FROM "#ArchAppCopyToBeAged" p
  JOIN jobs jb ON jb.appId = p.AppId
  JOIN "#CopyIdInfo" ci ON ci.CopyId = p.CopyId
  LEFT JOIN DaManualRetention m ON m.jobId = jb.jobId AND m.hiveCellId = jb.hiveCellId AND m.copyId = p.CopyId
  LEFT JOIN DaJobRetentionDays d ON d.jobId = jb.jobId AND d.hiveCellId = jb.hiveCellId AND d.copyId = p.CopyId
 WHERE EXISTS (SELECT 1 FROM RptJcJobCopy x JOIN archGroup g ON g.id = ci.PolicyId
                WHERE x.jobId = jb.jobId AND x.hiveCellId = jb.hiveCellId AND x.copyId = p.CopyId
                  AND x.agedTime = 0
                  AND CASE WHEN x.copyId = g.defaultCopy THEN x.dataState >= 100 ELSE x.copyTime > 0 END);

SELECT 0;
