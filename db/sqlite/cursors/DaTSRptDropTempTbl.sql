-- DaTSRptDropTempTbl: drops the run work tables that exist; a repeated run
-- changes nothing.  "#archJobCopyExtendedRpt" and "#tmpSelectedCopies" stay
-- on the connection until the next create batch drops them.  One row: 0.
DROP VIEW IF EXISTS temp."#DA_LogChainCopies";
DROP TABLE IF EXISTS temp."#ArchAppCopyToBeAged";
DROP TABLE IF EXISTS temp."#ArchSQLJobCopyToBeRetained";
DROP TABLE IF EXISTS temp."#ArchJobCopy";
DROP TABLE IF EXISTS temp."#AppIdInfo";
DROP TABLE IF EXISTS temp."#CopyIdInfo";
DROP TABLE IF EXISTS temp."#JobVolPruneInfo";
DROP TABLE IF EXISTS temp."#JobMediaPruneInfo";
DROP TABLE IF EXISTS temp."#VolumePruneInfo";
DROP TABLE IF EXISTS temp."#ExpiredManualRetainedJob";
DROP TABLE IF EXISTS temp."#DA_RunInfo";
DROP TABLE IF EXISTS temp."#DA_PruneFailure";
DROP TABLE IF EXISTS temp."#DaJobInfoKeys";
DROP TABLE IF EXISTS temp."#DaJobInfoCounts";
SELECT 0;
