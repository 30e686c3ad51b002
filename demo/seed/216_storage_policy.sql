-- Storage policy report (7750): settings of the demo's policies 2-9 and
-- copies 1-11 (archGroup, archGroupCopy of 010_config.sql) that the report
-- shows, and its tasks.
--
--   policy 9 "Server Plan"   control host dfm01 with a chain of two and one
--                            of three copies; content indexing weekly on
--                            Wednesdays (type 2, day 3); copy 1 deduplicated
--                            with two data paths (ma01 the default), a store
--                            of three partitions and a sealed store; copy 2 a
--                            selective copy (weekly fulls) with media refresh,
--                            four streams, multiplexing 4 and a calendar
--   policy 2 "File Archive"  content indexing type 5; copy 4 a selective copy
--                            without rule, no schedule
--   policy 3 "Database Plan" copy 5 deduplicated (sealing at 1,023 GB); copy 6
--                            without data path
--   policy 4 "Laptop Plan"   copy 7 with silo storage, a store retained
--                            without end; group "Laptop Users"
--   policy 6                 of the remote domain (copy 8 too)
--   policy 7                 hidden (flag 0x40); policy 8 special (0x100)
-- Uncopied media: the jobs of policy 9 still to be copied to copy 2, its
-- job copies there that wait or are being copied (RptJcJobCopy of
-- 217_jobs_in_copies.sql), on the media of the primary copy they are
-- copied from (RptJhJobMedia).

INSERT INTO RptSpControlHost (id, name) VALUES (1, 'dfm01.corp.example.net');

INSERT INTO RptSpPolicy (archGroupId, extraFlags, controlHostId) VALUES
 (9, 21, 1),
 (2, 2, 0),
 (3, 4, 0),
 (8, 256, 0);

INSERT INTO RptSpCopyChain (archGroupId, seq, primaryCopyId, secondaryCopyId, secondaryType, thirdCopyId, thirdType) VALUES
 (9, 1, 1, 2, 1, 0, 0),
 (9, 2, 1, 2, 1, 4, 2);

INSERT INTO RptSpCopy (copyId, extraCopyFlags, extraDedupeFlags, multiplex, maxStreamNum, encType, encKeyLen,
  validPeriod, validPeriodType, hasSchedule, refreshingDays, minDaysToRetain, usePercentage, deferredDays) VALUES
 (1,  0,        10223618,  1, 0, 3, 256, 7,  2, 0, 0,  0, 0,  0),
 (2,  33556484, 0,         4, 4, 0, 0,   30, 9, 1, 30, 7, 80, 0),
 (3,  64,       0,         0, 0, 5, 128, 0,  0, 1, 0,  0, 0,  0),
 (4,  0,        0,         0, 0, 0, 0,   0,  0, 0, 0,  0, 0,  0),
 (5,  0,        235143168, 1, 0, 0, 0,   14, 1, 0, 0,  0, 0,  0),
 (7,  0,        19136512,  1, 0, 0, 0,   3,  3, 0, 0,  0, 0,  0),
 (11, 1024,     0,         0, 0, 0, 0,   1,  4, 1, 0,  0, 0,  2);

-- A data path's scratch pool, master pool and drive pool are not typed
-- here: they are its library's and its media agent's
-- (999_data_path_pools.sql).
INSERT INTO RptSpDataPath (copyId, seq, mediaAgentId, libraryId, flags, hwEncryption, hwCompression) VALUES
 (1,  1, 8, 2, 1, 0, 1),
 (1,  2, 9, 2, 0, 0, 1),
 (2,  1, 8, 1, 1, 1, 1),
 (3,  1, 9, 2, 1, 0, 0),
 (4,  1, 9, 3, 1, 0, 0),
 (5,  1, 8, 2, 1, 0, 1),
 (7,  1, 9, 2, 1, 0, 0),
 (8,  1, 8, 4, 1, 0, 0),
 (9,  1, 8, 2, 1, 0, 0),
 (10, 1, 8, 2, 1, 0, 0),
 (11, 1, 8, 1, 1, 1, 0);

-- Retention of the copies the report shows (read by RptGetCopyRetention);
-- copy 2 keeps its fulls by the fiscal calendar.  Copies 1 and 2 have
-- extended rules that keep the first full of each period (flag 0x01):
-- copy 1 the weekly fulls (weeks from Monday) for 21 days with 7 grace
-- days, copy 2 the monthly fulls (months from the 1st) for a year.  The
-- data aging model ages by the same rules (DaCopyExtendedRetention).
INSERT INTO RptCopyRule (copyId, archGroupId, copyName, retentionDays, retentionCycles, flags, yearStart,
  archiverRetDays, timeZoneType, retentionJobs, calendarName) VALUES
 (1,  9, 'Primary',          30, 2, 1, 0, 0, 0, 0, ''),
 (2,  9, 'Offsite Tape',     90, 4, 1, 0, 0, 0, 0, 'Fiscal Calendar'),
 (3,  2, 'Primary',          365, 1, 0, 0, 0, 0, 0, ''),
 (4,  2, 'Cloud Silo',       -1, 1, 0, 0, 0, 0, 0, ''),
 (5,  3, 'Primary',          14, 2, 0, 0, 0, 0, 0, ''),
 (7,  4, 'Primary',          30, 1, 0, 0, 0, 0, 0, ''),
 (11, 4, 'Laptop Secondary', 60, 2, 0, 0, 0, 0, 0, '');

INSERT INTO RptCopyExtRule (copyId, seq, extRuleId, extDays, graceDays, weekStart, monthStart, dayStart, everyXHours) VALUES
 (1, 1, 4, 21, 7, 1, 0, '', 0),
 (2, 1, 8, 365, 0, 0, 1, '', 0);

INSERT INTO RptSpDedup (copyId, blockSizeKB, gdPolicyName, siloCopyName, silosInCache, siloRestoreMA, siloRestoreDest,
  storeFlags, oldestObjArchiveTime, sealSizeGB, sealPeriodType, sealNumPeriod) VALUES
 (1, 128, 'GDSP Disk',  '',            0, '',     '',              2, 0,  2048, 3, 30),
 (5, 64,  '',           '',            0, '',     '',              0, 0,  1023, 0, 0),
 (7, 128, 'GDSP Cloud', 'Silo Copy 7', 2, 'ma02', '/restore/silo', 0, 30, 0,    4, 6);

-- Stores in the demo's time, from the first day of the job history
-- (RptJhSeedTime - 61 days): store 2 of copy 1 from its midnight until it
-- was sealed when it was moved at 06:00, the moment store 1 took its
-- place; stores 3 and 4 from 12:00 that day and from the next day; each
-- created before the first job of the job history on its copy (15 October
-- 2026), store 1 recovered 19 days before the history's day.  The time
-- until which a store is retained and the job that retains it follow from
-- the job copies it holds (999_jobs_in_copies_state.sql), and so does the
-- data of a store that holds job copies of the history (its application
-- size and its size, and with silo storage its siloed and not siloed
-- data); SP1_Primary_Sealed, whose jobs are older than the history, states
-- its own.
INSERT INTO RptSpStore (storeId, copyId, name, flags, createdTime, lastRecoveryTime, sealedTime, sealedReason,
  sizeOfApplication, sizeOfStore, sizeOfNotSiloedData, sizeOfSiloedData, sizeOffDisk, sizeOfSIDB,
  sizeForBaseline, appSizeToBeFreed) VALUES
 (1, 1, 'SP1_Primary_Store',   0, (SELECT t - 61 * 86400 + 21600 FROM RptJhSeedTime), (SELECT t - 19 * 86400 FROM RptJhSeedTime), 0,          0, 0,            0,           0, 0, 10737418240, 1073741824, 53687091200, 0),
 (2, 1, 'SP1_Primary_Sealed',  0, (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0, (SELECT t - 61 * 86400 + 21600 FROM RptJhSeedTime), 9, 53687091200,  21474836480, 0, 0, 0,           536870912,  0,           1073741824),
 (3, 5, 'SP3_Primary_Store',   0, (SELECT t - 61 * 86400 + 43200 FROM RptJhSeedTime), 0,          0,          0, 0,            0,           0, 0, 0,           0,          0,           0),
 (4, 7, 'SP4_Silo_Store',      0, (SELECT t - 60 * 86400 FROM RptJhSeedTime), 0,          0,          0, 0,            0,           0, 0, 0, 268435456, 8589934592, 0);

INSERT INTO RptSpStorePartition (storeId, seq, clientId, accessPath) VALUES
 (1, 1, 8, '/ddb/sp1/p1'),
 (1, 2, 9, '/ddb/sp1/p2'),
 (1, 3, 8, '/ddb/sp1/p3'),
 (2, 1, 8, '/ddb/sp1/sealed'),
 (3, 1, 8, '/ddb/sp3'),
 (4, 1, 9, '/ddb/sp4');

-- The last backup of a partition's deduplication database is the job
-- history's: the latest completed job (status 1, 3 or 14) of a
-- deduplication database backup subclient (DaAppKind 0x4000000 of
-- 214_dataaging.sql) of the partition's media agent that started before
-- its store was sealed, with its start; none where the media agent backs
-- up no deduplication database (ma01) or none ran before the sealing.
UPDATE RptSpStorePartition
   SET (lastDDBBackupJobId, lastDDBBackupTime) = (
       SELECT b.jobId, b.servStartDate
         FROM JMBkpStats b
         JOIN APP_Application a ON a.id = b.appId AND a.clientId = RptSpStorePartition.clientId
         JOIN DaAppKind k ON k.appId = b.appId AND (k.appFlags & 0x4000000) <> 0
         JOIN RptSpStore st ON st.storeId = RptSpStorePartition.storeId
        WHERE b.status IN (1, 3, 14) AND (st.sealedTime <= 0 OR b.servStartDate < st.sealedTime)
        ORDER BY b.servStartDate DESC, b.jobId DESC LIMIT 1)
 WHERE EXISTS (
       SELECT 1 FROM JMBkpStats b
         JOIN APP_Application a ON a.id = b.appId AND a.clientId = RptSpStorePartition.clientId
         JOIN DaAppKind k ON k.appId = b.appId AND (k.appFlags & 0x4000000) <> 0
         JOIN RptSpStore st ON st.storeId = RptSpStorePartition.storeId
        WHERE b.status IN (1, 3, 14) AND (st.sealedTime <= 0 OR b.servStartDate < st.sealedTime));

-- Copy associations: copy 2 with every client (no particular client),
-- copy 3 with a whole backup set, the others with subclients.
INSERT INTO RptSpCopyAssoc (copyId, seq, clientId, appTypeId, instanceId, backupSetId, subclientId) VALUES
 (1, 1, 2, 33, 1, 1, 1),
 (1, 2, 3, 33, 1, 2, 3),
 (1, 3, 4, 33, 1, 1, 6),
 (2, 1, 0, 0, 0, 0, 0),
 (3, 1, 3, 33, 1, 2, 0),
 (5, 1, 4, 81, 2, 1, 5),
 (7, 1, 10, 33, 1, 3, 12),
 (7, 2, 11, 33, 1, 3, 13);

-- Content indexing runs on the index server search01 (client 233 of
-- 211_config_summary_ma.sql); its name is the client's
-- (999_content_index_server.sql).
INSERT INTO RptSpContentIndex (archGroupId, serverClientId, sourceCopyId, enabled, type, flags, deferredDays,
  retentionDays, numPeriod, dayNumber, minDocSizeKB, maxDocSizeKB, includeDocTypes, excludeDocTypes) VALUES
 (9, 233, 1, 1, 2, 0, 0, 365, 1, 3, 1, 51200, '*.doc,*.pdf', '*.tmp'),
 (2, 233, 3, 1, 5, 0, 2, -1,  0, 0, 0, 102400, '', ''),
 (3, 233, 5, 0, 0, 2, 0, 30,  0, 0, 0, 1024, '', '');

INSERT INTO RptSpSelectiveRule (copyId, rule, dayNumber) VALUES (2, 2, 5), (11, 3, 1);

-- Rights: the user group "Laptop Users" is given the laptop policy.
INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) VALUES
 (2161, 0, 3, 5, 4, 1);

-- Tasks: 77501 HTML with the application list, the media and the hidden
-- policies; 77502 comma-separated, one file per section, with the media;
-- 77503 the report reader mlee, who may see no storage policy.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77501, 'Storage policies, all sections (HTML)', 7750, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option36="1"><commonOpt reportType="7750" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><configSummaryOptions flag10="1" flag15="1"/></reportOption></reportJobOption><commonOption description="Storage policies with applications, media and hidden policies"/></TMMsg_JobOption>', 0),
 (77502, 'Storage policies (CSV, one file per section)', 7750, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7750" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><configSummaryOptions flag15="1"/></reportOption></reportJobOption><commonOption description="Storage policies, comma-separated, one file per section"/></TMMsg_JobOption>', 0),
 (77503, 'Storage policies for a report reader', 7750, 1, 3, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7750" userId="3"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Storage policies for a user who may see none"/></TMMsg_JobOption>', 0);
