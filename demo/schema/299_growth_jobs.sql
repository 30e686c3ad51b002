-- The jobs the growth report counts (RptHivecellGrowth): the backup jobs of
-- the job history (JMBkpStats of 207_jobhistory.sql and the seeds after
-- it), so that the growth report and the job history count the same jobs
-- the same way.  One row per job:
--   status       the job history's status: 0 running or waiting, 1
--                completed, 2 failed, 3 completed with errors, 4 killed,
--                5 suspended, 9 failed to start, 14 completed with warnings
--   state        of a job with status 0 (RptJhBkpJob): 1 running, 2 waiting
--   clientId     the client of the job's subclient (0 when it has none)
--   endTime      0 while the job runs
--   appSize      application bytes backed up
--   dataWritten  the data the job keeps on media: the sizes on media of
--                its copies that are on media (RptJcJobCopy, RptJhJobMedia),
--                as the jobs in copies report shows them and the media
--                reports sum them per medium
--   diskWritten  the part of it on the media of disk libraries (MMLibrary
--                type 2)
--   agedTime     when the job's data was aged (0 while retained)
-- The client, the state and the data on media are looked up per job (each
-- finds one row or none), so that a query that does not read them reads
-- JMBkpStats alone, through its indexes, and one that reads them looks them
-- up only for the jobs it counts.  The data on media comes summed per job
-- (RptGrowthJobMedia below), so a job is one search, not a pass over its
-- copies and their media.
CREATE VIEW IF NOT EXISTS RptGrowthJob AS
SELECT b.jobId AS jobId, b.hiveCellId AS hiveCellId,
       coalesce((SELECT a.clientId FROM APP_Application a WHERE a.id = b.appId), 0) AS clientId,
       b.appId AS appId, b.status AS status,
       coalesce((SELECT x.state FROM RptJhBkpJob x WHERE x.jobId = b.jobId AND x.hiveCellId = b.hiveCellId), 0)
         AS state,
       b.servStartDate AS startTime, b.servEndDate AS endTime, b.totalUncompBytes AS appSize,
       coalesce((SELECT g.dataWritten FROM RptGrowthJobMedia g
                  WHERE g.jobId = b.jobId AND g.hiveCellId = b.hiveCellId), 0) AS dataWritten,
       coalesce((SELECT g.diskWritten FROM RptGrowthJobMedia g
                  WHERE g.jobId = b.jobId AND g.hiveCellId = b.hiveCellId), 0) AS diskWritten,
       b.agedTime AS agedTime
  FROM JMBkpStats b;

-- A job's copies that are on media (RptJhJobMedia), each with its size on
-- media, and that size again when the copy is on the media of a disk library
-- (MMLibrary type 2), else 0.
CREATE VIEW IF NOT EXISTS RptGrowthCopyOnMedia AS
SELECT c.jobId AS jobId, c.hiveCellId AS hiveCellId, c.sizeOnMedia AS onMedia,
       CASE WHEN EXISTS (SELECT 1 FROM RptJhJobMedia jm
                           JOIN RptJhMedia m ON m.id = jm.mediaId
                           JOIN MMLibrary l ON l.LibraryId = m.libraryId AND l.LibraryTypeId = 2
                          WHERE jm.jobId = c.jobId AND jm.hiveCellId = c.hiveCellId AND jm.copyId = c.copyId)
            THEN c.sizeOnMedia ELSE 0 END AS onDisk
  FROM RptJcJobCopy c
 WHERE EXISTS (SELECT 1 FROM RptJhJobMedia jm
                WHERE jm.jobId = c.jobId AND jm.hiveCellId = c.hiveCellId AND jm.copyId = c.copyId);

-- The data on media of each job with a copy on media, summed over those
-- copies (RptGrowthCopyOnMedia): kept by the triggers below whenever a
-- job's copies or their media change, and worked out again whole when a
-- medium or a library changes.
CREATE TABLE IF NOT EXISTS RptGrowthJobMedia (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  dataWritten INTEGER NOT NULL,
  diskWritten INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId)
) WITHOUT ROWID;
-- A job whose copy or copy's medium is added, removed or changed: its sum
-- again (an update, that of the job the row left and of the one it names).
CREATE TRIGGER IF NOT EXISTS RptJcJobCopy_growth_insert AFTER INSERT ON RptJcJobCopy
BEGIN
  DELETE FROM RptGrowthJobMedia WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS RptJcJobCopy_growth_delete AFTER DELETE ON RptJcJobCopy
BEGIN
  DELETE FROM RptGrowthJobMedia WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS RptJcJobCopy_growth_update AFTER UPDATE ON RptJcJobCopy
BEGIN
  DELETE FROM RptGrowthJobMedia WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId GROUP BY jobId, hiveCellId;
  DELETE FROM RptGrowthJobMedia WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS RptJhJobMedia_growth_insert AFTER INSERT ON RptJhJobMedia
BEGIN
  DELETE FROM RptGrowthJobMedia WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS RptJhJobMedia_growth_delete AFTER DELETE ON RptJhJobMedia
BEGIN
  DELETE FROM RptGrowthJobMedia WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS RptJhJobMedia_growth_update AFTER UPDATE ON RptJhJobMedia
BEGIN
  DELETE FROM RptGrowthJobMedia WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = OLD.jobId AND hiveCellId = OLD.hiveCellId GROUP BY jobId, hiveCellId;
  DELETE FROM RptGrowthJobMedia WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia
   WHERE jobId = NEW.jobId AND hiveCellId = NEW.hiveCellId GROUP BY jobId, hiveCellId;
END;
-- A medium or a library added, removed or changed (of another library or
-- type): every sum again (few, and rare).
CREATE TRIGGER IF NOT EXISTS RptJhMedia_growth_insert AFTER INSERT ON RptJhMedia
BEGIN
  DELETE FROM RptGrowthJobMedia;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS RptJhMedia_growth_delete AFTER DELETE ON RptJhMedia
BEGIN
  DELETE FROM RptGrowthJobMedia;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS RptJhMedia_growth_update AFTER UPDATE OF id, libraryId ON RptJhMedia
BEGIN
  DELETE FROM RptGrowthJobMedia;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS MMLibrary_growth_insert AFTER INSERT ON MMLibrary
BEGIN
  DELETE FROM RptGrowthJobMedia;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS MMLibrary_growth_delete AFTER DELETE ON MMLibrary
BEGIN
  DELETE FROM RptGrowthJobMedia;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia GROUP BY jobId, hiveCellId;
END;
CREATE TRIGGER IF NOT EXISTS MMLibrary_growth_update AFTER UPDATE OF LibraryId, LibraryTypeId ON MMLibrary
BEGIN
  DELETE FROM RptGrowthJobMedia;
  INSERT INTO RptGrowthJobMedia (jobId, hiveCellId, dataWritten, diskWritten)
  SELECT jobId, hiveCellId, sum(onMedia), sum(onDisk) FROM RptGrowthCopyOnMedia GROUP BY jobId, hiveCellId;
END;
