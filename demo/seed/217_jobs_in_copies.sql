-- Jobs in storage policy copies (7796): jobs on the copies of policies 2-9.
-- Policy 9 (Server Plan): primary copy 1 (source of copy 2 "Offsite Tape"), jobs verified,
-- marked, aged (agedTime 1: data aging aged the job copy; when, follows from
-- its retain time in 999_jobs_in_copies_state.sql), with notes and symbols; policy 2: primary copy 3 and the
-- silo copy 4 with its volumes; policy 3: copy 5 (copy 6 is a snapshot
-- copy, type 5, never listed); policy 4 (extended retention, type 2):
-- copies 7 and 11; policy 6: a job of the remote domain 5; policies 7
-- (hidden: copy 9) and 8: no job, as no subclient keeps its data there (a
-- job is on the copies of its own subclient's policy only).  The silo volumes of copy 4 are the media its
-- jobs are on (RptJhJobMedia: CLOUD_C01).  Each job here completed (status
-- 1, or 3 for 3000103, completed with errors): a copy holds no failed,
-- killed or running job.  The sizes of a job copy that holds its job's data
-- (dataState 100) follow from the job history (999_jobs_in_copies_history.sql).
-- Their retain times, auxiliary-copy states and destination copies follow
-- from the copies' retention and from the job copies on the other copies
-- (999_jobs_in_copies_state.sql); when a job was copied to a secondary copy
-- (copyTime) from the auxiliary copy jobs of that copy
-- (999_jobs_in_copies_history.sql).  A job a copy does not take has no row
-- there: a selective copy (Offsite Tape, Laptop Secondary) takes the fulls
-- its rule selects (999_jobs_in_copies_history.sql), so its rows here are
-- such fulls (Offsite Tape: this week's fulls of mgmtsrv01, copied, of
-- sqlprod01, pending, and of web02, being copied).  The
-- deduplication store of a job copy is the store table's store that took
-- its data (999_jobs_in_copies_state.sql), read by id; the silo copy 4
-- names its cloud store, which the store table does not hold.
INSERT INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState, verifyStatus, verifyTime, agedTime,
  copyTime, marker, jobFlags, attributes, note, sizeOnMedia, transferred, storeName) VALUES
 (3000100, 2, 1, 100, 5, 1797130000, 0, 0, 0, 0, 0, '', 412001842, 614001842, ''),
 (3000101, 2, 1, 100, 0, 0, 0, 0, 1, 0, 16, 'Kept for the <audit> & review', 418864108, 618864108, ''),
 (3000102, 2, 1, 100, 4, 1797040000, 0, 0, 0, 0, 2, '', 423726374, 623726374, ''),
 (3000103, 2, 1, 100, 0, 0, 0, 0, 0, 0, 10, '', 0, 628588640, ''),
 (3000104, 2, 1, 100, 0, 0, 1, 0, 0, 2, 0, '', 433450906, 633450906, ''),
 (3000100, 2, 2, 100, 3, 1797135000, 0, 0, 0, 0, 8, 'Copied on the second run', 614001842, 614001842, ''),
 (3000600, 2, 2, 1000, 0, 0, 0, 0, 0, 0, 0, 'Waiting for a drive <LTO-7> & a slot', 0, 0, ''),
 (3000900, 2, 2, 102, 0, 0, 0, 0, 0, 0, 4, '', 0, 0, ''),
 (3000400, 2, 3, 100, 0, 0, 0, 0, 0, 0, 0, '', 300000000, 500000000, ''),
 (3000401, 2, 3, 100, 5, 1797100000, 0, 0, 0, 0, 0, '', 310000000, 510000000, ''),
 (3000700, 2, 3, 100, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, ''),
 (3000400, 2, 4, 100, 0, 0, 0, 0, 0, 0, 2, '', 250000000, 0, 'Cloud Store <1>'),
 (3000401, 2, 4, 100, 0, 0, 0, 0, 0, 0, 0, '', 255000000, 0, 'Cloud Store <1>'),
 (3000521, 2, 5, 100, 0, 0, 0, 0, 0, 0, 0, '', 800000000, 900000000, ''),
 (3000501, 2, 5, 100, 0, 0, 0, 0, 0, 0, 4, '', 810000000, 910000000, ''),
 (3000521, 2, 6, 100, 0, 0, 0, 0, 0, 0, 4, '', 0, 0, ''),
 (3001200, 2, 7, 100, 0, 0, 0, 0, 0, 0, 1, 'Kept for the year-end rule', 200000000, 300000000, ''),
 (3001201, 2, 7, 100, 5, 1797150000, 0, 0, 1, 0, 1, '', 210000000, 310000000, ''),
 (3001200, 2, 11, 100, 0, 0, 0, 0, 0, 0, 1, 'Extended by the year-end rule', 200000000, 0, ''),
 (3001300, 2, 7, 100, 0, 0, 0, 0, 0, 0, 1, '', 220000000, 320000000, ''),
 (3001700, 5, 8, 100, 5, 1797155000, 0, 0, 0, 0, 16, '', 100000000, 150000000, '');

INSERT INTO RptJcVerification (jobId, hiveCellId, copyId, verifyTime, verifyStatus) VALUES
 (3000100, 2, 1, 1797128000, 4),
 (3000100, 2, 1, 1797130000, 5);

-- The media of the jobs on the extended-retention copy 7 are its own disk
-- volume's, as of every job of the history on a copy
-- (999_jobs_in_copies_history.sql).

-- The auxiliary-copy throughput samples; the last auxiliary copy jobs are
-- those of the job history (the weekly runs of Offsite Tape and Laptop
-- Secondary on the history's day, 295_aux_copy_jobs.sql; 3200009 of File
-- Archive, running, 207_jobhistory.sql).
INSERT INTO RptJcAuxCopy (copyId, bytesSample, secondsSample) VALUES
 (2, 1073741824, 3600),
 (4, 536870912, 1800),
 (11, 0, 0);

-- Tasks: 77961 HTML, every policy, jobs per policy and media; 77962
-- comma-separated, one file per section (the jobs per policy too, so that
-- every section has its file); 77963 the summary only; 77964 a
-- selection of policy 9 and its copy 2; 77965 the report reader mlee, who
-- may see no storage policy.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77961, 'Jobs in storage policy copies (HTML)', 7796, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7796" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/><copyJobsOptions sizeUnit="1"/></reportOption></reportJobOption><commonOption description="Jobs in every storage policy copy, with jobs per policy"/></TMMsg_JobOption>', 0),
 (77962, 'Jobs in storage policy copies (CSV, one file per section)', 7796, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7796" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/></reportOption></reportJobOption><commonOption description="Jobs in storage policy copies, comma-separated, one file per section"/></TMMsg_JobOption>', 0),
 (77963, 'Jobs in storage policy copies (summary only)', 7796, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7796" userId="1" summaryOnly="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/></reportOption></reportJobOption><commonOption description="Copy summary only"/></TMMsg_JobOption>', 0),
 (77964, 'Jobs in storage policy copies (one policy and one copy)', 7796, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7796" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList storagePolicyId="9"/><storagePolicyCopyList storagePolicyId="9" copyId="2"/></reportOption></reportJobOption><commonOption description="Server Plan whole and its copy 2"/></TMMsg_JobOption>', 0),
 (77965, 'Jobs in storage policy copies for a report reader', 7796, 1, 3, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7796" userId="3"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/></reportOption></reportJobOption><commonOption description="Jobs in storage policy copies for a user who may see no policy"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
 (77961, 3, 33619968),
 (77962, 3, 33619968);
