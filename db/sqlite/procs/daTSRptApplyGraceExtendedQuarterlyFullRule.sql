-- daTSRptApplyGraceExtendedQuarterlyFullRule(agingAsOfDays, reserved): the grace
-- extended retention of period 5 ("Data aging model" in db/sqlite/README.md).
-- On a copy whose DaCopyExtendedRetention row of the period has grace days,
-- a period without a full backup of its own takes the first full of the
-- period after it when that full started within the grace days of its own
-- period's start; it stays while it ended less than keepDays before the
-- aging-as-of day (the run's moment plus agingAsOfDays days): it goes into "#DA_ExtKept"
-- with extended retention bit 0x10 as a grace rule (the retention flags
-- step adds 0x80 and 0x2000000) and is kept with reason bit 0x80.  One
-- row: 0.
INSERT INTO "#DA_ExtKept" (JobId, HiveCellId, AppId, CopyId, bits, grace)
SELECT JobId, HiveCellId, AppId, CopyId, 0x10, 1 FROM "#DA_ExtendedFulls"
 WHERE period = 5 AND byGrace AND keptUntil > (SELECT runTime FROM "#DA_RunInfo") + 86400 * :agingAsOfDays;

SELECT 0;
