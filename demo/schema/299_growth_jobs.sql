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
-- finds one row, a few or none), so that a query that does not read them
-- reads JMBkpStats alone, through its indexes, and one that reads them looks
-- them up only for the jobs it counts.
CREATE VIEW IF NOT EXISTS RptGrowthJob AS
SELECT b.jobId AS jobId, b.hiveCellId AS hiveCellId,
       coalesce((SELECT a.clientId FROM APP_Application a WHERE a.id = b.appId), 0) AS clientId,
       b.appId AS appId, b.status AS status,
       coalesce((SELECT x.state FROM RptJhBkpJob x WHERE x.jobId = b.jobId AND x.hiveCellId = b.hiveCellId), 0)
         AS state,
       b.servStartDate AS startTime, b.servEndDate AS endTime, b.totalUncompBytes AS appSize,
       coalesce((SELECT sum(c.sizeOnMedia) FROM RptJcJobCopy c
                  WHERE c.jobId = b.jobId AND c.hiveCellId = b.hiveCellId
                    AND EXISTS (SELECT 1 FROM RptJhJobMedia jm
                                 WHERE jm.jobId = c.jobId AND jm.hiveCellId = c.hiveCellId
                                   AND jm.copyId = c.copyId)), 0) AS dataWritten,
       coalesce((SELECT sum(c.sizeOnMedia) FROM RptJcJobCopy c
                  WHERE c.jobId = b.jobId AND c.hiveCellId = b.hiveCellId
                    AND EXISTS (SELECT 1 FROM RptJhJobMedia jm
                                  JOIN RptJhMedia m ON m.id = jm.mediaId
                                  JOIN MMLibrary l ON l.LibraryId = m.libraryId AND l.LibraryTypeId = 2
                                 WHERE jm.jobId = c.jobId AND jm.hiveCellId = c.hiveCellId
                                   AND jm.copyId = c.copyId)), 0) AS diskWritten,
       b.agedTime AS agedTime
  FROM JMBkpStats b;
