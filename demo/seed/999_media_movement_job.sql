-- A medium that a job takes out of its library (RptTmMovement.jobId, -1 in
-- 215_media_movement.sql until the job history's jobs are on their media,
-- 999_jobs_in_copies_history.sql) goes out after the backup written to it
-- last: that job, of the job history (JMBkpStats), written to that medium
-- (RptJhJobMedia).
UPDATE RptTmMovement
   SET jobId = coalesce((
       SELECT jm.jobId FROM RptJhJobMedia jm
         JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId
        WHERE jm.mediaId = RptTmMovement.mediaId
        ORDER BY b.servEndDate DESC, jm.jobId DESC LIMIT 1), 0)
 WHERE jobId = -1;
