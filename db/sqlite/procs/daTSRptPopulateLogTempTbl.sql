-- daTSRptPopulateLogTempTbl(batchSize, reserved): the batch filler of the
-- log chain ("Data aging model" in db/sqlite/README.md).
--
-- Takes the pairs of "#ArchAppCopyToBeAged" not handed out yet whose kind
-- has the log bit 0x10000000, for at most batchSize subclients in subclient
-- order, marks them handed out (processed 1) as it takes them, and fills the
-- batch work tables with them and their job copies from "#ArchJobCopy", as
-- daTSRptPopulateTempTbl does.
--
-- One row: 0, the subclients taken (0 once none is left), the job copies of
-- the batch.
INSERT INTO "#DA_AppCopyList" (AppId, CopyId, AppFlags, processed)
SELECT AppId, CopyId, AppFlags, 1
  FROM "#ArchAppCopyToBeAged"
 WHERE processed = 0 AND (AppFlags & 0x10000000) <> 0
   AND AppId IN (SELECT DISTINCT AppId FROM "#ArchAppCopyToBeAged"
                  WHERE processed = 0 AND (AppFlags & 0x10000000) <> 0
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

SELECT 0, (SELECT count(DISTINCT AppId) FROM "#DA_AppCopyList"), (SELECT count(*) FROM "#DA_JobCopyList");
