-- Administrative jobs of the job-history request service (job ids 35000NN),
-- one or more per family of operation types the replies treat apart.  The
-- transfers 3500005 and 3500006 failed (status 2), the update 3500014
-- completed with errors (3: one client skipped); the others completed.
-- The auxiliary copy 3500018 failed twice (attempt status 2) before its
-- third attempt.  They ran in the demo's time, one an hour from Saturday
-- 5 December 2026, 05:46:40 UTC, a week before the demo's day (the job
-- history's jobs run from October to 13 December 2026).
INSERT INTO RptAdminReqJob (jobId, opType, status, startTime, endTime, storagePolicyId, copyId, subKind,
  count1, count2, count3, count4, count5, libraryId, entityId, entityName, text4303, text2758, value2754,
  entryCount, detailsXml) VALUES
 (3500001, 36, 1, 1796449600, 1796450200, 0, 0, 2, 0, 20, 0, 40, 50, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500002, 80, 1, 1796453200, 1796453800, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500003, 113, 1, 1796456800, 1796457400, 2, 3, 0, 0, 0, 0, 0, 0, 0, 4, 'sqlprod01 instance', NULL, NULL, 3, 2, NULL),
 (3500004, 141, 1, 1796460400, 1796461000, 9, 1, 0, 0, 0, 0, 0, 0, 0, 1, 'DDB Store 1', NULL, NULL, 0, 0, NULL),
 (3500005, 125, 2, 1796464000, 1796464600, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, NULL, 'Transfer request missing.', NULL, 0, 0, NULL),
 (3500006, 99, 2, 1796467600, 1796468200, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500007, 99, 1, 1796471200, 1796471800, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500008, 125, 1, 1796474800, 1796475400, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500009, 10, 1, 1796478400, 1796479000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 'Aged 12 jobs', 0, 0, NULL),
 (3500010, 64, 1, 1796482000, 1796482600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500011, 41, 1, 1796485600, 1796486200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500012, 111, 1, 1796489200, 1796489800, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500013, 53, 1, 1796492800, 1796493400, 9, 1, 0, 0, 0, 0, 0, 0, 0, 1, 'CI Store 1', NULL, NULL, 0, 0, NULL),
 (3500014, 67, 3, 1796496400, 1796497000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0,
  '<JobManager_AdminJobDetailsXml><updateStatus><clients clientNumber="3" statusText="Updated" statusMessage="Updates installed"/><clients clientNumber="4" statusText="Skipped" statusMessage=""/></updateStatus></JobManager_AdminJobDetailsXml>'),
 (3500015, 11, 1, 1796500000, 1796500600, 9, 0, 4, 0, 0, 0, 0, 77, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500016, 21, 1, 1796503600, 1796504200, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500017, 62, 1, 1796507200, 1796507800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0,
  '<JobManager_AdminJobDetailsXml><jobInfo name="Nightly"/></JobManager_AdminJobDetailsXml>'),
 (3500018, 31, 1, 1796510800, 1796519600, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 5, 0, NULL),
 (3500019, 124, 1, 1796514400, 1796515000, 0, 0, 0, 3, 4, 5, 0, 0, 0, 5, 'cloud-1', NULL, NULL, 0, 0, NULL),
 (3500020, 35, 1, 1796518000, 1796518600, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL),
 (3500021, 64, 1, 1796521600, 1796522200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL);

UPDATE RptAdminReqJob SET value2775 = 7, value5757 = 5, value9483 = 9483000, id2012 = 12, text2012 = 'Plan A',
  appId = 21, text2013 = 'Application A' WHERE jobId = 3500003;
UPDATE RptAdminReqJob SET agingA = 5, agingB = 6, granularPrune = 1 WHERE jobId = 3500009;
UPDATE RptAdminReqJob SET indexCount1 = 11, indexCount2 = 12, indexCount3 = 13, indexCount4 = 14, value2775 = 15,
  value2777 = 16, value2779 = 17, entityValueA = 18, entityValueB = 19 WHERE jobId = 3500013;
UPDATE RptAdminReqJob SET value4302 = 3, id9701 = 97, text9701 = 'Secondary copy', text5760 = 'Report A',
  text7322 = 'Report B', value5761 = 61, text11138 = 'Report C', value5767 = 67, value5768 = 68
  WHERE jobId = 3500015;
UPDATE RptAdminReqJob SET inventoryType = 2 WHERE jobId = 3500016;
UPDATE RptAdminReqJob SET indexCount3 = 33 WHERE jobId = 3500019;
-- Job 3500021 names subclient 5 (sqlprod01, policy 3): the application identity items.
UPDATE RptAdminReqJob SET appId = 5 WHERE jobId = 3500021;

INSERT INTO RptAdminReqJobEntry (jobId, seq, firstValue, entryText, secondValue, thirdValue) VALUES
 (3500003, 1, 101, 'first entry', 201, 301),
 (3500003, 2, 102, 'second entry', 202, 302);

INSERT INTO RptAdminReqAttempt (jobId, attempt, phaseId, phaseName, status, startTime, endTime, value2759, reason) VALUES
 (3500018, 1, 4, 'Copy', 2, 1796510800, 1796511700, 100, 'Media agent went offline.'),
 (3500018, 2, 4, 'Copy', 2, 1796512600, 1796512900, 200, NULL),
 (3500018, 3, 5, 'Verify', 1, 1796514600, 1796519600, 300, NULL),
 (3500011, 1, 7, 'Validate', 1, 1796485600, 1796486200, 0, NULL);

-- Data transfers of jobs 3500007 (type 99) and 3500008 (type 125).
INSERT INTO MMDataTransferRequest (transferId, jobId, requestType, flags) VALUES (71, 3500007, 1, 0), (81, 3500008, 1, 0);
INSERT INTO MMDataTransferStreams (streamId, transferId, sourceClientId, destClientId, totalSizeMB, transferredMB,
  rateMBPerSec, statusText) VALUES
 (710, 71, 3, 4, 2048, 1024, 16, NULL), (810, 81, 3, 4, 3000, 1000, 20, 'Running');
INSERT INTO MMDataTransferStreamToFiles (streamId, sourcePath, destPath) VALUES
 (710, '/data/projects', '/restore/projects'), (810, '/data/archive', '/cloud/archive');

INSERT INTO RptInventoryTypeName (inventoryType, name) VALUES (1, 'Quick Inventory'), (2, 'Full Inventory');

-- Job options: option 6 (drives of a validation job), option 37 (copy
-- precedence of an auxiliary copy) for none of the jobs.
INSERT INTO JMJobOptions (jobId, hiveCellId, attributeId, attributeName, attributeValueInt, attributeValue, id) VALUES
 (3500011, 2, 6, 'Drive', 31, 'Drive 1', 35001),
 (3500011, 2, 6, 'Drive', 32, 'Drive 2', 35002);

-- Media: the target of the tape copy of job 3500012 is TGT0001L8 (MMMedia
-- 3501 of 209_media_inventory.sql; its source 3599 has no row).  The target's
-- library is its medium's (999_0_media_inventory.sql).
INSERT INTO MMTapetoTapeCopyInfo (TapeCopyId, JobId, SourceMediaId, TargetMediaId, SourceLibraryId,
  SourceMediaAgentId, TargetLibraryId, DataToCopyMB, DataCopiedMB) VALUES
 (1, 3500012, 3599, 3501, 1, 8, 0, 10.75, 5.5);
INSERT INTO MMStorageValidationHistory (JobId, HiveCellId, BlockSizeInKB, LibraryName, DriveName, MediaAgentName,
  ReadThroughtputInMBPerSec, WriteThroughtputInMBPerSec, DataSizeInMB, Status, Flags) VALUES
 (3500011, 2, 64, 'Tape Library 01', 'Drive 1', 'ma01', 120, 80, 4096, 1, 0);

-- Rights for the request replies: John Smith (user 2) sees storage policy
-- 9, library 2 and deduplication store 1 (associated entity under item
-- 9649) of his own, and client 4 and media agent ma02 through the Report
-- Viewers group.
INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) VALUES
 (3501, 2, 0, 5, 9, 1),
 (3502, 2, 0, 4, 2, 1),
 (3503, 2, 0, 9649, 1, 1);
