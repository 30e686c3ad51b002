-- A medium's backups over its life: those written to it before the job
-- history, which the media seed gives (RptMdMedium.backups, seed/215_media.sql:
-- the jobs since aged off it), and the jobs of the history written to it
-- (RptJhJobMedia, seed/999_jobs_in_copies_history.sql).  The media reports
-- show the count beside the ids of the jobs the medium holds.
UPDATE RptMdMedium
   SET backups = backups + (SELECT count(DISTINCT j.jobId) FROM RptJhJobMedia j WHERE j.mediaId = RptMdMedium.mediaId);
