-- Data aging troubleshooting (report types 7738 and 7739): the retention
-- model of demo/schema/214_dataaging.sql over the job history of
-- 207_jobhistory.sql (jobs 3000000 + subclient * 100 + day, day 0 the build
-- day, a full backup every 7th day) and the demo tasks.  The copies age by
-- the retention their reports print (RptCopyRule, seed/216_storage_policy.sql):
--   copy 1 "Server Plan / Primary"      30 days, 2 cycles
--   copy 2 "Server Plan / Offsite Tape" 90 days, 4 cycles (fed by copy 1:
--                                       jobs not yet copied stay on copy 1)
--   copy 3 "File Archive / Primary"     365 days, 1 cycle
--   copy 5 "Database Plan / Primary"    ages by jobs (DaCopyAgingRule), 14
--                                       days (job 3000540: 90 days of its own)
--   copy 7 "Laptop Plan / Primary"      30 days, 1 cycle
--   subclient 5 (sqlprod01, SQL) kind 0x20; subclient 11 (ma02) holds the
--   deduplication-database backups (0x4000000); subclient 8 virtual server
--   (0x8000000), 14 log (0x10000000), 10 ASR (0x40000000): every chain
--   of the simulation has a batch
--   manual retention: 3000345 for ever, 3000346 until yesterday (run out),
--   3000104 until two days ago (aged since, 999_jobs_in_copies_state.sql)
--   materialization pending: 3000650 on copy 1
--   dependency: 3000304 needs 3000355 (a job continued from an old one)
--   extended retention: the fulls 3000142 and 3000149 on copy 1 (monthly)
INSERT INTO MMConfigs (name, value) VALUES ('DA_CONFIG_NUMBER_OF_APPID_TO_LOOP', 5);

INSERT INTO DaCopyAgingRule (copyId, agingRuleFlags) VALUES (5, 1);

INSERT INTO DaAppKind (appId, appFlags) VALUES
 (5, 32), (11, 67108864), (8, 134217728), (14, 268435456), (10, 1073741824);

INSERT INTO DaManualRetention (jobId, hiveCellId, copyId, retainUntil)
SELECT 3000345, 2, 1, 0
UNION ALL
SELECT 3000346, 2, 1, t - 86400 FROM RptJhSeedTime
UNION ALL
SELECT 3000104, 2, 1, t - 2 * 86400 FROM RptJhSeedTime;

INSERT INTO DaMaterializationPending (jobId, hiveCellId, copyId) VALUES (3000650, 2, 1);

-- A job's own retention days on a copy (-1: kept without limit): 3000540
-- on Database Plan / Primary, and 3000302 on Server Plan / Primary, whose
-- backup job summary row reads its retention of 2147483647 days.
INSERT INTO DaJobRetentionDays (jobId, hiveCellId, copyId, retentionDays) VALUES (3000540, 2, 5, 90), (3000302, 2, 1, -1);

INSERT INTO DaJobDependency (jobId, hiveCellId, dependsOnJobId) VALUES (3000304, 2, 3000355);

INSERT INTO archJobCopyExtended (AppId, CopyId, jobId, dataType, hiveCellId, extRetentionFlags) VALUES
 (1, 1, 3000142, 1, 2, 8),
 (1, 1, 3000149, 1, 2, 8);

-- Demo tasks (see demo/README.md): 77381 and 77391 the same report as types
-- 7738 and 7739 in HTML; 77392 comma-separated text, one file per section,
-- aging as of 30 days from now, policies 9 and 3; 77393 HTML with the job
-- rows grouped by client (policy 2's primary copy, whose jobs the last copy
-- of the report holds): the job table and no media sections.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77381, 'Data aging troubleshooting (7738, HTML)', 7738, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7738" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/><dataAgingOptions option1="0" option3="1" option5="1"/></reportOption></reportJobOption><commonOption description="Data aging troubleshooting (7738, HTML)"/></TMMsg_JobOption>', 0),
 (77391, 'Data aging troubleshooting (7739, HTML)', 7739, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7739" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/><dataAgingOptions option1="0" option3="1" option5="1"/></reportOption></reportJobOption><commonOption description="Data aging troubleshooting (7739, HTML)"/></TMMsg_JobOption>', 0),
 (77392, 'Data aging troubleshooting (7739, CSV, one file per section)', 7739, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7739" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><storagePolicyCopyList storagePolicyId="9"/><storagePolicyCopyList storagePolicyId="3"/><dataAgingOptions option1="30" option3="1" option5="1"/></reportOption></reportJobOption><commonOption description="Data aging troubleshooting (7739, CSV, one file per section)"/></TMMsg_JobOption>', 0),
 (77393, 'Data aging troubleshooting (7739, HTML, jobs grouped by client)', 7739, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7739" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList storagePolicyId="2" copyId="3"/><jobSelectionOptions groupBy="2"/><dataAgingOptions option1="0" option3="1" option5="1"/></reportOption></reportJobOption><commonOption description="Data aging troubleshooting (7739, HTML, jobs grouped by client)"/></TMMsg_JobOption>', 0);
