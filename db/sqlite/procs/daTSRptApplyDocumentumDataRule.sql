-- daTSRptApplyDocumentumDataRule(reserved, agingAsOfDays): a docbase's
-- content and metadata are restored together from one full-backup cycle:
-- the jobs of a Documentum subclient (kind 0x400000) from the newest full
-- that started by the aging-as-of day (the run's moment plus agingAsOfDays days) on keep
-- reason bit 0x4000000 on their copy.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x4000000
 WHERE (AppFlags & 0x400000) <> 0
   AND CycleId >= (SELECT max(k.CycleId) FROM "#DA_JobCopyList" k
                    WHERE k.AppId = "#DA_JobCopyList".AppId AND k.CopyId = "#DA_JobCopyList".CopyId
                      AND k.BkpLevel = 1 AND k.JobStatus IN (1, 3, 14)
                      AND k.StartTime <= (SELECT runTime FROM "#DA_RunInfo") + 86400 * :agingAsOfDays);

SELECT 0;
