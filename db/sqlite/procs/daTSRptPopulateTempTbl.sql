-- daTSRptPopulateTempTbl(batchSize, kindSelector, flag): the batch filler of
-- the aging chains ("Data aging model" in db/sqlite/README.md).
--
-- Takes the pairs of "#ArchAppCopyToBeAged" not handed out yet whose kind
-- matches the selector (0: none of the chain kinds 0x20, 0x400000,
-- 0x2000000, 0x4000000, 0x8000000, 0x10000000 (log), 0x40000000 (ASR),
-- 0x80000000 is set; otherwise the
-- selector's bits), for at most batchSize subclients in subclient order,
-- marks them handed out and fills the batch work tables with them and their
-- job copies from "#ArchJobCopy": "#DA_AppCopyList", "#DA_JobCopyList" (no
-- reason bit set yet), "#DA_JobDataStats" and the completed full backups in
-- "#DA_ReqFullCycles".  The selector is a 64-bit value (0x80000000 is
-- positive).  The flag (1 from every chain) asks for the data jobs, the
-- only ones the model has.
--
-- One row: 0, the subclients taken (0 once none of the kind is left), the
-- job copies of the batch.
INSERT INTO "#DA_AppCopyList" (AppId, CopyId, AppFlags, processed)
SELECT AppId, CopyId, AppFlags, 1
  FROM "#ArchAppCopyToBeAged"
 WHERE processed = 0
   AND CASE WHEN :kindSelector = 0 THEN (AppFlags & 0xDE400020) = 0 ELSE (AppFlags & :kindSelector) <> 0 END
   AND AppId IN (SELECT DISTINCT AppId FROM "#ArchAppCopyToBeAged"
                  WHERE processed = 0
                    AND CASE WHEN :kindSelector = 0 THEN (AppFlags & 0xDE400020) = 0
                             ELSE (AppFlags & :kindSelector) <> 0 END
                  ORDER BY AppId LIMIT max(:batchSize, 0));

UPDATE "#ArchAppCopyToBeAged" SET processed = 1
 WHERE (AppId, CopyId) IN (SELECT AppId, CopyId FROM "#DA_AppCopyList");

INSERT INTO "#DA_JobCopyList" (AppId, AppFlags, CopyId, FileType, JobId, HiveCellId, StartTime, EndTime, BkpLevel,
  JobStatus, DataStatus, Disabled, ManualRet, RetainForAuxCopy, ExtendedJob, OnLinkedSP, fullCycleNum, CycleId,
  jobRetainReason, isCWEjobValid, JobFlags)
SELECT j.AppId, j.AppFlags, j.CopyId, j.FileType, j.JobId, j.HiveCellId, j.StartTime, j.EndTime, j.BkpLevel,
       j.JobStatus, j.DataStatus, j.Disabled, j.ManualRet, j.RetainForAuxCopy, j.ExtendedJob, j.OnLinkedSP,
       j.fullCycleNum, j.CycleId, 0, 1, j.JobFlags
  FROM "#ArchJobCopy" j
  JOIN "#DA_AppCopyList" l ON l.AppId = j.AppId AND l.CopyId = j.CopyId;

INSERT INTO "#DA_JobDataStats" (AppId, archGrpId, CopyId, JobId, HiveCellId, DataStatus, Disabled, ManualRet, JobFlags)
SELECT j.AppId, c.PolicyId, j.CopyId, j.JobId, j.HiveCellId, j.DataStatus, j.Disabled, j.ManualRet, j.JobFlags
  FROM "#DA_JobCopyList" j
  JOIN "#CopyIdInfo" c ON c.CopyId = j.CopyId;

INSERT INTO "#DA_ReqFullCycles" (AppId, CopyId, FileType, HiveCellId, JobId, StartTime, fullCycleNum)
SELECT AppId, CopyId, FileType, HiveCellId, JobId, StartTime, fullCycleNum
  FROM "#DA_JobCopyList"
 WHERE BkpLevel = 1 AND JobStatus IN (1, 3, 14)
 ORDER BY AppId, CopyId, StartTime;

SELECT 0, (SELECT count(DISTINCT AppId) FROM "#DA_AppCopyList"), (SELECT count(*) FROM "#DA_JobCopyList");
