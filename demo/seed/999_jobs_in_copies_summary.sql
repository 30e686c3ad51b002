-- The retention the backup job summaries and the job history show for a
-- job (RptBsJobFacts, read by RptBkpHistoryInfo) is its job copy's
-- (RptJcJobCopy.retainTime of 999_jobs_in_copies_state.sql, which runs
-- before this file): the copy on its storage policy's default copy, else
-- its first copy.  A job copy with a retain time is kept until then (the
-- end pinned to it, no days of its own); one kept without limit (0), or a
-- deduplication database backup whose second later job has not ended yet
-- (-2), without end (-1).  A job on no copy (failed, killed, running,
-- waiting: it kept no data) has no retention: no days and no pinned end.
-- Jobs with a row of their own (281_backup_summary_details.sql,
-- 297_job_history_xml_fields.sql) keep their days and flags; a pinned end
-- of theirs (pinJobEndTime not 0) is their job copy's time too.
CREATE TEMP TABLE job_kept AS
SELECT b.jobId, b.hiveCellId,
       coalesce((SELECT CASE WHEN j.retainTime > 0 THEN j.retainTime ELSE -1 END
                   FROM RptJcJobCopy j
                   JOIN archGroupCopy c ON c.id = j.copyId
                   JOIN archGroup g ON g.id = c.archGroupId
                  WHERE j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId AND j.dataState IN (100, 101)
                  ORDER BY g.defaultCopy = c.id DESC, j.copyId LIMIT 1), 0) AS pinned
  FROM JMBkpStats b;

INSERT OR IGNORE INTO RptBsJobFacts (jobId, hiveCellId, extRetentionFlags, retentionDays, pinJobEndTime)
SELECT jobId, hiveCellId, 0, 0, pinned FROM job_kept;

UPDATE RptBsJobFacts SET pinJobEndTime = k.pinned
  FROM job_kept k
 WHERE k.jobId = RptBsJobFacts.jobId AND k.hiveCellId = RptBsJobFacts.hiveCellId
   AND RptBsJobFacts.pinJobEndTime <> 0 AND k.pinned <> 0;

DROP TABLE job_kept;
