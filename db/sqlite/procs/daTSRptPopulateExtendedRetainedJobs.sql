-- daTSRptPopulateExtendedRetainedJobs(reserved): the jobs that extended
-- retention rules keep on the batch's pairs (archJobCopyExtended) go into
-- "#archJobCopyExtendedRpt" with their extended retention bits, once each;
-- those jobs of the batch get reason bit 0x80 (extended retention: the
-- extended bits say which rules) and ExtendedJob 1.  One row: 0.
INSERT INTO "#archJobCopyExtendedRpt" (AppId, CopyId, jobId, dataType, hiveCellId, extRetentionFlags)
SELECT e.AppId, e.CopyId, e.jobId, e.dataType, e.hiveCellId, e.extRetentionFlags
  FROM archJobCopyExtended e
  JOIN "#DA_AppCopyList" p ON p.AppId = e.AppId AND p.CopyId = e.CopyId
 WHERE NOT EXISTS (SELECT 1 FROM "#archJobCopyExtendedRpt" x
                    WHERE x.jobId = e.jobId AND x.hiveCellId = e.hiveCellId AND x.CopyId = e.CopyId
                      AND x.dataType = e.dataType);

UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x80, ExtendedJob = 1
 WHERE EXISTS (SELECT 1 FROM "#archJobCopyExtendedRpt" x
                WHERE x.jobId = "#DA_JobCopyList".JobId AND x.hiveCellId = "#DA_JobCopyList".HiveCellId
                  AND x.CopyId = "#DA_JobCopyList".CopyId);

SELECT 0;
