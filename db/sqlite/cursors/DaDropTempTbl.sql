-- DaDropTempTbl: drops the batch work tables that exist, and the model's
-- batch pieces.  One row: 0.
DROP VIEW IF EXISTS temp."#DA_ExtendedFulls";
DROP VIEW IF EXISTS temp."#DA_LiveJobs";
DROP TABLE IF EXISTS temp."#DA_ExtKept";
DROP TABLE IF EXISTS temp."#DA_JobDataStats";
DROP TABLE IF EXISTS temp."#DA_AppCopyList";
DROP TABLE IF EXISTS temp."#DA_JobCopyList";
DROP TABLE IF EXISTS temp."#DA_ReqFullCycles";
SELECT 0;
