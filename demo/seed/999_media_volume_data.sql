-- The data on the media of the job-history model (runs after every seed
-- that puts jobs on media: 207_jobhistory.sql, 215_media.sql,
-- 217_jobs_in_copies.sql, 280_backup_summary.sql).  A medium that holds
-- backup jobs of the job history holds their data and nothing else: the
-- data of its volumes (RptMdVolume, side 1; the media reports' "data on the
-- medium") is the sum of the application sizes (JMBkpStats.totalUncompBytes)
-- of the jobs on it, each job and copy once, the size by which the storage
-- policy report counts the data of a medium not yet copied
-- (rpt_uncopied_media).  Media without such jobs keep the data their seed
-- gives them.
UPDATE RptMdVolume
   SET dataBytes = CASE WHEN side = 1 THEN
         (SELECT sum(b.totalUncompBytes)
            FROM (SELECT DISTINCT jobId, hiveCellId, copyId FROM RptJhJobMedia WHERE mediaId = RptMdVolume.mediaId) jm
            JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId)
       ELSE 0 END
 WHERE mediaId IN (SELECT jm.mediaId FROM RptJhJobMedia jm
                     JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId);
