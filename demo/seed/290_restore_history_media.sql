-- The media that the demo's restore jobs read (RptJhRestoreJob.mediaList of
-- 207_jobhistory.sql and 290_restore_history.sql: "TP0001L6, DISK_V01" and
-- "TP0002L6"), with the descriptions that the restore history shows in its
-- media description column: two tapes of the tape library 1 and a disk
-- volume of the disk library 2.
INSERT INTO MMMedia (MediaId, UniqueId, BarCode, LibraryId, Descript) VALUES
 (29001, 'U-29001', 'TP0001L6', 1, 'Weekly full backups (offsite vault)'),
 (29002, 'U-29002', 'TP0002L6', 1, 'Monthly archive set'),
 (29003, 'U-29003', 'DISK_V01', 2, 'Disk library volume 1');
