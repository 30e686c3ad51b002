-- daTSRptApplyASRBasicCyclesRule(pass, reserved): the jobs of the newest
-- full-backup cycles of each ASR subclient (kind 0x40000000) and copy keep
-- reason bit 0x4 (rebuilding the system), as many cycles as the copy's
-- retention cycles, so that a system can be rebuilt from each of them.
-- Pass 0 counts the open cycle, pass 1 (after the jobs to be aged were
-- chosen) only closed cycles, one cycle more.  A copy that keeps its jobs
-- for ever (cycles -1) keeps every cycle.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x4
 WHERE (AppFlags & 0x40000000) <> 0
   AND ((SELECT c.RetentionCycles FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId) < 0
        OR CycleId > (SELECT max(k.CycleId) FROM "#DA_JobCopyList" k
                       WHERE k.AppId = "#DA_JobCopyList".AppId AND k.CopyId = "#DA_JobCopyList".CopyId)
                     - (SELECT c.RetentionCycles FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId)
                     - CASE WHEN :pass = 1 THEN 1 ELSE 0 END);

SELECT 0;
