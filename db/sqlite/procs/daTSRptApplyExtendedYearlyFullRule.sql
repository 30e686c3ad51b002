-- daTSRptApplyExtendedYearlyFullRule(agingAsOfDays, reserved): the extended retention
-- of period 7 ("Data aging model" in db/sqlite/README.md).  On a copy with
-- a DaCopyExtendedRetention row of the period, the first full backup of each year of
-- each subclient in the batch stays while it ended less than the row's
-- keepDays before the aging-as-of day (the run's moment plus agingAsOfDays days): it goes
-- into "#DA_ExtKept" with extended retention bit 0x40, and the retention
-- flags step keeps it with reason bit 0x80.  One row: 0.
INSERT INTO "#DA_ExtKept" (JobId, HiveCellId, AppId, CopyId, bits, grace)
SELECT JobId, HiveCellId, AppId, CopyId, 0x40, 0 FROM "#DA_ExtendedFulls"
 WHERE period = 7 AND nInPeriod = 1 AND keptUntil > (SELECT runTime FROM "#DA_RunInfo") + 86400 * :agingAsOfDays;

SELECT 0;
