-- daTSRptApplyBasicCyclesRule(pass, reserved): the jobs of the newest
-- full-backup cycles of each subclient and copy keep reason bit 0x20, as
-- many cycles as the copy's retention cycles.  Pass 0 (among the retention
-- rules) counts the open cycle, pass 1 (after the jobs to be aged were
-- chosen) counts only closed cycles, so one cycle more is kept.  A copy that
-- keeps its jobs for ever (cycles -1) keeps every cycle.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x20
 WHERE (SELECT c.RetentionCycles FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId) < 0
    OR CycleId > (SELECT max(k.CycleId) FROM "#DA_JobCopyList" k
                   WHERE k.AppId = "#DA_JobCopyList".AppId AND k.CopyId = "#DA_JobCopyList".CopyId)
                 - (SELECT c.RetentionCycles FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId)
                 - CASE WHEN :pass = 1 THEN 1 ELSE 0 END;

SELECT 0;
