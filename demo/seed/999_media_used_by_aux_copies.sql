-- The media an auxiliary copy job of the job history used, as the
-- administrative history shows them (RptAhAdminJob.mediaUsed): the media
-- that hold the job copies it copied, those whose copy time is its end on
-- its copy (RptJcJobCopy, RptJhJobMedia: 999_jobs_in_copies_history.sql),
-- their bar codes in order, joined by ", " as every media list of the
-- history is (the reports tell the media of a list apart by it); a job
-- that copied nothing used none.  It started a new medium (newMediaFlag)
-- when one of them is a tape (not a disk or cloud volume, media type
-- 10001) that held no job copy written before it (a job copy is written
-- when it was copied, else when its job ended; the older jobs of the
-- media, whose backups the history no longer holds, were written before
-- the history).
UPDATE RptAhAdminJob
   SET mediaUsed = (
       SELECT group_concat(barCode, ', ') FROM (
         SELECT DISTINCT m.BarCode AS barCode
           FROM RptJhAdminJob x
           JOIN RptJcJobCopy c ON c.copyId = x.agcId AND c.copyTime = x.endTime AND c.dataState = 100
           JOIN RptJhJobMedia jm ON jm.jobId = c.jobId AND jm.hiveCellId = c.hiveCellId AND jm.copyId = c.copyId
           JOIN MMMedia m ON m.MediaId = jm.mediaId
          WHERE x.jobId = RptAhAdminJob.jobId AND x.endTime > 0 AND coalesce(m.BarCode, '') <> ''
          ORDER BY m.BarCode)),
       newMediaFlag = EXISTS (
         SELECT 1 FROM RptJhAdminJob x
           JOIN RptJcJobCopy c ON c.copyId = x.agcId AND c.copyTime = x.endTime AND c.dataState = 100
           JOIN RptJhJobMedia jm ON jm.jobId = c.jobId AND jm.hiveCellId = c.hiveCellId AND jm.copyId = c.copyId
           JOIN MMMedia m ON m.MediaId = jm.mediaId AND m.MediaTypeId <> 10001
          WHERE x.jobId = RptAhAdminJob.jobId AND x.endTime > 0
            AND NOT EXISTS (SELECT 1 FROM RptJhJobMedia o
                              LEFT JOIN RptJcJobCopy w ON w.jobId = o.jobId AND w.hiveCellId = o.hiveCellId
                                                      AND w.copyId = o.copyId
                              LEFT JOIN JMBkpStats b ON b.jobId = o.jobId AND b.hiveCellId = o.hiveCellId
                             WHERE o.mediaId = jm.mediaId
                               AND coalesce(nullif(w.copyTime, 0), b.servEndDate, 0) < x.endTime))
 WHERE jobId IN (SELECT jobId FROM RptJhAdminJob WHERE opType = 31);
