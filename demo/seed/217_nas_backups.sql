-- NAS backup report (7770): archive files of NAS backups of fileserver01 and
-- sqlprod01 on four storage policy copies (File Archive: Primary and Cloud
-- Silo; Server Plan: Primary and Offsite Tape), their chunks (the home
-- share in three chunks on the two disk volumes, its tape copy in two, the
-- second on a tape without bar code; the database share without chunks),
-- the volumes' media; the tasks.  The home share and its tape copy were
-- written on the history's first day, before its first job: medium 17404
-- holds no job of the history, and a medium was last written no earlier
-- than the archive files whose chunks it holds (999_media_volume_data.sql).
INSERT INTO RptNasArchFile (archFileId, hivecellId, clientId, copyId, name, backupTime, backupLevel) VALUES
 (501, 2, 3, 3, 'NAS_fileserver01_projects_full', (SELECT t FROM RptDemoClock) - 627200, 1),
 (502, 2, 3, 4, 'NAS_fileserver01_projects_silo', (SELECT t FROM RptDemoClock) - 623600, 2),
 (503, 2, 3, 1, 'NAS_fileserver01_home_full', (SELECT t FROM RptJhSeedTime) - 61 * 86400 + 28000, 1),
 (504, 2, 4, 1, 'NAS_sqlprod01_data_diff', (SELECT t FROM RptDemoClock) - 616400, 4),
 (505, 2, 3, 2, 'NAS_fileserver01_home_tape', (SELECT t FROM RptJhSeedTime) - 61 * 86400 + 35200, 1);

-- The same archive files in archFile, with the storage policy of their copy
-- (File Archive 2: copies 3 and 4; Server Plan 1: copies 1 and 2).
INSERT INTO archFile (id, name, hiveCellId, archGroupId, objName1, flags, appId, fileType, cTime, jobId, backupLevel, isValid, cloudId, contentIndexTime, nPushedItems) VALUES
 (501, 'NAS_fileserver01_projects_full', 2, 2, '', 0, 0, 1, (SELECT t FROM RptDemoClock) - 627200, 0, 1, 1, 0, 0, 0),
 (502, 'NAS_fileserver01_projects_silo', 2, 2, '', 0, 0, 1, (SELECT t FROM RptDemoClock) - 623600, 0, 2, 1, 0, 0, 0),
 (503, 'NAS_fileserver01_home_full', 2, 9, '', 0, 0, 1, (SELECT t FROM RptJhSeedTime) - 61 * 86400 + 28000, 0, 1, 1, 0, 0, 0),
 (504, 'NAS_sqlprod01_data_diff', 2, 9, '', 0, 0, 1, (SELECT t FROM RptDemoClock) - 616400, 0, 4, 1, 0, 0, 0),
 (505, 'NAS_fileserver01_home_tape', 2, 9, '', 0, 0, 1, (SELECT t FROM RptJhSeedTime) - 61 * 86400 + 35200, 0, 1, 1, 0, 0, 0);

INSERT INTO ArchChunk (id, hivecellId, volumeId, fileMarkerNo) VALUES
 (7001, 2, 906, 3),
 (7002, 2, 903, 4),
 (7003, 2, 904, 1),
 (7004, 2, 901, 12),
 (7005, 2, 901, 13),
 (7006, 2, 905, 5),
 (7007, 2, 902, 1);

INSERT INTO ArchChunkMapping (archFileId, hivecellId, archChunkId, chunkHivecellId) VALUES
 (501, 2, 7001, 2),
 (502, 2, 7002, 2),
 (503, 2, 7004, 2),
 (503, 2, 7003, 2),
 (503, 2, 7005, 2),
 (505, 2, 7006, 2),
 (505, 2, 7007, 2);

-- The volumes' media (MMMedia of 209_media_inventory.sql): a chunk lies on a
-- medium of the library its archive file's copy writes to (RptSpDataPath)
-- that holds that copy's data, never on a spare: the disk volumes DISK_V01
-- (901) and DISK_V02 (904) of DiskLib01 for Server Plan's primary copy,
-- DISK_V03 (906) for File Archive's, CLOUD_C01 (903) for Cloud Silo,
-- Offsite Tape's TP0001L6 (905) and medium 17404 (902), which has no bar
-- code.
INSERT INTO RptMmVolume (volumeId, mediaId) VALUES (901, 4), (902, 17404), (903, 6), (904, 5), (905, 1), (906, 8);

-- Tasks: 77701 HTML, 77702 comma-separated.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77701, 'NAS backups (HTML)', 7770, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7770" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Archive files of NAS backups and their media"/></TMMsg_JobOption>', 0),
 (77702, 'NAS backups (CSV)', 7770, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7770" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Archive files of NAS backups, comma-separated"/></TMMsg_JobOption>', 0);
