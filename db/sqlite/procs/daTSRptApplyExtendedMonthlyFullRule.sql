-- daTSRptApplyExtendedMonthlyFullRule: a step of the data aging simulation whose model is
-- not built yet ("Data aging model" in db/sqlite/README.md): it changes
-- nothing.  One row: 0.
SELECT 0;
