-- DaCreateTempTbl: the batch work tables of an aging chain, made anew for
-- every batch (TEMP tables named with the "#", always quoted); the cycle
-- check table of an earlier batch goes with the old ones.  One row: 0.
DROP TABLE IF EXISTS temp."#DA_AppCopyList";
DROP TABLE IF EXISTS temp."#DA_JobDataStats";
DROP TABLE IF EXISTS temp."#DA_JobCopyList";
DROP TABLE IF EXISTS temp."#DA_ReqFullCycles";
DROP TABLE IF EXISTS temp."#DA_CyclesCheck";

CREATE TEMP TABLE "#DA_JobDataStats" (
  AppId INTEGER, archGrpId INTEGER, CopyId INTEGER, JobId INTEGER, HiveCellId INTEGER, DataStatus INTEGER,
  Disabled INTEGER, ManualRet INTEGER, JobFlags INTEGER);

CREATE TEMP TABLE "#DA_JobCopyList" (
  AppId INTEGER, AppFlags INTEGER, CopyId INTEGER, FileType INTEGER, JobId INTEGER, HiveCellId INTEGER,
  StartTime INTEGER, EndTime INTEGER, BkpLevel INTEGER, JobStatus INTEGER, DataStatus INTEGER, Disabled INTEGER,
  ManualRet INTEGER, RetainForAuxCopy INTEGER, ExtendedJob INTEGER, OnLinkedSP INTEGER, fullCycleNum INTEGER,
  CycleId INTEGER, jobRetainReason INTEGER, isCWEjobValid INTEGER, JobFlags INTEGER);
CREATE INDEX "Idx_DA_JobCopyList_1" ON "#DA_JobCopyList" (AppId, CopyId);
CREATE INDEX "Idx_DA_JobCopyList_2" ON "#DA_JobCopyList" (JobId, HiveCellId, CopyId);
CREATE INDEX "Idx_DA_JobCopyList_3" ON "#DA_JobCopyList" (StartTime);
CREATE INDEX "Idx_DA_JobCopyList_4" ON "#DA_JobCopyList" (BkpLevel);

-- The identity column starts at 1 in every batch: the table is new.
CREATE TEMP TABLE "#DA_ReqFullCycles" (
  JobCopyId INTEGER PRIMARY KEY, AppId INTEGER, CopyId INTEGER, FileType INTEGER,
  HiveCellId INTEGER, JobId INTEGER, StartTime INTEGER, fullCycleNum INTEGER);

CREATE TEMP TABLE "#DA_AppCopyList" AS SELECT * FROM ArchAppCopyToBeAged WHERE 1 = 2;

SELECT 0;
