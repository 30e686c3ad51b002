-- How long a tape is kept (runs after 999_jobs_in_copies_state.sql, which
-- gives the job copies their retain times, and after the seeds that put
-- jobs on media): a medium of a tape library that holds job copies of the
-- job history (RptJhJobMedia with a row of RptJcJobCopy that holds data and
-- is not aged) is retained until the latest retain time of those job
-- copies, and without end (-1) while one of them is kept without limit
-- (retain time 0) or the medium itself is kept without end.  A
-- deduplication database backup still waiting for its second later job
-- (-2) has no time yet and leaves the medium as it is.  The media reports
-- read the medium's row (RptMdMedium), the media table (MMMedia) the same
-- medium by its id; both take the time from here.  Disk and cloud volumes
-- are not recycled as a whole and keep no retained-until; media without
-- such job copies keep what their seed gives them.
CREATE TEMP TABLE media_kept AS
SELECT jm.mediaId,
       CASE WHEN sum(c.retainTime = 0) > 0 THEN -1 ELSE max(c.retainTime) END AS keptUntil
  FROM (SELECT DISTINCT jobId, hiveCellId, copyId, mediaId FROM RptJhJobMedia) jm
  JOIN RptJcJobCopy c ON c.jobId = jm.jobId AND c.hiveCellId = jm.hiveCellId AND c.copyId = jm.copyId
  JOIN RptJhMedia m ON m.id = jm.mediaId
  JOIN MMLibrary l ON l.LibraryId = m.libraryId AND l.LibraryTypeId NOT IN (2, 6)
 WHERE c.dataState IN (100, 101) AND c.agedTime <= 0 AND c.retainTime >= 0
 GROUP BY jm.mediaId;

UPDATE RptMdMedium
   SET retentionExpireTime = k.keptUntil
  FROM media_kept k
 WHERE k.mediaId = RptMdMedium.mediaId AND RptMdMedium.retentionExpireTime <> -1;

UPDATE MMMedia
   SET retentionExpireTime = k.keptUntil
  FROM media_kept k
 WHERE k.mediaId = MMMedia.MediaId AND MMMedia.retentionExpireTime IS NOT -1;

DROP TABLE media_kept;
