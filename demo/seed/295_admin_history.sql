-- The administrative job history's demo tasks (report type x 10 + n; the jobs
-- that run them carry the task id as their job id) and their administrative
-- jobs (33000000 + report type x 10 + n), with the rows their cells read:
-- data-aging options, job options of the virtual-machine jobs, an allocation
-- policy.  Flag words (TM_TaskBitOptions, set 3): 0x40000 failure reason,
-- 0x4000 events, 0x20000000 user, 0x8000000000000 job description; 7746 also
-- 0x1000000000 and 0x20000 (information-management files), 7787 0x200000000
-- and 0x20000 (item links), 7741 0x2000000000 (throughput in MB/s).
--
-- The jobs ran in the week before the demo's day (RptJhSeedTime), on the
-- domain's policies, copies, libraries, media agents and stores, named by
-- their ids (the body of RptAdminHistoryInfo reads the names; a policy by
-- its copy where the job names one).  The auxiliary copies of task 77411
-- are those of the job history, 3200001 (Server Plan / Offsite Tape) and
-- the running 3200009 (File Archive / Cloud Silo): their rows here hold only
-- what this report adds (parent job; the media used follow from what they
-- copied), the rest is read from the job history (RptJhAdminJob,
-- 207_jobhistory.sql); so are those of tasks 77751 and 77861
-- (295_aux_copy_jobs.sql).
--
-- A job one of whose parts failed completed with errors (status 3), never
-- without: an update of a client (296_admin_history_part2.sql), a monitored
-- client, its task on a mount path, a medium it did not export, a file a
-- compliance phase failed, an item content indexing failed (the demo
-- spool's counts/33077871.txt).  The phases a compliance job's information times
-- ran while the job ran.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77241, 'Software update jobs', 7724, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7724" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Software update jobs"/></TMMsg_JobOption>', 0),
  (77361, 'Media refresh jobs', 7736, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7736" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Media refresh jobs"/></TMMsg_JobOption>', 0),
  (77411, 'Auxiliary copy jobs', 7741, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7741" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Auxiliary copy jobs"/></TMMsg_JobOption>', 0),
  (77421, 'Mount path jobs', 7742, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7742" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Mount path jobs"/></TMMsg_JobOption>', 0),
  (77431, 'Report jobs', 7743, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7743" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Report jobs"/></TMMsg_JobOption>', 0),
  (77461, 'Compliance jobs', 7746, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7746" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Compliance jobs"/></TMMsg_JobOption>', 0),
  (77511, 'Catalog dump jobs', 7751, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7751" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Catalog dump jobs"/></TMMsg_JobOption>', 0),
  (77521, 'Restore dump jobs', 7752, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7752" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Restore dump jobs"/></TMMsg_JobOption>', 0),
  (77571, 'Erase jobs', 7757, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7757" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column11="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Erase jobs"/></TMMsg_JobOption>', 0),
  (77621, 'Storage policy jobs', 7762, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7762" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Storage policy jobs"/></TMMsg_JobOption>', 0),
  (77711, 'Install jobs', 7771, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7771" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Install jobs"/></TMMsg_JobOption>', 0),
  (77751, 'Auxiliary copy by storage policy', 7775, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7775" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Auxiliary copy by storage policy"/></TMMsg_JobOption>', 0),
  (77821, 'Export jobs', 7782, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7782" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Export jobs"/></TMMsg_JobOption>', 0),
  (77831, 'Download jobs', 7783, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7783" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Download jobs"/></TMMsg_JobOption>', 0),
  (77851, 'Data aging jobs', 7785, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7785" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Data aging jobs"/></TMMsg_JobOption>', 0),
  (77861, 'Replication difference jobs', 7786, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7786" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Replication difference jobs"/></TMMsg_JobOption>', 0),
  (77871, 'Content indexing jobs', 7787, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7787" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Content indexing jobs"/></TMMsg_JobOption>', 0),
  (77901, 'Database jobs', 7790, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7790" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Database jobs"/></TMMsg_JobOption>', 0),
  (77941, 'Deduplication jobs', 7794, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7794" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Deduplication jobs"/></TMMsg_JobOption>', 0),
  (80011, 'Catalog media jobs', 8001, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8001" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Catalog media jobs"/></TMMsg_JobOption>', 0),
  (80021, 'Virtual machine jobs', 8002, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8002" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Virtual machine jobs"/></TMMsg_JobOption>', 0),
  (80041, 'Client update status', 8004, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8004" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Client update status"/></TMMsg_JobOption>', 0),
  (80051, 'Virtual machine clients', 8005, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8005" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Virtual machine clients"/></TMMsg_JobOption>', 0),
  (80061, 'Other domain jobs', 8006, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8006" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Other domain jobs"/></TMMsg_JobOption>', 0),
  (80091, 'Report jobs (8009)', 8009, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8009" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Report jobs (8009)"/></TMMsg_JobOption>', 0),
  (80111, 'Report jobs (8011)', 8011, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8011" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Report jobs (8011)"/></TMMsg_JobOption>', 0),
  (80131, 'Content indexing (8013)', 8013, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8013" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Content indexing (8013)"/></TMMsg_JobOption>', 0),
  (80151, 'Log monitoring jobs', 8015, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8015" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Log monitoring jobs"/></TMMsg_JobOption>', 0),
  (80191, 'Cloud deduplication jobs', 8019, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8019" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Cloud deduplication jobs"/></TMMsg_JobOption>', 0),
  (77462, 'Compliance jobs (comma-separated)', 7746, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7746" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Compliance jobs"/></TMMsg_JobOption>', 0),
  (77872, 'Content indexing jobs (comma-separated)', 7787, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7787" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Content indexing jobs"/></TMMsg_JobOption>', 0),
  (80192, 'Cloud deduplication jobs (comma-separated)', 8019, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8019" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Cloud deduplication jobs"/></TMMsg_JobOption>', 0),
  (77622, 'Storage policy jobs in GB', 7762, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7762" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter sizeUnit="2"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Storage policy jobs"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77241, 3, 2251800350834688),
  (77361, 3, 2251800350834688),
  (77411, 3, 2251937789788160),
  (77421, 3, 2251800350834688),
  (77431, 3, 2251800350834688),
  (77461, 3, 2251869070442496),
  (77511, 3, 2251800350834688),
  (77521, 3, 2251800350834688),
  (77571, 3, 2251800350834688),
  (77621, 3, 2251800350834688),
  (77711, 3, 2251800350834688),
  (77751, 3, 2251800350834688),
  (77821, 3, 2251800350834688),
  (77831, 3, 2251800350834688),
  (77851, 3, 2251800350834688),
  (77861, 3, 2251800350834688),
  (77871, 3, 2251808940900352),
  (77901, 3, 2251800350834688),
  (77941, 3, 2251800350834688),
  (80011, 3, 2251800350834688),
  (80021, 3, 2251800350834688),
  (80041, 3, 2251800350834688),
  (80051, 3, 2251800350834688),
  (80061, 3, 2251800350834688),
  (80091, 3, 2251800350834688),
  (80111, 3, 2251800350834688),
  (80131, 3, 2251800350834688),
  (80151, 3, 2251800350834688),
  (80191, 3, 2251800350834688),
  (77462, 3, 2251869070442496),
  (77872, 3, 2251808940900352),
  (80192, 3, 2251800350834688),
  (77622, 3, 2251800350834688);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77241, 77241, 2, 0),
  (77361, 77361, 2, 0),
  (77411, 77411, 2, 0),
  (77421, 77421, 2, 0),
  (77431, 77431, 2, 0),
  (77461, 77461, 2, 0),
  (77511, 77511, 2, 0),
  (77521, 77521, 2, 0),
  (77571, 77571, 2, 0),
  (77621, 77621, 2, 0),
  (77711, 77711, 2, 0),
  (77751, 77751, 2, 0),
  (77821, 77821, 2, 0),
  (77831, 77831, 2, 0),
  (77851, 77851, 2, 0),
  (77861, 77861, 2, 0),
  (77871, 77871, 2, 0),
  (77901, 77901, 2, 0),
  (77941, 77941, 2, 0),
  (80011, 80011, 2, 0),
  (80021, 80021, 2, 0),
  (80041, 80041, 2, 0),
  (80051, 80051, 2, 0),
  (80061, 80061, 2, 0),
  (80091, 80091, 2, 0),
  (80111, 80111, 2, 0),
  (80131, 80131, 2, 0),
  (80151, 80151, 2, 0),
  (80191, 80191, 2, 0),
  (77462, 77462, 2, 0),
  (77872, 77872, 2, 0),
  (80192, 80192, 2, 0),
  (77622, 77622, 2, 0);

INSERT INTO RptAhAdminJob (jobId, opType, status, state, startTime, endTime, phaseName, writeTime, auxCopySize, agId, agcId, newMediaFlag, bkpLevel, totalMedia, totalSuccess, libraryId, invenType, initFrom, totalSize, totalBackupSize, indexedItems, searchEngine, embeddedObjects, skippedItems, taskOption, taskStatus, hiveCellId, failReasonIds, failureReason, mediaUsed, description, mountPathName, mediaAgentId, parentJobId, reportName, srmAgentName, bkpJobIdXml, jobInfo, storeId, reconRestoreJobs, cloudId, monitorPolicy) VALUES
  (33077241, 66, 3, 0, 1796560600, 1796562400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077242, 66, 2, 0, 1796561200, 1796563000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', 'Client <unreachable> & offline', NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077361, 25, 1, 0, 1796572600, 1796574400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077362, 25, 4, 0, 1796573200, 1796575000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077421, 61, 1, 0, 1796548600, 1796550400, '', 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, '', 0, 0, 1, 0, 2, '', NULL, NULL, NULL, '/mnt/disk01/vol1', 9, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077422, 61, 3, 0, 1796549200, 1796551000, '', 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, '', 0, 0, 2, 1, 2, '', NULL, NULL, NULL, '/mnt/disk02/vol1', 9, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077431, 62, 1, 0, 1796554600, 1796556400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, 'Storage summary', 'Unknown', NULL, NULL, 0, NULL, 0, NULL),
  (33077432, 62, 1, 0, 1796555200, 1796557000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, 'Disk usage', 'unknown', NULL, NULL, 0, NULL, 0, NULL),
  (33077461, 75, 3, 0, 1796572600, 1796574400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, '<JobManager_InfoMgmtJobStats><jobIds>5</jobIds><jobIds>7</jobIds></JobManager_InfoMgmtJobStats>', '<JobManager_compliancePolicyJobInfo><policy policyName="Finance retention" policyText="Hold" operationBits="17"/><tagging name="Tag run &amp; review" field6="120" field7="3" field8="2" field9="1796573000" field10="1796574400" field11="1"/><search field1="44" field2="1796572600" field3="1796573000" field4="0"/><legalHold name="Case 42" policy="Finance retention" field9="0" field11="9" field12="1" field13="0" field14="1796573000" field15="1796573600" field16="1"/></JobManager_compliancePolicyJobInfo>', 0, NULL, 0, NULL),
  (33077462, 75, 1, 0, 1796573200, 1796575000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, '<JobManager_compliancePolicyJobInfo><policy policyName="Intranet sites" policyText="Sites" operationBits="12"/><moss name="portal &lt;main&gt;" field6="5" field7="0" field8="1" field9="1796573200" field10="1796574200" field11="0"/><resultSet name="Set A" field5="10" field6="0" field7="0" field8="1796573200" field9="1796573500" field10="0"/></JobManager_compliancePolicyJobInfo>', 0, NULL, 0, NULL),
  (33077463, 75, 2, 0, 1796573800, 1796575600, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', 'Search engine stopped', NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077511, 70, 1, 0, 1796542600, 1796544400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, '/dump/catalog', 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077521, 71, 1, 0, 1796548600, 1796550400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, '/dump/restore', 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077571, 56, 1, 0, 1796578600, 1796580400, '', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 56, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077572, 56, 1, 0, 1796579200, 1796581000, '', 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 100, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077621, 36, 1, 0, 1796548600, 1796550400, '', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2147483648, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077622, 36, 1, 0, 1796549200, 1796551000, '', 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077711, 66, 3, 0, 1796542600, 1796544400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077712, 66, 3, 0, 1796543200, 1796545000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077821, 53, 3, 0, 1796548600, 1796550400, '', 0, 0, 0, 0, 0, 0, 12, 11, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077831, 66, 1, 0, 1796554600, 1796556400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077851, 9, 1, 0, 1796566600, 1796568400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077852, 10, 1, 0, 1796567200, 1796569000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077861, 25, 1, 0, 1796572600, 1796574400, '', 0, 4096, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077871, 104, 3, 0, 1796578600, 1796580400, '', 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 3221225472, 0, 80, 'engine one & co', 5, 2, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 1, NULL),
  (33077872, 103, 1, 0, 1796579200, 1796581000, '', 0, 0, 8, 0, 0, 0, 0, 1048576, 0, 0, 0, 0, 0, 250, 'engine two', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 1, NULL),
  (33077901, 11, 1, 0, 1796536600, 1796538400, '', 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4294967296, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077902, 11, 1, 0, 1796537200, 1796539000, '', 0, 0, 3, 0, 0, 2, 0, 0, 0, 0, 0, 0, -5, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077941, 80, 1, 0, 1796560600, 1796562400, '', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 1, '33079401, 33079402', 0, NULL),
  (33077942, 80, 1, 0, 1796561200, 1796563000, '', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080011, 70, 1, 0, 1796542600, 1796544400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080021, 90, 1, 0, 1796548600, 1796550400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080022, 90, 1, 0, 1796549200, 1796551000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080023, 90, 2, 0, 1796549800, 1796551600, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', 'Hypervisor refused the request', NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080041, 66, 1, 0, 1796560600, 1796562400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080051, 91, 1, 0, 1796566600, 1796568400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080061, 92, 1, 0, 1796572600, 1796574400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 5, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080091, 62, 1, 0, 1796590600, 1796592400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, 'Weekly backup report', NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080111, 62, 1, 0, 1796542600, 1796544400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, 'Audit report', 'FileSystem', NULL, NULL, 0, NULL, 0, NULL),
  (33080131, 103, 1, 0, 1796554600, 1796556400, '', 0, 0, 8, 0, 0, 0, 0, 2048, 0, 0, 0, 0, 0, 90, 'engine two', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33080151, 93, 3, 0, 1796566600, 1796568400, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, 'Windows event log policy'),
  (33080191, 80, 1, 0, 1796590600, 1796592400, '', 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 3, NULL, 1, NULL),
  (33080192, 80, 1, 0, 1796591200, 1796593000, '', 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL);

-- The auxiliary copies of the job history that task 77411 lists: what this
-- report adds to their job history rows, their parent jobs.  (The media an
-- auxiliary copy used and a new medium it started follow from the job
-- copies it copied: 999_media_used_by_aux_copies.sql.)
INSERT INTO RptAhAdminJob (jobId, parentJobId) VALUES
  (3200001, '3300741'),
  (3200009, '3300742');

-- The auxiliary copies of tasks 77751 and 77861 are jobs of the job history
-- too (295_aux_copy_jobs.sql): 33077751 started new media, TP0003L6 among
-- them.
INSERT INTO RptAhAdminJob (jobId) VALUES
  (33077751),
  (33077752),
  (33077862);

INSERT INTO RptAhTaskJob (taskId, jobId) VALUES
  (77241, 33077241),
  (77241, 33077242),
  (77361, 33077361),
  (77361, 33077362),
  (77411, 3200001),
  (77411, 3200009),
  (77421, 33077421),
  (77421, 33077422),
  (77431, 33077431),
  (77431, 33077432),
  (77461, 33077461),
  (77461, 33077462),
  (77461, 33077463),
  (77511, 33077511),
  (77521, 33077521),
  (77571, 33077571),
  (77571, 33077572),
  (77621, 33077621),
  (77621, 33077622),
  (77711, 33077711),
  (77711, 33077712),
  (77751, 33077751),
  (77751, 33077752),
  (77821, 33077821),
  (77831, 33077831),
  (77851, 33077851),
  (77851, 33077852),
  (77861, 33077861),
  (77861, 33077862),
  (77871, 33077871),
  (77871, 33077872),
  (77901, 33077901),
  (77901, 33077902),
  (77941, 33077941),
  (77941, 33077942),
  (80011, 33080011),
  (80021, 33080021),
  (80021, 33080022),
  (80021, 33080023),
  (80041, 33080041),
  (80051, 33080051),
  (80061, 33080061),
  (80091, 33080091),
  (80111, 33080111),
  (80131, 33080131),
  (80151, 33080151),
  (80191, 33080191),
  (80191, 33080192),
  (77462, 33077461),
  (77462, 33077462),
  (77462, 33077463),
  (77872, 33077871),
  (77872, 33077872),
  (80192, 33080191),
  (80192, 33080192),
  (77622, 33077621),
  (77622, 33077622);

-- Data-aging options of job 33077851: a client, two libraries and a copy.
INSERT INTO JMJobOptions (jobId, hiveCellId, attributeId, attributeName, attributeValueInt, attributeValue, id) VALUES
  (33077851, 2, 1, 'ClientItem', 3, '3', 9501),
  (33077851, 2, 2, 'LibraryItem', 1, '1', 9502),
  (33077851, 2, 3, 'LibraryItem', 2, '2', 9503),
  (33077851, 2, 4, 'ArchGrpCopyItem', 2, '2', 9504),
  (33077851, 2, 5, 'ArchGrpCopyItem', 0, '0', 9505);

-- Job options of the virtual-machine jobs (33080023 has none) and of the
-- auxiliary copy 3200001 and the compliance job 33077461, whose tasks show
-- the options (report option field 34).
INSERT INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES
  (3200001, 2, '<TMMsg_JobOption><backupOpts><dataPathOpt compressionLocation="1" compressionLocationText="Media agent &lt;ma01&gt;"/><copyOpt copyMode="1" copyModeText="Inline copy"/></backupOpts></TMMsg_JobOption>'),
  (33077461, 2, '<TMMsg_JobOption><backupOpts dataStreams="2"><copyOpt copyMode="2" copyModeText="Copy &amp; verify"/></backupOpts></TMMsg_JobOption>'),
  (33080021, 2, '<TMMsg_JobOption><reportJobOption><vmRequest opType="6"><vmOpReq><machine name="vm-web-01"/><details allocationPolicyId="4"/></vmOpReq><snapOpReq><details snapshotName="before patch"/></snapOpReq></vmRequest></reportJobOption></TMMsg_JobOption>'),
  (33080022, 2, '<TMMsg_JobOption><reportJobOption><vmRequest opType="23"><vmOpReq><details><machine name="vm-db-02"/></details><allocation policyId="99"/></vmOpReq></vmRequest></reportJobOption></TMMsg_JobOption>');

INSERT INTO App_VmAllocationPolicy (id, name, vDataCenterId, description, vxml, ownerId, created, modified, alive, flags) VALUES
  (4, 'Gold tier <prod>', 1, NULL, NULL, 1, 1796536000, 1796536000, 1, 0);
