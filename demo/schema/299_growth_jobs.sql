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
--   dataWritten  bytes written to media
--   onDisk       1 when the default copy of the job's storage policy writes
--                to a disk library (its default data path's library is of
--                type 2)
--   agedTime     when the job's data was aged (0 while retained)
-- Made after the tables it reads (216_storage_policy.sql holds the data
-- paths).  The client, the state and the disk test are looked up per job
-- (each finds one row or none), so that a query that does not read them
-- reads JMBkpStats alone, through its indexes, and one that reads them looks
-- them up only for the jobs it counts.
CREATE VIEW IF NOT EXISTS RptGrowthJob AS
SELECT b.jobId AS jobId, b.hiveCellId AS hiveCellId,
       coalesce((SELECT a.clientId FROM APP_Application a WHERE a.id = b.appId), 0) AS clientId,
       b.appId AS appId, b.status AS status,
       coalesce((SELECT x.state FROM RptJhBkpJob x WHERE x.jobId = b.jobId AND x.hiveCellId = b.hiveCellId), 0)
         AS state,
       b.servStartDate AS startTime, b.servEndDate AS endTime, b.totalUncompBytes AS appSize,
       b.totalCompBytes AS dataWritten,
       CASE WHEN b.dataArchGrpId IN (SELECT g.id FROM archGroup g
                                       JOIN RptSpDataPath d ON d.copyId = g.defaultCopy AND (d.flags & 1) <> 0
                                       JOIN MMLibrary l ON l.LibraryId = d.libraryId AND l.LibraryTypeId = 2)
            THEN 1 ELSE 0 END AS onDisk,
       b.agedTime AS agedTime
  FROM JMBkpStats b;
