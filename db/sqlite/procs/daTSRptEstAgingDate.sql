-- daTSRptEstAgingDate(reserved): the last step of the simulation writes
-- every job copy's estimated aging date into "#ArchJobCopy"
-- (estimatedAgingDate, Unix time):
--   0 for a job copy to be aged (pruneStatus 1);
--   -1 when one of its reasons never lapses by a date (it waits for later
--   backups, copies or jobs: every bit but those below), or a manual
--   retention or reference without end holds it, or its days are for ever
--   (-1, a copy that keeps its jobs for ever), or an extended rule whose
--   bits it carries keeps it for ever;
--   else the latest date at which one of its dated reasons lapses: manual
--   retention (its end), days (0x10) and job-based retention (0x2000) (end
--   plus its retention days), extended retention (0x80: end plus the
--   longest keepDays of the copy's rules whose bits it carries),
--   compliance (end plus the lock's days), reference copy (the reference's
--   end), subclient days (end plus the subclient's days).
-- One row: 0.
UPDATE "#ArchJobCopy" SET estimatedAgingDate = CASE
  WHEN pruneStatus = 1 THEN 0
  WHEN (jobRetainReason & ~(0x2 | 0x10 | 0x80 | 0x2000 | 0x100000 | 0x200000 | 0x8000000)) <> 0 THEN -1
  WHEN (jobRetainReason & (0x10 | 0x2000)) <> 0 AND retentionDays < 0 THEN -1
  WHEN (jobRetainReason & 0x2) <> 0
       AND coalesce((SELECT m.retainUntil FROM DaManualRetention m
                      WHERE m.jobId = "#ArchJobCopy".JobId AND m.hiveCellId = "#ArchJobCopy".HiveCellId
                        AND m.copyId = "#ArchJobCopy".CopyId), 0) = 0 THEN -1
  WHEN (jobRetainReason & 0x200000) <> 0
       AND coalesce((SELECT r.referencedUntil FROM DaReferenceCopy r
                      WHERE r.jobId = "#ArchJobCopy".JobId AND r.hiveCellId = "#ArchJobCopy".HiveCellId
                        AND r.copyId = "#ArchJobCopy".CopyId), 0) = 0 THEN -1
  WHEN (jobRetainReason & 0x80) <> 0
       AND coalesce((SELECT min(e.keepDays) FROM DaCopyExtendedRetention e
                      WHERE e.copyId = "#ArchJobCopy".CopyId
                        AND (extRetentionFlags & CASE e.period WHEN 0 THEN 0x2 WHEN 1 THEN 0x40000 WHEN 2 THEN 0x80000
                                                 WHEN 3 THEN 0x4 WHEN 4 THEN 0x8 WHEN 5 THEN 0x10 WHEN 6 THEN 0x20
                                                 ELSE 0x40 END) <> 0), -1) < 0 THEN -1
  ELSE max(
    CASE WHEN (jobRetainReason & 0x2) <> 0
         THEN (SELECT m.retainUntil FROM DaManualRetention m
                WHERE m.jobId = "#ArchJobCopy".JobId AND m.hiveCellId = "#ArchJobCopy".HiveCellId
                  AND m.copyId = "#ArchJobCopy".CopyId) ELSE 0 END,
    CASE WHEN (jobRetainReason & (0x10 | 0x2000)) <> 0 THEN EndTime + 86400 * retentionDays ELSE 0 END,
    CASE WHEN (jobRetainReason & 0x80) <> 0
         THEN EndTime + 86400 * (SELECT max(e.keepDays) FROM DaCopyExtendedRetention e
                                  WHERE e.copyId = "#ArchJobCopy".CopyId
                                    AND (extRetentionFlags & CASE e.period WHEN 0 THEN 0x2 WHEN 1 THEN 0x40000
                                                             WHEN 2 THEN 0x80000 WHEN 3 THEN 0x4 WHEN 4 THEN 0x8
                                                             WHEN 5 THEN 0x10 WHEN 6 THEN 0x20 ELSE 0x40 END) <> 0)
         ELSE 0 END,
    CASE WHEN (jobRetainReason & 0x100000) <> 0
         THEN EndTime + 86400 * coalesce((SELECT c.lockDays FROM DaComplianceLock c
                                            WHERE c.copyId = "#ArchJobCopy".CopyId), 0) ELSE 0 END,
    CASE WHEN (jobRetainReason & 0x200000) <> 0
         THEN (SELECT r.referencedUntil FROM DaReferenceCopy r
                WHERE r.jobId = "#ArchJobCopy".JobId AND r.hiveCellId = "#ArchJobCopy".HiveCellId
                  AND r.copyId = "#ArchJobCopy".CopyId) ELSE 0 END,
    CASE WHEN (jobRetainReason & 0x8000000) <> 0
         THEN EndTime + 86400 * coalesce((SELECT s.retentionDays FROM DaSubclientRetention s
                                            WHERE s.appId = "#ArchJobCopy".AppId), 0) ELSE 0 END)
  END;

SELECT 0;
