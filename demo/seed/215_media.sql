-- Media reports (7761, 7766): what the media reports show of each medium of
-- the inventory (MMMedia, 209_media_inventory.sql) beyond its bar code,
-- library, spare group, description and retained-until, and the demo
-- tasks.  See demo/README.md.

-- (A tape library's slots, and the spare groups, which are the scratch
-- pools: 999_0_media_inventory.sql.)
INSERT INTO RptMdLibrary (libraryId, isMag, totalSlots, maNames) VALUES
 (1, 0, 0, 'ma01'), (2, 1, 0, 'ma02'), (3, 1, 0, 'ma02'), (4, 0, 0, 'ma01');

-- Jobs whose data the new media hold (copy 2 "Offsite Tape" of Server Plan,
-- which writes to the tape library 1, copy 8 of the remote domain, which
-- writes to its library 4), older than the job history: backups 29000nn,
-- which the job history (JMBkpStats) no longer holds.  They were written on
-- the history's first day, before its first job (the volumes below).
INSERT INTO RptJhJobMedia (jobId, hiveCellId, copyId, mediaId) VALUES
 (2900001, 2, 2, 101), (2900002, 2, 2, 101), (2900003, 2, 2, 102), (2900004, 2, 2, 103),
 (2900005, 2, 8, 105), (2900006, 2, 2, 107);

-- A medium's backups here are those written to it before the job history
-- (their jobs since aged off it); the jobs of the history on it are added
-- when the database is built (999_media_usage.sql).
-- Media statuses (raw codes): 3 active, 5 full, 4 appendable, 6 spare,
-- 2 bad, 1 deprecated.  A medium is assigned to a copy that writes to its
-- library (RptSpDataPath): the tapes of library 1 to copy 2 "Offsite
-- Tape" but for 7, Laptop Secondary's (copy 11), the disk volumes of
-- library 2 each to the primary copy that writes there (4 and 5 to copy 1,
-- 8 to File Archive's 3, 9 to Database Plan's 5, 10 and 11 to Laptop Plan's
-- 7), the
-- cloud medium of library 3 to copy 4 "Cloud Silo".  A medium holds the job
-- copies of its own copy only (999_jobs_in_copies_history.sql).  A medium's months in use follow from
-- its creation time and the demo's clock (999_media_age.sql).  A tape's
-- slot is where it stays while no drive holds it; a medium in a drive is
-- there (999_media_whereabouts.sql).
INSERT INTO RptMdMedium (mediaId, copyId, mediaStatus, statusReason, mediaFlag, attributes,
  lastExportTime, locKind, location, slotId, slotName, exportLocation, containerId, containerName,
  useWithinDaysInSec, isErasable, restores, backups, mounts, softErrors, hardErrors, reuses, creationTime,
  monthsInUseThreshold, reusesThreshold, shortLenDurThreshold, softErrorThreshold, hardErrorThreshold,
  isMediaWithError, retentionFlags, isOutside, pinExpireTime, isPartOfVtRecall, encrypted, refreshReason) VALUES
 (1, 2, 3, 0, 0, 1, 0, 1, 'Slot 1', 1, 'Magazine 1', '', 0, '', 2592000,
  0, 2, 40, 42, 0, 0, 3, 1740000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 1, 0),
 (2, 2, 5, 0, 0, 0, 0, 1, 'Slot 3', 3, 'Magazine 1', '', 0, '', 2592000,
  0, 1, 55, 60, 1, 0, 4, 1740000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0x100),
 (3, 2, 4, 0, 0, 0, 0, 1, 'Slot 4', 4, 'Magazine 1', '', 0, '', 2592000,
  0, 0, 12, 14, 0, 0, 1, 1750000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0x100 | 0x40),
 (4, 1, 3, 0, 0, 0, 0, 1, 'Mount path 1', 0, '', '', 0, '', 0,
  0, 5, 300, 0, 0, 0, 0, 1740000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (5, 1, 5, 0, 0, 0, 0, 1, 'Mount path 2', 0, '', '', 0, '', 0,
  0, 1, 280, 0, 0, 0, 0, 1740000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (6, 4, 3, 0, 0, 0, 0, 1, 'Bucket 1', 0, '', '', 0, '', 0,
  0, 0, 120, 0, 0, 0, 0, 1745000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0),
 (7, 11, 3, 0, 0, 0, 0, 1, 'Slot 6', 6, 'Magazine 2', '', 0, '', 2592000,
  0, 0, 0, 5, 0, 0, 0, 1760000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (8, 3, 3, 0, 0, 0, 0, 1, 'Mount path 5', 0, '', '', 0, '', 0,
  0, 0, 0, 0, 0, 0, 0, 1740000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (9, 5, 3, 0, 0, 0, 0, 1, 'Mount path 6', 0, '', '', 0, '', 0,
  0, 0, 0, 0, 0, 0, 0, 1740000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (10, 7, 3, 0, 0, 0, 0, 1, 'Mount path 7', 0, '', '', 0, '', 0,
  0, 0, 0, 0, 0, 0, 0, 1740000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (11, 7, 5, 0, 0, 0, 0, 1, 'Mount path 8', 0, '', '', 0, '', 0,
  0, 0, 0, 0, 0, 0, 0, 1740000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (101, 2, 5, 0, 0, 0, 0, 4, 'In transit', 0, '', '', 0, '', 2592000,
  0, 3, 30, 33, 2, 0, 2, 1748000000, 60, 100, 500, 50, 10, 0, 0x1, 0, 1803000000, 0, 0, 0x80),
 (102, 2, 5, 0, 0, 0, (SELECT t - 1713600 FROM RptDemoClock), 3, 'Iron Vault A', 0, '', 'Iron Vault A', 1, 'Box 17', 2592000,
  0, 0, 10, 11, 0, 0, 0, 1748000000, 60, 100, 500, 50, 10, 0, 0, 1, 0, 0, 0, 0),
 (103, 2, 1, 3, 0, 0x1000000, (SELECT t - 1613600 FROM RptDemoClock), 3, 'Iron Vault B', 0, '', 'Iron Vault B', 1, 'Box 17', 2592000,
  0, 0, 9, 9, 0, 0, 0, 1748000000, 60, 100, 500, 50, 10, 0, 0, 1, 0, 0, 0, 0),
 (104, 0, 6, 0, 0, 0, 0, 1, 'Slot 9', 9, 'Magazine 2', '', 0, '', 0,
  1, 0, 0, 1, 0, 0, 0, 1760000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (105, 8, 3, 0, 0, 0, 0, 1, 'Slot 2', 2, 'Magazine 1', '', 0, '', 2592000,
  0, 0, 5, 5, 0, 0, 0, 1755000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (106, 0, 1, 0, 0, 0, 0, 1, 'Slot 8', 8, 'Magazine 2', '', 0, '', 0,
  0, 0, 20, 25, 12, 4, 6, 1730000000, 60, 100, 500, 50, 10, 1, 0, 0, 0, 0, 0, 0),
 (107, 2, 3, 0, 0, 0, 0, 1, 'Slot 5', 5, 'Magazine 1', '', 0, '', 2592000,
  0, 4, 90, 96, 0, 0, 95, 1742000000, 60, 100, 500, 50, 10, 0, 0, 0, -5, 0, 0, 0),
 (3501, 2, 3, 0, 0, 0, 0, 1, 'Slot 15', 15, 'Magazine 2', '', 0, '', 2592000,
  0, 0, 1, 1, 0, 0, 0, 1762000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17401, 0, 6, 0, 0, 0, 0, 1, 'Slot 11', 11, 'Magazine 3', '', 0, '', 0,
  1, 0, 0, 5, 0, 0, 0, 1761000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17402, 0, 6, 0, 0, 0, 0, 1, '', 0, '', '', 0, '', 0,
  0, 0, 4, 4, 0, 0, 0, 1761000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17403, 8, 3, 0, 0, 0, 0, 1, 'Slot 1', 1, 'Magazine 1', '', 0, '', 2592000,
  0, 0, 3, 4, 0, 0, 0, 1758000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17404, 2, 5, 0, 0, 0, 0, 1, 'Slot 16', 16, 'Magazine 2', '', 0, '', 2592000,
  0, 0, 2, 2, 0, 0, 0, 1761000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17405, 0, 6, 0, 0, 0, 0, 1, 'Slot 12', 12, 'Magazine 3', '', 0, '', 0,
  1, 0, 0, 3, 0, 0, 0, 1762000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17406, 0, 6, 0, 0, 0, 0, 1, 'Slot 13', 13, 'Magazine 3', '', 0, '', 0,
  1, 0, 0, 0, 0, 0, 0, 1762000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17407, 0, 6, 0, 0, 0, 0, 1, 'Slot 14', 14, 'Magazine 3', '', 0, '', 0,
  1, 0, 0, 1, 0, 0, 0, 1762000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17408, 0, 6, 0, 0, 0, 0, 1, 'Slot 40', 40, 'Magazine 8', '', 0, '', 0,
  0, 0, 0, 7, 0, 0, 0, 1758000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17409, 0, 6, 0, 0, 0, 0, 1, 'Slot 41', 41, 'Magazine 8', '', 0, '', 0,
  1, 0, 0, 2, 0, 0, 0, 1758000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17410, 0, 6, 0, 0, 0, 0, 1, 'Slot 4', 4, 'Magazine 1', '', 0, '', 0,
  1, 0, 0, 0, 0, 0, 0, 1760000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0),
 (17411, 0, 6, 0, 0, 0, 0, 1, 'Slot 5', 5, 'Magazine 1', '', 0, '', 0,
  1, 0, 0, 0, 0, 0, 0, 1760000000, 60, 100, 500, 50, 10, 0, 0, 0, 0, 0, 0, 0);

-- Volumes: one a medium, three sides for 101.  Volume flags: 1 active,
-- 2 full, 3 bad, 4 deprecated, 5 spare, 7 appendable.  The media that hold
-- only jobs older than the history (101, 102, 103, 107) were last written
-- on the history's first day (61 days before its day), by those jobs; a
-- volume became full with its last write, by the job written then.  A
-- volume's last read here is the last restore before the history that
-- read it (on the history's first day too; the media's restores before the
-- history, RptMdMedium.restores above); the restores of the history that
-- read it since are added when the database is built (999_media_usage.sql).
INSERT INTO RptMdVolume (volumeId, mediaId, side, volumeFlags, volStatus, lastBackupTime, lastRestoreTime,
  volumeFullReason, volumeFullTime, volumeFullJobId, dataBytes) VALUES
 (1,    1,   1, 1, 0, (SELECT t - 813600 FROM RptDemoClock), (SELECT t - 61 * 86400 + 1800 FROM RptJhSeedTime), 0, 0, 0, 1073741824),
 (2,    2,   1, 2, 0, (SELECT t - 913600 FROM RptDemoClock), (SELECT t - 61 * 86400 + 1200 FROM RptJhSeedTime), 2, (SELECT t - 913600 FROM RptDemoClock), 3000020, 2147483648),
 (3,    3,   1, 7, 0, (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0,          0, 0, 0, 4294967296),
 (4,    4,   1, 1, 0, (SELECT t - 763600 FROM RptDemoClock), (SELECT t - 61 * 86400 + 2400 FROM RptJhSeedTime), 0, 0, 0, 53687091200),
 (5,    5,   1, 2, 0, (SELECT t - 773600 FROM RptDemoClock), 0,          0, 0, 0, 42949672960),
 (6,    6,   1, 1, 0, (SELECT t - 783600 FROM RptDemoClock), 0,          0, 0, 0, 21474836480),
 (1011, 101, 1, 2, 0, (SELECT t - 61 * 86400 + 3600 FROM RptJhSeedTime), 0, 1, (SELECT t - 61 * 86400 + 3600 FROM RptJhSeedTime), 2900001, 3221225472),
 (1012, 101, 2, 2, 0, (SELECT t - 61 * 86400 + 7200 FROM RptJhSeedTime), 0, 3, (SELECT t - 61 * 86400 + 7200 FROM RptJhSeedTime), 2900002, 2147483648),
 (1013, 101, 3, 7, 0, (SELECT t - 61 * 86400 + 7800 FROM RptJhSeedTime), (SELECT t - 61 * 86400 + 8400 FROM RptJhSeedTime), 0, 0, 0, 1073741824),
 (1021, 102, 1, 2, 0, (SELECT t - 61 * 86400 + 10800 FROM RptJhSeedTime), 0, 2, (SELECT t - 61 * 86400 + 10800 FROM RptJhSeedTime), 2900003, 1073741824),
 (1031, 103, 1, 4, 0, (SELECT t - 61 * 86400 + 14400 FROM RptJhSeedTime), 0, 0, 0, 0, 2147483648),
 (1041, 104, 1, 5, 0, 0,          0,          0, 0, 0, 0),
 (1051, 105, 1, 1, 0, (SELECT t - 1113600 FROM RptDemoClock), 0,          0, 0, 0, 5368709120),
 (1061, 106, 1, 3, 0, (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0,          0, 0, 0, 0),
 (1071, 107, 1, 1, 0, (SELECT t - 61 * 86400 + 21600 FROM RptJhSeedTime), (SELECT t - 61 * 86400 + 22200 FROM RptJhSeedTime), 0, 0, 0, 6442450944);

-- Demo tasks of the media reports (see demo/README.md).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77611, 'Media for recovery, latest data (HTML)', 7761, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7761" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaRecoveryOptions option1="1"/></reportOption></reportJobOption><commonOption description="Media for recovery, latest data (HTML)"/></TMMsg_JobOption>', 0),
 (77612, 'Media for recovery, every backup (comma-separated)', 7761, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7761" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><entitySelection allClients="0"><clientList clientId="3"/><clientList clientId="4"/></entitySelection><mediaRecoveryOptions option1="2"/></reportOption></reportJobOption><commonOption description="Media for recovery, every backup (comma-separated)"/></TMMsg_JobOption>', 0),
 (77613, 'Media of storage policy copies (HTML)', 7761, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7761" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaRecoveryOptions option1="3"/></reportOption></reportJobOption><commonOption description="Media of storage policy copies (HTML)"/></TMMsg_JobOption>', 0),
 (77616, 'Media due for refresh (HTML)', 7761, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7761" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList storagePolicyId="9"/><storagePolicyCopyList storagePolicyId="6"/><mediaRecoveryOptions option1="6"/></reportOption></reportJobOption><commonOption description="Media due for refresh (HTML)"/></TMMsg_JobOption>', 0),
 (77610, 'Media of copies, no mode (HTML)', 7761, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7761" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Media of copies, no mode (HTML)"/></TMMsg_JobOption>', 0),
 (77661, 'Media information by library (HTML)', 7766, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7766" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaOptions groupBy="10"/></reportOption></reportJobOption><commonOption description="Media information by library (HTML)"/></TMMsg_JobOption>', 0),
 (77662, 'Media information, alternative layout by storage policy (HTML)', 7766, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7766" userId="1" reportTemplateType="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaOptions groupBy="15"/></reportOption></reportJobOption><commonOption description="Media information, alternative layout by storage policy (HTML)"/></TMMsg_JobOption>', 0),
 (77663, 'Media information (comma-separated)', 7766, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7766" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><mediaOptions groupBy="17"/></reportOption></reportJobOption><commonOption description="Media information (comma-separated)"/></TMMsg_JobOption>', 0),
 (77664, 'Media information of the tape library by location (HTML)', 7766, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7766" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><libraryList libraryId="1"/><mediaOptions groupBy="11"/></reportOption></reportJobOption><commonOption description="Media information of the tape library by location (HTML)"/></TMMsg_JobOption>', 0),
 (77665, 'Media information, offsite-storage export', 7766, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7766" userId="1"><outputOptions format="5" ironMountainCustomerId="ACME01"/><locale localeId="0"/></commonOpt><mediaOptions groupBy="17"/></reportOption></reportJobOption><commonOption description="Media information, offsite-storage export"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
 (77611, 3, 0),
 (77612, 3, 0),
 (77613, 3, 0),
 (77616, 3, 0),
 (77610, 3, 0),
 (77661, 3, 36020722055),
 (77662, 3, 1644206471),
 (77663, 3, 36020722055),
 (77664, 3, 36003944839),
 (77665, 3, 1644206471);
