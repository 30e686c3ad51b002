-- Library and drive report (7740), drive details: the drives of the tape
-- library 1 (Tape0, idle since the weekly auxiliary copy that last used it
-- ended, with the tape it wrote last; Tape1 with a medium for no job and in
-- need of cleaning; Tape2 without medium) and of
-- the remote library 4 (RemoteTape0, a drive of another domain, idle since
-- its last backup ended), the media in them, and the addresses of the drive
-- controllers: Tape2's controller knows only its access path, the second
-- controller of Tape1 has an address that cannot be read.
-- A drive's hours since its cleaning are no more than its hours in use and
-- than the hours since it was last cleaned (Tape2 was cleaned 12 hours of
-- use ago, two weeks before the demo's clock); its unmounts are its mounts
-- but the medium it holds (999_media_whereabouts.sql).

-- (The media in the drives: MMMedia of 209_media_inventory.sql.)  A drive
-- that a running job uses holds the medium that job reads or writes there,
-- which 999_media_whereabouts.sql puts in it; a drive whose last job has
-- ended keeps the tape that job used last while its library keeps media
-- mounted after use, and else holds none.  The one medium given here is
-- Tape1's, a spare loaded for no job; the unmounts (odometer4) are worked
-- out there too.
INSERT INTO RptLbDriveState (driveId, online, broken, softOffline, mediaId, firmware, odometer1, odometer2, odometer3,
  odometer4, odometer5, odometer6, lastCleanTime, offlineReason, flags) VALUES
 (1,  1, 0, 0, 0,     'HB81', 5120, 96, 812, 0, 90000, 132000, (SELECT t - 813600 FROM RptDemoClock), 0, 0),
 (2,  1, 0, 0, 17402, 'HB81', 4800, 410, 640, 0, 60000, 72000, (SELECT t - 2713600 FROM RptDemoClock), 0, 256),
 (11, 1, 0, 0, 0,     'HB62', 2010, 12, 120, 0, 3000, 3600, (SELECT t - 1213600 FROM RptDemoClock), 0, 0),
 (3,  1, 0, 0, 0,     'J5B1', 7300, 200, 1500, 0, 120000, 180000, (SELECT t - 1713600 FROM RptDemoClock), 0, 0);

-- Tape1 holds its medium for no job (job 0); the jobs that use the other
-- drives are the job history's (999_library_job_usage.sql).
INSERT INTO RptLbDriveJob (driveId, seq, jobId) VALUES
 (2, 1, 0);

UPDATE RptLbDriveController SET scsiId = '/dev/nst3' WHERE driveId = 11;
INSERT INTO RptLbDriveController (driveId, clientId, scsiId, accessPath, softState, active, accessible) VALUES
 (2, 8, 'scsi2:bus0', '/dev/nst5', 1, 0, 1);

-- Library 1's configuration string keeps its mail slots open and checks
-- them periodically.
UPDATE RptLbLibrary SET configParams = 'OpenMB=1; PeriodicMBCheck=1; DisableAutoImport=0' WHERE libraryId = 1;
