-- daTsRptAgeSpoolCopies(reserved): the jobs of spool copies, before any
-- chain.  A spool copy keeps nothing of its own (its rule in "RptCopyRule"
-- has no days and no cycles: both 0 in "#CopyIdInfo"): a job on it is to be aged
-- (pruneStatus 1) once every active secondary copy (type 2, not switched
-- off) fed by it has copied it, and kept with reason bit 0x200 and
-- RetainForAuxCopy 1 until then.  The pairs of spool copies are then
-- recorded as processed (2), so that no chain takes them.  One row: 0.
UPDATE "#ArchJobCopy"
   SET pruneStatus = CASE WHEN w.waiting THEN 0 ELSE 1 END,
       jobRetainReason = CASE WHEN w.waiting THEN jobRetainReason | 0x200 ELSE jobRetainReason END,
       RetainForAuxCopy = CASE WHEN w.waiting THEN 1 ELSE RetainForAuxCopy END
  FROM (SELECT j.rowid AS rid,
               EXISTS (SELECT 1
                         FROM archGroupCopy src
                         JOIN archGroupCopy s ON s.archGroupId = src.archGroupId AND s.id <> src.id
                        WHERE src.id = j.CopyId
                          AND s.type = 2 AND s.isActive = 1 AND s.origHChiveCellID = 2
                          AND (s.sourceCopyId = src.id OR (s.sourceCopyId = 0 AND src.copy = 1))
                          AND NOT EXISTS (SELECT 1 FROM RptStCopyDisabled d WHERE d.copyId = s.id)
                          AND NOT EXISTS (SELECT 1 FROM RptStJobCopy x
                                           WHERE x.jobId = j.JobId AND x.copyId = s.id AND x.copyStatus = 100))
                 AS waiting
          FROM "#ArchJobCopy" j
          JOIN "#CopyIdInfo" c ON c.CopyId = j.CopyId
         WHERE c.RetentionDays = 0 AND c.RetentionCycles = 0) w
 WHERE "#ArchJobCopy".rowid = w.rid;

UPDATE "#ArchAppCopyToBeAged" SET processed = 2
 WHERE processed = 0
   AND CopyId IN (SELECT CopyId FROM "#CopyIdInfo" WHERE RetentionDays = 0 AND RetentionCycles = 0);

SELECT 0;
