-- DaDropTempTbl: drops the batch work tables that exist.  One row: 0.
DROP TABLE IF EXISTS temp."#DA_JobDataStats";
DROP TABLE IF EXISTS temp."#DA_AppCopyList";
DROP TABLE IF EXISTS temp."#DA_JobCopyList";
DROP TABLE IF EXISTS temp."#DA_ReqFullCycles";
SELECT 0;
